// The default window procedure: what a window does with a message that its own procedure
// passes on. Each message with a default has a function of its own below; DefWindowProcW
// only picks the function. Keys and clicks that mean something to the whole window
// (close, the system menu, help, the context menu) go up to the window that handles them.
#include <windowsx.h>

#include <algorithm>

#include "window_frame.h"
#include "gdi_paint.h"
#include "ime.h"
#include "menu_loop.h"
#include "message_queue.h"
#include "scroll_bars.h"
#include "window_manager.h"
#include "failure.h"

using namespace win32::internal;

namespace {

constexpr LPARAM kAltDown = LPARAM{1} << 29;

bool KeyDown(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

HWND RootOf(HWND hwnd) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return root ? root : hwnd;
}

// WM_NCCREATE: the window keeps the CREATESTRUCT's name as its text.
LRESULT OnNcCreate(Window* w, const CREATESTRUCTW* cs) {
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        w->text = cs->lpszName;
    } else {
        w->text.clear();
    }
    return TRUE;
}

// WM_NCCALCSIZE: the client area within the frame, caption, edges and scroll bars.
LRESULT OnNcCalcSize(Window* w, WPARAM calcValidRects, LPARAM lParam) {
    if (!lParam) return 0;
    RECT* rect = calcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
    *rect = DefaultClientRect(*rect, w->style, w->exStyle);
    return 0;
}

// WM_SETTEXT: NULL sets the empty text. A caption shows the new text at the next paint.
LRESULT OnSetText(HWND hwnd, Window* w, LPCWSTR text) {
    if (text) {
        w->text = text;
    } else {
        w->text.clear();
    }
    if (!w->parent && (w->style & WS_CAPTION) == WS_CAPTION) {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN);
    }
    return TRUE;
}

// WM_GETTEXT: copies at most wParam − 1 units and a NUL; returns the units copied.
LRESULT OnGetText(const Window* w, WPARAM maxCount, LPWSTR buffer) {
    if (!buffer || maxCount == 0) return 0;
    const size_t count = std::min<size_t>(w->text.size(), maxCount - 1);
    std::copy_n(w->text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// WM_SETICON: ICON_BIG or ICON_SMALL; returns the icon it replaces.
LRESULT OnSetIcon(Window* w, WPARAM type, HICON icon) {
    HICON previous = nullptr;
    if (type == ICON_BIG) {
        previous = w->iconBig;
        w->iconBig = icon;
    } else if (type == ICON_SMALL) {
        previous = w->iconSmall;
        w->iconSmall = icon;
    }
    return reinterpret_cast<LRESULT>(previous);
}

// WM_GETICON: ICON_SMALL2 falls back to the big icon when no small one was set.
LRESULT OnGetIcon(const Window* w, WPARAM type) {
    switch (type) {
        case ICON_BIG:
            return reinterpret_cast<LRESULT>(w->iconBig);
        case ICON_SMALL:
            return reinterpret_cast<LRESULT>(w->iconSmall);
        case ICON_SMALL2:
            return reinterpret_cast<LRESULT>(w->iconSmall ? w->iconSmall : w->iconBig);
        default:
            return 0;
    }
}

// WM_WINDOWPOSCHANGED: WM_SIZE and WM_MOVE for what changed.
LRESULT OnWindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
    if (!pos) return 0;
    Window* w = FindWindowObject(hwnd);
    if (w && !(pos->flags & SWP_NOSIZE)) {
        const WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, kind,
                     MAKELPARAM(w->clientRect.right - w->clientRect.left,
                                w->clientRect.bottom - w->clientRect.top));
    }
    w = FindWindowObject(hwnd);
    if (w && !(pos->flags & SWP_NOMOVE)) {
        SendMessageW(hwnd, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(w->clientRect.left)),
                                static_cast<WORD>(static_cast<SHORT>(w->clientRect.top))));
    }
    return 0;
}

// WM_SYSCOMMAND: close, minimise, maximise, restore and move; SC_KEYMENU with Space and
// SC_MOUSEMENU open the system menu.
LRESULT OnSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
    if (HandleMenuSysCommand(hwnd, command, lParam)) return 0;
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_MOVE:
            if (!IsIconic(hwnd) && !IsZoomed(hwnd)) FrameMoveLoop(hwnd, lParam != 0);
            return 0;
        default:
            return 0;
    }
}

