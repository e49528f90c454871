// The window manager through the Win32 API: classes, creation and destruction with their
// messages, the window tree, visibility, geometry, per-window values, text, invalidation,
// and the failure answers for null and stale handles.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "../../platform/win32/src/window_manager.h"
#include "test_windows.h"

namespace wm_test {
namespace {

using ::testing::ElementsAre;

// ---- Classes -----------------------------------------------------------------------------

TEST_F(WindowTest, RegisterClassExRejectsBadRecordsAndDuplicateNames) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"wmtestWINDOW";  // the fixture's class, in other case
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    // The name is changed to a free one before the size is spoiled, so the next failure can come
    // only from cbSize and not from the duplicate name.
    wc.lpszClassName = u"Another";
    wc.cbSize = sizeof wc - 1;
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterClassExW(nullptr), 0);

    wc.cbSize = sizeof wc;
    const ATOM atom = RegisterClassExW(&wc);
    // Registered classes get atoms from 0xC000 upwards; the values below that are integer atoms,
    // which the predefined classes use.
    EXPECT_GE(atom, 0xC000);
    EXPECT_NE(atom, atom_);
}

TEST_F(WindowTest, ClassesAreFoundByNameInAnyCaseAndByAtom) {
    // Three ways to name one class: as registered, in other case, and as an atom that MAKEINTATOM
    // packs into the pointer value. Lookup and creation must accept all of them.
    for (LPCWSTR name : {kClass, static_cast<LPCWSTR>(u"WMTESTWINDOW"),
                         static_cast<LPCWSTR>(MAKEINTATOM(atom_))}) {
        WNDCLASSEXW info{};
        EXPECT_EQ(GetClassInfoExW(nullptr, name, &info), atom_);
        EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
        EXPECT_EQ(info.cbWndExtra, kExtraBytes);
        HWND hwnd = CreateWindowExW(0, name, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
        ASSERT_NE(hwnd, nullptr);
        WCHAR buffer[32];
        // The count leaves out the terminating NUL, and the text is the name as it was registered,
        // whichever spelling created the window.
        EXPECT_EQ(GetClassNameW(hwnd, buffer, 32), lstrlenW(kClass));
        EXPECT_EQ(std::u16string(buffer), kClass);
        EXPECT_EQ(GetClassLongPtrW(hwnd, GCW_ATOM), atom_);
        EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HICON), 0x777u);
    }
    WNDCLASSEXW info{};
    SetLastError(0);
    EXPECT_FALSE(GetClassInfoExW(nullptr, u"NoSuchClass", &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    // The same missing class gives a different error here than from GetClassInfoExW above, so the
    // check below cannot pass on the code left by the earlier call.
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowTest, UnregisterClassWaitsForItsWindows) {
    HWND hwnd = Top();
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    // The class is in use as long as one of its windows exists, so the window must go before
    // UnregisterClassW can succeed. After that the name is unknown, and a second attempt fails
    // with another error.
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, PredefinedClassesCarryTheirWin32Atoms) {
    EXPECT_EQ(GetClassLongPtrW(GetDesktopWindow(), GCW_ATOM), 0x8001u);
    struct Case {
        const WCHAR* name;
        ATOM atom;
    };
    // Both names have at least six units, which the failure message relies on when it copies the
    // first six into a narrow string.
    for (const Case& c : {Case{u"#32770", 0x8002}, Case{u"Button", 0x0080}}) {
        WNDCLASSEXW byName{}, byAtom{};
        ASSERT_EQ(GetClassInfoExW(nullptr, c.name, &byName), c.atom)
            << std::string(c.name, c.name + 6);
        ASSERT_EQ(GetClassInfoExW(nullptr, MAKEINTATOM(c.atom), &byAtom), c.atom);
        EXPECT_EQ(byName.lpfnWndProc, byAtom.lpfnWndProc);
    }
    // The predefined classes stay registered across a fresh desktop.
    win32host::ResetDesktop();
    WNDCLASSEXW info{};
    EXPECT_EQ(GetClassInfoExW(nullptr, u"button", &info), 0x0080);
    EXPECT_FALSE(UnregisterClassW(u"Button", nullptr));
    SetUp();  // the fixture's class went with the reset
}

// ---- Creation and destruction ------------------------------------------------------------

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    HWND parent = Top();
    // Creating the parent logged messages as well. They are dropped so that the checks below see
    // only what the child's creation causes.
    Log().clear();
    HWND child = Child(parent, 7);
    ASSERT_NE(child, nullptr);
    // WM_SHOWWINDOW comes because Child() passes WS_VISIBLE by default. The hidden child further
    // down gets the same list without it.
    EXPECT_THAT(MessagesTo(child), ElementsAre(WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                               WM_MOVE, WM_SHOWWINDOW));
    EXPECT_THAT(MessagesTo(parent), ElementsAre(WM_PARENTNOTIFY));
    EXPECT_EQ(LOWORD(Log().back().wParam), WM_CREATE);

    Log().clear();
    HWND hidden = Child(parent, 8, {0, 0, 5, 5}, WS_CHILD);
    EXPECT_THAT(MessagesTo(hidden),
                ElementsAre(WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE));
    // Index 3 is the child's WM_SIZE, after WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE. The window
    // has no frame, so its 5 × 5 rectangle is also the client size that lParam carries.
    const Logged& size = Log()[3];
    EXPECT_EQ(size.wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(size.lParam, MAKELPARAM(5, 5));
}

TEST_F(WindowTest, CreateStructCarriesTheArguments) {
    int param = 0;
    CREATESTRUCTW seen{};
    std::u16string name;
    // The structure and its name are copied while the message is being handled, because the
    // pointers in lParam are good only that long. The parent's WM_CREATE passes through here too
    // and is overwritten by the child's, which comes later.
    Answers() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CREATE) {
            seen = *reinterpret_cast<CREATESTRUCTW*>(l);
            name = seen.lpszName;
        }
        // An empty answer lets LoggingProc go on to DefWindowProcW, so watching a message does not
        // change its outcome.
        return std::nullopt;
    };
    HWND parent = Top();
    // Called directly because the Child() helper always passes a null creation parameter, and
    // &param is one of the values to be traced.
    HWND child = CreateWindowExW(WS_EX_CLIENTEDGE, kClass, u"Name", WS_CHILD, 3, 4, 50, 60, parent,
                                 reinterpret_cast<HMENU>(42), nullptr, &param);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.hMenu, reinterpret_cast<HMENU>(42));
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.y, 4);
    EXPECT_EQ(seen.cx, 50);
    EXPECT_EQ(seen.cy, 60);
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(name, u"Name");
    EXPECT_EQ(GetDlgCtrlID(child), 42);
}

TEST_F(WindowTest, FailedCreationCleansUp) {
    // Each case names the message to refuse, the answer that refuses it and the messages the
    // window then gets. A window refused at WM_NCCREATE never reached WM_CREATE, so it gets no
    // WM_DESTROY, only WM_NCDESTROY.
    struct Case {
        UINT refuse;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        Log().clear();
        Answers() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == c.refuse) return c.answer;
            return std::nullopt;
        };
        EXPECT_EQ(Top(WS_POPUP | WS_VISIBLE), nullptr);
        ASSERT_FALSE(Log().empty());
        // The failed call returned no handle, so the window is identified by the first message it
        // logged.
        const HWND attempted = Log().front().hwnd;
        EXPECT_EQ(MessagesTo(attempted), c.expected);
        EXPECT_FALSE(IsWindow(attempted));
    }
}

