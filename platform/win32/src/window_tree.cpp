// The window tree: the window table, creating and destroying windows, the tree's links and
// the questions asked of it (parent, owner, children, Z order, finding windows), the window
// text and a fresh desktop.
//
// Windows are kept in a table by handle. A handle is a slot number in its low word and the
// slot's uniqueness count in its high word: a freed slot is reused with its count moved on, so
// that handles do not run out while a stale handle still finds nothing. The desktop window is a
// fixed object outside the table: the top-level windows are its children, kept in Z order (top
// first) in a list of their own, and each window keeps its children in Z order (the first
// created on top).
#include "window_manager_parts.h"

#include <algorithm>
#include <cstring>

#include "process_state.h"
#include "screen.h"
#include "system_classes.h"

namespace win32::internal::wm {

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

Window& Desktop() {
    static Window desktop = [] {
        Window w;
        w.handle = MakeHandle(kDesktopHandle);
        w.proc = DefWindowProcW;
        w.style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        return w;
    }();
    // The desktop window covers the primary monitor, whatever size the screen has now.
    desktop.windowRect = KnownScreenMonitors().front().bounds;
    desktop.clientRect = desktop.windowRect;
    if (!desktop.windowClass) {
        desktop.windowClass = LookUpClass(MAKEINTATOM(0x8001));
        desktop.instance = GetModuleHandleW(nullptr);
    }
    return desktop;
}

bool IsDesktop(const Window* window) noexcept {
    return window == &Desktop();
}

// The list of siblings a window lives in: its parent's children, or the top-level list.
std::vector<HWND>* SiblingList(Window* window) noexcept {
    if (IsDesktop(window)) return nullptr;
    if (window->parent) {
        Window* parent = FindWindowObject(window->parent);
        return parent ? &parent->children : nullptr;
    }
    return &Windows().topLevels;
}

void Unlink(Window* window) noexcept {
    if (std::vector<HWND>* list = SiblingList(window)) {
        list->erase(std::remove(list->begin(), list->end(), window->handle), list->end());
    }
}

void NotifyParent(HWND hwnd, UINT event) {
    Window* w = FindWindowObject(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    const WPARAM wParam = MAKEWPARAM(event, static_cast<WORD>(w->id));
    SendMessageW(w->parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(hwnd));
}

void FreeWindow(HWND hwnd) noexcept {
    Window* w = FindWindowObject(hwnd);
    if (!w || IsDesktop(w)) return;
    Unlink(w);
    for (HWND child : w->children) {
        if (Window* c = FindWindowObject(child)) c->parent = nullptr;
    }
    for (auto& [value, other] : Windows().windows) {
        if (other->owner == hwnd) other->owner = nullptr;
    }
    Windows().windows.erase(HandleValue(hwnd));
    Windows().handles.Release(hwnd);
}

void MarkDestroying(Window* w) noexcept {
    w->destroying = true;
    for (HWND child : w->children) {
        if (Window* c = FindWindowObject(child)) MarkDestroying(c);
    }
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hwnd) {
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    Window* w = FindWindowObject(hwnd);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (FindWindowObject(child)) SendDestroy(child);
    }
}

// WM_NCDESTROY goes to the children first and to the window last; then the handle is stale.
void SendNcDestroyAndFree(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) SendNcDestroyAndFree(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hwnd);
}

// An overlapped window: top-level, not a pop-up. These are never smaller than the
// system's minimum window size.
bool IsOverlapped(DWORD style) noexcept {
    return !(style & (WS_CHILD | WS_POPUP));
}

bool IsInSubtree(HWND root, HWND hwnd) noexcept {
    for (Window* w = FindWindowObject(hwnd); w; w = FindWindowObject(w->parent)) {
        if (w->handle == root) return true;
        if (!w->parent) break;
    }
    return false;
}

// The focus and the capture leave a window that goes away (and its descendants).
void ReleaseFocusAndCapture(HWND hwnd) {
    if (HWND capture = GetCapture(); capture && IsInSubtree(hwnd, capture)) ReleaseCapture();
    if (HWND focus = GetFocus(); focus && IsInSubtree(hwnd, focus)) {
        Window* w = FindWindowObject(hwnd);
        HWND parent = w ? w->parent : nullptr;
        Window* p = FindWindowObject(parent);
        SetFocus(p && !p->destroying ? parent : nullptr);
    }
}

