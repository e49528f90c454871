// Invalidation: each window's update region, kept as one bounding rectangle in client
// coordinates, with the flags that say it must be painted and its background erased.
//
// Every window draws into the surface of its top-level window, and a child is drawn over
// its parent, so invalidating a part of a window invalidates the same part of each visible
// descendant too (but for a minimised window, which shows only its icon). A window that is not
// shown on screen collects no update region. WM_PAINT comes from the message queue
// (NextWindowNeedingPaint) or at once from UpdateWindow and RedrawWindow(RDW_UPDATENOW).
#include <algorithm>

#include "window_manager.h"
#include "failure.h"

using namespace win32::internal;

namespace {

bool IsEmpty(const RECT& r) noexcept {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT ClientBounds(const Window* w) noexcept {
    return RECT{0, 0, w->clientRect.right - w->clientRect.left,
                w->clientRect.bottom - w->clientRect.top};
}

RECT Intersect(const RECT& a, const RECT& b) noexcept {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? RECT{} : r;
}

RECT Union(const RECT& a, const RECT& b) noexcept {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Adds `area` (client coordinates; nullptr for the whole client area) to the window's
// update region and, with `children`, the part of it under each visible descendant.
void Invalidate(Window* w, const RECT* area, bool erase, bool children) {
    if (!IsShownOnScreen(w)) return;
    const RECT bounds = ClientBounds(w);
    const RECT part = area ? Intersect(*area, bounds) : bounds;
    if (!IsEmpty(part)) {
        w->updateRect = Union(w->updateRect, part);
        w->needsPaint = true;
        if (erase) w->needsErase = true;
    }
    // A minimised window shows only its icon: its children are not drawn.
    if (!children || (w->style & WS_MINIMIZE)) return;
    const RECT covered = area ? part : bounds;
    for (HWND child : w->children) {
        Window* c = FindWindowObject(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT inChild = Intersect(covered, c->windowRect);
        if (IsEmpty(inChild)) continue;
        // From the parent's client coordinates to the child's.
        const int dx = c->clientRect.left;
        const int dy = c->clientRect.top;
        inChild =
            RECT{inChild.left - dx, inChild.top - dy, inChild.right - dx, inChild.bottom - dy};
        Invalidate(c, &inChild, erase, true);
    }
}

// Takes `area` (nullptr: all) out of the update region. The region is a rectangle, so a
// part that would leave a hole keeps the whole rectangle: nothing that needs painting is
// ever forgotten.
void Validate(Window* w, const RECT* area, bool children) {
    if (!area) {
        w->updateRect = RECT{};
        w->needsPaint = w->needsErase = false;
    } else if (w->needsPaint) {
        RECT& u = w->updateRect;
        const RECT& v = *area;
        const bool spansX = v.left <= u.left && v.right >= u.right;
        const bool spansY = v.top <= u.top && v.bottom >= u.bottom;
        if (spansX && spansY) {
            u = RECT{};
            w->needsPaint = w->needsErase = false;
        } else if (spansX && v.top <= u.top && v.bottom > u.top) {
            u.top = v.bottom;
        } else if (spansX && v.bottom >= u.bottom && v.top < u.bottom) {
            u.bottom = v.top;
        } else if (spansY && v.left <= u.left && v.right > u.left) {
            u.left = v.right;
        } else if (spansY && v.right >= u.right && v.left < u.right) {
            u.right = v.left;
        }
    }
    if (!children) return;
    for (HWND child : w->children) {
        Window* c = FindWindowObject(child);
        if (!c) continue;
        if (!area) {
            Validate(c, nullptr, true);
        } else {
            const RECT inChild{area->left - c->clientRect.left, area->top - c->clientRect.top,
                               area->right - c->clientRect.left, area->bottom - c->clientRect.top};
            Validate(c, &inChild, true);
        }
    }
}

// Sends WM_PAINT to the window and then to each descendant that needs it.
void PaintNow(HWND hwnd, bool children) {
    Window* w = FindWindowObject(hwnd);
    if (!w || !IsShownOnScreen(w)) return;
    if (w->needsPaint && !w->paintInProgress) SendMessageW(hwnd, WM_PAINT, 0, 0);
    if (!children || !(w = FindWindowObject(hwnd)) || (w->style & WS_MINIMIZE)) return;
    const std::vector<HWND> kids = w->children;
    for (HWND child : kids) PaintNow(child, true);
}

void InvalidateEverything() {
    for (HWND top : TopLevelWindows()) {
        if (Window* w = FindWindowObject(top)) Invalidate(w, nullptr, true, true);
    }
}

}  // namespace

// InvalidateRect: adds a client rectangle (NULL: the whole client area) to the update
// region of the window and of its visible descendants; NULL hWnd redraws every window.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!hWnd) {
        InvalidateEverything();
        return TRUE;
    }
    Window* w = FindWindowObject(hWnd);
    if (!w) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    Invalidate(w, lpRect, bErase != FALSE, true);
    return TRUE;
}

// ValidateRect: takes a client rectangle (NULL: all) out of the window's update region;
// NULL hWnd invalidates and redraws every window, as Win32 does.
BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    if (!hWnd) {
        InvalidateEverything();
        return TRUE;
    }
    Window* w = FindWindowObject(hWnd);
    if (!w) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    Validate(w, lpRect, false);
    return TRUE;
}

