// The modal menu loop, driven by input queued with SendInput before the menu
// opens or from the owner's WM_ENTERIDLE, as a person's keys and clicks would
// reach it.
#include <gtest/gtest.h>
#include <win32/host.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Tests drive a real modal menu loop and check what it returns, which messages the owner window
// gets, where the menu lands and what it paints. OwnerProc records messages into globals, and
// since TrackPopupMenu blocks the test body, it runs the one-shot g_onIdle handler on WM_ENTERIDLE
// to let a test act while the menu is up. Input is either queued before the menu opens or sent
// from that handler; a handler may install the next one for a later step. SetUp resets the globals
// and builds the owner and an eight-item menu. Each round must supply something that ends the
// loop, because a loop with nothing to wait for throws. Later tests read pixels back, or pump
// messages themselves to reach the system menu.
struct Notification {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Filled by OwnerProc in order of arrival. SetUp empties it, and a test that tracks more than once
// clears it itself when it wants the messages of one round alone.
std::vector<Notification> g_notifications;
// Holds at most one pending step and is used up by the first idle that finds it. Handlers capture
// test locals by reference, so it must not outlive those locals.
std::function<void(HWND menuWindow)> g_onIdle;
int g_idleCount = 0;
std::vector<MSG> g_ownerMouse;  // mouse messages that reached the owner
// The low word is an item position and the high word an MNC_ code. Zero therefore means
// MNC_IGNORE, the neutral default that SetUp restores.
LRESULT g_menuCharAnswer = 0;   // what the owner answers to WM_MENUCHAR

// Picks out the messages worth recording, so that NotificationOrder can be compared with an exact
// list without focus, paint or sizing messages in between.
bool IsMenuNotification(UINT msg) {
    switch (msg) {
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_UNINITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_ENTERIDLE:
        case WM_MENUCHAR:
            return true;
        default:
            return false;
    }
}

// Recording comes first, so a message is logged even when the branches below answer it without
// DefWindowProcW.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsMenuNotification(msg)) g_notifications.push_back({msg, wParam, lParam});
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        g_ownerMouse.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
    }
    if (msg == WM_MENUCHAR) return g_menuCharAnswer;
    // WM_ENTERIDLE is also sent for dialog boxes, with another wParam; those neither count nor use
    // up the handler.
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
        ++g_idleCount;
        if (g_onIdle) {
            // The handler is moved out before it runs. It may assign a new g_onIdle for the next
            // idle, which would otherwise destroy the closure that is still executing.
            auto once = std::move(g_onIdle);
            // A moved-from std::function has no guaranteed state, so it is emptied explicitly;
            // otherwise the next idle might call it again.
            g_onIdle = nullptr;
            once(reinterpret_cast<HWND>(lParam));
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Keys as a person presses them: a virtual key, with Shift or Alt held around
// it.
struct Stroke {
    WORD vk;
    // Zero means no modifier. Alt pressed alone is written as {VK_MENU}, with Alt as the key
    // itself.
    WORD modifier = 0;  // VK_SHIFT or VK_MENU
};

INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Turns each stroke into key-down and key-up events and queues the whole list in one SendInput
// call. {'X', VK_MENU} becomes Alt down, X down, X up, Alt up. The call only queues; a menu or
// message loop must run afterwards to consume the keys. A failed assertion here returns from this
// helper and not from the calling test.
void SendStrokes(const std::vector<Stroke>& strokes) {
    std::vector<INPUT> inputs;
    for (const Stroke& s : strokes) {
        if (s.modifier) inputs.push_back(KeyInput(s.modifier, false));
        inputs.push_back(KeyInput(s.vk, false));
        inputs.push_back(KeyInput(s.vk, true));
        if (s.modifier) inputs.push_back(KeyInput(s.modifier, true));
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

// Builds one mouse event. The position matters only with MOUSEEVENTF_ABSOLUTE; button events leave
// it at zero and act wherever the pointer already is.
INPUT MouseInput(DWORD flags, POINT screen = {}) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        const int w = GetSystemMetrics(SM_CXSCREEN);
        const int h = GetSystemMetrics(SM_CYSCREEN);
        // Absolute input runs from 0 to 65535 across the primary screen, so pixels are scaled,
        // with half the divisor added for rounding. On a screen 1024 wide, x = 150 gives (150 *
        // 65536 + 512) / 1024 = 9600.
        in.mi.dx = static_cast<LONG>((screen.x * 65536 + w / 2) / w);
        in.mi.dy = static_cast<LONG>((screen.y * 65536 + h / 2) / h);
    }
    return in;
}

// Sends move, press and release in a single call, so no other input can land between them. The
// move has to come first, since the button events carry no position of their own.
void Click(POINT screen, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    INPUT inputs[] = {MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen), MouseInput(down),
                      MouseInput(up)};
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
}

void MoveMouse(POINT screen) {
    INPUT in = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen);
    ASSERT_EQ(SendInput(1, &in, sizeof(INPUT)), 1u);
}

// Integer midpoint of a rectangle in whatever coordinates it uses. Callers pass item rectangles in
// screen coordinates, which is what Click and MoveMouse expect.
POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The values run on from 101 to 106, then 201 and 202. None may be 0, because with TPM_RETURNCMD a
// result of 0 means that nothing was chosen.
enum : UINT { kOpen = 101, kSave, kPrint, kPreview, kSend, kExit, kInner1 = 201, kInner2 };

class MenuLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_notifications.clear();
        g_ownerMouse.clear();
        g_onIdle = nullptr;
        g_idleCount = 0;
        g_menuCharAnswer = 0;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = u"MenuLoopOwner";
        // The result is not looked at: a class that is already registered serves just as well, and
        // a missing one shows up as a failed IsWindow check below.
        RegisterClassExW(&wc);
        // The owner covers (100,100) to (600,500). The default menu point (150,150) and the
        // "outside" click point (400,450) used further down both depend on this.
        owner_ = CreateWindowExW(0, u"MenuLoopOwner", u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 100, 100, 500, 400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(IsWindow(owner_));
        // Queued keys go to the focus window's thread, and several tests check that focus and
        // activation stay with the owner while a menu is open.
        SetFocus(owner_);
        // 0 &Open, 1 ---, 2 &Save, 3 &Print (greyed), 4 P&review (disabled), 5 ---,
        // 6 &Send, 7 E&xit
        menu_ = CreatePopupMenu();
        AppendMenuW(menu_, MF_STRING, kOpen, u"&Open\tCtrl+O");
        AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu_, MF_STRING, kSave, u"&Save");
        // Greyed and disabled items can be highlighted but not chosen. Both kinds are present so
        // that the key and mouse tests can tell the two states apart from enabled items.
        AppendMenuW(menu_, MF_STRING | MF_GRAYED, kPrint, u"&Print");
        AppendMenuW(menu_, MF_STRING | MF_DISABLED, kPreview, u"P&review");
        AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu_, MF_STRING, kSend, u"&Send");
        AppendMenuW(menu_, MF_STRING, kExit, u"E&xit");
        // Cleared a second time so that nothing recorded while the window was created and focused
        // counts towards a test.
        g_notifications.clear();
    }
    void TearDown() override {
        // The handler may refer to locals of the test body that has just ended, so it goes before
        // the reset can cause further messages.
        g_onIdle = nullptr;
        win32host::ResetDesktop();
    }

    // Tracks the menu at a point inside the owner, with TPM_RETURNCMD.
    UINT Track(UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON, POINT at = {150, 150}) {
        // With TPM_RETURNCMD the BOOL result is really the chosen command id, or 0 if the menu was
        // dismissed or failed. The call returns only after the menu has closed.
        return static_cast<UINT>(TrackPopupMenu(menu_, flags, at.x, at.y, 0, owner_, nullptr));
    }

    // Lists the recorded message ids with consecutive repeats folded into one, because the number
    // of idles in a row is not fixed. WM_MENUSELECT is exempt: each one is a separate change of
    // highlight, so two in a row stay two.
    std::vector<UINT> NotificationOrder() const {
        std::vector<UINT> order;
        for (const Notification& n : g_notifications) {
            if (order.empty() || order.back() != n.msg || n.msg == WM_MENUSELECT) {
                order.push_back(n.msg);
            }
        }
        return order;
    }

    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
};

