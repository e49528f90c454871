// Window surfaces: the 32-bit pixels of each top-level window, and where every window lies
// in its top-level surface. A child draws into that surface at its offset, clipped to its
// client area and to each ancestor's.
#include "gdi_internal.h"
#include "host_display.h"
#include "window_manager.h"

#include <algorithm>

namespace win32::internal {

void Surface::Resize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    // The new pixels first: when they cannot be had, the surface keeps its size and pixels.
    std::vector<uint32_t> fresh(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    pixels.swap(fresh);
    width = w;
    height = h;
    dirty = true;
}

namespace {

bool Empty(const RECT& r) noexcept {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersection(const RECT& a, const RECT& b) noexcept {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Offset(RECT r, POINT by) noexcept {
    r.left += by.x;
    r.right += by.x;
    r.top += by.y;
    r.bottom += by.y;
    return r;
}

bool Visible(const Window* w) noexcept {
    return (w->style & WS_VISIBLE) != 0;
}

}  // namespace

void IntersectRegion(Region& region, const RECT& rect) {
    Region out;
    out.reserve(region.size());
    for (const RECT& r : region) {
        RECT i = Intersection(r, rect);
        if (!Empty(i)) out.push_back(i);
    }
    region.swap(out);
}

void SubtractFromRegion(Region& region, const RECT& cut) {
    if (Empty(cut)) return;
    Region out;
    out.reserve(region.size() + 3);
    for (const RECT& r : region) {
        RECT i = Intersection(r, cut);
        if (Empty(i)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: above, below, left of and right of the cut.
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    region.swap(out);
}

void IntersectRegions(Region& region, const Region& other) {
    Region out;
    for (const RECT& a : region) {
        for (const RECT& b : other) {
            RECT i = Intersection(a, b);
            if (!Empty(i)) out.push_back(i);
        }
    }
    region.swap(out);
}

RECT RegionBounds(const Region& region) noexcept {
    if (region.empty()) return RECT{};
    RECT b = region.front();
    for (const RECT& r : region) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

std::shared_ptr<Surface> SurfaceOf(Window* top) {
    if (!top) return nullptr;
    if (!top->surface) {
        EnsureDisplayHost();
        top->surface = std::make_shared<Surface>();
    }
    top->surface->Resize(top->windowRect.right - top->windowRect.left,
                         top->windowRect.bottom - top->windowRect.top);
    return top->surface;
}

// The origin of a window's client area in its top-level surface, and the part of the
// surface that its ancestors leave visible (their client areas).
bool PlaceInSurface(Window* window, Placement& placement) {
    if (!window) return false;
    // The chain from the top-level window down to this one.
    std::vector<Window*> chain;
    for (Window* w = window; w; w = w->parent ? FindWindowObject(w->parent) : nullptr) {
        chain.push_back(w);
        if (!w->parent) break;
    }
    std::reverse(chain.begin(), chain.end());
    Window* top = chain.front();
    if (top->parent) return false;  // an ancestor is gone

    const int surfaceWidth = top->windowRect.right - top->windowRect.left;
    const int surfaceHeight = top->windowRect.bottom - top->windowRect.top;
    RECT visible{0, 0, surfaceWidth, surfaceHeight};
    bool shown = true;
    // parentClient: the origin of the current window's parent's client area.
    POINT parentClient{};
    POINT windowOrigin{};
    POINT clientOrigin{};
    RECT windowArea{};
    RECT clientArea{};
    for (size_t i = 0; i < chain.size(); ++i) {
        Window* w = chain[i];
        shown = shown && Visible(w);
        if (i == 0) {
            windowOrigin = POINT{0, 0};
            clientOrigin = POINT{w->clientRect.left - w->windowRect.left,
                                 w->clientRect.top - w->windowRect.top};
        } else {
            windowOrigin =
                POINT{parentClient.x + w->windowRect.left, parentClient.y + w->windowRect.top};
            clientOrigin =
                POINT{parentClient.x + w->clientRect.left, parentClient.y + w->clientRect.top};
        }
        windowArea = RECT{windowOrigin.x, windowOrigin.y,
                          windowOrigin.x + (w->windowRect.right - w->windowRect.left),
                          windowOrigin.y + (w->windowRect.bottom - w->windowRect.top)};
        clientArea = RECT{clientOrigin.x, clientOrigin.y,
                          clientOrigin.x + (w->clientRect.right - w->clientRect.left),
                          clientOrigin.y + (w->clientRect.bottom - w->clientRect.top)};
        if (i + 1 < chain.size()) {
            visible = Intersection(visible, clientArea);
            parentClient = clientOrigin;
        }
    }

    placement.clientOrigin = clientOrigin;
    placement.windowOrigin = windowOrigin;
    placement.clientVisible.clear();
    placement.windowVisible.clear();
    if (!shown) return true;
    RECT client = Intersection(visible, clientArea);
    RECT whole = Intersection(visible, windowArea);
    if (!Empty(client)) placement.clientVisible.push_back(client);
    if (!Empty(whole)) placement.windowVisible.push_back(whole);

    // Siblings above this window hide it when it clips its siblings; children hide the
    // parts of a window that clips its children.
    if (chain.size() > 1 && (window->style & WS_CLIPSIBLINGS)) {
        Window* parent = chain[chain.size() - 2];
        for (HWND sibling : parent->children) {
            if (sibling == window->handle) break;
            Window* s = FindWindowObject(sibling);
            if (!s || !Visible(s)) continue;
            RECT r = Offset(s->windowRect, parentClient);
            SubtractFromRegion(placement.clientVisible, r);
            SubtractFromRegion(placement.windowVisible, r);
        }
    }
    if (window->style & WS_CLIPCHILDREN) {
        for (HWND child : window->children) {
            Window* c = FindWindowObject(child);
            if (!c || !Visible(c)) continue;
            RECT r = Offset(c->windowRect, clientOrigin);
            SubtractFromRegion(placement.clientVisible, r);
            SubtractFromRegion(placement.windowVisible, r);
        }
    }
    return true;
}

}  // namespace win32::internal
