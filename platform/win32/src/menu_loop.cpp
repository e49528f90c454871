// The modal menu loop: TrackPopupMenu, the system menu, EndMenu and GetMenuBarInfo.
//
// While a menu is tracked, the loop owns the thread's input: it takes every keyboard and
// mouse message from the queue itself (nothing reaches the focus window) and dispatches
// everything else. The open menus form a stack of levels, the popup menu first and each
// open submenu after it; the highlight lives in each level's popup-menu window. Whenever
// no message is waiting the owner hears WM_ENTERIDLE(MSGF_MENU, menu window) before the
// loop waits. The loop ends with a chosen command, a dismissal, EndMenu or WM_CANCELMODE,
// and when the owner window or the menu goes away.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "menu_loop.h"
#include "menu_model.h"
#include "message_queue.h"
#include "popup_menu.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

using win32::internal::Fail;

// Non-client mouse messages of the middle and right buttons that messages.h leaves out.
#ifndef WM_NCRBUTTONDBLCLK
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#endif

#ifndef ERROR_POPUP_ALREADY_ACTIVE
#define ERROR_POPUP_ALREADY_ACTIVE 1446L
#endif

namespace win32::internal {
namespace {

struct MenuLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;
};

struct MenuTracking {
    HWND owner = nullptr;
    UINT flags = 0;
    bool systemMenu = false;
    std::vector<MenuLevel> levels;
    bool ended = false;
    std::optional<UINT> chosen;
    bool altPending = false;        // Alt went down in the loop; its release closes the menu
    bool dismissing = false;        // a press outside closes the menu once its release is eaten
    MenuTracking* outer = nullptr;  // a tracking that this one (TPM_RECURSE) interrupts
    std::optional<RECT> exclude;    // TPMPARAMS: screen area the menu must not cover
    DWORD boxPressTime = 0;         // a system menu opened by a press on its box: when
    bool openedFromBox = false;
    bool byKeyboard = false;  // opened from the keyboard: its first item is highlighted
};

MenuTracking* g_active = nullptr;

}  // namespace

void ForgetTracking() {
    g_active = nullptr;
}

namespace {

bool Notifies(const MenuTracking& t) noexcept {
    return (t.flags & TPM_NONOTIFY) == 0;
}

UINT SystemMenuFlag(const MenuTracking& t) noexcept {
    return t.systemMenu ? MF_SYSMENU : 0;
}

// Destroys the open menu windows and gives up the capture, whatever ended the loop.
class TrackingScope {
public:
    explicit TrackingScope(MenuTracking& tracking) noexcept : tracking_(tracking) {
        tracking_.outer = g_active;
        g_active = &tracking_;
        // A menu opened inside another (TPM_RECURSE) hands the capture back when it ends.
        if (tracking_.outer) outerCapture_ = GetCapture();
    }
    ~TrackingScope() {
        if (captured_ && IsWindow(captured_) && GetCapture() == captured_) ReleaseCapture();
        for (auto it = tracking_.levels.rbegin(); it != tracking_.levels.rend(); ++it) {
            if (IsWindow(it->window)) DestroyWindow(it->window);
        }
        tracking_.levels.clear();
        g_active = tracking_.outer;
        if (outerCapture_ && IsWindow(outerCapture_)) SetCapture(outerCapture_);
    }
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;