// The focus leaves a window that is hidden (or holds it in a descendant): to the parent of
// a child window, to nobody from a top-level one.
void FocusLeavesHidden(HWND hwnd) {
    HWND focus = GetFocus();
    if (!focus || !IsInSubtree(hwnd, focus)) return;
    Window* w = FindWindowObject(hwnd);
    Window* p = w ? FindWindowObject(w->parent) : nullptr;
    const bool toParent = w && (w->style & WS_CHILD) && p && !IsDesktop(p) && !p->destroying;
    SetFocus(toParent ? w->parent : nullptr);
}

}  // namespace win32::internal::wm

namespace win32::internal {

using namespace wm;

Window* FindWindowObject(HWND hwnd) noexcept {
    const UINT_PTR value = HandleValue(hwnd);
    if (value == kDesktopHandle) return &Desktop();
    // Every message asks for its window, some several times: the table is found once.
    static HandleSlots& handles = Windows().handles;
    return handles.Find(hwnd);
}

std::vector<HWND> AllWindows() {
    std::vector<const Window*> windows;
    windows.reserve(Windows().windows.size());
    for (auto& [value, w] : Windows().windows) windows.push_back(w.get());
    std::sort(windows.begin(), windows.end(),
              [](const Window* a, const Window* b) { return a->creation < b->creation; });
    std::vector<HWND> result;
    result.reserve(windows.size());
    for (const Window* w : windows) result.push_back(w->handle);
    return result;
}

std::vector<HWND> TopLevelWindows() {
    return Windows().topLevels;
}

Window* TopLevelOf(Window* window) noexcept {
    while (window && window->parent) window = FindWindowObject(window->parent);
    return window;
}

Window* DesktopWindowObject() noexcept {
    return &Desktop();
}

namespace {

HWND FirstNeedingPaint(HWND hwnd) noexcept {
    Window* w = FindWindowObject(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (w->needsPaint && !w->paintInProgress) return hwnd;
    if (w->style & WS_MINIMIZE) return nullptr;  // only the icon shows
    for (HWND child : w->children) {
        if (HWND found = FirstNeedingPaint(child)) return found;
    }
    return nullptr;
}

}  // namespace

HWND NextWindowNeedingPaint(HWND filter) noexcept {
    if (filter) {
        Window* w = FindWindowObject(filter);
        if (!w || !IsShownOnScreen(w)) return nullptr;
        return FirstNeedingPaint(filter);
    }
    for (HWND top : Windows().topLevels) {
        if (HWND found = FirstNeedingPaint(top)) return found;
    }
    return nullptr;
}

void ForgetWindows() {
    WindowTable& table = Windows();
    // Destroy the top-level windows there are now (each takes its children and owned windows
    // with it); windows that their procedures make meanwhile are forgotten below.
    const std::vector<HWND> tops = table.topLevels;
    for (const HWND top : tops) {
        if (!FindWindowObject(top)) continue;  // gone with an owner destroyed before it
        if (!DestroyWindow(top)) {
            // A window whose destruction stopped half-way (a procedure threw): forget it.
            if (Window* w = FindWindowObject(top)) {
                Unlink(w);
                table.windows.erase(HandleValue(top));
                table.handles.Release(top);
            }
        }
    }
    for (const auto& [value, w] : table.windows) table.handles.Release(w->handle);
    table.windows.clear();
    table.topLevels.clear();
    table.cascade = 0;
    Window& desktop = Desktop();
    desktop.children.clear();
    desktop.needsPaint = desktop.needsErase = false;
    desktop.updateRect = RECT{};

    auto& classes = Classes().classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [](const std::unique_ptr<WindowClass>& c) { return !c->system; }),
                  classes.end());
}

}  // namespace win32::internal

using namespace win32::internal;
using namespace win32::internal::wm;

// ---- Creating and destroying windows ---------------------------------------------------

