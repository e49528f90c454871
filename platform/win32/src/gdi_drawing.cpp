// Drawing into a DC's target: rectangles with brushes, lines and outlines with pens,
// pixels, the 3-D edges of the classic look, the dotted focus rectangle and copies
// between DCs. Everything is clipped to the DC's region; nothing outside it is touched.
#include "gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace win32::internal {

namespace {

bool Empty(const RECT& r) noexcept {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Clamp(RECT r, const Surface& s) noexcept {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, s.width);
    r.bottom = std::min<LONG>(r.bottom, s.height);
    return r;
}

template <typename F>
void ForEachClipped(DrawTarget& target, const RECT& rect, F&& f) {
    Surface& s = *target.surface;
    for (const RECT& c : target.clip) {
        RECT r{std::max(rect.left, c.left), std::max(rect.top, c.top),
               std::min(rect.right, c.right), std::min(rect.bottom, c.bottom)};
        r = Clamp(r, s);
        if (Empty(r)) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            uint32_t* row = s.Row(y);
            for (LONG x = r.left; x < r.right; ++x) f(row[x], x, y);
        }
    }
    s.dirty = true;
}

// Looks up the DC and what it draws into; false for a stale DC.
bool Prepare(HDC hdc, DeviceContext*& dc, DrawTarget& target, bool& drawable) {
    dc = FindDc(hdc);
    if (!dc) return false;
    drawable = ResolveTarget(*dc, target) && target.surface;
    return true;
}

// A rectangle in logical units to surface coordinates, normalised.
// Surface coordinates stay within ±2^24, far past any surface, so that widths, heights
// and sums of them can never overflow.
LONG Near(long long v) noexcept {
    constexpr long long kLimit = 1LL << 24;
    return static_cast<LONG>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

RECT ToSurface(const DeviceContext& dc, const DrawTarget& t, const RECT& r) noexcept {
    POINT a = ToDevice(dc.state, r.left, r.top);
    POINT b = ToDevice(dc.state, r.right, r.bottom);
    return RECT{Near(static_cast<long long>(std::min(a.x, b.x)) + t.offset.x),
                Near(static_cast<long long>(std::min(a.y, b.y)) + t.offset.y),
                Near(static_cast<long long>(std::max(a.x, b.x)) + t.offset.x),
                Near(static_cast<long long>(std::max(a.y, b.y)) + t.offset.y)};
}

struct Pen {
    bool visible = true;
    uint32_t pixel = 0xFF000000u;
    int width = 1;
};

Pen PenOf(const DcState& s) noexcept {
    Pen pen;
    const GdiObject* o = FindGdiObject(s.pen);
    if (!o || o->type != OBJ_PEN) return pen;
    pen.visible = o->style != PS_NULL;
    pen.pixel = PixelOf(o->dcColor ? s.dcPenColor : o->color);
    pen.width = std::max(o->width, 1);
    return pen;
}

// Mixes a pen's pixel with the one below it, as SetROP2 chose.
uint32_t Mix(int rop2, uint32_t pen, uint32_t dst) noexcept {
    switch (rop2) {
        case R2_BLACK:
            return 0xFF000000u;
        case R2_WHITE:
            return 0xFFFFFFFFu;
        case R2_NOP:
            return dst;
        case R2_NOT:
            return dst ^ 0x00FFFFFFu;
        case R2_XORPEN:
            return 0xFF000000u | ((pen ^ dst) & 0x00FFFFFFu);
        default:
            return pen;
    }
}

void PlotPen(DrawTarget& t, const DcState& s, const Pen& pen, LONG x, LONG y) {
    const LONG half = (pen.width - 1) / 2;
    RECT dot{x - half, y - half, x - half + pen.width, y - half + pen.width};
    ForEachClipped(t, dot, [&](uint32_t& p, LONG, LONG) { p = Mix(s.rop2, pen.pixel, p); });
}

// A line from a to b in surface coordinates, the end point left out. The part outside the
// surface (and a margin for the pen) is cut off first, so that a line of any length costs
// only the pixels it can reach.
void DrawLine(DrawTarget& t, const DcState& s, const Pen& pen, POINT from, POINT to) {
    if (!pen.visible) return;
    const double margin = pen.width + 1.0;
    const double x0 = from.x, y0 = from.y, ddx = double(to.x) - from.x, ddy = double(to.y) - from.y;
    double t0 = 0.0, t1 = 1.0;
    auto cut = [&](double p, double q) {  // Liang and Barsky's test of one edge
        if (p == 0.0) return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    const Surface& surface = *t.surface;
    if (!cut(-ddx, x0 + margin) || !cut(ddx, surface.width + margin - x0) ||
        !cut(-ddy, y0 + margin) || !cut(ddy, surface.height + margin - y0))
        return;
    const POINT a{static_cast<LONG>(std::lround(x0 + t0 * ddx)),
                  static_cast<LONG>(std::lround(y0 + t0 * ddy))};
    const POINT b{static_cast<LONG>(std::lround(x0 + t1 * ddx)),
                  static_cast<LONG>(std::lround(y0 + t1 * ddy))};
    if (t1 < 1.0) PlotPen(t, s, pen, b.x, b.y);  // cut short: its end is drawn too
    LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    LONG x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        PlotPen(t, s, pen, x, y);
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void FillSys(DrawTarget& t, const RECT& r, int color) {
    FillClipped(t, r, PixelOf(GetSysColor(color)));
}

}  // namespace

void FillClipped(DrawTarget& target, const RECT& rect, uint32_t pixel) {
    ForEachClipped(target, rect, [pixel](uint32_t& p, LONG, LONG) { p = pixel; });
}

void InvertClipped(DrawTarget& target, const RECT& rect) {
    ForEachClipped(target, rect, [](uint32_t& p, LONG, LONG) { p ^= 0x00FFFFFFu; });
}

}  // namespace win32::internal

using namespace win32::internal;

// FillRect: the right and bottom edges are not filled; a COLOR_x + 1 value is a system
// colour; returns 0 for a stale DC or brush
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!lprc || !Prepare(hDC, dc, t, drawable)) return 0;
    uint32_t pixel;
    if (!BrushPixel(hbr, dc->state, pixel)) return FindGdiObject(hbr) ? 1 : 0;
    if (drawable) FillClipped(t, ToSurface(*dc, t, *lprc), pixel);
    return 1;
}