    void Capture(HWND hwnd) {
        SetCapture(hwnd);
        captured_ = hwnd;
    }

private:
    MenuTracking& tracking_;
    HWND captured_ = nullptr;
    HWND outerCapture_ = nullptr;
};

int ItemCount(HMENU menu) noexcept {
    const Menu* model = FindMenuObject(menu);
    return model ? static_cast<int>(model->items.size()) : 0;
}

const MenuItem* ItemAt(HMENU menu, int position) noexcept {
    const Menu* model = FindMenuObject(menu);
    if (!model || position < 0 || static_cast<size_t>(position) >= model->items.size()) {
        return nullptr;
    }
    return &model->items[static_cast<size_t>(position)];
}

// The monitor that holds a point (or the nearest): a menu stays on it whole.
RECT ScreenRect(POINT near) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromPoint(near, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Where a popup of `size` goes for the point and the TPM_ alignment flags, kept on screen:
// a menu that would run off the right or bottom edge opens to the other side of the point.
POINT PlacePopup(POINT at, SIZE size, UINT flags) {
    const RECT screen = ScreenRect(at);
    POINT pos = at;
    if (flags & TPM_CENTERALIGN) {
        pos.x -= size.cx / 2;
    } else if (flags & TPM_RIGHTALIGN) {
        pos.x -= size.cx;
    }
    if (flags & TPM_VCENTERALIGN) {
        pos.y -= size.cy / 2;
    } else if (flags & TPM_BOTTOMALIGN) {
        pos.y -= size.cy;
    }
    if (pos.x + size.cx > screen.right) {
        pos.x = (at.x - size.cx >= screen.left) ? at.x - size.cx : screen.right - size.cx;
    }
    if (pos.y + size.cy > screen.bottom) {
        pos.y = (at.y - size.cy >= screen.top) ? at.y - size.cy : screen.bottom - size.cy;
    }
    pos.x = std::max(pos.x, screen.left);
    pos.y = std::max(pos.y, screen.top);
    return pos;
}

// Moves a placed menu off an excluded rectangle: beside it, or with TPM_VERTICAL below or
// above it, where the screen has room.
POINT AvoidRect(POINT pos, SIZE size, const RECT& ex, UINT flags) {
    const bool overlaps = pos.x < ex.right && pos.x + size.cx > ex.left && pos.y < ex.bottom &&
                          pos.y + size.cy > ex.top;
    if (!overlaps) return pos;
    const RECT screen = ScreenRect(pos);
    if (flags & TPM_VERTICAL) {
        if (ex.bottom + size.cy <= screen.bottom) {
            pos.y = ex.bottom;
        } else if (ex.top - size.cy >= screen.top) {
            pos.y = ex.top - size.cy;
        }
    } else if (ex.right + size.cx <= screen.right) {
        pos.x = ex.right;
    } else if (ex.left - size.cx >= screen.left) {
        pos.x = ex.left - size.cx;
    }
    return pos;
}

HWND WindowOf(const MenuTracking& t, size_t level) noexcept {
    return level < t.levels.size() ? t.levels[level].window : nullptr;
}

// Moves the highlight of a level and tells the owner with WM_MENUSELECT.
void Highlight(MenuTracking& t, size_t level, int position, bool byMouse) {
    HWND window = WindowOf(t, level);
    if (!window || PopupHighlight(window) == position) return;
    SetPopupHighlight(window, position);
    const MenuItem* item = ItemAt(t.levels[level].menu, position);
    if (!item) return;
    UINT flags = (item->type & ~MFT_STRING) |
                 (item->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT));
    flags |= MF_HILITE | SystemMenuFlag(t);
    if (item->subMenu) flags |= MF_POPUP;
    if (byMouse) flags |= MF_MOUSESELECT;
    const UINT idOrPosition = item->subMenu ? static_cast<UINT>(position) : item->id;
    SendMessageW(t.owner, WM_MENUSELECT, MAKEWPARAM(idOrPosition, flags),
                 reinterpret_cast<LPARAM>(t.levels[level].menu));
}

// Closes every level deeper than `level`.
void CloseLevelsAfter(MenuTracking& t, size_t level) {
    while (t.levels.size() > level + 1) {
        MenuLevel closing = t.levels.back();
        t.levels.pop_back();
        if (IsWindow(closing.window)) DestroyWindow(closing.window);
        if (Notifies(t)) {
            SendMessageW(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(closing.menu),
                         MAKELPARAM(0, SystemMenuFlag(t)));
        }
    }
}

// Opens a menu as a new level at a screen point; false when it cannot be shown.
bool OpenLevel(MenuTracking& t, HMENU menu, POINT at, UINT alignment, int parentPosition) {
    if (Notifies(t)) {
        SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(parentPosition < 0 ? 0 : parentPosition, t.systemMenu));
    }
    if (t.ended || ItemCount(menu) == 0 || !IsWindow(t.owner)) return false;
    HWND window = CreatePopupMenuWindow(menu, t.owner);
    if (!window) return false;
    t.levels.push_back(MenuLevel{menu, window});
    const SIZE size = UpdatePopupLayout(window);
    POINT pos = PlacePopup(at, size, alignment);
    if (t.levels.size() == 1 && t.exclude) pos = AvoidRect(pos, size, *t.exclude, t.flags);
    SetWindowPos(window, HWND_TOP, pos.x, pos.y, size.cx, size.cy, SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return true;
}

// Opens the submenu of the highlighted item of a level, to the right of the item (or to
// the left when there is no room).
void OpenSubMenu(MenuTracking& t, size_t level, bool highlightFirst);

int FirstSelectable(HMENU menu, int from, int step) noexcept {
    const int count = ItemCount(menu);
    if (count == 0) return -1;
    int position = from;
    for (int tries = 0; tries < count; ++tries) {
        position = ((position % count) + count) % count;
        const MenuItem* item = ItemAt(menu, position);
        if (item && !item->IsSeparator()) return position;
        position += step;
    }
    return -1;
}

void OpenSubMenu(MenuTracking& t, size_t level, bool highlightFirst) {
    HWND window = WindowOf(t, level);
    const int position = PopupHighlight(window);
    const MenuItem* item = ItemAt(t.levels[level].menu, position);
    if (!item || !item->subMenu || !item->IsChoosable() || !IsMenu(item->subMenu)) return;
    if (t.levels.size() > level + 1 && t.levels[level + 1].menu == item->subMenu) {
        if (highlightFirst && PopupHighlight(t.levels[level + 1].window) < 0) {
            Highlight(t, level + 1, FirstSelectable(item->subMenu, 0, 1), false);
        }
        return;
    }
    CloseLevelsAfter(t, level);
    RECT itemRect{};
    PopupItemRect(window, position, &itemRect);
    POINT topRight{itemRect.right, itemRect.top};
    ClientToScreen(window, &topRight);
    HMENU sub = item->subMenu;
    if (!OpenLevel(t, sub, POINT{topRight.x, topRight.y - 3}, TPM_LEFTALIGN, position)) {
        return;
    }
    // A submenu that would cover its parent opens on the parent's left instead.
    RECT parentRect{};
    RECT subRect{};
    GetWindowRect(window, &parentRect);
    GetWindowRect(t.levels.back().window, &subRect);
    if (subRect.left < parentRect.right - 3) {
        const int width = subRect.right - subRect.left;
        const int x = std::max(0, static_cast<int>(parentRect.left) - width + 3);
        SetWindowPos(t.levels.back().window, nullptr, x, subRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (highlightFirst) Highlight(t, t.levels.size() - 1, FirstSelectable(sub, 0, 1), false);
}

// Chooses the item at a position of a level: a command ends the loop, a submenu opens.
void Choose(MenuTracking& t, size_t level, int position, bool byMouse) {
    const MenuItem* item = ItemAt(t.levels[level].menu, position);
    if (!item || !item->IsChoosable()) return;
    if (item->subMenu) {
        Highlight(t, level, position, byMouse);
        OpenSubMenu(t, level, !byMouse);
        return;
    }
    t.chosen = item->id;
    t.ended = true;
}

// Characters typed in a menu: the item with that mnemonic is chosen; several items with
// one mnemonic are visited in turn; with none the owner is asked (WM_MENUCHAR).
void OnMenuChar(MenuTracking& t, WCHAR ch) {
    const size_t level = t.levels.size() - 1;
    HMENU menu = t.levels[level].menu;
    WCHAR key = ch;
    CharUpperBuffW(&key, 1);
    std::vector<int> matches;
    const int count = ItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const MenuItem* item = ItemAt(menu, i);
        if (!item->IsSeparator() && MenuMnemonic(item->text) == key) matches.push_back(i);
    }
    const int current = PopupHighlight(t.levels[level].window);
    if (matches.size() == 1) {
        Highlight(t, level, matches[0], false);
        Choose(t, level, matches[0], false);
        return;
    }
    if (matches.size() > 1) {
        auto next = std::upper_bound(matches.begin(), matches.end(), current);
        Highlight(t, level, next == matches.end() ? matches.front() : *next, false);
        return;
    }
    const LRESULT answer =
        SendMessageW(t.owner, WM_MENUCHAR, MAKEWPARAM(ch, t.systemMenu ? MF_SYSMENU : MF_POPUP),
                     reinterpret_cast<LPARAM>(menu));
    const int target = static_cast<int>(LOWORD(answer));
    switch (HIWORD(answer)) {
        case MNC_CLOSE:
            t.ended = true;
            break;
        case MNC_EXECUTE:
            Highlight(t, level, target, false);
            Choose(t, level, target, false);
            break;
        case MNC_SELECT:
            if (ItemAt(menu, target)) Highlight(t, level, target, false);
            break;
        default:
            break;
    }
}

// Keys the loop handles itself; other key-downs are translated into characters.
bool OnKeyDown(MenuTracking& t, const MSG& msg) {
    const size_t level = t.levels.size() - 1;
    HWND window = t.levels[level].window;
    HMENU menu = t.levels[level].menu;
    const int current = PopupHighlight(window);
    const UINT key = static_cast<UINT>(msg.wParam);
    if (key != VK_MENU) t.altPending = false;
    switch (key) {
        case VK_UP:
            Highlight(t, level, FirstSelectable(menu, current < 0 ? -1 : current - 1, -1), false);
            return true;
        case VK_DOWN:
            Highlight(t, level, FirstSelectable(menu, current < 0 ? 0 : current + 1, 1), false);
            return true;
        case VK_HOME:
            Highlight(t, level, FirstSelectable(menu, 0, 1), false);
            return true;
        case VK_END:
            Highlight(t, level, FirstSelectable(menu, ItemCount(menu) - 1, -1), false);
            return true;
        case VK_RIGHT:
            OpenSubMenu(t, level, true);
            return true;
        case VK_LEFT:
            if (level > 0) CloseLevelsAfter(t, level - 1);
            return true;
        case VK_ESCAPE:
            if (level > 0) {
                CloseLevelsAfter(t, level - 1);
            } else {
                t.ended = true;
            }
            return true;
        case VK_RETURN:
            if (current >= 0) {
                // Enter on a greyed or disabled command closes the menu, choosing nothing.
                const MenuItem* item = ItemAt(menu, current);
                if (item && !item->IsChoosable() && !item->subMenu)
                    t.ended = true;
                else
                    Choose(t, level, current, false);
            }
            return true;
        case VK_F10:
            t.ended = true;
            return true;
        case VK_MENU:
            if (!(msg.lParam & 0x40000000)) t.altPending = true;  // not a repeat
            return true;
        default:
            return false;
    }
}

// The deepest level whose window lies under a screen point, and the item there.
bool HitTest(const MenuTracking& t, POINT screen, size_t& level, int& position) {
    for (size_t i = t.levels.size(); i-- > 0;) {
        RECT rect{};
        if (!GetWindowRect(t.levels[i].window, &rect)) continue;
        if (screen.x < rect.left || screen.x >= rect.right || screen.y < rect.top ||
            screen.y >= rect.bottom) {
            continue;
        }
        POINT client = screen;
        ScreenToClient(t.levels[i].window, &client);
        level = i;
        position = PopupItemFromPoint(t.levels[i].window, client);
        return true;
    }
    return false;
}

bool IsMouseMessage(UINT msg) noexcept {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

POINT MouseScreenPoint(const MSG& msg) {
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &pt);
    return pt;
}

void OnMouse(MenuTracking& t, const MSG& msg) {
    const POINT screen = MouseScreenPoint(msg);
    size_t level = 0;
    int position = -1;
    const bool inside = HitTest(t, screen, level, position);
    const MenuItem* item = inside ? ItemAt(t.levels[level].menu, position) : nullptr;
    if (t.dismissing) {
        // Everything up to the release of the dismissing press goes nowhere.
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) t.ended = true;
        return;
    }
    switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            if (!inside) return;
            if (!item || item->IsSeparator()) {
                CloseLevelsAfter(t, level);
                SetPopupHighlight(t.levels[level].window, -1);
                return;
            }
            Highlight(t, level, position, true);
            if (item->subMenu) {
                OpenSubMenu(t, level, false);
            } else {
                CloseLevelsAfter(t, level);
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK:
            // A press outside every open menu dismisses it; neither the press nor its
            // release goes anywhere.
            if (!inside) {
                t.dismissing = true;
                // A second press on the system-menu box soon after the first is a double
                // click on it, which closes the window.
                if (t.openedFromBox && GetTickCount() - t.boxPressTime <= GetDoubleClickTime() &&
                    SendMessageW(t.owner, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) ==
                        HTSYSMENU) {
                    const MenuItem* close = FindMenuItem(t.levels.front().menu, SC_CLOSE, false);
                    if (close && close->IsChoosable()) t.chosen = SC_CLOSE;
                }
                return;
            }
            if (item && !item->IsSeparator()) {
                Highlight(t, level, position, true);
                if (item->subMenu) OpenSubMenu(t, level, false);
            }
            return;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (item && !item->subMenu) Choose(t, level, position, true);
            return;
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP:
            if (item && !item->subMenu && (t.flags & TPM_RIGHTBUTTON)) {
                Choose(t, level, position, true);
            }
            return;
        default:
            return;
    }
}

// Keeps every open level's size in step with its menu, which may change while it is open.
// A menu that grew past the screen's edge moves back onto it.
void RefreshLayouts(MenuTracking& t) {
    for (const MenuLevel& level : t.levels) {
        UpdatePopupLayout(level.window);
        RECT rect{};
        if (!GetWindowRect(level.window, &rect)) continue;
        const RECT screen = ScreenRect(POINT{rect.left, rect.top});
        const LONG dx = rect.right > screen.right ? screen.right - rect.right : 0;
        const LONG dy = rect.bottom > screen.bottom ? screen.bottom - rect.bottom : 0;
        if (dx == 0 && dy == 0) continue;
        SetWindowPos(level.window, nullptr, std::max(screen.left, rect.left + dx),
                     std::max(screen.top, rect.top + dy), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Runs the loop until the tracking ends; the chosen command, if any.
std::optional<UINT> RunMenuLoop(MenuTracking& t, HMENU menu, POINT at) {
    TrackingScope scope(t);
    if (Notifies(t)) {
        SendMessageW(t.owner, WM_ENTERMENULOOP, t.systemMenu ? FALSE : TRUE, 0);
        SendMessageW(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }
    const bool opened = !t.ended && OpenLevel(t, menu, at, t.flags, -1);
    if (opened && t.byKeyboard && PopupHighlight(t.levels.front().window) < 0)
        Highlight(t, 0, FirstSelectable(menu, 0, 1), false);
    if (opened) {
        scope.Capture(t.levels.front().window);
        while (!t.ended) {
            if (!IsWindow(t.owner) || !IsMenu(t.levels.front().menu) ||
                !IsWindow(t.levels.front().window)) {
                break;
            }
            RefreshLayouts(t);
            MSG msg{};
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (t.dismissing) break;
                SendMessageW(t.owner, WM_ENTERIDLE, MSGF_MENU,
                             reinterpret_cast<LPARAM>(t.levels.back().window));
                if (t.ended || !IsWindow(t.owner) || !IsMenu(t.levels.front().menu)) break;
                RefreshLayouts(t);  // the owner may have changed the menu while idle
                if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
                continue;
            }
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (t.dismissing && !IsMouseMessage(msg.message)) {
                t.ended = true;  // the release never came: the press alone dismisses
                if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) DispatchMessageW(&msg);
            } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                if (!OnKeyDown(t, msg)) TranslateMessage(&msg);
            } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
                if (msg.wParam == VK_MENU && t.altPending) t.ended = true;
            } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
                OnMenuChar(t, static_cast<WCHAR>(msg.wParam));
            } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                // dead keys and the like: the menu takes them
            } else if (IsMouseMessage(msg.message)) {
                OnMouse(t, msg);
            } else {
                DispatchMessageW(&msg);
            }
        }
    }
    // Hide the menus, then tell the owner, as the menus close.
    for (const MenuLevel& level : t.levels) {
        if (IsWindow(level.window)) ShowWindow(level.window, SW_HIDE);
    }
    if (IsWindow(t.owner)) {
        for (auto it = t.levels.rbegin(); it != t.levels.rend() && Notifies(t); ++it) {
            SendMessageW(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(it->menu),
                         MAKELPARAM(0, SystemMenuFlag(t)));
        }
        SendMessageW(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageW(t.owner, WM_EXITMENULOOP, t.systemMenu ? FALSE : TRUE, 0);
    }
    return t.chosen;
}

}  // namespace