TEST_F(WindowTest, ChildNeedsAValidParentAndPopupsGetOwners) {
    SetLastError(0);
    // A child without a parent and a child with a destroyed parent fail for different reasons, and
    // each must leave its own error code.
    EXPECT_EQ(Child(nullptr, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    HWND gone = Top();
    DestroyWindow(gone);
    EXPECT_EQ(Child(gone, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    HWND top = Top();
    HWND child = Child(top, 1);
    // The window given as owner is itself a child. Ownership climbs to its top-level window, so
    // `top` becomes the owner rather than `child`.
    HWND popup = Top(WS_POPUP, {0, 0, 10, 10}, u"popup", child);
    HWND overlapped = Top(WS_OVERLAPPED, {0, 0, 10, 10}, u"overlapped", top);
    // The owner is always the top-level window of the window given.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), top);
    // GetParent gives a top-level window's owner only for a popup.
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetAncestor(popup, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
    // An owned popup is not in its owner's subtree: its parent is the desktop, and only GW_OWNER
    // and GA_ROOTOWNER lead to the owner.
    EXPECT_FALSE(IsChild(top, popup));
}

// An overlapped window is never smaller than the system's minimum window size, created so
// or sized so; pop-ups and children may be as small as they like.
TEST_F(WindowTest, OverlappedWindowsKeepTheMinimumSize) {
    const int minWidth = GetSystemMetrics(SM_CXMIN);
    const int minHeight = GetSystemMetrics(SM_CYMIN);
    auto sizeOf = [](HWND hwnd) {
        RECT rc{};
        GetWindowRect(hwnd, &rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    };
    HWND overlapped = Top(WS_OVERLAPPEDWINDOW, {0, 0, 10, 10});
    ASSERT_NE(overlapped, nullptr);
    EXPECT_EQ(sizeOf(overlapped).cx, minWidth);
    EXPECT_EQ(sizeOf(overlapped).cy, minHeight);
    // The window is first made larger, so that the following 5 × 5 request really has to shrink it
    // and be stopped at the minimum. Otherwise an ignored call would look the same as a limited
    // one.
    SetWindowPos(overlapped, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(overlapped, nullptr, 0, 0, 5, 5, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(sizeOf(overlapped).cx, minWidth);
    EXPECT_EQ(sizeOf(overlapped).cy, minHeight);
    // Width and height are limited separately: 400 is kept while a height of 1 is raised to the
    // minimum.
    MoveWindow(overlapped, 0, 0, 400, 1, TRUE);
    EXPECT_EQ(sizeOf(overlapped).cx, 400);
    EXPECT_EQ(sizeOf(overlapped).cy, minHeight);

    HWND popup = Top(WS_POPUP, {0, 0, 10, 10});
    EXPECT_EQ(sizeOf(popup).cx, 10);
    SetWindowPos(popup, nullptr, 0, 0, 5, 5, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(sizeOf(popup).cx, 5);
    HWND child = Child(overlapped, 1, {0, 0, 3, 3});
    EXPECT_EQ(sizeOf(child).cx, 3);
    DestroyWindow(popup);
    DestroyWindow(overlapped);
}

TEST_F(WindowTest, DestroyWindowOrdersItsMessages) {
    HWND top = Top();
    HWND a = Child(top, 1);
    HWND aa = Child(a, 11);
    HWND b = Child(top, 2);
    HWND owned = Top(WS_POPUP, {0, 0, 10, 10}, u"owned", top);
    // The flag starts true and is combined with each result, so one window that is already gone at
    // its WM_NCDESTROY keeps it false. The lambda holds it by reference; TearDown clears Answers()
    // before it resets the desktop, so it is not used after the test body ends.
    bool aliveDuringNcDestroy = true;
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCDESTROY) aliveDuringNcDestroy = aliveDuringNcDestroy && IsWindow(h);
        return std::nullopt;
    };
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    // Only the two destruction messages are kept, across all windows, because the order between
    // windows is what matters here.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& e : Log()) {
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY)
            order.emplace_back(e.hwnd, e.message);
    }
    // The owned popup is destroyed completely before its owner begins. Within the tree WM_DESTROY
    // then runs from parent to child (top, a, aa, b), and WM_NCDESTROY from child to parent (aa,
    // a, b, top).
    EXPECT_THAT(order, ElementsAre(std::pair{owned, WM_DESTROY}, std::pair{owned, WM_NCDESTROY},
                                   std::pair{top, WM_DESTROY}, std::pair{a, WM_DESTROY},
                                   std::pair{aa, WM_DESTROY}, std::pair{b, WM_DESTROY},
                                   std::pair{aa, WM_NCDESTROY}, std::pair{a, WM_NCDESTROY},
                                   std::pair{b, WM_NCDESTROY}, std::pair{top, WM_NCDESTROY}));
    EXPECT_TRUE(aliveDuringNcDestroy);
    for (HWND h : {top, a, aa, b, owned}) EXPECT_FALSE(IsWindow(h));
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The desktop stays as it is.
    HWND desktop = GetDesktopWindow();
    // Destroying, subclassing and moving the desktop are all refused, and the last checks show
    // that the refusals left its window and procedure unchanged.
    EXPECT_FALSE(DestroyWindow(desktop));
    EXPECT_EQ(SetWindowLongPtrW(desktop, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetWindowPos(desktop, nullptr, 0, 0, 1, 1, 0));
    EXPECT_TRUE(IsWindow(desktop));
    EXPECT_EQ(GetWindowLongPtrW(desktop, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&DefWindowProcW));
}

TEST_F(WindowTest, DestroyingAChildTellsTheParentAndRepaintsUnderIt) {
    HWND top = Top();
    HWND child = Child(top, 5, {20, 30, 60, 70});
    // A new visible window already needs painting. Validating it first means that the update area
    // found later can come only from the child's removal.
    ValidateRect(top, nullptr);
    Log().clear();
    DestroyWindow(child);
    EXPECT_THAT(MessagesTo(top), ElementsAre(WM_PARENTNOTIFY));
    EXPECT_EQ(LOWORD(Log().front().wParam), WM_DESTROY);
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
    // Neither window has a frame, so the child's rectangle {20, 30, 60, 70} is also the area of
    // the parent's client that it uncovered.
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 20);
    EXPECT_EQ(update.bottom, 70);
}

// A destroyed window's handle is stale at once and stays so: the next windows get other
// handles, also across a fresh desktop.
TEST_F(WindowTest, StaleHandlesNameNoLaterWindow) {
    // The set is kept over all rounds, so an insert that fails means that a handle was given out
    // twice among the fifteen windows.
    std::set<HWND> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            HWND hwnd = Top();
            ASSERT_NE(hwnd, nullptr);
            EXPECT_TRUE(seen.insert(hwnd).second);
            // A handle must not fit in 16 bits, so that it cannot be confused with a value packed
            // into one word.
            EXPECT_GT(reinterpret_cast<UINT_PTR>(hwnd), 0xFFFFu);
            // Windows 1 and 3 of each round are destroyed one by one and the others are left to
            // the reset, so both ways of ending a window are covered.
            if (i % 2) DestroyWindow(hwnd);
        }
        win32host::ResetDesktop();
        SetUp();
    }
    for (HWND h : seen) EXPECT_FALSE(IsWindow(h));
}

// Handles and class atoms are given out again once freed: far more windows and classes than
// there are handles and atoms can be made and destroyed one after another, on one desktop or
// on a fresh desktop each round, while a handle of the first round never names a later window.
TEST_F(WindowTest, FreedHandlesAndAtomsAreReused) {
    // Class atoms lie between 0xC000 and 0xFFFF, which makes 16384 of them. 40000 rounds go
    // through that range more than twice, so registration would fail part way if freed atoms were
    // not used again.
    constexpr int kRounds = 40000;  // more than all the handles and all the class atoms
    std::set<HWND> firstRound;
    for (int round = 0; round < kRounds; ++round) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // DefWindowProcW is used instead of LoggingProc, so these tens of thousands of windows add
        // nothing to the log.
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"wmtestRound";
        const ATOM atom = RegisterClassExW(&wc);
        ASSERT_GE(atom, 0xC000) << "round " << round;
        HWND parent = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr) << "round " << round;
        HWND edit = CreateWindowExW(0, u"Edit", u"x", WS_CHILD, 0, 0, 20, 20, parent, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(edit, nullptr) << "round " << round;
        if (round == 0) {
            firstRound = {parent, edit};
        } else {
            // Reuse must not bring back the handles that the first round still remembers. Since
            // they are long destroyed, a match would make a stale handle name a live window.
            ASSERT_EQ(firstRound.count(parent) + firstRound.count(edit), 0u) << "round " << round;
        }
        // Destroying the parent takes the edit control with it. This has to happen before
        // UnregisterClassW, which refuses while the class still has a window.
        ASSERT_TRUE(DestroyWindow(parent));
        ASSERT_TRUE(UnregisterClassW(u"wmtestRound", nullptr)) << "round " << round;
    }
    // The same exhaustion check through resets: nothing is destroyed or unregistered by hand, and
    // 17000 rounds are again more than the 16384 atoms. SetUp registers the fixture's class anew
    // each time, because Top() needs it.
    for (int round = 0; round < 17000; ++round) {
        win32host::ResetDesktop();
        SetUp();
        HWND parent = Top();
        ASSERT_NE(parent, nullptr) << "round " << round;
        ASSERT_NE(CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 20, 20, parent, nullptr, nullptr,
                                  nullptr),
                  nullptr)
            << "round " << round;
    }
    for (HWND h : firstRound) EXPECT_FALSE(IsWindow(h));
}

// ---- The tree ----------------------------------------------------------------------------

TEST_F(WindowTest, TreeNavigation) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300}, u"Main Window");
    HWND first = Child(top, 1);
    HWND second = Child(top, 2);
    HWND third = Child(top, 3);
    HWND inner = Child(second, 21);
    HWND other = Top(WS_POPUP, {0, 0, 10, 10}, u"Other");

    // A new child goes below its existing siblings, so GW_CHILD still gives the first one made.
    // Top-level windows go the other way: `other`, made last, is the first that GetTopWindow
    // finds.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetTopWindow(top), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), third);
    EXPECT_EQ(GetTopWindow(nullptr), other);  // the newest top-level window is on top
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(inner, top));
    EXPECT_FALSE(IsChild(top, top));
    EXPECT_EQ(GetAncestor(inner, GA_PARENT), second);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetDlgItem(top, 3), third);
    EXPECT_EQ(GetDlgItem(top, 21), nullptr);  // only direct children
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetDlgCtrlID(inner), 21);
    EXPECT_EQ(GetDlgCtrlID(top), 0);
    // Titles are matched without regard to case. A null class or a null title matches anything,
    // and among several matches the topmost window wins, which is why the search by atom gives
    // `other`.
    EXPECT_EQ(FindWindowW(kClass, u"main window"), top);
    EXPECT_EQ(FindWindowW(nullptr, u"Other"), other);
    EXPECT_EQ(FindWindowW(MAKEINTATOM(atom_), nullptr), other);
    EXPECT_EQ(FindWindowW(nullptr, u"Nobody"), nullptr);

    // Enumeration: each window before its children, and FALSE stops it.
    struct Seen {
        std::vector<HWND> windows;
        HWND stopAt = nullptr;
    } seen;
    // A lambda without captures converts to the plain callback type that the API takes. The state
    // therefore travels through the LPARAM as a pointer to `seen`.
    auto collect = [](HWND h, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<Seen*>(l);
        s->windows.push_back(h);
        return h != s->stopAt;
    };
    EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_THAT(seen.windows, ElementsAre(first, second, inner, third));
    // `inner` is recorded before the callback returns FALSE, so it is still in the list, while
    // `third` is never reached. A null stopAt equals no window and so never stops the walk.
    seen = Seen{{}, inner};
    EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_THAT(seen.windows, ElementsAre(first, second, inner));
    seen = Seen{};
    // EnumWindows gives only top-level windows, from the top of the order down, and none of their
    // children.
    EnumWindows(collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_THAT(seen.windows, ElementsAre(other, top));
}