// CreateWindowExW: WM_NCCREATE (FALSE fails), WM_NCCALCSIZE, WM_CREATE (−1 destroys and
// fails), WM_SIZE, WM_MOVE, then WM_SHOWWINDOW when WS_VISIBLE. A child needs a valid
// parent; a top-level window given a parent is owned by that parent's top-level window.
HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    const WindowClass* cls = LookUpClass(lpClassName);
    if (!cls) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (hWndParent == HWND_MESSAGE) hWndParent = nullptr;
    Window* parent = nullptr;
    if (hWndParent) {
        parent = FindWindowObject(hWndParent);
        if (!parent || parent->destroying) {
            Fail(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !parent) {
        Fail(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    WindowTable& table = Windows();
    const bool overlapped = !child && !(dwStyle & WS_POPUP);
    if (overlapped) dwStyle |= WS_CLIPSIBLINGS | WS_CAPTION;

    if (X == CW_USEDEFAULT) {
        if (overlapped) {
            X = Y = 26 * (table.cascade++ % 8);
        } else {
            X = Y = 0;
        }
    }
    if (nWidth == CW_USEDEFAULT) {
        const RECT screen = ScreenMonitors().front().work;
        nWidth = overlapped ? Width(screen) * 3 / 4 : 0;
        nHeight = overlapped ? Height(screen) * 3 / 4 : 0;
    }
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);
    if (overlapped) {  // a top-level window is never smaller than the system's minimum
        nWidth = std::max(nWidth, GetSystemMetrics(SM_CXMIN));
        nHeight = std::max(nHeight, GetSystemMetrics(SM_CYMIN));
    }

    auto window = std::make_unique<Window>();
    const HWND hwnd = table.handles.Take();
    if (!hwnd) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    window->handle = hwnd;
    window->creation = ++table.created;
    window->windowClass = cls;
    window->proc = cls->proc;
    // A window created visible and minimised or maximised gets there through ShowWindow.
    window->style =
        dwStyle & ~(WS_VISIBLE | ((dwStyle & WS_VISIBLE) ? WS_MINIMIZE | WS_MAXIMIZE : 0));
    window->exStyle = dwExStyle;
    window->id = reinterpret_cast<LONG_PTR>(hMenu);
    window->instance = hInstance;
    window->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
    window->windowRect = RECT{X, Y, X + nWidth, Y + nHeight};
    window->clientRect = window->windowRect;
    window->normalRect = window->windowRect;
    // The window enters the table and its sibling list together or not at all.
    std::vector<HWND>& siblings = child && !IsDesktop(parent) ? parent->children : table.topLevels;
    if (child && !IsDesktop(parent)) {
        window->parent = hWndParent;
    } else if (parent && !IsDesktop(parent)) {
        window->owner = TopLevelOf(parent)->handle;
    }
    try {
        siblings.reserve(siblings.size() + 1);
        Window* added = window.get();
        table.windows.emplace(HandleValue(hwnd), std::move(window));
        table.handles.Attach(hwnd, added);
    } catch (...) {
        table.handles.Release(hwnd);
        throw;
    }
    if (&siblings == &table.topLevels) {
        siblings.insert(siblings.begin(), hwnd);
    } else {
        siblings.push_back(hwnd);
    }
    KeepTopmostFirst(table.topLevels);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = Y;
    cs.x = X;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    // A window procedure that raises (memory ran out) while the window is being made: the
    // window goes again, as after a failed creation, and the exception goes on to the caller.
    bool bNcCreated = false;
    try {
        if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
            if (FindWindowObject(hwnd)) {
                SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
                FreeWindow(hwnd);
            }
            return nullptr;
        }
        bNcCreated = true;
        if (!FindWindowObject(hwnd)) return nullptr;
        CalculateClientArea(hwnd, false);
        if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        if (!FindWindowObject(hwnd)) return nullptr;
        SendSizeAndMove(hwnd, true, true);
        NotifyParent(hwnd, WM_CREATE);
        if (dwStyle & WS_VISIBLE) {
            if (dwStyle & WS_MINIMIZE) {
                ShowWindow(hwnd, SW_SHOWMINIMIZED);
            } else if (dwStyle & WS_MAXIMIZE) {
                ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            } else {
                SetShown(hwnd, true);
            }
        }
        return FindWindowObject(hwnd) ? hwnd : nullptr;
    } catch (...) {
        if (FindWindowObject(hwnd)) {
            try {
                if (bNcCreated) {
                    DestroyWindow(hwnd);
                } else {
                    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
                }
            } catch (...) {
            }
            FreeWindow(hwnd);
        }
        throw;
    }
}

// DestroyWindow: owned windows first; WM_DESTROY to the window, then to its children;
// WM_NCDESTROY to the children, the window last. The focus and capture leave it.
BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(w)) return Fail(ERROR_ACCESS_DENIED);
    if (w->destroying) return FALSE;
    w->destroying = true;

    NotifyParent(hWnd, WM_DESTROY);
    // The owned windows, oldest first, found one at a time: destroying needs no memory.
    for (;;) {
        const Window* next = nullptr;
        for (const auto& [value, o] : Windows().windows) {
            if (o->owner == hWnd && !o->destroying && (!next || o->creation < next->creation))
                next = o.get();
        }
        if (!next) break;
        DestroyWindow(next->handle);
    }
    if (!(w = FindWindowObject(hWnd))) return TRUE;
    MarkDestroying(w);
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        InvalidateParentUnder(w);
    }
    ReleaseFocusAndCapture(hWnd);
    if (!FindWindowObject(hWnd)) return TRUE;
    SendDestroy(hWnd);
    SendNcDestroyAndFree(hWnd);
    return TRUE;
}