namespace {

bool RunSystemMenu(HWND hwnd, POINT at, bool byMouse, bool fromBox) {
    HMENU menu = PrepareSystemMenu(hwnd);
    if (!menu) return false;
    if (g_active) return false;
    MenuTracking t;
    t.owner = hwnd;
    t.openedFromBox = fromBox;
    t.boxPressTime = GetTickCount();
    t.flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
    t.systemMenu = true;
    t.byKeyboard = !byMouse;
    const std::optional<UINT> chosen = RunMenuLoop(t, menu, at);
    if (chosen && IsWindow(hwnd)) {
        PostMessageW(hwnd, WM_SYSCOMMAND, *chosen, byMouse ? MAKELPARAM(at.x, at.y) : 0);
    }
    return true;
}

}  // namespace

bool TrackSystemMenu(HWND hwnd, POINT at, bool byMouse) {
    return RunSystemMenu(hwnd, at, byMouse, false);
}

POINT SystemMenuPosition(HWND hwnd) {
    // Below the caption (the top of the client area), from the window's left edge.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    if (GetWindowRect(hwnd, &window) && !(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        origin.x = window.left;
    return origin;
}

namespace {

// F10 or Alt alone in a window without a menu bar: the keyboard goes to the system menu's
// place in the caption until a key opens the menu (Enter, Space, Down, Up) or leaves
// (Esc, F10, Alt, a click); no key reaches the window meanwhile.
void RunMenuBarMode(HWND hwnd) {
    if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_SYSMENU) || g_active) return;
    SendMessageW(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    bool open = false, done = false, altPending = false;
    while (!done && IsWindow(hwnd)) {
        MSG msg{};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        switch (msg.message) {
            case WM_QUIT:
                PostQuitMessage(static_cast<int>(msg.wParam));
                done = true;
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                switch (msg.wParam) {
                    case VK_RETURN:
                    case VK_SPACE:
                    case VK_DOWN:
                    case VK_UP:
                        open = done = true;
                        break;
                    case VK_ESCAPE:
                    case VK_F10:
                        done = true;
                        break;
                    case VK_MENU:
                        if (!(msg.lParam & 0x40000000)) altPending = true;
                        break;
                    case VK_LEFT:
                    case VK_RIGHT:
                    case VK_SHIFT:
                    case VK_CONTROL:
                        break;
                    default:
                        TranslateMessage(&msg);  // a letter: a mnemonic on the bar
                        break;
                }
                if (msg.wParam != VK_MENU) altPending = false;
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                if (msg.wParam == VK_MENU && altPending) done = true;
                break;
            case WM_CHAR:
            case WM_SYSCHAR:
                // The bar holds the system menu alone, which has no mnemonic there.
                done = true;
                break;
            default:
                if (IsMouseMessage(msg.message) && msg.message != WM_MOUSEMOVE &&
                    msg.message != WM_NCMOUSEMOVE) {
                    done = true;
                    PostMessageAtFront(msg);  // the click goes where it was meant to go
                } else if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
                    DispatchMessageW(&msg);
                }
                break;
        }
    }
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITMENULOOP, FALSE, 0);
    if (open && IsWindow(hwnd)) TrackSystemMenu(hwnd, SystemMenuPosition(hwnd), false);
}

}  // namespace