TEST_F(WindowTest, SetParentMovesAWindowBetweenParents) {
    HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, u"a");
    HWND b = Top(WS_POPUP | WS_VISIBLE, {300, 300, 500, 500}, u"b");
    HWND child = Child(a, 9, {10, 20, 30, 40});
    EXPECT_EQ(SetParent(child, b), a);
    EXPECT_EQ(GetParent(child), b);
    EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
    RECT r{};
    // The child keeps its position relative to its parent, {10, 20}. Under `b`, whose client
    // begins at 300, 300, that is 310, 320 on the screen.
    GetWindowRect(child, &r);  // the same place within the new parent
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 320);
    // No window becomes its own ancestor.
    HWND grandchild = Child(child, 1);
    // `grandchild` already lies under `b` by way of `child`, so this move would close a loop.
    // SetParent refuses it and returns null, as it does for a window made its own parent.
    EXPECT_EQ(SetParent(b, grandchild), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetParent(child, child), nullptr);
    // NULL makes a window top level.
    EXPECT_EQ(SetParent(child, nullptr), b);
    EXPECT_EQ(GetAncestor(child, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(SetParent(child, a), GetDesktopWindow());
}

// Random creation, destruction (also from inside WM_DESTROY), reparenting and reordering:
// after every step the tree seen through GetWindow and GetAncestor holds exactly the live
// windows, each once, under its own parent.
TEST_F(WindowTest, TheTreeStaysConsistentUnderRandomChanges) {
    // The fixed seed makes a failing step come back on the next run with the same standard
    // library.
    std::mt19937 random(20261222);
    std::vector<HWND> created;
    HWND destroyFromInside = nullptr;  // destroyed by the next WM_DESTROY of another window
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY && destroyFromInside && destroyFromInside != h) {
            // The variable is cleared before the nested DestroyWindow, because that call sends
            // WM_DESTROY messages of its own, which would otherwise enter this branch again.
            HWND victim = std::exchange(destroyFromInside, nullptr);
            DestroyWindow(victim);
        }
        return std::nullopt;
    };
    // Picks among the windows that are still alive, or gives null when there are none. Dead
    // handles stay in `created`, so each call filters them out.
    auto pick = [&]() -> HWND {
        std::vector<HWND> live;
        for (HWND h : created) {
            if (IsWindow(h)) live.push_back(h);
        }
        if (live.empty()) return nullptr;
        return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
    };
    for (int step = 0; step < 400; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        HWND a = pick();
        HWND b = pick();
        // Without a live window every operation turns into a creation. The later branches can
        // therefore rely on `a` and `b` being valid, though the two may be the same window.
        if (op <= 2 || !a) {
            created.push_back(Top(WS_POPUP | WS_VISIBLE));
        } else if (op <= 5) {
            created.push_back(Child(a, step));
        } else if (op == 6) {
            // `b` may be below, above or unrelated to `a`, or `a` itself, so the nested
            // destruction meets the tree in different states of being taken down. It is reset
            // afterwards in case no other window's WM_DESTROY used it up.
            destroyFromInside = b;
            DestroyWindow(a);
            destroyFromInside = nullptr;
        } else if (op == 7) {
            // Moving `a` under itself or under one of its descendants must fail. Any other move
            // succeeds and returns the previous parent, which is never null.
            const bool cycle = a == b || IsChild(a, b);
            EXPECT_EQ(SetParent(a, b) == nullptr, cycle) << step;
        } else if (op == 8) {
            SetWindowPos(a, (step % 2) ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE);
        } else {
            ShowWindow(a, (step % 2) ? SW_HIDE : SW_SHOW);
        }

        std::set<HWND> reached;
        // The walk calls itself, hence std::function. An ASSERT in here leaves only the current
        // call, but a window met twice also ends that call, so even a looped tree cannot keep the
        // walk going for ever.
        std::function<void(HWND)> walk = [&](HWND parent) {
            for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                ASSERT_TRUE(IsWindow(c)) << step;
                ASSERT_TRUE(reached.insert(c).second) << "listed twice at step " << step;
                ASSERT_EQ(GetAncestor(c, GA_PARENT), parent) << step;
                walk(c);
            }
        };
        walk(GetDesktopWindow());
        std::set<HWND> live;
        for (HWND h : created) {
            if (IsWindow(h)) live.insert(h);
        }
        // Equal sets exclude both kinds of damage: a live window that cannot be reached from the
        // desktop, and a reachable one that should be gone.
        ASSERT_EQ(reached, live) << step;
    }
}

