// Window positions: showing and hiding, enabling, the window and client rectangles,
// SetWindowPos and Z order, coordinates between windows and the screen, and finding the
// window under a point.
#include "window_manager_parts.h"

#include <algorithm>
#include <cstring>

#include "screen.h"

namespace win32::internal::wm {

int Width(const RECT& r) noexcept {
    return r.right - r.left;
}
int Height(const RECT& r) noexcept {
    return r.bottom - r.top;
}

bool Contains(const RECT& r, POINT p) noexcept {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LPARAM PackPoint(int x, int y) noexcept {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

WPARAM SizeKind(const Window* window) noexcept {
    if (window->style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (window->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// Sends WM_SIZE and WM_MOVE with the window's present client area.
void SendSizeAndMove(HWND hwnd, bool size, bool move) {
    if (size) {
        Window* w = FindWindowObject(hwnd);
        if (!w) return;
        SendMessageW(hwnd, WM_SIZE, SizeKind(w),
                     MAKELPARAM(Width(w->clientRect), Height(w->clientRect)));
    }
    if (move) {
        Window* w = FindWindowObject(hwnd);
        if (!w) return;
        SendMessageW(hwnd, WM_MOVE, 0, PackPoint(w->clientRect.left, w->clientRect.top));
    }
}

// Lets the window compute its client area for a window rectangle (WM_NCCALCSIZE).
void CalculateClientArea(HWND hwnd, bool withParams) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return;
    if (withParams) {
        WINDOWPOS pos{hwnd,
                      nullptr,
                      w->windowRect.left,
                      w->windowRect.top,
                      Width(w->windowRect),
                      Height(w->windowRect),
                      0};
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = w->windowRect;
        params.rgrc[1] = w->windowRect;
        params.rgrc[2] = w->clientRect;
        params.lppos = &pos;
        SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if ((w = FindWindowObject(hwnd))) w->clientRect = params.rgrc[0];
    } else {
        RECT rect = w->windowRect;
        SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
        if ((w = FindWindowObject(hwnd))) w->clientRect = rect;
    }
    if (w) {
        // A client area never reaches outside the window nor has a negative size.
        RECT& c = w->clientRect;
        c.left = std::clamp(c.left, w->windowRect.left, w->windowRect.right);
        c.top = std::clamp(c.top, w->windowRect.top, w->windowRect.bottom);
        c.right = std::clamp(c.right, c.left, w->windowRect.right);
        c.bottom = std::clamp(c.bottom, c.top, w->windowRect.bottom);
    }
}

// Invalidates the part of a child's parent that the child covers (it is drawn over it);
// a child's window rectangle is already in its parent's client coordinates.
void InvalidateParentUnder(const Window* window) {
    if (!window->parent) return;
    const RECT r = window->windowRect;
    InvalidateRect(window->parent, &r, TRUE);
}

// Shows or hides a window (the common part of ShowWindow and creation with WS_VISIBLE).
void SetShown(HWND hwnd, bool show) {
    Window* w = FindWindowObject(hwnd);
    if (!w || ((w->style & WS_VISIBLE) != 0) == show) return;
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = FindWindowObject(hwnd))) return;
    if (show) {
        w->style |= WS_VISIBLE;
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    } else {
        w->style &= ~WS_VISIBLE;
        w->needsPaint = w->needsErase = false;
        w->updateRect = RECT{};
        InvalidateParentUnder(w);
        FocusLeavesHidden(hwnd);
    }
}

HWND HitTestChildren(HWND hwnd, POINT screen);

// The deepest visible, enabled window under a screen point below `hwnd`, skipping
// windows that answer WM_NCHITTEST with HTTRANSPARENT.
HWND HitTestChildren(HWND hwnd, POINT screen) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_MINIMIZE) return hwnd;  // only the icon shows
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = FindWindowObject(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        if (!Contains(WindowRectOnScreen(c), screen)) continue;
        if (SendMessageW(child, WM_NCHITTEST, 0, PackPoint(screen.x, screen.y)) == HTTRANSPARENT)
            continue;
        if (!(c = FindWindowObject(child))) continue;
        if (c->style & WS_DISABLED) return hwnd;
        return HitTestChildren(child, screen);
    }
    return hwnd;
}

// Top-level windows with WS_EX_TOPMOST stay above all others, in their own order.
void KeepTopmostFirst(std::vector<HWND>& list) {
    if (&list != &Windows().topLevels) return;
    std::stable_partition(list.begin(), list.end(), [](HWND h) {
        const Window* w = FindWindowObject(h);
        return w && (w->exStyle & WS_EX_TOPMOST);
    });
}

void ReorderSibling(Window* w, HWND insertAfter) {
    std::vector<HWND>* list = SiblingList(w);
    if (!list) return;
    const HWND self = w->handle;
    if (insertAfter == self) return;
    list->erase(std::remove(list->begin(), list->end(), self), list->end());
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list->insert(list->begin(), self);
    } else if (insertAfter == HWND_BOTTOM) {
        list->push_back(self);
    } else {
        auto it = std::find(list->begin(), list->end(), insertAfter);
        list->insert(it == list->end() ? list->begin() : it + 1, self);
    }
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    KeepTopmostFirst(*list);
}

}  // namespace win32::internal::wm