bool HandleMenuSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
            // Alt+Space opens the system menu; F10 or Alt alone (no character) enter the
            // keyboard's menu mode. A window has no menu bar here, so any other character
            // finds no mnemonic and does nothing.
            if (lParam == u' ')
                TrackSystemMenu(hwnd, SystemMenuPosition(hwnd), false);
            else if (lParam == 0)
                RunMenuBarMode(hwnd);
            return true;
        case SC_MOUSEMENU:
            RunSystemMenu(hwnd, SystemMenuPosition(hwnd), true, true);
            return true;
        default:
            return false;
    }
}

}  // namespace win32::internal

using win32::internal::g_active;

// TrackPopupMenu: TrackPopupMenuEx without exclusion rectangle (nReserved and prcRect are
// ignored, as documented).
BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                           const RECT* prcRect) {
    (void)nReserved;
    (void)prcRect;
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

// TrackPopupMenuEx: runs the menu modally for the owner window, off TPMPARAMS' rcExclude
// (cbSize checked). With TPM_RETURNCMD the
// result is the chosen command (0 for none); otherwise WM_COMMAND is posted to the owner
// and the result says whether an item was chosen. Fails while another menu is tracked
// unless TPM_RECURSE.
BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
    if (lptpm && lptpm->cbSize != sizeof(TPMPARAMS)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!IsMenu(hMenu)) {
        return Fail(ERROR_INVALID_MENU_HANDLE);
    }
    if (!IsWindow(hwnd)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (g_active && !(uFlags & TPM_RECURSE)) {
        return Fail(ERROR_POPUP_ALREADY_ACTIVE);
    }
    win32::internal::MenuTracking t;
    t.owner = hwnd;
    t.flags = uFlags;
    t.byKeyboard = win32::internal::DispatchingKeyboardInput();
    if (lptpm) t.exclude = lptpm->rcExclude;
    const std::optional<UINT> chosen = win32::internal::RunMenuLoop(t, hMenu, POINT{x, y});
    if (uFlags & TPM_RETURNCMD) return chosen ? static_cast<BOOL>(*chosen) : 0;
    if (!chosen) return FALSE;
    if (IsWindow(hwnd)) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(*chosen, 0), 0);
    return TRUE;
}