// ---- Visibility and state ----------------------------------------------------------------

TEST_F(WindowTest, VisibilityNeedsEveryAncestor) {
    struct Case {
        bool top, middle, leaf;
    };
    // The three bits run through all eight combinations. With bits = 5 the top and the leaf are
    // shown and the middle is hidden: the leaf keeps its WS_VISIBLE style but does not count as
    // visible.
    for (int bits = 0; bits < 8; ++bits) {
        const Case c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        HWND top = Top(WS_POPUP | (c.top ? WS_VISIBLE : 0));
        HWND middle = Child(top, 1, {0, 0, 50, 50}, WS_CHILD | (c.middle ? WS_VISIBLE : 0));
        HWND leaf = Child(middle, 2, {0, 0, 10, 10}, WS_CHILD | (c.leaf ? WS_VISIBLE : 0));
        EXPECT_EQ(IsWindowVisible(leaf) != FALSE, c.top && c.middle && c.leaf) << bits;
        EXPECT_EQ(IsWindowVisible(middle) != FALSE, c.top && c.middle) << bits;
        EXPECT_EQ((GetWindowLongW(leaf, GWL_STYLE) & WS_VISIBLE) != 0, c.leaf) << bits;
        DestroyWindow(top);
    }
}

TEST_F(WindowTest, ShowWindowReportsThePreviousStateAndTellsTheWindow) {
    HWND hwnd = Top(WS_POPUP);
    Log().clear();
    // The result tells whether the window was visible before the call, not whether the call
    // succeeded. The first SW_SHOW therefore returns FALSE and the second TRUE.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
    // WM_SHOWWINDOW only for an actual change.
    EXPECT_EQ(ReceiversOf(WM_SHOWWINDOW).size(), 2u);
    EXPECT_EQ(Log()[0].wParam, static_cast<WPARAM>(TRUE));

    // A plain shown state is set up first, so that the sizes before and after minimising can be
    // compared.
    ShowWindow(hwnd, SW_SHOW);
    RECT before{};
    GetClientRect(hwnd, &before);
    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(hwnd));
    RECT iconic{};
    GetClientRect(hwnd, &iconic);  // a minimised window keeps its size here
    EXPECT_EQ(iconic.right, before.right);
    EXPECT_EQ(iconic.bottom, before.bottom);
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsIconic(hwnd));

    ShowWindow(hwnd, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(hwnd));
    GetWindowRect(hwnd, &r);
    // Restoring brings back the rectangle from before the maximise, here the default 100 to 400 of
    // Top().
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);

    // Created visible and maximised: it fills the work area from the start.
    HWND zoomed = Top(WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, {10, 10, 50, 50});
    EXPECT_TRUE(IsZoomed(zoomed));
    GetWindowRect(zoomed, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    ShowWindow(zoomed, SW_RESTORE);
    GetWindowRect(zoomed, &r);
    // The rectangle given at creation was not lost when the window started maximised. It is kept
    // as the restored position, so the right edge returns to 50.
    EXPECT_EQ(r.right, 50);
}

TEST_F(WindowTest, EnableWindowReportsThePreviousStateAndSendsWmEnableOnChange) {
    HWND parent = Top();
    HWND hwnd = Child(parent, 1);
    Log().clear();
    // The result tells whether the window was disabled before the call. Over the calls FALSE,
    // FALSE, TRUE that gives 0, 1, 1, and only the first and third change anything, which leaves
    // two WM_ENABLE messages.
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));  // it was enabled
    EXPECT_TRUE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    std::vector<WPARAM> enables;
    for (const Logged& e : Log()) {
        if (e.message == WM_ENABLE) enables.push_back(e.wParam);
    }
    EXPECT_THAT(enables, ElementsAre(FALSE, TRUE));
}

TEST_F(WindowTest, DestroyedWindowsGiveUpFocusAndCapture) {
    HWND top = Top();
    HWND child = Child(top, 1);
    SetFocus(child);
    SetCapture(child);
    ASSERT_EQ(GetFocus(), child);
    DestroyWindow(child);
    // Where the focus goes next is left open, only that the dead window no longer has it. The
    // capture, by contrast, must be released altogether.
    EXPECT_NE(GetFocus(), child);
    EXPECT_EQ(GetCapture(), nullptr);
}

// ---- Geometry ----------------------------------------------------------------------------