TEST_F(MenuLoopTest, KeyboardChoosesEnabledItemsOnly) {
    struct Case {
        const char* name;
        std::vector<Stroke> keys;
        UINT expected;
    };
    // Positions explain the results. End, Up, Up goes 7, 6, then over the separator at 5 to the
    // disabled item at 4, so Enter closes with 0. S moves to 2 and a second S to 6, because two
    // items share it. Where the keys leave the menu open, an Esc follows to end the loop.
    const Case cases[] = {
        {"Down Enter: the first item", {{VK_DOWN}, {VK_RETURN}}, kOpen},
        {"Down Down skips the separator", {{VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, kSave},
        {"Up from nothing: the last item", {{VK_UP}, {VK_RETURN}}, kExit},
        {"Up from the first wraps", {{VK_DOWN}, {VK_UP}, {VK_RETURN}}, kExit},
        {"Down from the last wraps", {{VK_END}, {VK_DOWN}, {VK_RETURN}}, kOpen},
        {"Up skips the separator to a disabled item: Enter closes",
         {{VK_END}, {VK_UP}, {VK_UP}, {VK_RETURN}},
         0},
        {"Home Down", {{VK_HOME}, {VK_DOWN}, {VK_RETURN}}, kSave},
        {"Enter on a greyed item closes the menu, choosing nothing",
         {{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}},
         0},
        {"Enter with nothing highlighted", {{VK_RETURN}, {VK_ESCAPE}}, 0},
        {"mnemonic", {{'O'}}, kOpen},
        {"mnemonic with Shift", {{'X', VK_SHIFT}}, kExit},
        {"mnemonic with Alt", {{'X', VK_MENU}}, kExit},
        {"mnemonic of a greyed item", {{'P'}, {VK_ESCAPE}}, 0},
        {"mnemonic of a disabled item", {{'R'}, {VK_ESCAPE}}, 0},
        {"a shared mnemonic moves between its items", {{'S'}, {'S'}, {VK_RETURN}}, kSend},
        {"a shared mnemonic chooses nothing by itself", {{'S'}, {VK_RETURN}}, kSave},
        {"an unknown letter changes nothing", {{'Q'}, {VK_DOWN}, {VK_RETURN}}, kOpen},
        {"Esc", {{VK_ESCAPE}}, 0},
        {"Alt pressed and released", {{VK_MENU}}, 0},
        {"F10", {{VK_F10}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the menu exists, so the loop finds all keys waiting and needs no idle
        // handler.
        SendStrokes(c.keys);
        EXPECT_EQ(Track(), c.expected);
        // Everything typed went to the menu: nothing is left for the focus window.
        MSG msg;
        // Key-ups may remain, since the key-down that closes the menu is taken before its release.
        // A leftover WM_KEYDOWN would mean the menu closed too early: if Enter with nothing
        // highlighted closed it, the Esc behind it would turn up here. Removing the messages also
        // gives the next case an empty key queue.
        while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            EXPECT_NE(msg.message, static_cast<UINT>(WM_CHAR)) << msg.wParam;
            EXPECT_NE(msg.message, static_cast<UINT>(WM_KEYDOWN)) << msg.wParam;
        }
    }
}

// An unmatched letter makes the loop ask the owner through WM_MENUCHAR. OwnerProc returns the
// prepared answer, and the test checks both its effect and the question's parameters.
TEST_F(MenuLoopTest, TheOwnerAnswersCharactersThatAreNoMnemonic) {
    struct Case {
        const char* name;
        LRESULT answer;
        std::vector<Stroke> keys;
        UINT expected;
    };
    // The low word is a zero-based position, not a command id: 7 is Exit, 3 the greyed Print, 6
    // Send. MNC_SELECT only highlights, so that case needs an Enter to choose.
    const Case cases[] = {
        {"MNC_EXECUTE chooses the item it names", MAKELRESULT(7, MNC_EXECUTE), {{'Q'}}, kExit},
        {"MNC_EXECUTE of a greyed item chooses nothing",
         MAKELRESULT(3, MNC_EXECUTE),
         {{'Q'}, {VK_ESCAPE}},
         0},
        {"MNC_SELECT highlights it", MAKELRESULT(6, MNC_SELECT), {{'Q'}, {VK_RETURN}}, kSend},
        {"MNC_CLOSE closes the menu", MAKELRESULT(0, MNC_CLOSE), {{'Q'}}, 0},
        {"MNC_IGNORE changes nothing",
         MAKELRESULT(0, MNC_IGNORE),
         {{'Q'}, {VK_DOWN}, {VK_RETURN}},
         kOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_menuCharAnswer = c.answer;
        // Without this, a WM_MENUCHAR from an earlier case would satisfy the check that the owner
        // was asked in this one.
        g_notifications.clear();
        SendStrokes(c.keys);
        EXPECT_EQ(Track(), c.expected);
        bool asked = false;
        for (const Notification& n : g_notifications) {
            if (n.msg != WM_MENUCHAR) continue;
            asked = true;
            // The stroke is the virtual key 'Q' without Shift, so the character that reaches the
            // owner is the lower-case letter.
            EXPECT_EQ(LOWORD(n.wParam), u'q');
            EXPECT_EQ(HIWORD(n.wParam), static_cast<UINT>(MF_POPUP));
            EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(menu_));
        }
        // The loop above checks nothing if no WM_MENUCHAR came, so its presence is asserted
        // separately.
        EXPECT_TRUE(asked);
    }
}

TEST_F(MenuLoopTest, OwnerHearsTheMenuOpenIdleSelectAndClose) {
    // Kept outside the handler so that the test can check, after the loop, that this very window
    // was destroyed and was the one named in WM_ENTERIDLE.
    HWND seenWindow = nullptr;
    g_onIdle = [&](HWND menuWindow) {
        seenWindow = menuWindow;
        // The window in WM_ENTERIDLE is the visible popup-menu window of this menu.
        WCHAR name[16] = {};
        GetClassNameW(menuWindow, name, 16);
        EXPECT_EQ(std::u16string(name), u"#32768");
        EXPECT_TRUE(IsWindowVisible(menuWindow));
        EXPECT_EQ(GetWindow(menuWindow, GW_OWNER), owner_);
        EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)), menu_);
        // Showing the menu takes neither the focus nor the activation from the owner.
        EXPECT_EQ(GetFocus(), owner_);
        EXPECT_EQ(GetActiveWindow(), owner_);
        MENUBARINFO info{};
        info.cbSize = sizeof(info);
        // Item 0 asks about the menu as a whole; 1 and up would ask about single items. An ASSERT
        // here leaves only the handler, and the loop would then have no keys to end it.
        ASSERT_TRUE(GetMenuBarInfo(menuWindow, OBJID_CLIENT, 0, &info));
        EXPECT_EQ(info.hMenu, menu_);
        RECT window{};
        GetWindowRect(menuWindow, &window);
        EXPECT_EQ(info.rcBar.left, window.left);
        EXPECT_EQ(info.rcBar.bottom, window.bottom);
        EXPECT_EQ(window.left, 150);
        EXPECT_EQ(window.top, 150);
        // All three keys are queued at once, so no second idle falls between them: Down highlights
        // Open, Down skips the separator to Save, Enter chooses it.
        SendStrokes({{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
    };
    EXPECT_EQ(Track(TPM_RETURNCMD), kSave);
    ASSERT_NE(seenWindow, nullptr);
    EXPECT_FALSE(IsWindow(seenWindow));  // the menu window goes with the menu

    // The keys were queued at the first idle and are taken one after the other.
    const std::vector<UINT> expected = {WM_ENTERMENULOOP,   WM_INITMENU,   WM_INITMENUPOPUP,
                                        WM_ENTERIDLE,       WM_MENUSELECT, WM_MENUSELECT,
                                        WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP};
    EXPECT_EQ(NotificationOrder(), expected);
    std::vector<Notification> selects;
    for (const Notification& n : g_notifications) {
        if (n.msg == WM_MENUSELECT) selects.push_back(n);
        if (n.msg == WM_ENTERMENULOOP || n.msg == WM_EXITMENULOOP) {
            // TRUE marks a loop started by TrackPopupMenu. The system-menu test further down
            // expects FALSE for the same parameter.
            EXPECT_EQ(n.wParam, TRUE);
        }
        if (n.msg == WM_INITMENUPOPUP) {
            EXPECT_EQ(n.wParam, reinterpret_cast<WPARAM>(menu_));
            // The low word is the position in the parent menu and the high word tells whether it
            // is a system menu; both are zero for this popup.
            EXPECT_EQ(n.lParam, 0);
        }
        if (n.msg == WM_ENTERIDLE) {
            EXPECT_EQ(n.wParam, static_cast<WPARAM>(MSGF_MENU));
            EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(seenWindow));
        }
    }
    // An ASSERT, because the lines below index three entries.
    ASSERT_EQ(selects.size(), 3u);
    EXPECT_EQ(LOWORD(selects[0].wParam), kOpen);
    EXPECT_EQ(HIWORD(selects[0].wParam) & MF_HILITE, static_cast<UINT>(MF_HILITE));
    EXPECT_EQ(selects[0].lParam, reinterpret_cast<LPARAM>(menu_));
    EXPECT_EQ(LOWORD(selects[1].wParam), kSave);
    // A high word of 0xFFFF together with a null menu handle is the form WM_MENUSELECT takes when
    // the menu closes.
    EXPECT_EQ(selects[2].wParam, 0xFFFF0000u);  // the menu closes
    EXPECT_EQ(selects[2].lParam, 0);
}

TEST_F(MenuLoopTest, NoNotifyStillSendsIdleSelectAndExit) {
    SendStrokes({{VK_DOWN}, {VK_RETURN}});
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), kOpen);
    std::vector<UINT> order = NotificationOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), WM_ENTERMENULOOP), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), WM_INITMENUPOPUP), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), WM_UNINITMENUPOPUP), 0);
    // One for Down on Open, one for the closing; NotificationOrder does not fold these together.
    EXPECT_EQ(std::count(order.begin(), order.end(), WM_MENUSELECT), 2);
    EXPECT_EQ(order.back(), static_cast<UINT>(WM_EXITMENULOOP));

    // Idle notifications come whenever nothing is waiting, also with
    // TPM_NONOTIFY.
    g_notifications.clear();
    g_onIdle = [](HWND) { SendStrokes({{VK_ESCAPE}}); };
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 0u);
    order = NotificationOrder();
    ASSERT_FALSE(order.empty());
    // With the enter and init messages suppressed and no key waiting, idle is the first thing the
    // owner hears.
    EXPECT_EQ(order.front(), static_cast<UINT>(WM_ENTERIDLE));
}