// FrameRect: a one-pixel border inside the rectangle, drawn with a brush
int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!lprc || !Prepare(hDC, dc, t, drawable)) return 0;
    uint32_t pixel;
    if (!BrushPixel(hbr, dc->state, pixel)) return FindGdiObject(hbr) ? 1 : 0;
    RECT r = ToSurface(*dc, t, *lprc);
    if (Empty(r) || !drawable) return 1;
    FillClipped(t, RECT{r.left, r.top, r.right, r.top + 1}, pixel);
    FillClipped(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
    FillClipped(t, RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
    FillClipped(t, RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
    return 1;
}

// InvertRect: inverts every colour of the rectangle
BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!lprc || !Prepare(hDC, dc, t, drawable)) return FALSE;
    if (drawable) InvertClipped(t, ToSurface(*dc, t, *lprc));
    return TRUE;
}

// Rectangle: outlined with the pen, filled with the brush; right and bottom excluded
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable)) return FALSE;
    if (!drawable) return TRUE;
    RECT r = ToSurface(*dc, t, RECT{left, top, right, bottom});
    if (Empty(r)) return TRUE;
    Pen pen = PenOf(dc->state);
    uint32_t fill;
    if (BrushPixel(static_cast<HBRUSH>(dc->state.brush), dc->state, fill)) {
        RECT inner = r;
        if (pen.visible) InflateRect(&inner, -1, -1);
        FillClipped(t, inner, fill);
    }
    if (pen.visible) {
        const LONG w = std::min<LONG>(pen.width, std::min(r.right - r.left, r.bottom - r.top));
        auto band = [&](RECT b) {
            ForEachClipped(t, b,
                           [&](uint32_t& p, LONG, LONG) { p = Mix(dc->state.rop2, pen.pixel, p); });
        };
        band(RECT{r.left, r.top, r.right, r.top + w});
        band(RECT{r.left, r.bottom - w, r.right, r.bottom});
        band(RECT{r.left, r.top + w, r.left + w, r.bottom - w});
        band(RECT{r.right - w, r.top + w, r.right, r.bottom - w});
    }
    return TRUE;
}

// MoveToEx: sets the current position, returning the previous one
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

// LineTo: a line from the current position up to, but not including, (x, y)
BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable)) return FALSE;
    if (drawable) {
        POINT a = ToDevice(dc->state, dc->state.position.x, dc->state.position.y);
        POINT b = ToDevice(dc->state, x, y);
        a.x += t.offset.x;
        a.y += t.offset.y;
        b.x += t.offset.x;
        b.y += t.offset.y;
        DrawLine(t, dc->state, PenOf(dc->state), a, b);
    }
    dc->state.position = POINT{x, y};
    return TRUE;
}