TEST_F(WindowTest, ClientAreaFollowsTheFrameStyles) {
    struct Case {
        DWORD style;
        DWORD exStyle;
        // For a caption without a sizing border, 3 units of frame and 19 of caption put the client
        // at {3, 22, 197, 97}, which is 194 × 75.
        RECT client;  // in window coordinates of a 200 × 100 window at 0, 0
    };
    const Case cases[] = {
        {WS_POPUP, 0, {0, 0, 200, 100}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
        {WS_POPUP | WS_DLGFRAME, 0, {3, 3, 197, 97}},
        {WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 197, 97}},
        {WS_POPUP | WS_CAPTION, 0, {3, 3 + 19, 197, 97}},
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, {4, 4 + 19, 196, 96}},
        {WS_POPUP | WS_THICKFRAME, 0, {4, 4, 196, 96}},
        {WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
        {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 197, 97}},
        {WS_POPUP | WS_VSCROLL, 0, {0, 0, 184, 100}},
        {WS_OVERLAPPED, 0, {3, 22, 197, 97}},  // an overlapped window always has a caption
    };
    for (const Case& c : cases) {
        HWND hwnd = Top(c.style, {0, 0, 200, 100}, u"", nullptr, c.exStyle);
        ASSERT_NE(hwnd, nullptr);
        RECT client{};
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        // The window stands at 0, 0, so the client origin on the screen equals the frame's width
        // on the left and its height at the top.
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x, c.client.left) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(origin.y, c.client.top) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(client.right, c.client.right - c.client.left) << std::hex << c.style;
        EXPECT_EQ(client.bottom, c.client.bottom - c.client.top) << std::hex << c.style;
        DestroyWindow(hwnd);

        // AdjustWindowRectEx goes the other way (scroll bars aside; it does not take
        // WS_OVERLAPPED, which gets its caption only when the window is created).
        if ((c.style & WS_VSCROLL) || !(c.style & WS_POPUP)) continue;
        // A client area of 200 × 100 at 50, 60 is asked for. With WS_BORDER the call grows it by
        // one on each side to {49, 59, 251, 161}, and a window created there must give the
        // requested client area back, in size and place.
        RECT wanted{50, 60, 250, 160};
        ASSERT_TRUE(AdjustWindowRectEx(&wanted, c.style, FALSE, c.exStyle));
        hwnd = Top(c.style, wanted, u"", nullptr, c.exStyle);
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, 200) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(client.bottom, 100) << std::hex << c.style << " " << c.exStyle;
        POINT corner{0, 0};
        ClientToScreen(hwnd, &corner);
        EXPECT_EQ(corner.x, 50);
        EXPECT_EQ(corner.y, 60);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, CoordinatesMapThroughNestedWindows) {
    HWND top = Top(WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 50, 500, 450});
    HWND child = Child(top, 1, {10, 20, 210, 220}, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    HWND inner = Child(child, 2, {5, 5, 50, 50});
    RECT r{};
    GetWindowRect(inner, &r);
    // top client at 101,51; child client at 101+10+2, 51+20+2; inner at +5.
    EXPECT_EQ(r.left, 118);
    EXPECT_EQ(r.top, 78);
    EXPECT_EQ(r.right, 163);
    POINT p{0, 0};
    ClientToScreen(inner, &p);
    EXPECT_EQ(p.x, 118);
    // `p` holds the screen point 118, 78 from the line above. The child's client area begins at
    // 113, 73, which leaves 5, 5.
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    POINT pts[2] = {{0, 0}, {1, 1}};
    // The points move from a client origin of 118, 78 to one of 101, 51, so each grows by 17 and
    // 27: {0, 0} becomes {17, 27} and {1, 1} becomes {18, 28}.
    const int offset = MapWindowPoints(inner, top, pts, 2);
    EXPECT_EQ(pts[0].x, 17);
    EXPECT_EQ(pts[1].y, 28);
    // The return value packs the horizontal shift in the low word and the vertical one in the high
    // word. Both are signed, hence the casts to SHORT.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(offset)), 17);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(offset)), 27);
    POINT screen{0, 0};
    MapWindowPoints(top, nullptr, &screen, 1);
    EXPECT_EQ(screen.x, 101);
}

TEST_F(WindowTest, SetWindowPosLetsTheWindowAdjustAndReportsSizeAndMove) {
    HWND hwnd = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Answers() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING) {
            // The message carries a pointer to the values about to be used, so writing to it
            // changes the outcome. The requested width of 300 becomes 150, and the right edge ends
            // at 10 + 150 = 160.
            auto* pos = reinterpret_cast<WINDOWPOS*>(l);
            pos->cx = std::min(pos->cx, 150);  // a window that is never wider than 150
        }
        return std::nullopt;
    };
    Log().clear();
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 10, 20, 300, 80, SWP_NOZORDER));
    EXPECT_THAT(MessagesTo(hwnd), ElementsAre(WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,
                                              WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE));
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 160);
    EXPECT_EQ(r.bottom, 100);
    // Indexes 3 and 4 are WM_SIZE and WM_MOVE in the order just checked. Without a frame the
    // client size is the window size, already with the reduced width.
    EXPECT_EQ(Log()[3].lParam, MAKELPARAM(150, 80));
    EXPECT_EQ(Log()[4].lParam, MAKELPARAM(10, 20));

    // Moving without sizing: no WM_NCCALCSIZE and no WM_SIZE.
    Log().clear();
    // 150 × 80 is the size the window already has, and the limit of 150 leaves it alone, so only
    // the position changes.
    MoveWindow(hwnd, 30, 40, 150, 80, TRUE);
    EXPECT_THAT(MessagesTo(hwnd), ElementsAre(WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE));
}

TEST_F(WindowTest, SetWindowPosChangesTheZOrder) {
    HWND parent = Top();
    HWND a = Child(parent, 1);
    HWND b = Child(parent, 2);
    HWND c = Child(parent, 3);
    // The children start in the order a, b, c. The three calls turn that into c, a, b, then a, c,
    // b, then c, b, a.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
    // A window given as the second argument is the one to be placed behind, so `c` lands directly
    // below `a`.
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
}

TEST_F(WindowTest, TopmostWindowsStayAboveTheOthers) {
    HWND menu = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, u"menu", nullptr, WS_EX_TOPMOST);
    HWND later = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, u"later");
    EXPECT_EQ(GetTopWindow(nullptr), menu);  // created later, still below
    EXPECT_EQ(GetWindow(menu, GW_HWNDNEXT), later);
    // This raises the window only among those that are not topmost. Both cover the same area, so
    // the hit test shows that `menu` is still in front.
    BringWindowToTop(later);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), menu);
    // Taking the topmost state away puts `menu` among the ordinary windows again, and now the same
    // BringWindowToTop gets `later` past it. HWND_TOPMOST below sets the style bit again as well
    // as the position.
    SetWindowPos(menu, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    BringWindowToTop(later);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), later);
    SetWindowPos(menu, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_NE(GetWindowLongW(menu, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetTopWindow(nullptr), menu);
}

TEST_F(WindowTest, HitTestingFindsTheTopmostWindowUnderAPoint) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {100, 100, 400, 400});
    HWND front = Child(top, 1, {10, 10, 110, 110});
    HWND back = Child(top, 2, {50, 50, 150, 150});  // overlaps `front`, below it
    HWND hidden = Child(top, 3, {200, 200, 250, 250}, WS_CHILD);
    Child(top, 4, {200, 10, 250, 60}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    HWND transparent = Child(top, 5, {10, 200, 60, 250});
    HWND underTransparent = Child(top, 6, {10, 200, 60, 250});
    // The window answers HTTRANSPARENT for itself, which makes the search go on to the sibling
    // beneath it, `underTransparent`, which has the same rectangle.
    Answers() = [transparent](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCHITTEST && h == transparent) return HTTRANSPARENT;
        return std::nullopt;
    };
    struct Case {
        POINT screen;
        HWND expected;
    };
    // `top` has no frame and begins at 100, 100, so a screen point less 100 is a client point.
    // {160, 160} is 60, 60, inside both `front` and `back`; {240, 240} is 140, 140, beyond the
    // edge of `front` at 110.
    const Case cases[] = {
        {{160, 160}, front},  // in both: the one on top
        {{240, 240}, back},   // only in the lower one
        {{320, 320}, top},    // in the hidden child's place
        {{320, 130}, top},    // over a disabled child
        {{130, 330}, underTransparent},
        {{50, 50}, nullptr},  // outside every window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFromPoint(c.screen), c.expected) << c.screen.x << "," << c.screen.y;
    }
    // ChildWindowFromPoint takes client coordinates and looks at every direct child.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{60, 60}), front);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{220, 220}), hidden);
    // When the flags rule out the only child at the point, the answer is the parent itself. Null
    // is kept for points outside the parent's client area, as in the last check.
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{220, 220}, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{220, 20}, CWP_SKIPDISABLED), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 20}), nullptr);
}