// WM_SYSKEYDOWN: Alt+F4 closes the top-level window; Shift+F10 asks for the keyboard
// context menu; F10 alone goes to the menu of the top-level window.
LRESULT OnSysKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
    if (key == VK_F4 && (lParam & kAltDown)) {
        SendMessageW(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (key == VK_F10) {
        if (KeyDown(VK_SHIFT)) {
            SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        } else {
            SendMessageW(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
    }
    return 0;
}

// WM_SYSCHAR: a character typed with Alt goes to the top-level window's menu as
// SC_KEYMENU (Alt+Space opens the system menu; another character is a menu mnemonic).
LRESULT OnSysChar(HWND hwnd, WPARAM ch, LPARAM lParam) {
    if ((lParam & kAltDown) && ch != u'\t' && ch != 0x1B)
        SendMessageW(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
    return 0;
}

// WM_SYSKEYUP: Alt pressed and released alone enters the menu by keyboard, as F10 does.
LRESULT OnSysKeyUp(HWND hwnd, WPARAM key) {
    if (key == VK_MENU && AltReleasedAlone() && !KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT))
        SendMessageW(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

// WM_KEYDOWN: F1 without modifiers asks for help on the window.
LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
    if (key != VK_F1 || KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL) || KeyDown(VK_MENU)) return 0;
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = GetDlgCtrlID(hwnd);
    info.hItemHandle = hwnd;
    info.dwContextId = 0;
    GetCursorPos(&info.MousePos);
    SendMessageW(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return 0;
}

// WM_KEYUP: the menu key asks for the keyboard context menu.
LRESULT OnKeyUp(HWND hwnd, WPARAM key) {
    if (key == VK_APPS) SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
    return 0;
}

// WM_RBUTTONUP: the context menu at the click, in screen coordinates.
LRESULT OnRButtonUp(HWND hwnd, LPARAM clientPoint) {
    POINT pt{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    ClientToScreen(hwnd, &pt);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(pt.x)),
                            static_cast<WORD>(static_cast<SHORT>(pt.y))));
    return 0;
}

// WM_CONTEXTMENU and WM_HELP: a child passes them to its parent.
LRESULT PassToParent(const Window* w, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT topLevelResult) {
    if (w->parent) return SendMessageW(w->parent, message, wParam, lParam);
    return topLevelResult;
}

// WM_MOUSEACTIVATE: a child lets its parent decide first.
LRESULT OnMouseActivate(const Window* w, WPARAM wParam, LPARAM lParam) {
    if (w->parent) {
        if (LRESULT r = SendMessageW(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
    }
    return MA_ACTIVATE;
}

// WM_SETCURSOR: a child lets its parent set the cursor first.
LRESULT OnSetCursor(const Window* w, WPARAM wParam, LPARAM lParam) {
    if (w->parent && SendMessageW(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    return FALSE;
}

// WM_NCHITTEST: the client area, the caption and its close box, or the frame.
LRESULT OnNcHitTest(const Window* w, LPARAM screenPoint) {
    const POINT pt{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    auto inside = [](const RECT& r, POINT p) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    };
    const RECT window = WindowRectOnScreen(w);
    if (!inside(window, pt)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;  // an icon is moved as a whole
    const POINT origin = ClientOriginOnScreen(w);
    const RECT client{origin.x, origin.y, origin.x + (w->clientRect.right - w->clientRect.left),
                      origin.y + (w->clientRect.bottom - w->clientRect.top)};
    if (inside(client, pt)) return HTCLIENT;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        int frame = 0;
        if (w->style & WS_THICKFRAME) {
            frame = GetSystemMetrics(SM_CXFRAME);
        } else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
            frame = GetSystemMetrics(SM_CXDLGFRAME);
        }
        const RECT caption{window.left + frame, window.top + frame, window.right - frame,
                           window.top + frame + GetSystemMetrics(SM_CYCAPTION)};
        if (inside(caption, pt)) {
            const RECT closeBox{caption.right - 2 - GetSystemMetrics(SM_CXSIZE), caption.top,
                                caption.right, caption.bottom};
            if ((w->style & WS_SYSMENU) && inside(closeBox, pt)) return HTCLOSE;
            // The system-menu box: the small icon at the caption's left end.
            const bool icon =
                w->iconSmall || w->iconBig || (w->windowClass && w->windowClass->iconSmall);
            const RECT menuBox{caption.left, caption.top, caption.left + 2 + 16 + 1,
                               caption.bottom};
            if ((w->style & WS_SYSMENU) && icon && inside(menuBox, pt)) return HTSYSMENU;
            return HTCAPTION;
        }
    }
    if (const LRESULT bar = ScrollBarHitTest(w, pt)) return bar;
    return HTBORDER;
}

// WM_CANCELMODE: an open menu closes, and a window that holds the mouse capture lets it go.
LRESULT OnCancelMode(HWND hwnd) {
    EndMenu();
    if (GetCapture() == hwnd) ReleaseCapture();
    return 0;
}

// WM_SETREDRAW: FALSE takes WS_VISIBLE away without hiding the window, so that nothing
// is painted and nothing collects an update region; TRUE gives it back.
LRESULT OnSetRedraw(Window* w, WPARAM redraw) {
    if (redraw) {
        w->style |= WS_VISIBLE;
    } else {
        w->style &= ~WS_VISIBLE;
    }
    return 0;
}

// WM_ACTIVATE: a window that becomes active, and is not minimised, takes the focus.
LRESULT OnActivate(HWND hwnd, WPARAM state) {
    if (LOWORD(state) != WA_INACTIVE && HIWORD(state) == 0) SetFocus(hwnd);
    return 0;
}

// WM_QUERYDRAGICON: the class icon stands for the minimised window.
LRESULT OnQueryDragIcon(const Window* w) {
    return w->windowClass ? reinterpret_cast<LRESULT>(w->windowClass->icon) : 0;
}

// WM_PAINT: a window that paints nothing still has its update region validated, so that
// the message stops coming.
LRESULT OnPaint(HWND hwnd) {
    return DefaultPaint(hwnd);
}

}  // namespace

// DefWindowProcW: the default processing of every message; unknown messages answer 0.
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowObject(hWnd);
    if (!w) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    switch (Msg) {
        case WM_NCCREATE:
            return OnNcCreate(w, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        case WM_NCCALCSIZE:
            return OnNcCalcSize(w, wParam, lParam);
        case WM_NCHITTEST:
            return OnNcHitTest(w, lParam);
        case WM_SETTEXT:
            return OnSetText(hWnd, w, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT:
            return OnGetText(w, wParam, reinterpret_cast<LPWSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETICON:
            return OnSetIcon(w, wParam, reinterpret_cast<HICON>(lParam));
        case WM_GETICON:
            return OnGetIcon(w, wParam);
        case WM_WINDOWPOSCHANGED:
            return OnWindowPosChanged(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            return OnSysCommand(hWnd, wParam, lParam);
        case WM_SYSKEYDOWN:
            return OnSysKeyDown(hWnd, wParam, lParam);
        case WM_SYSCHAR:
            return OnSysChar(hWnd, wParam, lParam);
        case WM_SYSKEYUP:
            return OnSysKeyUp(hWnd, wParam);
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION:
        case WM_IME_CHAR:
            return DefaultImeMessage(hWnd, Msg, wParam, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(hWnd, wParam);
        case WM_KEYUP:
            return OnKeyUp(hWnd, wParam);
        case WM_RBUTTONUP:
            return OnRButtonUp(hWnd, lParam);
        case WM_CONTEXTMENU:
            // A right click on a top-level window's caption opens its system menu.
            if (!w->parent && (w->style & WS_SYSMENU) && lParam != -1) {
                const LRESULT hit = SendMessageW(hWnd, WM_NCHITTEST, 0, lParam);
                if (hit == HTCAPTION || hit == HTSYSMENU) {
                    TrackSystemMenu(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
                    return 0;
                }
            }
            return PassToParent(w, Msg, wParam, lParam, 0);
        case WM_NCRBUTTONUP:
            SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), lParam);
            return 0;
        case WM_HELP:
            return PassToParent(w, Msg, wParam, lParam, TRUE);
        case WM_MOUSEACTIVATE:
            return OnMouseActivate(w, wParam, lParam);
        case WM_SETCURSOR:
            return OnSetCursor(w, wParam, lParam);
        case WM_CANCELMODE:
            return OnCancelMode(hWnd);
        case WM_PAINT:
            return OnPaint(hWnd);
        case WM_ERASEBKGND:
            return DefaultEraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
        case WM_ICONERASEBKGND:
            return DefaultIconEraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
        case WM_NCPAINT:
            PaintNonClient(hWnd);
            PaintScrollBars(hWnd);
            return 0;
        case WM_QUERYDRAGICON:
            return OnQueryDragIcon(w);
        case WM_NCACTIVATE:
            return TRUE;
        case WM_ACTIVATE:
            return OnActivate(hWnd, wParam);
        case WM_NCLBUTTONDBLCLK:
            if (wParam != HTVSCROLL && wParam != HTHSCROLL) return 0;
            [[fallthrough]];
        case WM_NCLBUTTONDOWN:
            if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
                TrackScrollBar(hWnd, wParam, lParam);
                return 0;
            }
            // A press on the system-menu box opens the system menu.
            if (wParam == HTSYSMENU) {
                SendMessageW(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
                return 0;
            }
            return FrameNcLButtonDown(hWnd, wParam, lParam);
        case WM_SETREDRAW:
            return OnSetRedraw(w, wParam);
        case WM_GETDLGCODE:  // NOLINT(bugprone-branch-clone): named to show it wants no keys
            return 0;
        default:
            return 0;
    }
}

// CallWindowProcW: calls a window procedure; NULL answers 0.
LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam) {
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}