// Polyline: connected lines through the points; the current position is not used
BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !apt || cpt < 2) return FALSE;
    POINT saved = dc->state.position;
    dc->state.position = apt[0];
    for (int i = 1; i < cpt; ++i) LineTo(hdc, apt[i].x, apt[i].y);
    dc->state.position = saved;
    return TRUE;
}

// SetPixel: returns the colour set, or -1 when the point is outside the clipping region
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable) || !drawable) return static_cast<COLORREF>(-1);
    POINT p = ToDevice(dc->state, x, y);
    p.x += t.offset.x;
    p.y += t.offset.y;
    bool hit = false;
    ForEachClipped(t, RECT{p.x, p.y, p.x + 1, p.y + 1}, [&](uint32_t& px, LONG, LONG) {
        px = PixelOf(color);
        hit = true;
    });
    return hit ? (color & 0xFFFFFF) : static_cast<COLORREF>(-1);
}

// GetPixel: CLR_INVALID outside the clipping region
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable) || !drawable) return CLR_INVALID;
    POINT p = ToDevice(dc->state, x, y);
    p.x += t.offset.x;
    p.y += t.offset.y;
    for (const RECT& c : t.clip) {
        if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom && p.x >= 0 &&
            p.y >= 0 && p.x < t.surface->width && p.y < t.surface->height)
            return ColorOf(t.surface->Row(p.y)[p.x]);
    }
    return CLR_INVALID;
}

// DrawFocusRect: a dotted border drawn by inversion, so a second call removes it
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!lprc || !Prepare(hDC, dc, t, drawable)) return FALSE;
    if (!drawable) return TRUE;
    RECT r = ToSurface(*dc, t, *lprc);
    if (Empty(r)) return TRUE;
    auto dot = [&](uint32_t& p, LONG x, LONG y) {
        if (((x - r.left) + (y - r.top)) % 2 == 0) p ^= 0x00FFFFFFu;
    };
    ForEachClipped(t, RECT{r.left, r.top, r.right, r.top + 1}, dot);
    if (r.bottom - r.top > 1) ForEachClipped(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dot);
    ForEachClipped(t, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, dot);
    if (r.right - r.left > 1)
        ForEachClipped(t, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, dot);
    return TRUE;
}

// PatBlt: PATCOPY fills with the brush, DSTINVERT inverts, BLACKNESS and WHITENESS fill
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable)) return FALSE;
    if (!drawable) return TRUE;
    RECT r = ToSurface(*dc, t,
                       RECT{x, y, ClampCoordinate(static_cast<long long>(x) + w),
                            ClampCoordinate(static_cast<long long>(y) + h)});
    uint32_t brush = 0xFF000000u;
    bool hasBrush = BrushPixel(static_cast<HBRUSH>(dc->state.brush), dc->state, brush);
    switch (rop) {
        case PATCOPY:
            if (hasBrush) FillClipped(t, r, brush);
            return TRUE;
        case PATINVERT:
            if (hasBrush)
                ForEachClipped(t, r, [&](uint32_t& p, LONG, LONG) {
                    p = 0xFF000000u | ((p ^ brush) & 0xFFFFFFu);
                });
            return TRUE;
        case DSTINVERT:
            InvertClipped(t, r);
            return TRUE;
        case BLACKNESS:
            FillClipped(t, r, 0xFF000000u);
            return TRUE;
        case WHITENESS:
            FillClipped(t, r, 0xFFFFFFFFu);
            return TRUE;
        default:
            return FALSE;
    }
}