// ---- Per-window values -------------------------------------------------------------------

TEST_F(WindowTest, WindowLongsRoundTripAndReturnThePreviousValue) {
    HWND parent = Top();
    HWND hwnd = Child(parent, 5);
    struct Case {
        int index;
        LONG_PTR value;
    };
    for (const Case& c :
         {Case{GWLP_USERDATA, 0x1234}, Case{GWLP_ID, 77}, Case{GWLP_HINSTANCE, 0x400}}) {
        // Read first, because the setter must return this old value. The id, for example, starts
        // as the 5 given at creation.
        const LONG_PTR before = GetWindowLongPtrW(hwnd, c.index);
        EXPECT_EQ(SetWindowLongPtrW(hwnd, c.index, c.value), before) << c.index;
        EXPECT_EQ(GetWindowLongPtrW(hwnd, c.index), c.value) << c.index;
    }
    // The id set through GWLP_ID is the one that dialog lookups use, so the control is now found
    // as 77.
    EXPECT_EQ(GetDlgCtrlID(hwnd), 77);
    EXPECT_EQ(GetDlgItem(parent, 77), hwnd);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));

    HWND popup = Top(WS_POPUP);
    // `hwnd` is a child, so the popup's owner becomes its top-level window, by the same rule as at
    // creation.
    SetWindowLongPtrW(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);  // owners are top-level windows
}

TEST_F(WindowTest, ExtraBytesAreZeroedAndBoundsChecked) {
    HWND hwnd = Top();
    for (int i = 0; i + 4 <= kExtraBytes; i += 4) EXPECT_EQ(GetWindowLongW(hwnd, i), 0);
    // The eight bytes fill offsets 8 to 15, lowest byte first. A four-byte read at 8 therefore
    // gives the low half, 0x55667788, and offset 12 holds the high half, 0x11223344.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, 0x1122334455667788), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 0x1122334455667788);
    EXPECT_EQ(GetWindowLongW(hwnd, 8), 0x55667788);
    EXPECT_EQ(SetWindowLongW(hwnd, 12, 5), 0x11223344);

    struct Case {
        int index;
        bool pointerSized;
    };
    // With 16 extra bytes, eight bytes at 9 and four bytes at 13 would both end at 17, one past
    // the end. Index 16 starts past the end, and the last two are negative indexes that name no
    // value.
    for (const Case& c : {Case{9, true}, Case{kExtraBytes, true}, Case{13, false},
                          Case{kExtraBytes, false}, Case{-100, true}, Case{-2, false}}) {
        SetLastError(0);
        if (c.pointerSized) {
            EXPECT_EQ(GetWindowLongPtrW(hwnd, c.index), 0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.index;
            // Cleared again so that the setter has to report the error itself. A result of 0 alone
            // proves nothing, since 0 may also be a stored value.
            SetLastError(0);
            EXPECT_EQ(SetWindowLongPtrW(hwnd, c.index, 1), 0);
        } else {
            EXPECT_EQ(GetWindowLongW(hwnd, c.index), 0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.index;
            SetLastError(0);
            EXPECT_EQ(SetWindowLongW(hwnd, c.index, 1), 0);
        }
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.index;
    }
    // Only the earlier write of 5 to the high half shows, so none of the refused calls touched the
    // stored bytes.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 0x0000000555667788);  // nothing else was written
}

TEST_F(WindowTest, StyleChangesAreAnnouncedAndMayBeAdjusted) {
    HWND hwnd = Top(WS_POPUP);
    std::vector<std::pair<DWORD, DWORD>> changing, changed;
    Answers() = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // The cast is made for every message, but the pointer is used only for the two style
        // messages, whose lParam really is a STYLESTRUCT.
        auto* ss = reinterpret_cast<STYLESTRUCT*>(l);
        // The check of wParam confines the border to the ordinary style. The later extended style
        // change passes through unaltered and is not added to `changing`.
        if (m == WM_STYLECHANGING && w == static_cast<WPARAM>(GWL_STYLE)) {
            changing.emplace_back(ss->styleOld, ss->styleNew);
            ss->styleNew |= WS_BORDER;  // this window insists on a border
        }
        if (m == WM_STYLECHANGED) changed.emplace_back(ss->styleOld, ss->styleNew);
        return std::nullopt;
    };
    const LONG old = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_DISABLED)), old);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
              static_cast<DWORD>(WS_POPUP | WS_DISABLED | WS_BORDER));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    ASSERT_EQ(changing.size(), 1u);
    // This pair was recorded before the handler added WS_BORDER, so it shows the style as
    // requested. The style read back above includes the border.
    EXPECT_EQ(changing[0].second, static_cast<DWORD>(WS_POPUP | WS_DISABLED));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].first, static_cast<DWORD>(old));

    SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE), WS_EX_CLIENTEDGE);
    // WM_STYLECHANGED is recorded for both kinds of style, so the extended change makes it two.
    EXPECT_EQ(changed.size(), 2u);
}

// ---- Subclassing -------------------------------------------------------------------------

WNDPROC g_original = nullptr;
// A window procedure is a plain function and cannot capture, so the messages it sees and the
// procedure it forwards to are kept at namespace scope.
std::vector<UINT> g_subclassSaw;