// GetUpdateRect: the bounding rectangle of the update region (empty when there is none);
// nonzero when there is one. With bErase, a background still to be erased is erased now
// (WM_ERASEBKGND); it stays pending when the window does not erase it.
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    Window* w = FindWindowObject(hWnd);
    if (!w) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    const bool pending = w->needsPaint && !IsEmpty(w->updateRect);
    if (lpRect) *lpRect = pending ? w->updateRect : RECT{};
    if (pending && bErase && w->needsErase) {
        if (HDC dc = GetDC(hWnd)) {
            // Only the update region is erased, as BeginPaint would have.
            const RECT& u = w->updateRect;
            IntersectClipRect(dc, u.left, u.top, u.right, u.bottom);
            const UINT message = (w->style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND;
            const bool erased = SendMessageW(hWnd, message, reinterpret_cast<WPARAM>(dc), 0) != 0;
            ReleaseDC(hWnd, dc);
            if (erased && (w = FindWindowObject(hWnd))) w->needsErase = false;
        }
    }
    return pending ? TRUE : FALSE;
}

// UpdateWindow: WM_PAINT at once to the window and its descendants that need it,
// parents first, without going through the queue.
BOOL WINAPI UpdateWindow(HWND hWnd) {
    if (!FindWindowObject(hWnd)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    PaintNow(hWnd, true);
    return TRUE;
}

// RedrawWindow: RDW_INVALIDATE / RDW_VALIDATE of a client rectangle (or all; a region is
// taken as the whole window), RDW_ERASE / RDW_NOERASE, RDW_INTERNALPAINT, the children
// unless RDW_NOCHILDREN, and RDW_UPDATENOW / RDW_ERASENOW to paint at once.
BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    Window* w = hWnd ? FindWindowObject(hWnd) : DesktopWindowObject();
    if (!w) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    const RECT* area = hrgnUpdate ? nullptr : lprcUpdate;
    const bool children = !(flags & RDW_NOCHILDREN);
    const bool onDesktop = w == DesktopWindowObject();
    const std::vector<HWND> targets = onDesktop ? TopLevelWindows() : std::vector<HWND>{hWnd};
    for (HWND target : targets) {
        Window* t = FindWindowObject(target);
        if (!t) continue;
        if (flags & RDW_INVALIDATE) {
            Invalidate(t, onDesktop ? nullptr : area, (flags & RDW_ERASE) && !(flags & RDW_NOERASE),
                       children);
        } else if (flags & RDW_VALIDATE) {
            Validate(t, onDesktop ? nullptr : area, (flags & RDW_ALLCHILDREN) != 0);
            if (flags & RDW_NOERASE) t->needsErase = false;
        }
        if ((flags & RDW_INTERNALPAINT) && IsShownOnScreen(t)) t->needsPaint = true;
        if (flags & RDW_NOINTERNALPAINT && IsEmpty(t->updateRect)) t->needsPaint = false;
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(target, children);
    }
    return TRUE;
}