// BitBlt: copies a block between DCs (SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, and
// the operations without a source); parts outside the source read as black
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    switch (rop) {
        case PATCOPY:
        case PATINVERT:
        case DSTINVERT:
        case BLACKNESS:
        case WHITENESS:
            return PatBlt(hdc, x, y, cx, cy, rop);
        case SRCCOPY:
        case SRCAND:
        case SRCPAINT:
        case SRCINVERT:
        case NOTSRCCOPY:
            break;
        default:
            return FALSE;
    }
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable)) return FALSE;
    DeviceContext* src = FindDc(hdcSrc);
    if (!src) return FALSE;
    DrawTarget s;
    if (!drawable || !ResolveTarget(*src, s) || !s.surface || cx <= 0 || cy <= 0) return TRUE;
    // The destination in surface coordinates (64-bit: it may lie far outside), cut to the
    // surface; only that part is read from the source.
    const POINT dd = ToDevice(dc->state, x, y);
    const long long dx0 = static_cast<long long>(dd.x) + t.offset.x;
    const long long dy0 = static_cast<long long>(dd.y) + t.offset.y;
    const Surface& to = *t.surface;
    const long long vx0 = std::max<long long>(dx0, 0), vy0 = std::max<long long>(dy0, 0);
    const long long vx1 = std::min<long long>(dx0 + cx, to.width);
    const long long vy1 = std::min<long long>(dy0 + cy, to.height);
    if (vx1 <= vx0 || vy1 <= vy0) return TRUE;
    const RECT d{static_cast<LONG>(vx0), static_cast<LONG>(vy0), static_cast<LONG>(vx1),
                 static_cast<LONG>(vy1)};
    const int bw = static_cast<int>(vx1 - vx0), bh = static_cast<int>(vy1 - vy0);
    const POINT sp = ToDevice(src->state, x1, y1);
    // The source pixel under the destination's first visible pixel.
    const long long sx0 = static_cast<long long>(sp.x) + s.offset.x + (vx0 - dx0);
    const long long sy0 = static_cast<long long>(sp.y) + s.offset.y + (vy0 - dy0);
    // Read the source first, so that a copy within one surface sees the pixels as they were.
    std::vector<uint32_t> block(static_cast<size_t>(bw) * bh, 0xFF000000u);
    const Surface& from = *s.surface;
    for (int j = 0; j < bh; ++j) {
        const long long sy = sy0 + j;
        if (sy < 0 || sy >= from.height) continue;
        for (int i = 0; i < bw; ++i) {
            const long long sx = sx0 + i;
            if (sx >= 0 && sx < from.width)
                block[static_cast<size_t>(j) * bw + i] = from.Row(static_cast<int>(sy))[sx];
        }
    }
    ForEachClipped(t, d, [&](uint32_t& p, LONG px, LONG py) {
        const uint32_t v = block[static_cast<size_t>(py - d.top) * bw + (px - d.left)];
        switch (rop) {
            case SRCCOPY:
                p = 0xFF000000u | v;
                break;
            case SRCAND:
                p = 0xFF000000u | (p & v);
                break;
            case SRCPAINT:
                p = 0xFF000000u | (p | v);
                break;
            case SRCINVERT:
                p = 0xFF000000u | ((p ^ v) & 0xFFFFFFu);
                break;
            default:
                p = 0xFF000000u | (~v & 0xFFFFFFu);
                break;
        }
    });
    return TRUE;
}

// DrawEdge: the classic 3-D borders. Each border is two one-pixel bands; the top and left
// lines stop one pixel short of the far corners, which belong to the bottom and right.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!qrc || !Prepare(hdc, dc, t, drawable)) return FALSE;
    RECT logical = *qrc;
    RECT r = drawable ? ToSurface(*dc, t, logical) : RECT{};

    struct Band {
        UINT raised, sunken;
    };
    const Band bands[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER}, {BDR_RAISEDINNER, BDR_SUNKENINNER}};
    int inset = 0;
    for (int i = 0; i < 2; ++i) {
        const bool raised = (edge & bands[i].raised) != 0;
        const bool sunken = (edge & bands[i].sunken) != 0;
        if (!raised && !sunken) continue;
        int topLeft, bottomRight;
        if (grfFlags & BF_MONO) {
            topLeft = bottomRight = COLOR_WINDOWFRAME;
        } else if (grfFlags & BF_FLAT) {
            topLeft = bottomRight = COLOR_BTNSHADOW;
        } else if (i == 0) {  // outer
            const bool soft = (grfFlags & BF_SOFT) != 0;
            topLeft = raised ? (soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : COLOR_BTNSHADOW;
            bottomRight = raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
        } else {  // inner
            const bool soft = (grfFlags & BF_SOFT) != 0;
            topLeft = raised ? (soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT)
                             : (soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
            bottomRight = raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT;
        }
        if (drawable && !Empty(r)) {
            if (grfFlags & BF_TOP) FillSys(t, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
            if (grfFlags & BF_LEFT)
                FillSys(t, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
            if (grfFlags & BF_BOTTOM)
                FillSys(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
            if (grfFlags & BF_RIGHT)
                FillSys(t, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
        }
        if (grfFlags & BF_LEFT) ++r.left;
        if (grfFlags & BF_TOP) ++r.top;
        if (grfFlags & BF_RIGHT) --r.right;
        if (grfFlags & BF_BOTTOM) --r.bottom;
        ++inset;
    }
    if ((grfFlags & BF_MIDDLE) && drawable && !Empty(r))
        FillSys(t, r, (grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (grfFlags & BF_ADJUST) {
        if (grfFlags & BF_LEFT) logical.left += inset;
        if (grfFlags & BF_TOP) logical.top += inset;
        if (grfFlags & BF_RIGHT) logical.right -= inset;
        if (grfFlags & BF_BOTTOM) logical.bottom -= inset;
        *qrc = logical;
    }
    return TRUE;
}