TEST_F(MenuLoopTest, WithoutReturnCmdTheChosenCommandIsPosted) {
    SendStrokes({{'S'}, {'S'}, {VK_RETURN}});
    // Without TPM_RETURNCMD the result is a plain success flag, and the chosen id travels in a
    // posted WM_COMMAND instead.
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_LEFTALIGN, 150, 150, 0, owner_, nullptr), TRUE);
    MSG msg;
    // Posted, not sent, so it is still in the queue once the loop has ended and has to be fetched
    // from there. A zero lParam distinguishes a menu command from a control's notification.
    ASSERT_TRUE(PeekMessageW(&msg, owner_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(kSend));
    EXPECT_EQ(msg.lParam, 0);

    SendStrokes({{VK_ESCAPE}});
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_LEFTALIGN, 150, 150, 0, owner_, nullptr), FALSE);
    // The first WM_COMMAND was removed above, so one found here could only come from the cancelled
    // menu.
    EXPECT_FALSE(PeekMessageW(&msg, owner_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

// The clicks are made from the idle handler, since an item's screen rectangle is known only while
// the menu is open.
TEST_F(MenuLoopTest, MouseClicksChooseEnabledItemsAndAClickOutsideCloses) {
    struct Case {
        const char* name;
        int position;  // -1: a point on the owner outside the menu
        bool rightButton;
        UINT expected;
    };
    const Case cases[] = {
        {"left click on an item", 2, false, kSave},
        {"right click with TPM_RIGHTBUTTON", 7, true, kExit},
        {"click on a greyed item, then outside", 3, false, 0},
        {"click on a separator, then outside", 1, false, 0},
        {"click outside", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ownerMouse.clear();
        g_onIdle = [&](HWND menuWindow) {
            const POINT outside{400, 450};  // on the owner, below the menu
            RECT window{};
            GetWindowRect(menuWindow, &window);
            // Guards the fixed point against a menu that grows. For instance, larger items could
            // reach down to y = 450, and the "outside" click would then land on an item.
            ASSERT_FALSE(outside.x >= window.left && outside.x < window.right &&
                         outside.y >= window.top && outside.y < window.bottom);
            if (c.position < 0) {
                Click(outside);
                return;
            }
            RECT item{};
            ASSERT_TRUE(GetMenuItemRect(owner_, menu_, static_cast<UINT>(c.position), &item));
            if (c.rightButton) {
                Click(Centre(item), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
            } else {
                Click(Centre(item));
            }
            // Clicking a greyed item or a separator leaves the menu open, so the next idle clicks
            // outside to end the loop. Without this step nothing would close it.
            if (c.expected == 0) {
                // Copied, because `outside` is a local of the first handler, which has returned by
                // the time this one runs.
                g_onIdle = [outside](HWND) { Click(outside); };
            }
        };
        EXPECT_EQ(Track(), c.expected);
        EXPECT_TRUE(g_ownerMouse.empty()) << "a click in the menu loop reached the owner";
        EXPECT_EQ(GetActiveWindow(), owner_) << "a click on the menu does not activate it";
        // Nothing of the click is left over for the owner either.
        MSG msg;
        // A button-up left in the queue after the closing press would be found here, and would
        // otherwise be delivered to the owner.
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    }
}

TEST_F(MenuLoopTest, MouseMovesHighlightAndTellTheOwner) {
    g_onIdle = [&](HWND) {
        RECT item{};
        ASSERT_TRUE(GetMenuItemRect(owner_, menu_, 6, &item));
        MoveMouse(Centre(item));
        // Enter is left for the next idle, so the pointer move has been handled and the highlight
        // set before the key arrives.
        g_onIdle = [&](HWND) { SendStrokes({{VK_RETURN}}); };
    };
    EXPECT_EQ(Track(), kSend);
    bool selectedByMouse = false;
    for (const Notification& n : g_notifications) {
        if (n.msg == WM_MENUSELECT && LOWORD(n.wParam) == kSend) {
            // The last WM_MENUSELECT for this item decides. The closing message does not overwrite
            // the result, because its low word is 0.
            selectedByMouse = (HIWORD(n.wParam) & MF_MOUSESELECT) != 0;
        }
    }
    EXPECT_TRUE(selectedByMouse);
}

// Ends the loop from inside a callback in two ways: by a direct call, and by a message sent to the
// menu window.
TEST_F(MenuLoopTest, EndMenuAndCancelModeEndTheLoop) {
    const std::function<void(HWND)> closers[] = {
        [](HWND) { EXPECT_TRUE(EndMenu()); },
        [](HWND menuWindow) { SendMessageW(menuWindow, WM_CANCELMODE, 0, 0); },
    };
    for (const auto& closer : closers) {
        g_notifications.clear();
        g_onIdle = [&](HWND menuWindow) {
            SendStrokes({{VK_DOWN}});  // waiting input does not keep the menu open
            closer(menuWindow);
        };
        EXPECT_EQ(Track(), 0u);
        EXPECT_EQ(NotificationOrder().back(), static_cast<UINT>(WM_EXITMENULOOP));
        MSG msg;
        // The Down sent in the handler may still be queued because the loop ended first. It is
        // thrown away so that the next round does not start with it.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

// The first half calls TrackPopupMenu from within a running loop and without TPM_RECURSE; the rest
// checks calls that must fail at once, without opening anything.
TEST_F(MenuLoopTest, OnlyOneMenuAtATimeAndBadArgumentsFail) {
    g_onIdle = [&](HWND) {
        SetLastError(0);
        EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr));
        EXPECT_NE(GetLastError(), 0u);
        // The refused call must leave the outer menu working, so that menu still needs its own
        // Esc.
        SendStrokes({{VK_ESCAPE}});
    };
    EXPECT_EQ(Track(), 0u);

    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(TrackPopupMenuEx(gone, TPM_RETURNCMD, 0, 0, owner_, nullptr));
    // No reset of the last error is needed here: the previous check left a different code, so this
    // value can only come from the second failure.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));

    // GetMenuBarInfo: cbSize checked; OBJID_CLIENT needs a popup-menu window.
    MENUBARINFO info{};
    // Any size other than that of the structure must be refused. The same window is then tried
    // with the right size, so that each failure has a single cause.
    info.cbSize = sizeof(info) - 4;
    EXPECT_FALSE(GetMenuBarInfo(owner_, OBJID_CLIENT, 0, &info));
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetMenuBarInfo(owner_, OBJID_CLIENT, 0, &info));
    EXPECT_FALSE(GetMenuBarInfo(nullptr, OBJID_CLIENT, 0, &info));
    EXPECT_FALSE(GetMenuBarInfo(owner_, OBJID_CLIENT, 0, nullptr));
    EXPECT_FALSE(GetMenuBarInfo(owner_, OBJID_MENU, 0, &info));  // no menu bar
    ASSERT_TRUE(GetMenuBarInfo(owner_, OBJID_SYSMENU, 0, &info));
    EXPECT_EQ(info.hMenu, GetSystemMenu(owner_, FALSE));
}

TEST_F(MenuLoopTest, TpmRecurseOpensAMenuInsideAnother) {
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, 300, u"&Nested");
    UINT nested = 0;
    g_onIdle = [&](HWND menuWindow) {
        // Queued first, because the nested TrackPopupMenu blocks until its menu closes. The inner
        // loop takes the N, while the outer loop waits inside its WM_ENTERIDLE call.
        SendStrokes({{'N'}});
        nested = static_cast<UINT>(
            TrackPopupMenu(inner, TPM_RETURNCMD | TPM_RECURSE, 300, 300, 0, owner_, nullptr));
        // The outer menu is still open and has the mouse again.
        EXPECT_TRUE(IsWindowVisible(menuWindow));
        EXPECT_EQ(GetCapture(), menuWindow);
        // These go to the outer loop once this handler returns, so its choice shows that it
        // carried on properly after the nested menu.
        SendStrokes({{VK_DOWN}, {VK_RETURN}});
    };
    EXPECT_EQ(Track(), kOpen);
    EXPECT_EQ(nested, 300u);
}

TEST_F(MenuLoopTest, ItemsChangedWhileOpenShowAndCanBeChosen) {
    // As the undoable control does: on the first idle it relabels an item and
    // inserts one.
    RECT before{};
    g_onIdle = [&](HWND menuWindow) {
        GetWindowRect(menuWindow, &before);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        // MIIM_STATE with a zero fState inserts the item enabled, so that it can be chosen.
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.wID = 0xE12C;
        // A writable array, since dwTypeData is a non-const pointer. The long shortcut makes the
        // label wider than the others, which the width comparison below relies on.
        WCHAR text[] = u"&Redo\tCtrl+Y, a long shortcut";
        info.dwTypeData = text;
        ASSERT_TRUE(InsertMenuItemW(menu_, 1, TRUE, &info));
        PostMessageW(owner_, WM_NULL, 0,
                     0);  // something to do, so that idle comes again
        g_onIdle = [&](HWND window) {
            RECT after{};
            GetWindowRect(window, &after);
            EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
            EXPECT_GT(after.right - after.left, before.right - before.left);
            // The new item sits at 1, between Open at 0 and the separator now at 2. Two Downs
            // therefore reach the new item; with the old layout they would have reached Save.
            SendStrokes({{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
        };
    };
    EXPECT_EQ(Track(), 0xE12Cu);
}

TEST_F(MenuLoopTest, SubmenusOpenAndCloseByKeyboard) {
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, kInner1, u"&First");
    AppendMenuW(sub, MF_STRING, kInner2, u"Se&cond");
    // MF_POPUP makes the id argument a submenu handle. Inserting at 0 moves Open to 1, so one Down
    // highlights More and a second one Open.
    InsertMenuW(menu_, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
    struct Case {
        const char* name;
        std::vector<Stroke> keys;
        UINT expected;
    };
    // Opening by key highlights the submenu's first item. After Down and Enter, another Down
    // therefore moves to the second item, giving kInner2. Left or a single Esc returns to More,
    // from where Down reaches Open.
    const Case cases[] = {
        {"Right opens with its first item", {{VK_DOWN}, {VK_RIGHT}, {VK_RETURN}}, kInner1},
        {"Enter opens", {{VK_DOWN}, {VK_RETURN}, {VK_DOWN}, {VK_RETURN}}, kInner2},
        {"a mnemonic opens, another chooses inside", {{'M'}, {'C'}}, kInner2},
        {"Left goes back", {{VK_DOWN}, {VK_RIGHT}, {VK_LEFT}, {VK_DOWN}, {VK_RETURN}}, kOpen},
        {"Esc closes the submenu only", {{'M'}, {VK_ESCAPE}, {VK_DOWN}, {VK_RETURN}}, kOpen},
        {"Esc twice closes all", {{'M'}, {VK_ESCAPE}, {VK_ESCAPE}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendStrokes(c.keys);
        EXPECT_EQ(Track(), c.expected);
    }
    // Each submenu that opened was initialised (and uninitialised) for the owner.
    int inits = 0, uninits = 0;
    for (const Notification& n : g_notifications) {
        if (n.msg == WM_INITMENUPOPUP && n.wParam == reinterpret_cast<WPARAM>(sub)) ++inits;
        if (n.msg == WM_UNINITMENUPOPUP && n.wParam == reinterpret_cast<WPARAM>(sub)) ++uninits;
    }
    EXPECT_EQ(inits, 6);
    EXPECT_EQ(uninits, 6);
}

TEST_F(MenuLoopTest, SubmenusOpenAndChooseByMouse) {
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, kInner1, u"&First");
    AppendMenuW(sub, MF_STRING, kInner2, u"Se&cond");
    // Appended after positions 0 to 7, which is why the handler asks for item 8.
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
    g_onIdle = [&](HWND) {
        RECT item{};
        ASSERT_TRUE(GetMenuItemRect(owner_, menu_, 8, &item));
        MoveMouse(Centre(item));
        // `item` is captured by value because it is local to the first handler, gone by the time
        // this one runs. Waiting for a further idle gives the submenu time to open, so that its
        // item rectangles exist.
        g_onIdle = [this, sub, item](HWND) {
            RECT inner{};
            ASSERT_TRUE(GetMenuItemRect(owner_, sub, 1, &inner));
            // The submenu may overlap its parent by the width of the borders, so a few pixels of
            // overlap are allowed.
            EXPECT_GE(inner.left, item.right - 6);  // beside its parent item
            Click(Centre(inner));
        };
    };
    EXPECT_EQ(Track(), kInner2);
}

TEST_F(MenuLoopTest, MenusStayOnTheScreenAndFollowTheAlignmentFlags) {
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        UINT flags;
        POINT at;
        bool rightAtPoint;   // the menu's right edge lies at the point
        bool bottomAtPoint;  // the menu's bottom edge lies at the point
    };
    // The last case asks for left and top alignment 5 pixels from the corner, where no menu fits.
    // The menu must open to the other side, with its right and bottom edges at the point, and not
    // merely slide back on to the screen.
    const Case cases[] = {
        {"left-top aligned", TPM_LEFTALIGN | TPM_TOPALIGN, {200, 200}, false, false},
        {"right-bottom aligned", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {400, 500}, true, true},
        {"near the bottom-right corner flips", TPM_LEFTALIGN, {cx - 5, cy - 5}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT window{};
        g_onIdle = [&](HWND menuWindow) {
            GetWindowRect(menuWindow, &window);
            SendStrokes({{VK_ESCAPE}});
        };
        Track(TPM_RETURNCMD | c.flags, c.at);
        EXPECT_GE(window.left, 0);
        EXPECT_GE(window.top, 0);
        EXPECT_LE(window.right, cx);
        EXPECT_LE(window.bottom, cy);
        // Exactly one edge per axis is tied to the point; the flags in the table say which one.
        EXPECT_EQ(c.rightAtPoint ? window.right : window.left, c.at.x);
        EXPECT_EQ(c.bottomAtPoint ? window.bottom : window.top, c.at.y);
    }
}

TEST_F(MenuLoopTest, TrackPopupMenuExKeepsTheMenuOffTheExcludedRectangle) {
    struct Case {
        const char* name;
        UINT flags;
        RECT exclude;
        POINT expectedTopLeft;
    };
    // (150,150) lies inside the first rectangle. By default the menu moves sideways to its right
    // edge at 260 and keeps y = 150; with TPM_VERTICAL it moves down to its bottom edge at 170 and
    // keeps x = 150.
    const Case cases[] = {
        {"beside it", TPM_LEFTALIGN, {140, 140, 260, 170}, {260, 150}},
        {"below it with TPM_VERTICAL",
         TPM_LEFTALIGN | TPM_VERTICAL,
         {140, 140, 260, 170},
         {150, 170}},
        {"not in the way", TPM_LEFTALIGN, {10, 10, 20, 20}, {150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT window{};
        g_onIdle = [&](HWND menuWindow) {
            GetWindowRect(menuWindow, &window);
            SendStrokes({{VK_ESCAPE}});
        };
        // cbSize comes first and has to match the structure; the last check in this test passes a
        // size that is 4 too large.
        TPMPARAMS params{sizeof(TPMPARAMS), c.exclude};
        TrackPopupMenuEx(menu_, TPM_RETURNCMD | c.flags, 150, 150, owner_, &params);
        EXPECT_EQ(window.left, c.expectedTopLeft.x);
        EXPECT_EQ(window.top, c.expectedTopLeft.y);
    }
    TPMPARAMS wrong{sizeof(TPMPARAMS) + 4, {}};
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 150, 150, owner_, &wrong));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(MenuLoopTest, OwnerOrMenuGoneWhileOpenEndsTheLoop) {
    // The menu is destroyed under its own running loop. No key is sent, so the loop has to notice
    // the loss by itself and report that nothing was chosen.
    g_onIdle = [&](HWND) { DestroyMenu(menu_); };
    EXPECT_EQ(Track(), 0u);
    // A new menu is needed for the second half. The owner is destroyed last because the first
    // round still tracks with it.
    menu_ = CreatePopupMenu();
    AppendMenuW(menu_, MF_STRING, kOpen, u"&Open");
    g_onIdle = [&](HWND) { DestroyWindow(owner_); };
    EXPECT_EQ(Track(), 0u);
    EXPECT_FALSE(IsWindow(owner_));
}

TEST_F(MenuLoopTest, HeadlessLoopWithNothingToWaitForRaises) {
    // Nothing is queued and nothing can arrive: the loop reports it instead of
    // hanging, and a later menu still works.
    EXPECT_THROW(Track(), std::runtime_error);
    // The exception must have undone the state of the first loop, or this call would be refused as
    // a second menu opened during the first.
    SendStrokes({{'O'}});
    EXPECT_EQ(Track(), kOpen);
}

// Painting: pixels read back through a DC where a fault would show.

// The pixels of a popup-menu window, read back through a DC after it has painted.
struct MenuPicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    // Pixels are stored row by row: with a width of 100, (2,1) is index 102. There is no range
    // check, so callers must stay inside the width and height.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Reads the client area pixel by pixel in the row order that MenuPicture::At expects. It must be
// called while the menu is open, so the tests call it from an idle handler.
MenuPicture Capture(HWND menuWindow) {
    // Carries out any pending paint now; otherwise the pixels read could be those from before the
    // last change of highlight.
    UpdateWindow(menuWindow);
    RECT client{};
    GetClientRect(menuWindow, &client);
    MenuPicture picture;
    // A client rectangle starts at (0,0), so its right and bottom are the width and height.
    picture.width = client.right;
    picture.height = client.bottom;
    HDC dc = GetDC(menuWindow);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(menuWindow, dc);
    return picture;
}

// Weighted brightness from 0 to 255, as the weights 3, 6 and 1 add up to the divisor. Pure red
// gives 765 / 10 = 76, white 255.
int Luminance(COLORREF c) {
    return (GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c)) / 10;
}

// The darkest pixel of a part of the picture, and the columns where dark pixels start and end.
struct Ink {
    int darkest = 255;
    // -1 means that no pixel was dark enough, which callers test with `right >= 0`. `right` is the
    // last dark column itself, not one past it.
    int left = -1;
    int right = -1;
};

// Scans the part of the rectangle that lies inside the picture. An empty part returns the
// defaults. `darkest` covers all scanned pixels, even those that miss the threshold; `left` and
// `right` count only pixels below it.
Ink InkIn(const MenuPicture& p, RECT r, int threshold) {
    Ink ink;
    const int top = std::max(0, static_cast<int>(r.top));
    const int bottom = std::min(p.height, static_cast<int>(r.bottom));
    const int left = std::max(0, static_cast<int>(r.left));
    const int right = std::min(p.width, static_cast<int>(r.right));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int l = Luminance(p.At(x, y));
            ink.darkest = std::min(ink.darkest, l);
            if (l < threshold) {
                if (ink.left < 0 || x < ink.left) ink.left = x;
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

// Converts an open menu's item rectangle from screen coordinates to the client coordinates used by
// MenuPicture.
RECT ClientItemRect(HWND menuWindow, HMENU menu, UINT position) {
    RECT item{};
    // EXPECT and not ASSERT, since a fatal assertion needs a void function. On failure the
    // rectangle stays zero before the conversion.
    EXPECT_TRUE(GetMenuItemRect(nullptr, menu, position, &item));
    POINT topLeft{item.left, item.top};
    POINT bottomRight{item.right, item.bottom};
    ScreenToClient(menuWindow, &topLeft);
    ScreenToClient(menuWindow, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

TEST_F(MenuLoopTest, PaintsHighlightGreyedItemsAndTheShortcutColumn) {
    // 0 &Open<tab>Ctrl+O, 1 ---, 2 &Save<tab>Del, 3 &Print (greyed), 4 P&review (disabled),
    // 5 ---, 6 &Send<\b>Del, 7 E&xit<\a>Del
    struct Relabel {
        UINT id;
        const char16_t* text;
    };
    const Relabel relabels[] = {
        {kSave, u"&Save\tDel"}, {kSend, u"&Send\bDel"}, {kExit, u"E&xit\aDel"}};
    for (const Relabel& r : relabels) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        // A copy in a writable buffer, because dwTypeData is not a pointer to const and the labels
        // are literals.
        std::u16string text = r.text;
        info.dwTypeData = text.data();
        // FALSE means the item is looked up by command id, so the positions of the separators do
        // not matter here.
        ASSERT_TRUE(SetMenuItemInfoW(menu_, r.id, FALSE, &info));
    }
    MenuPicture picture;
    RECT open{}, saveRect{}, print{}, separator{}, send{}, exitRect{};
    // Two idles are needed: the first queues Down, and by the second the highlight has been set
    // and can be captured. The rectangles are read there too, because they exist only while the
    // menu is open.
    g_onIdle = [&](HWND) {
        SendStrokes({{VK_DOWN}});  // highlights Open
        g_onIdle = [&](HWND menuWindow) {
            picture = Capture(menuWindow);
            open = ClientItemRect(menuWindow, menu_, 0);
            separator = ClientItemRect(menuWindow, menu_, 1);
            saveRect = ClientItemRect(menuWindow, menu_, 2);
            print = ClientItemRect(menuWindow, menu_, 3);
            send = ClientItemRect(menuWindow, menu_, 6);
            exitRect = ClientItemRect(menuWindow, menu_, 7);
            SendStrokes({{VK_ESCAPE}});
        };
    };
    Track();
    // Also catches the case where the second handler never ran, which would leave the picture
    // empty and make the At calls below read outside it.
    ASSERT_GT(picture.width, 0);
    const COLORREF face = GetSysColor(COLOR_MENU);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The highlight fills the highlighted item; the other items stand on the menu face.
    EXPECT_EQ(picture.At(open.left + 2, open.top + 1), highlight);
    EXPECT_EQ(picture.At(open.right - 2, open.bottom - 2), highlight);
    EXPECT_EQ(picture.At(saveRect.left + 2, saveRect.top + 1), face);
    // A raised edge: light just inside the top left, dark at the bottom right.
    EXPECT_GT(Luminance(picture.At(1, 1)), Luminance(face));
    EXPECT_LT(Luminance(picture.At(picture.width - 1, picture.height - 1)), Luminance(face));
    // A separator is an etched line across the middle of its slot.
    const int middle = (separator.top + separator.bottom) / 2;
    EXPECT_LT(Luminance(picture.At(picture.width / 2, middle - 1)), Luminance(face));
    EXPECT_GT(Luminance(picture.At(picture.width / 2, middle)), Luminance(face));
    // Greyed text is drawn grey, embossed; enabled text is dark.
    EXPECT_LT(InkIn(picture, saveRect, 100).darkest, 60);
    EXPECT_GE(InkIn(picture, print, 100).darkest, 100);
    EXPECT_GE(InkIn(picture, print, 180).right, 0) << "the greyed label is drawn";
    // The text after a tab starts a column of its own, left-aligned: "Ctrl+O" and "Del"
    // start together and "Ctrl+O", the widest, ends further right. After '\b' or '\a' the
    // text is right-aligned: its "Del" ends where the widest text of the column ends.
    const int column = (open.left + open.right) / 2;
    auto keysOf = [&](const RECT& item) {
        return InkIn(picture, RECT{column, item.top, item.right, item.bottom}, 100);
    };
    const Ink saveKeys = keysOf(saveRect);
    ASSERT_GE(saveKeys.right, 0);
    const Ink openLight = [&] {
        // On the highlight, the text is the light colour: look for light pixels instead.
        Ink ink;
        for (int y = open.top; y < open.bottom; ++y) {
            for (int x = column; x < open.right; ++x) {
                if (Luminance(picture.At(x, y)) > 180) {
                    if (ink.left < 0 || x < ink.left) ink.left = x;
                    ink.right = std::max(ink.right, x);
                }
            }
        }
        return ink;
    }();
    ASSERT_GE(openLight.right, 0);
    // One pixel of slack, because one edge is measured from light pixels on the highlight and the
    // other from dark pixels on the menu face.
    EXPECT_LE(std::abs(openLight.left - saveKeys.left), 1);
    EXPECT_GT(openLight.right, saveKeys.right + 5);
    for (const RECT* item : {&send, &exitRect}) {
        const Ink keys = keysOf(*item);
        ASSERT_GE(keys.right, 0);
        EXPECT_LE(std::abs(keys.right - openLight.right), 2);
        // Equal widths show that the same text was merely moved, so the right edge checked above
        // differs from Save's by alignment alone.
        EXPECT_EQ(keys.right - keys.left, saveKeys.right - saveKeys.left) << "the same \"Del\"";
    }
}

TEST_F(MenuLoopTest, PaintsTheMnemonicUnderline) {
    // The same label with and without its '&' differs only in a line under the letter.
    MenuPicture pictures[2];
    RECT item{};
    const char16_t* labels[] = {u"Open", u"&Open"};
    for (int i = 0; i < 2; ++i) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kOpen, labels[i]);
        // The second round overwrites `item`. That is harmless because both menus have the same
        // layout, which the comparison of the pixel counts below supports.
        g_onIdle = [&, i, menu](HWND menuWindow) {
            pictures[i] = Capture(menuWindow);
            item = ClientItemRect(menuWindow, menu, 0);
            SendStrokes({{VK_ESCAPE}});
        };
        TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr);
    }
    // Pixels are compared one to one, so both pictures must have the same size; the '&' must not
    // take up any width.
    ASSERT_EQ(pictures[0].pixels.size(), pictures[1].pixels.size());
    ASSERT_FALSE(pictures[0].pixels.empty());
    int changedRows = 0;
    int top = -1;
    for (int y = item.top; y < item.bottom; ++y) {
        int changed = 0;
        for (int x = item.left; x < item.right; ++x) {
            if (pictures[0].At(x, y) != pictures[1].At(x, y)) ++changed;
        }
        if (changed > 0) {
            ++changedRows;
            if (top < 0) top = y;
            // At least four changed pixels in a row of the picture make it a line. A label that
            // had shifted or been redrawn differently would change many rows and fail the limit of
            // two below.
            EXPECT_GE(changed, 4) << "a line as wide as the letter, row " << y;
        }
    }
    EXPECT_GE(changedRows, 1);
    EXPECT_LE(changedRows, 2);
    EXPECT_GT(top, (item.top + item.bottom) / 2) << "under the text";
}

// The system menu: Alt+Space and SC_KEYMENU.

TEST_F(MenuLoopTest, AltSpaceOpensTheSystemMenuAndItsCommandIsCarriedOut) {
    HWND dialogLike =
        CreateWindowExW(WS_EX_DLGMODALFRAME, u"MenuLoopOwner", u"dialog",
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 50, 50,
                        300, 200, nullptr, nullptr, nullptr, nullptr);
    SetFocus(dialogLike);
    g_notifications.clear();
    HWND menuWindow = nullptr;
    g_onIdle = [&](HWND window) {
        menuWindow = window;
        SendStrokes({{'C'}});  // "&Close"
    };
    // Goes through the ordinary message path: the loop below translates and dispatches the keys,
    // and the menu's modal loop then runs inside one of those dispatches.
    SendStrokes({{VK_SPACE, VK_MENU}});
    MSG msg;
    // The window is checked before each fetch, as a dispatched message may be the one that
    // destroys it.
    while (IsWindow(dialogLike) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_FALSE(IsWindow(dialogLike)) << "SC_CLOSE closes the window";
    ASSERT_NE(menuWindow, nullptr);
    bool sawSystemInit = false;
    for (const Notification& n : g_notifications) {
        // The high word of lParam is TRUE for a window's system menu, in contrast to the popup
        // test above, where lParam is 0.
        if (n.msg == WM_INITMENUPOPUP) sawSystemInit = HIWORD(n.lParam) == TRUE;
        if (n.msg == WM_ENTERMENULOOP) {
            EXPECT_EQ(n.wParam, FALSE);
        }
    }
    EXPECT_TRUE(sawSystemInit);
}

TEST_F(MenuLoopTest, SystemMenuChoicesArriveAsSysCommands) {
    // FALSE asks for the window's own modifiable copy of the system menu, so the items added here
    // affect this owner alone.
    HMENU system = GetSystemMenu(owner_, FALSE);
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    // The system uses the low four bits of a WM_SYSCOMMAND id itself, so a custom id must leave
    // them clear; 0x10 is the smallest that does.
    AppendMenuW(system, MF_STRING, 0x10, u"&About...");
    g_onIdle = [&](HWND window) {
        EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)), system);
        // End jumps to the last item, the one just appended, without depending on how many items
        // the system menu has.
        SendStrokes({{VK_END}, {VK_RETURN}});
    };
    // The space in lParam selects the system menu. The call is sent, so it returns only after the
    // menu has closed; the choice is posted and is still in the queue.
    SendMessageW(owner_, WM_SYSCOMMAND, SC_KEYMENU, u' ');
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, owner_, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0x10u);
}

}  // namespace

namespace {

// Dispatches what is queued until the window is gone or nothing is left.
void PumpWhileAlive(HWND hwnd) {
    MSG msg;
    while (IsWindow(hwnd) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TEST_F(MenuLoopTest, TheSystemMenuOpensFromTheCaptionByMouse) {
    enum class Way { PressOnTheBox, RightClickOnTheCaption, DoubleClickOnTheBox };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"press on the system-menu box, then Close", Way::PressOnTheBox},
                          {"right click on the caption, then Close", Way::RightClickOnTheCaption},
                          {"double click on the system-menu box", Way::DoubleClickOnTheBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd =
            CreateWindowExW(0, u"MenuLoopOwner", u"framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200,
                            200, 300, 200, nullptr, nullptr, nullptr, nullptr);
        HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
        ASSERT_NE(icon, nullptr);
        // Gives the caption an icon, the box at its left end that the clicks aim at.
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        RECT window{};
        GetWindowRect(hwnd, &window);
        POINT client{0, 0};
        ClientToScreen(hwnd, &client);
        // The client origin in screen coordinates gives the lower end of the caption. Halfway
        // between it and the window's top is a height inside the caption for any frame size.
        const POINT box{client.x + 8, (window.top + client.y) / 2};  // the caption's left end
        const POINT caption{(window.left + window.right) / 2, box.y};
        // Confirms the computed points before they are used, so that a wrong position is reported
        // here and not as a menu that failed to open.
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTSYSMENU);
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
        HMENU shown = nullptr;
        g_onIdle = [&](HWND menuWindow) {
            shown = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            // Here the menu may be opened by the first click, and the second one, already waiting,
            // has to close the window without any help from the handler.
            if (c.way == Way::DoubleClickOnTheBox) return;  // the second click is queued
            RECT close{};
            // Close is taken to be the last item, which holds for the standard system menu of a
            // newly created window.
            ASSERT_TRUE(GetMenuItemRect(hwnd, shown, static_cast<UINT>(GetMenuItemCount(shown) - 1),
                                        &close));
            Click(Centre(close));
        };
        switch (c.way) {
            case Way::PressOnTheBox:
                Click(box);
                break;
            case Way::RightClickOnTheCaption:
                Click(caption, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
                break;
            // Both clicks are queued before any message is pumped, at the same point, so they fall
            // within the double-click time and distance.
            case Way::DoubleClickOnTheBox:
                Click(box);
                Click(box);
                break;
        }
        PumpWhileAlive(hwnd);
        // For a double click the second press may be taken before any idle comes, so `shown` is
        // allowed to stay null.
        EXPECT_TRUE(c.way == Way::DoubleClickOnTheBox || shown != nullptr);
        EXPECT_FALSE(IsWindow(hwnd)) << "Close closes the window";
    }
}

}  // namespace

namespace {

// While a menu is tracked its highlighted item carries MF_HILITE, and no item keeps it
// after the menu closes.
TEST_F(MenuLoopTest, TheHighlightedItemIsHiliteWhileTracked) {
    std::vector<UINT> hilite;
    g_onIdle = [&](HWND) {
        for (int i = 0; i < GetMenuItemCount(menu_); ++i)
            if (GetMenuState(menu_, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
                hilite.push_back(static_cast<UINT>(i));
        // Both Downs were queued before the menu opened, so at this idle they have been handled
        // and the highlight has come to rest.
        SendStrokes({{VK_ESCAPE}});
    };
    SendStrokes({{VK_DOWN}, {VK_DOWN}});  // the separator is skipped: &Save at 2
    EXPECT_EQ(Track(), 0u);
    EXPECT_EQ(hilite, (std::vector<UINT>{2}));
    for (int i = 0; i < GetMenuItemCount(menu_); ++i)
        EXPECT_EQ(GetMenuState(menu_, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE, 0u) << i;
}

// A menu opened while a key is being handled has its first item focused; one opened
// otherwise has none. Keys posted to the window while its menu is open reach the menu.
TEST_F(MenuLoopTest, AMenuOpenedFromTheKeyboardFocusesItsFirstItem) {
    struct Case {
        const char* what;
        bool fromKey;
        UINT chosen;  // after Down and Enter posted to the owner
    };
    const Case cases[] = {
        {"opened from a key: Down goes on to the second item", true, kSave},
        {"opened otherwise: Down reaches the first item", false, kOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LONG focused = -1;
        g_onIdle = [&](HWND menuWindow) {
            MENUBARINFO info{};
            info.cbSize = sizeof info;
            // Item numbers start at 1 here, with 0 for the menu as a whole, so this asks about
            // Open.
            ASSERT_TRUE(GetMenuBarInfo(menuWindow, OBJID_CLIENT, 1, &info));
            focused = info.fFocused ? 1 : 0;  // a one-bit field
            // Posted to the owner and not sent as input, to check that the menu loop also takes
            // key messages addressed to the window behind it.
            PostMessageW(owner_, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(owner_, WM_KEYDOWN, VK_RETURN, 0);
        };
        UINT chosen = 0;
        if (c.fromKey) {
            // A subclass that opens the menu on a key, as a context-menu key would.
            static UINT* result;
            static HMENU menu;
            result = &chosen;
            menu = menu_;
            const auto old = SetWindowLongPtrW(
                owner_, GWLP_WNDPROC,
                reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                    if (msg == WM_KEYDOWN && w == VK_F2) {
                        *result = static_cast<UINT>(
                            TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, hwnd, nullptr));
                        return 0;
                    }
                    return OwnerProc(hwnd, msg, w, l);
                }));
            MSG key{owner_, WM_KEYDOWN, VK_F2, 1, 0, {}};
            // Dispatched by hand so that TrackPopupMenu runs while the key message is being
            // handled, which is the condition this case is about.
            DispatchMessageW(&key);
            // Restored before the next round, so that the procedure no longer runs once its static
            // pointer has been cleared.
            SetWindowLongPtrW(owner_, GWLP_WNDPROC, old);
            result = nullptr;  // `chosen` ends with this round
        } else {
            chosen = Track();
        }
        EXPECT_EQ(focused, c.fromKey ? 1 : 0);
        EXPECT_EQ(chosen, c.chosen);
    }
}

// F10, or Alt pressed and released alone, enter the menu by keyboard in a window without
// a menu bar: Enter, Space or Down then open the system menu with its first item
// highlighted; Esc or Alt leave. Keys typed meanwhile reach no window.
TEST_F(MenuLoopTest, F10AndAltAloneEnterTheSystemMenuByKeyboard) {
    struct Case {
        const char* what;
        std::vector<Stroke> keys;
        bool opens;
    };
    const Case cases[] = {
        {"F10, Down", {{VK_F10}, {VK_DOWN}}, true},
        {"Alt, Enter", {{VK_MENU}, {VK_RETURN}}, true},
        {"F10, Space", {{VK_F10}, {VK_SPACE}}, true},
        {"F10, Esc", {{VK_F10}, {VK_ESCAPE}}, false},
        {"Alt, Alt", {{VK_MENU}, {VK_MENU}}, false},
        {"Alt, a letter", {{VK_MENU}, {'Q'}}, false},
    };
    // A focused edit control serves as a witness: any typed character that slipped past the menu
    // would appear as its text.
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, owner_,
                                nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(edit);
        HMENU shown = nullptr;
        LONG firstFocused = 0;
        // Runs only if a menu really opens, so `shown` staying null is the sign that it did not.
        // Esc then closes the menu without choosing anything.
        g_onIdle = [&](HWND menuWindow) {
            shown = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            MENUBARINFO info{};
            info.cbSize = sizeof info;
            GetMenuBarInfo(menuWindow, OBJID_CLIENT, 1, &info);
            firstFocused = info.fFocused ? 1 : 0;
            SendStrokes({{VK_ESCAPE}});
        };
        SendStrokes(c.keys);
        PumpWhileAlive(owner_);
        // In the cases where no menu opens the handler is never used up, and it still refers to
        // this round's locals.
        g_onIdle = nullptr;
        EXPECT_EQ(shown != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(shown, GetSystemMenu(owner_, FALSE));
            EXPECT_EQ(firstFocused, 1);
        }
        WCHAR text[16] = {};
        GetWindowTextW(edit, text, 16);
        EXPECT_EQ(std::u16string(text), u"") << "no key reached the edit control";
    }
}

// Move from the system menu (Alt+Space, M): the arrows move the window 8 pixels a press,
// Enter keeps it there, Esc puts it back; the keys reach no other window.
TEST_F(MenuLoopTest, TheSystemMenusMoveMovesTheWindowByKeyboard) {
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, owner_,
                                nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        std::vector<Stroke> keys;
        POINT moved;
    };
    // Alt+Space opens the menu and M picks Move; the rest is meant for the move itself. Two Rights
    // and a Down make 2 * 8 = 16 across and 8 down, while Esc undoes the moves to give (0,0).
    const Case cases[] = {
        {"Right, Right, Down, Enter",
         {{VK_SPACE, VK_MENU}, {'M'}, {VK_RIGHT}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}},
         {16, 8}},
        {"Left, Up, Esc", {{VK_SPACE, VK_MENU}, {'M'}, {VK_LEFT}, {VK_UP}, {VK_ESCAPE}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(edit);
        RECT before{};
        // Measured afresh in each round, because the first case leaves the window at its new
        // place.
        GetWindowRect(owner_, &before);
        g_notifications.clear();
        SendStrokes(c.keys);
        PumpWhileAlive(owner_);
        RECT after{};
        GetWindowRect(owner_, &after);
        EXPECT_EQ(after.left - before.left, c.moved.x);
        EXPECT_EQ(after.top - before.top, c.moved.y);
        // An unchanged width tells a move from a resize, which would also shift an edge.
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        WCHAR text[16] = {};
        GetWindowTextW(edit, text, 16);
        EXPECT_EQ(std::u16string(text), u"") << "no key reached the edit control";
    }
}

}  // namespace