// Stands in front of the original procedure and shows the three things a subclass may do: change
// an argument, answer without forwarding, and pass a message on untouched. It needs `g_original`
// to be set before the first message arrives.
LRESULT CALLBACK ShoutingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_subclassSaw.push_back(message);
    if (message == WM_SETTEXT && lParam) {
        // The caller's text is const, so a copy is changed. The copy lives until the forwarded
        // call returns. The test of lParam above matters because a null text is allowed and a
        // string cannot be built from it.
        std::u16string loud(reinterpret_cast<LPCWSTR>(lParam));
        CharUpperBuffW(loud.data(), static_cast<DWORD>(loud.size()));
        return CallWindowProcW(g_original, hwnd, message, wParam,
                               reinterpret_cast<LPARAM>(loud.c_str()));
    }
    if (message == WM_GETTEXTLENGTH) return 1000;  // swallowed: the original never sees it
    return CallWindowProcW(g_original, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedure) {
    HWND hwnd = Top();
    // Emptied before the procedure is swapped, so the exact list checked later also shows that the
    // swap itself sends the window no message.
    g_subclassSaw.clear();
    g_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShoutingProc)));
    EXPECT_EQ(g_original, &LoggingProc);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ShoutingProc));
    Log().clear();
    SetWindowTextW(hwnd, u"quiet");
    WCHAR buffer[16];
    GetWindowTextW(hwnd, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"QUIET");
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 1000);
    EXPECT_THAT(g_subclassSaw, ElementsAre(WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH));
    // The original procedure saw one message fewer than the subclass: the length query was
    // answered with 1000 before it got there.
    EXPECT_THAT(MessagesTo(hwnd), ElementsAre(WM_SETTEXT, WM_GETTEXT));
    // The class keeps its procedure; putting the original back ends the subclass.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(&LoggingProc));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
    // The real length shows again once the original procedure is back: five units, for the text
    // stored as QUIET.
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 5);
    EXPECT_EQ(CallWindowProcW(nullptr, hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
}

// ---- Text --------------------------------------------------------------------------------

TEST_F(WindowTest, WindowTextRoundTripsAndTruncates) {
    HWND hwnd = Top(WS_POPUP, {0, 0, 10, 10}, u"Created");
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 7);
    ASSERT_TRUE(SetWindowTextW(hwnd, u"Hello"));
    struct Case {
        int bufferSize;
        int expectedCount;
        std::u16string expectedText;
    };
    // The buffer size includes the terminating NUL. With 5 units, four characters of Hello fit and
    // 4 is returned; a size of 1 has room for the NUL alone.
    for (const Case& c : {Case{1, 0, u""}, Case{2, 1, u"H"}, Case{5, 4, u"Hell"},
                          Case{6, 5, u"Hello"}, Case{100, 5, u"Hello"}}) {
        // One unit more than the largest size tested, so that the unit just behind the stated size
        // can be checked in each case.
        WCHAR buffer[101];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(GetWindowTextW(hwnd, buffer, c.bufferSize), c.expectedCount) << c.bufferSize;
        EXPECT_EQ(std::u16string(buffer), c.expectedText) << c.bufferSize;
        EXPECT_EQ(buffer[c.bufferSize], u'#') << "wrote past the buffer";
    }
    WCHAR buffer[4] = {u'x', u'x', u'x', 0};
    EXPECT_EQ(GetWindowTextW(hwnd, nullptr, 10), 0);
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 0), 0);
    // Sizes of zero and below leave the buffer as it was, without even a NUL. With room and an
    // empty text the NUL is written, as the last two checks show.
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, -3), 0);
    SetWindowTextW(hwnd, nullptr);
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);
    SetWindowTextW(hwnd, u"");
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
}

// ---- Invalidation ------------------------------------------------------------------------

TEST_F(WindowTest, InvalidationReachesVisibleChildrenAndUpdateWindowPaintsParentsFirst) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND left = Child(top, 1, {0, 0, 100, 100});
    HWND right = Child(top, 2, {200, 0, 300, 100});
    HWND hidden = Child(top, 3, {0, 0, 100, 100}, WS_CHILD);
    // Shown windows start out needing a paint; paint them all.
    UpdateWindow(top);
    for (HWND h : {top, left, right}) EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));

    RECT area{50, 50, 80, 80};
    // The update rectangle encloses everything invalidated: {50, 50, 80, 80} and {60, 10, 90, 20}
    // together give {50, 10, 90, 80}.
    InvalidateRect(top, &area, TRUE);
    RECT more{60, 10, 90, 20};
    InvalidateRect(top, &more, FALSE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 90);
    EXPECT_EQ(update.bottom, 80);
    // The left child covers 0 to 100 both ways and so is hit by both areas. The right one begins
    // at x = 200 and is missed, and the hidden one takes no part.
    EXPECT_TRUE(GetUpdateRect(left, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    EXPECT_FALSE(GetUpdateRect(right, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(hidden, nullptr, FALSE));

    Log().clear();
    UpdateWindow(top);
    EXPECT_THAT(ReceiversOf(WM_PAINT), ElementsAre(top, left));
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_EQ(win32::internal::NextWindowNeedingPaint(), nullptr);

    // Showing a window invalidates it; the queue's helper finds it, parents first.
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(win32::internal::NextWindowNeedingPaint(), hidden);
    // Given `right`, the search does not report its sibling `hidden`, though that one still waits
    // for its paint.
    EXPECT_EQ(win32::internal::NextWindowNeedingPaint(right), nullptr);
}

TEST_F(WindowTest, GetUpdateRectErasesWhenAskedAndTheWindowDoes) {
    HWND hwnd = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    ValidateRect(hwnd, nullptr);
    // Held by reference in the handler, so changing it later in the test changes the window's
    // answer without installing a new one.
    bool erases = false;
    Answers() = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_ERASEBKGND) return std::nullopt;
        EXPECT_NE(w, 0u);  // with a device context
        return erases ? 1 : 0;
    };
    RECT area{10, 10, 20, 20};
    InvalidateRect(hwnd, &area, TRUE);
    Log().clear();
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_TRUE(ReceiversOf(WM_ERASEBKGND).empty());
    // The counts below follow from this: asking without the erase flag sends nothing, two refusals
    // make two messages, the acceptance makes the third, and the call after it sends none because
    // nothing is left to erase.
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, TRUE));  // refused: still to erase
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, TRUE));
    EXPECT_EQ(ReceiversOf(WM_ERASEBKGND).size(), 2u);
    erases = true;
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, TRUE));
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, TRUE));  // erased: not again
    EXPECT_EQ(ReceiversOf(WM_ERASEBKGND).size(), 3u);
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 20);
}

TEST_F(WindowTest, AMinimisedWindowShowsOnlyItsIcon) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND child = Child(top, 1, {0, 0, 50, 50});
    UpdateWindow(top);
    ShowWindow(top, SW_MINIMIZE);
    // The whole window is invalidated while minimised. The child is shown and lies inside that
    // area, but is left out because nothing of the client area can be seen.
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_EQ(win32::internal::NextWindowNeedingPaint(), top);
    Log().clear();
    // Even an explicit request for all children with an immediate paint reaches only the minimised
    // window itself.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_THAT(ReceiversOf(WM_PAINT), ElementsAre(top));
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), top);
    EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTCAPTION);
    ShowWindow(top, SW_RESTORE);
    // Restoring makes the child visible again, so it needs painting and can be hit: the point 10,
    // 10 lies inside it.
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), child);
}