namespace win32::internal {

using namespace wm;

POINT ClientOriginOnScreen(const Window* window) noexcept {
    POINT origin{window->clientRect.left, window->clientRect.top};
    for (const Window* p = FindWindowObject(window->parent); p; p = FindWindowObject(p->parent)) {
        origin.x += p->clientRect.left;
        origin.y += p->clientRect.top;
        if (!p->parent) break;
    }
    return origin;
}

RECT WindowRectOnScreen(const Window* window) noexcept {
    RECT r = window->windowRect;
    if (const Window* parent = FindWindowObject(window->parent)) {
        const POINT origin = ClientOriginOnScreen(parent);
        r.left += origin.x;
        r.right += origin.x;
        r.top += origin.y;
        r.bottom += origin.y;
    }
    return r;
}

bool IsShownOnScreen(const Window* window) noexcept {
    for (const Window* w = window; w; w = FindWindowObject(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->parent) break;
    }
    return window != nullptr;
}

RECT DefaultClientRect(const RECT& windowRect, DWORD style, DWORD exStyle) noexcept {
    RECT r = windowRect;
    auto inset = [&r](int dx, int dy) {
        r.left += dx;
        r.right -= dx;
        r.top += dy;
        r.bottom -= dy;
    };
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    if (style & WS_THICKFRAME) {
        inset(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        // WS_CAPTION holds WS_DLGFRAME: a caption without a sizing frame has a dialog frame.
        inset(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    } else if (style & WS_BORDER) {
        inset(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    }
    if (caption) r.top += GetSystemMetrics(SM_CYCAPTION);
    if (exStyle & WS_EX_CLIENTEDGE) inset(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        inset(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace win32::internal

using namespace win32::internal;
using namespace win32::internal::wm;

// ---- Visibility, enabling and state ----------------------------------------------------

// ShowWindow: returns whether the window was visible before. SW_MINIMIZE marks it iconic
// (keeping its size), SW_MAXIMIZE fills the work area or the parent, SW_RESTORE undoes either.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(w)) return TRUE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (nCmdShow) {
        case SW_HIDE:
            SetShown(hWnd, false);
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            SetShown(hWnd, true);
            if ((w = FindWindowObject(hWnd)) && !(w->style & WS_MINIMIZE)) {
                if (w->style & WS_MAXIMIZE) {
                    w->style &= ~WS_MAXIMIZE;
                    SetWindowPos(hWnd, nullptr, w->normalRect.left, w->normalRect.top,
                                 Width(w->normalRect), Height(w->normalRect),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                    if (!(w = FindWindowObject(hWnd))) return wasVisible;
                }
                w->style |= WS_MINIMIZE;
                InvalidateRect(hWnd, nullptr, TRUE);
                SendSizeAndMove(hWnd, true, false);
            }
            return wasVisible;
        case SW_MAXIMIZE:
            SetShown(hWnd, true);
            if ((w = FindWindowObject(hWnd)) && !(w->style & WS_MAXIMIZE)) {
                RECT area{};
                if (Window* parent = FindWindowObject(w->parent)) {
                    area = RECT{0, 0, Width(parent->clientRect), Height(parent->clientRect)};
                } else {
                    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
                }
                if (!(w->style & WS_MINIMIZE)) w->normalRect = w->windowRect;
                w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
                SetWindowPos(hWnd, nullptr, area.left, area.top, Width(area), Height(area),
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return wasVisible;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            SetShown(hWnd, true);
            if ((w = FindWindowObject(hWnd)) && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
                const bool wasMaximized = (w->style & WS_MAXIMIZE) != 0;
                w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                if (wasMaximized) {
                    SetWindowPos(hWnd, nullptr, w->normalRect.left, w->normalRect.top,
                                 Width(w->normalRect), Height(w->normalRect),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                } else {
                    InvalidateRect(hWnd, nullptr, TRUE);
                    SendSizeAndMove(hWnd, true, false);
                }
            }
            return wasVisible;
        case SW_SHOW:
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            SetShown(hWnd, true);
            return wasVisible;
        default:
            Fail(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

// IsWindowVisible: TRUE only when the window and every ancestor have WS_VISIBLE.
BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && IsShownOnScreen(w) ? TRUE : FALSE;
}

// EnableWindow: returns whether the window was disabled before. Disabling sends
// WM_CANCELMODE and takes the focus away; a change of state sends WM_ENABLE.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageW(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !wasDisabled) {
        SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
        if (!(w = FindWindowObject(hWnd))) return wasDisabled;
        w->style |= WS_DISABLED;
        if (HWND focus = GetFocus(); focus && IsInSubtree(hWnd, focus)) SetFocus(nullptr);
        if (FindWindowObject(hWnd)) SendMessageW(hWnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// IsWindowEnabled: the window's own WS_DISABLED bit.
BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// IsIconic: WS_MINIMIZE.
BOOL WINAPI IsIconic(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// IsZoomed: WS_MAXIMIZE.
BOOL WINAPI IsZoomed(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// ---- Geometry --------------------------------------------------------------------------

// GetWindowRect: the whole window in screen coordinates.
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpRect) return Fail(ERROR_INVALID_PARAMETER);
    *lpRect = WindowRectOnScreen(w);
    return TRUE;
}

// GetClientRect: (0, 0, width, height) of the client area.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpRect) return Fail(ERROR_INVALID_PARAMETER);
    *lpRect = RECT{0, 0, Width(w->clientRect), Height(w->clientRect)};
    return TRUE;
}

// MoveWindow: SetWindowPos without a change of Z order; bRepaint FALSE paints nothing.
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// BringWindowToTop: the window goes to the top of the Z order among its siblings.
BOOL WINAPI BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// AdjustWindowRectEx: the window rectangle whose client area is *lpRect, for the frame,
// caption, edges and menu bar that the styles give (scroll bars are not counted).
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (!lpRect) return Fail(ERROR_INVALID_PARAMETER);
    const RECT probe{0, 0, 10000, 10000};
    const RECT client = DefaultClientRect(probe, dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle);
    lpRect->left -= client.left - probe.left;
    lpRect->top -= client.top - probe.top;
    lpRect->right += probe.right - client.right;
    lpRect->bottom += probe.bottom - client.bottom;
    if (bMenu) lpRect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

// AdjustWindowRect: the same without extended styles.
BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

// SetWindowPos: WM_WINDOWPOSCHANGING (which may change the record), the new rectangle,
// WM_NCCALCSIZE, WM_WINDOWPOSCHANGED (whose default sends WM_SIZE and WM_MOVE).
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(w)) return Fail(ERROR_ACCESS_DENIED);
    WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    if (uFlags & SWP_NOMOVE) {
        pos.x = w->windowRect.left;
        pos.y = w->windowRect.top;
    }
    if (uFlags & SWP_NOSIZE) {
        pos.cx = Width(w->windowRect);
        pos.cy = Height(w->windowRect);
    }
    SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = FindWindowObject(hWnd))) return FALSE;

    const RECT oldRect = w->windowRect;
    const RECT oldClient = w->clientRect;
    RECT newRect = oldRect;
    if (!(pos.flags & SWP_NOMOVE)) {
        newRect.left = pos.x;
        newRect.top = pos.y;
    }
    int width = (pos.flags & SWP_NOSIZE) ? Width(oldRect) : std::max(pos.cx, 0);
    int height = (pos.flags & SWP_NOSIZE) ? Height(oldRect) : std::max(pos.cy, 0);
    if (!(pos.flags & SWP_NOSIZE) && IsOverlapped(w->style)) {
        width = std::max(width, GetSystemMetrics(SM_CXMIN));
        height = std::max(height, GetSystemMetrics(SM_CYMIN));
    }
    newRect.right = newRect.left + width;
    newRect.bottom = newRect.top + height;
    const bool shownBefore = IsShownOnScreen(w);
    if (shownBefore && !(pos.flags & SWP_NOREDRAW) &&
        (std::memcmp(&newRect, &oldRect, sizeof newRect) != 0 || (pos.flags & SWP_HIDEWINDOW))) {
        InvalidateParentUnder(w);
    }

    w->windowRect = newRect;
    if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->normalRect = newRect;
    const bool sized = Width(newRect) != Width(oldRect) || Height(newRect) != Height(oldRect);
    if (sized || (pos.flags & SWP_FRAMECHANGED)) {
        CalculateClientArea(hWnd, true);
    } else {
        w->clientRect.left += newRect.left - oldRect.left;
        w->clientRect.right += newRect.left - oldRect.left;
        w->clientRect.top += newRect.top - oldRect.top;
        w->clientRect.bottom += newRect.top - oldRect.top;
    }
    if (!(w = FindWindowObject(hWnd))) return FALSE;
    if (!(pos.flags & SWP_NOZORDER)) ReorderSibling(w, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        w->needsPaint = w->needsErase = false;
        w->updateRect = RECT{};
        FocusLeavesHidden(hWnd);
        if (!(w = FindWindowObject(hWnd))) return FALSE;
    }
    const bool clientSized =
        Width(w->clientRect) != Width(oldClient) || Height(w->clientRect) != Height(oldClient);
    const bool clientMoved =
        w->clientRect.left != oldClient.left || w->clientRect.top != oldClient.top;
    if (!(pos.flags & SWP_NOREDRAW) && IsShownOnScreen(w) &&
        (sized || clientSized || clientMoved || !shownBefore || (pos.flags & SWP_FRAMECHANGED))) {
        RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    WINDOWPOS done{hWnd,
                   pos.hwndInsertAfter,
                   w->windowRect.left,
                   w->windowRect.top,
                   Width(w->windowRect),
                   Height(w->windowRect),
                   pos.flags};
    if (!clientSized) done.flags |= SWP_NOSIZE;
    if (!clientMoved) done.flags |= SWP_NOMOVE;
    SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

// ClientToScreen: from client coordinates to screen coordinates.
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpPoint) return Fail(ERROR_INVALID_PARAMETER);
    const POINT origin = ClientOriginOnScreen(w);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

// ScreenToClient: from screen coordinates to client coordinates.
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpPoint) return Fail(ERROR_INVALID_PARAMETER);
    const POINT origin = ClientOriginOnScreen(w);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

// MapWindowPoints: from one window's client coordinates to another's (NULL: the screen).
// Returns the offset added, horizontal in the low word and vertical in the high word.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    Window* from = hWndFrom ? FindOrFail(hWndFrom) : &Desktop();
    Window* to = hWndTo ? FindOrFail(hWndTo) : &Desktop();
    if (!from || !to) return 0;
    if (!lpPoints && cPoints > 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const POINT a = ClientOriginOnScreen(from);
    const POINT b = ClientOriginOnScreen(to);
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)),
                    static_cast<WORD>(static_cast<SHORT>(dy)));
}

// WindowFromPoint: the deepest visible window under a screen point; a disabled child
// gives its parent, and a window answering HTTRANSPARENT lets the point through.
HWND WINAPI WindowFromPoint(POINT Point) {
    const std::vector<HWND> tops = Windows().topLevels;
    for (HWND top : tops) {
        Window* w = FindWindowObject(top);
        if (!w || !(w->style & WS_VISIBLE) || !Contains(w->windowRect, Point)) continue;
        if (SendMessageW(top, WM_NCHITTEST, 0, PackPoint(Point.x, Point.y)) == HTTRANSPARENT)
            continue;
        return HitTestChildren(top, Point);
    }
    return nullptr;
}

// ChildWindowFromPoint: the first child in Z order containing a point of the parent's
// client area, hidden and disabled children included; the parent itself when none does.
HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}

// ChildWindowFromPointEx: the same, skipping the kinds of children that flags name.
HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    if (!Contains(RECT{0, 0, Width(w->clientRect), Height(w->clientRect)}, pt)) return nullptr;
    const std::vector<HWND>& list = IsDesktop(w) ? Windows().topLevels : w->children;
    for (HWND child : list) {
        Window* c = FindWindowObject(child);
        if (!c) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (Contains(c->windowRect, pt)) return child;
    }
    return hwnd;
}