// IsWindow: TRUE while the handle names a window (until its WM_NCDESTROY has run).
BOOL WINAPI IsWindow(HWND hWnd) {
    return FindWindowObject(hWnd) ? TRUE : FALSE;
}

// IsChild: TRUE when hWnd is a descendant of hWndParent through child windows.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    if (!w || !FindWindowObject(hWndParent)) return FALSE;
    for (Window* p = FindWindowObject(w->parent); p; p = FindWindowObject(p->parent)) {
        if (p->handle == hWndParent) return TRUE;
        if (!p->parent) break;
    }
    return FALSE;
}

// GetParent: a child's parent; a top-level window's owner only when it is WS_POPUP.
HWND WINAPI GetParent(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

// SetParent: keeps the window's coordinates in its new parent; NULL makes it top level.
// Returns the previous parent (the desktop for a top-level window).
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    Window* w = FindOrFail(hWndChild);
    if (!w) return nullptr;
    if (IsDesktop(w)) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    Window* newParent = nullptr;
    if (hWndNewParent) {
        newParent = FindOrFail(hWndNewParent);
        if (!newParent) return nullptr;
        if (IsDesktop(newParent)) newParent = nullptr;
    }
    if (newParent && (newParent == w || IsChild(hWndChild, newParent->handle))) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HWND previous = w->parent ? w->parent : GetDesktopWindow();
    const bool wasShown = IsShownOnScreen(w);
    if (wasShown) InvalidateParentUnder(w);
    Unlink(w);
    if (newParent) {
        w->parent = newParent->handle;
        w->owner = nullptr;
        newParent->children.insert(newParent->children.begin(), hWndChild);
    } else {
        w->parent = nullptr;
        Windows().topLevels.insert(Windows().topLevels.begin(), hWndChild);
    }
    if (IsShownOnScreen(w)) {
        RedrawWindow(hWndChild, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return previous;
}

// GetAncestor: GA_PARENT (the desktop above a top-level window), GA_ROOT, GA_ROOTOWNER.
HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
    Window* w = FindOrFail(hwnd);
    if (!w || IsDesktop(w)) return nullptr;
    switch (gaFlags) {
        case GA_PARENT:
            return w->parent ? w->parent : GetDesktopWindow();
        case GA_ROOT:
            return TopLevelOf(w)->handle;
        case GA_ROOTOWNER: {
            HWND root = TopLevelOf(w)->handle;
            for (int guard = 0; guard < 1000; ++guard) {
                HWND next = GetParent(root);
                if (!next) break;
                root = TopLevelOf(FindWindowObject(next))->handle;
            }
            return root;
        }
        default:
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

// GetWindow: siblings in Z order, the owner, or the first child.
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    if (uCmd == GW_CHILD) {
        const std::vector<HWND>& list = IsDesktop(w) ? Windows().topLevels : w->children;
        return list.empty() ? nullptr : list.front();
    }
    if (uCmd == GW_OWNER) return w->owner;
    if (uCmd > GW_HWNDPREV) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::vector<HWND>* list = SiblingList(w);
    if (!list || list->empty()) return nullptr;
    auto it = std::find(list->begin(), list->end(), hWnd);
    switch (uCmd) {
        case GW_HWNDFIRST:
            return list->front();
        case GW_HWNDLAST:
            return list->back();
        case GW_HWNDNEXT:
            return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
        default:  // GW_HWNDPREV
            return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    }
}

// GetTopWindow: the child at the top of the Z order; NULL asks for the top-level windows.
HWND WINAPI GetTopWindow(HWND hWnd) {
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

// GetDesktopWindow: the desktop window, which always exists.
HWND WINAPI GetDesktopWindow() {
    return Desktop().handle;
}

// FindWindowW: the first top-level window in Z order with that class (name or atom) and
// that title, compared without regard to case; NULL matches any.
HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    const WindowClass* cls = nullptr;
    if (lpClassName) {
        cls = LookUpClass(lpClassName);
        if (!cls) {
            Fail(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
    }
    for (HWND top : Windows().topLevels) {
        Window* w = FindWindowObject(top);
        if (!w || w->destroying) continue;
        if (cls && w->windowClass != cls) continue;
        if (lpWindowName && !EqualNoCase(w->text, lpWindowName)) continue;
        return top;
    }
    return nullptr;
}

// GetDlgItem: the direct child with that control id.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* w = FindOrFail(hDlg);
    if (!w) return nullptr;
    for (HWND child : w->children) {
        Window* c = FindWindowObject(child);
        if (c && static_cast<int>(c->id) == nIDDlgItem) return child;
    }
    Fail(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// GetDlgCtrlID: a child's control id; 0 for a top-level window.
int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return 0;
    return w->parent ? static_cast<int>(w->id) : 0;
}

// EnumWindows: calls the function for each top-level window in Z order until it returns
// FALSE; windows destroyed meanwhile are skipped.
BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return Fail(ERROR_INVALID_PARAMETER);
    for (HWND top : TopLevelWindows()) {
        if (FindWindowObject(top) && !lpEnumFunc(top, lParam)) break;
    }
    return TRUE;
}

namespace {

bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = FindWindowObject(parent);
    if (!w) return true;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!FindWindowObject(child)) continue;
        if (!proc(child, lParam)) return false;
        if (!EnumDescendants(child, proc, lParam)) return false;
    }
    return true;
}

}  // namespace