// EndMenu: ends the menu that is being tracked.
BOOL WINAPI EndMenu() {
    if (g_active) g_active->ended = true;
    return TRUE;
}

// GetMenuBarInfo: OBJID_CLIENT on a popup-menu window gives the menu it shows; OBJID_MENU a
// window's menu bar; OBJID_SYSMENU its system menu. idItem 0 is the whole menu, 1… an item.
// cbSize must be the structure's size.
BOOL WINAPI GetMenuBarInfo(HWND hwnd, LONG idObject, LONG idItem, PMENUBARINFO pmbi) {
    using namespace win32::internal;
    if (!pmbi || pmbi->cbSize != sizeof(MENUBARINFO) || idItem < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    Window* window = FindWindowObject(hwnd);
    if (!window) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    HMENU menu = nullptr;
    RECT bar{};
    HWND submenuWindow = nullptr;
    bool focused = false;
    switch (idObject) {
        case OBJID_CLIENT: {
            if (!IsPopupMenuWindow(hwnd)) {
                return Fail(ERROR_INVALID_MENU_HANDLE);
            }
            menu = PopupMenuOf(hwnd);
            GetWindowRect(hwnd, &bar);
            if (idItem > 0) {
                RECT item{};
                if (!PopupItemRect(hwnd, idItem - 1, &item)) {
                    return Fail(ERROR_INVALID_PARAMETER);
                }
                POINT topLeft{item.left, item.top};
                POINT bottomRight{item.right, item.bottom};
                ClientToScreen(hwnd, &topLeft);
                ClientToScreen(hwnd, &bottomRight);
                bar = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
                focused = PopupHighlight(hwnd) == idItem - 1;
                if (g_active) {
                    for (size_t i = 0; i + 1 < g_active->levels.size(); ++i) {
                        if (g_active->levels[i].window == hwnd && focused) {
                            submenuWindow = g_active->levels[i + 1].window;
                        }
                    }
                }
            }
            break;
        }
        case OBJID_MENU:
            if (window->style & WS_CHILD) {
                return Fail(ERROR_INVALID_MENU_HANDLE);
            }
            menu = reinterpret_cast<HMENU>(window->id);
            if (!IsMenu(menu)) {
                return Fail(ERROR_INVALID_MENU_HANDLE);
            }
            if (idItem > GetMenuItemCount(menu)) {
                return Fail(ERROR_INVALID_PARAMETER);
            }
            // Menu bars are not laid out: the bar is the empty strip above the client area.
            {
                POINT origin{0, 0};
                ClientToScreen(hwnd, &origin);
                bar = RECT{origin.x, origin.y, origin.x, origin.y};
            }
            break;
        case OBJID_SYSMENU: {
            menu = (window->style & WS_SYSMENU) ? GetSystemMenu(hwnd, FALSE) : nullptr;
            if (!menu || idItem > 1) {
                SetLastError(menu ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
                return FALSE;
            }
            // The system-menu box: a caption-high square at the caption's left end.
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            const int size = GetSystemMetrics(SM_CYCAPTION);
            bar = RECT{origin.x, origin.y - size, origin.x + size, origin.y};
            break;
        }
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
    pmbi->rcBar = bar;
    pmbi->hMenu = menu;
    pmbi->hwndMenu = submenuWindow;
    pmbi->fBarFocused = (g_active && idObject == OBJID_CLIENT) ? 1 : 0;
    pmbi->fFocused = focused ? 1 : 0;
    return TRUE;
}

// GetMenuItemRect: the screen rectangle of an item of a popup menu that is shown.
BOOL WINAPI GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
    using namespace win32::internal;
    (void)hWnd;
    if (!lprcItem || !IsMenu(hMenu)) {
        SetLastError(lprcItem ? ERROR_INVALID_MENU_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (g_active) {
        for (const MenuLevel& level : g_active->levels) {
            if (level.menu != hMenu) continue;
            RECT item{};
            if (!PopupItemRect(level.window, static_cast<int>(uItem), &item)) break;
            POINT topLeft{item.left, item.top};
            POINT bottomRight{item.right, item.bottom};
            ClientToScreen(level.window, &topLeft);
            ClientToScreen(level.window, &bottomRight);
            *lprcItem = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
            return TRUE;
        }
    }
    return Fail(ERROR_MENU_ITEM_NOT_FOUND);
}

// MenuItemFromPoint: the position of the item of a shown popup menu under a screen point,
// or -1.
int WINAPI MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen) {
    using namespace win32::internal;
    (void)hWnd;
    if (!g_active) return -1;
    for (const MenuLevel& level : g_active->levels) {
        if (level.menu != hMenu) continue;
        POINT client = ptScreen;
        ScreenToClient(level.window, &client);
        return PopupItemFromPoint(level.window, client);
    }
    return -1;
}