TEST_F(WindowTest, ValidateRectAndRedrawWindow) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND child = Child(top, 1, {0, 0, 50, 50});
    // New windows start out needing a paint, so both are validated to make the next checks depend
    // on RedrawWindow alone.
    ValidateRect(top, nullptr);
    ValidateRect(child, nullptr);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    EXPECT_TRUE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));

    RECT band{0, 0, 100, 30};  // the top band: the rest still needs painting
    // The band spans the full width. Only then does the enclosing rectangle shrink, from a top of
    // 0 to 30; a narrower strip would leave it as large as before.
    ValidateRect(top, &band);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.top, 30);
    EXPECT_EQ(update.bottom, 100);

    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Log().clear();
    // Without RDW_INVALIDATE this call marks nothing new. It only paints what the call before the
    // log was cleared had marked, parent before child.
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_THAT(ReceiversOf(WM_PAINT), ElementsAre(top, child));
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

// ---- Null and stale handles --------------------------------------------------------------

TEST_F(WindowTest, NullAndStaleHandlesGetTheFailureAnswer) {
    HWND stale = Top();
    DestroyWindow(stale);
    struct Case {
        const char* name;
        // Each entry wraps one call, so that a single loop can run them all. std::function is
        // needed because some of the lambdas capture the locals below.
        std::function<bool(HWND)> fails;  // true when the call gave its failure answer
    };
    RECT r{};
    POINT p{};
    WCHAR buffer[8] = {u'x', 0};
    // The entries for InvalidateRect, ValidateRect and RedrawWindow let null pass without a call,
    // because in Win32 a null window has a meaning of its own there and is not a failure.
    const Case cases[] = {
        {"DestroyWindow", [](HWND h) { return !DestroyWindow(h); }},
        {"IsWindow", [](HWND h) { return !IsWindow(h); }},
        {"GetParent", [](HWND h) { return !GetParent(h); }},
        {"SetParent", [](HWND h) { return !SetParent(h, nullptr); }},
        {"GetAncestor", [](HWND h) { return !GetAncestor(h, GA_ROOT); }},
        {"GetWindow", [](HWND h) { return !GetWindow(h, GW_CHILD); }},
        {"GetDlgItem", [](HWND h) { return !GetDlgItem(h, 1); }},
        {"GetDlgCtrlID", [](HWND h) { return GetDlgCtrlID(h) == 0; }},
        {"ShowWindow", [](HWND h) { return !ShowWindow(h, SW_SHOW); }},
        {"EnableWindow", [](HWND h) { return !EnableWindow(h, FALSE); }},
        {"GetWindowRect", [&](HWND h) { return !GetWindowRect(h, &r); }},
        {"GetClientRect", [&](HWND h) { return !GetClientRect(h, &r); }},
        {"SetWindowPos", [](HWND h) { return !SetWindowPos(h, nullptr, 0, 0, 1, 1, 0); }},
        {"MoveWindow", [](HWND h) { return !MoveWindow(h, 0, 0, 1, 1, TRUE); }},
        {"ClientToScreen", [&](HWND h) { return !ClientToScreen(h, &p); }},
        {"ScreenToClient", [&](HWND h) { return !ScreenToClient(h, &p); }},
        {"MapWindowPoints", [&](HWND h) { return MapWindowPoints(h, nullptr, &p, 1) == 0; }},
        {"ChildWindowFromPoint", [&](HWND h) { return !ChildWindowFromPoint(h, p); }},
        {"GetWindowLongPtrW", [](HWND h) { return GetWindowLongPtrW(h, GWLP_USERDATA) == 0; }},
        {"SetWindowLongPtrW", [](HWND h) { return SetWindowLongPtrW(h, GWLP_USERDATA, 1) == 0; }},
        {"GetWindowLongW", [](HWND h) { return GetWindowLongW(h, GWL_STYLE) == 0; }},
        {"SetWindowLongW", [](HWND h) { return SetWindowLongW(h, GWL_STYLE, 0) == 0; }},
        {"GetWindowTextW",
         [&](HWND h) { return GetWindowTextW(h, buffer, 8) == 0 && buffer[0] == 0; }},
        {"GetWindowTextLengthW", [](HWND h) { return GetWindowTextLengthW(h) == 0; }},
        {"SetWindowTextW", [](HWND h) { return !SetWindowTextW(h, u"x"); }},
        {"GetClassNameW", [&](HWND h) { return GetClassNameW(h, buffer, 8) == 0; }},
        {"GetClassLongPtrW", [](HWND h) { return GetClassLongPtrW(h, GCW_ATOM) == 0; }},
        {"InvalidateRect",
         [](HWND h) { return h == nullptr || !InvalidateRect(h, nullptr, TRUE); }},
        {"ValidateRect", [](HWND h) { return h == nullptr || !ValidateRect(h, nullptr); }},
        {"GetUpdateRect", [&](HWND h) { return !GetUpdateRect(h, &r, FALSE); }},
        {"UpdateWindow", [](HWND h) { return !UpdateWindow(h); }},
        {"RedrawWindow",
         [](HWND h) { return h == nullptr || !RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE); }},
        {"DefWindowProcW", [](HWND h) { return DefWindowProcW(h, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    };
    for (const Case& c : cases) {
        for (HWND h : {static_cast<HWND>(nullptr), stale}) {
            SetLastError(0);
            // GetWindowTextW must empty the buffer even when it fails. Without putting a character
            // back each time, a zero left by an earlier call would satisfy that check.
            buffer[0] = u'x';
            EXPECT_TRUE(c.fails(h)) << c.name << (h ? " (stale)" : " (null)");
            // The error code is checked for stale handles only. IsWindow is left out because a
            // FALSE from it is an ordinary answer and not an error.
            if (h && std::strcmp(c.name, "IsWindow") != 0) {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE))
                    << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace wm_test

namespace wm_test {
namespace {

// ---- The program's module and the screen -------------------------------------------------

TEST(Module, TheProgramIsOneModuleWithAFileName) {
    const HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), self);
    EXPECT_EQ(GetModuleHandleW(u"no-such-module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    WCHAR path[1024];
    const DWORD length = GetModuleFileNameW(nullptr, path, 1024);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, 1024u);
    EXPECT_EQ(path[0], u'/');
    EXPECT_EQ(static_cast<DWORD>(lstrlenW(path)), length);
    const std::u16string full(path);
    // The full path names the module too, so the result of GetModuleFileNameW can be handed back
    // to GetModuleHandleW.
    EXPECT_EQ(GetModuleHandleW(full.c_str()), self);
    EXPECT_EQ(GetModuleFileNameW(self, path, 1024), length);

    // Too small a buffer: as much as fits, a NUL, the buffer's size and an error.
    WCHAR small[5] = {u'#', u'#', u'#', u'#', u'#'};
    // Of the four units three hold text and the last the NUL, yet the return value is 4, the
    // buffer's size. That is how a cut path is told from a complete one, whose length is always
    // below the size. The fifth unit shows that nothing was written beyond.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(small), full.substr(0, 3));
    EXPECT_EQ(small[4], u'#');
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), path, 1024), 0u);
}

TEST(SystemMetrics, TheWorkAreaIsTheScreen) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(area.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // Without a rectangle to fill the query fails, and a metric index that names nothing gives 0.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    RECT desktop{};
    // The desktop window has to agree with the metrics, since top-level windows are placed in its
    // coordinates.
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, area.right);
    EXPECT_EQ(desktop.bottom, area.bottom);
}

}  // namespace
}  // namespace wm_test