// EnumChildWindows: every descendant of the parent, each window before its own children,
// until the function returns FALSE. A NULL parent enumerates the top-level windows.
BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return Fail(ERROR_INVALID_PARAMETER);
    if (!hWndParent) return EnumWindows(lpEnumFunc, lParam);
    if (!FindOrFail(hWndParent)) return FALSE;
    EnumDescendants(hWndParent, lpEnumFunc, lParam);
    return TRUE;
}

// IsWindowUnicode: every window of this layer takes UTF-16 text.
BOOL WINAPI IsWindowUnicode(HWND hWnd) {
    return FindWindowObject(hWnd) ? TRUE : FALSE;
}

// ---- Window text -----------------------------------------------------------------------

// GetWindowTextW: WM_GETTEXT to the window; a NULL buffer or nMaxCount ≤ 0 gives 0.
int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!FindOrFail(hWnd)) {
        if (lpString && nMaxCount > 0) lpString[0] = 0;
        return 0;
    }
    if (!lpString || nMaxCount <= 0) return 0;
    lpString[0] = 0;
    const LRESULT copied = SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(lpString));
    if (copied < 0) return 0;
    const int count = static_cast<int>(std::min<LRESULT>(copied, nMaxCount - 1));
    lpString[count] = 0;
    return count;
}

// GetWindowTextLengthW: WM_GETTEXTLENGTH to the window.
int WINAPI GetWindowTextLengthW(HWND hWnd) {
    if (!FindOrFail(hWnd)) return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// SetWindowTextW: WM_SETTEXT with wParam 0; returns the window's answer.
BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    if (!FindOrFail(hWnd)) return FALSE;
    return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}
