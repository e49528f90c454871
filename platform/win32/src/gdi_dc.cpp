// Device contexts: the table of DCs, what each draws into, its selected objects, colours,
// modes, origins, clipping and saved states. A window DC draws into its top-level window's
// surface at the window's offset; a memory DC into the bitmap selected into it.
#include "gdi_internal.h"
#include "icon.h"
#include "window_manager.h"
#include "process_state.h"

#include <algorithm>
#include <map>
#include <utility>

namespace win32::internal {

namespace {

struct DcTable {
    std::map<uintptr_t, DeviceContext> dcs;
    uintptr_t next = 0x20000;
};

DcTable& Dcs() {
    static DcTable table;
    return table;
}

DcState DefaultState() {
    DcState s;
    s.brush = GetStockObject(WHITE_BRUSH);
    s.pen = GetStockObject(BLACK_PEN);
    s.font = GetStockObject(SYSTEM_FONT);
    return s;
}

HDC AddDc(DeviceContext dc) {
    DcTable& t = Dcs();
    uintptr_t id = t.next;
    t.next += 4;
    dc.handle = reinterpret_cast<HDC>(id);
    t.dcs.emplace(id, std::move(dc));
    return reinterpret_cast<HDC>(id);
}

void OffsetRegion(Region& region, POINT by) {
    for (RECT& r : region) {
        r.left += by.x;
        r.right += by.x;
        r.top += by.y;
        r.bottom += by.y;
    }
}

// The region that a DC's drawing may reach, in device coordinates (clip box results).
bool DeviceClip(DeviceContext& dc, Region& clip) {
    DrawTarget target;
    if (!ResolveTarget(dc, target)) return false;
    clip = target.clip;
    OffsetRegion(clip, POINT{-target.offset.x, -target.offset.y});
    return true;
}

int RegionKind(const Region& r) noexcept {
    return r.empty() ? NULLREGION : r.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

DeviceContext* FindDc(HDC hdc) noexcept {
    auto& dcs = Dcs().dcs;
    auto it = dcs.find(reinterpret_cast<uintptr_t>(hdc));
    return it == dcs.end() ? nullptr : &it->second;
}

HDC CreateWindowDc(HWND hwnd, bool wholeWindow) {
    DeviceContext dc;
    dc.hwnd = hwnd;
    dc.wholeWindow = wholeWindow;
    dc.state = DefaultState();
    return AddDc(std::move(dc));
}

void FreeDc(HDC hdc) noexcept {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return;
    if (GdiObject* bitmap = FindGdiObject(dc->state.bitmap)) bitmap->selectedInto = nullptr;
    Dcs().dcs.erase(reinterpret_cast<uintptr_t>(hdc));
}

bool ResolveTarget(DeviceContext& dc, DrawTarget& target) {
    if (dc.memory) {
        GdiObject* bitmap = FindGdiObject(dc.state.bitmap);
        if (!bitmap || !bitmap->bitmap) bitmap = FindGdiObject(DefaultBitmap());
        target.surface = bitmap->bitmap;
        target.offset = POINT{};
        target.clip.assign(1, RECT{0, 0, target.surface->width, target.surface->height});
    } else {
        Window* w = FindWindowObject(dc.hwnd);
        if (!w) return false;  // the screen DC, or a window that is gone: nothing is drawn
        Placement place;
        if (!PlaceInSurface(w, place)) return false;
        target.surface = SurfaceOf(TopLevelOf(w));
        if (!target.surface) return false;
        target.offset = dc.wholeWindow ? place.windowOrigin : place.clientOrigin;
        target.clip = dc.wholeWindow ? place.windowVisible : place.clientVisible;
    }
    if (dc.paint) {
        Region paint = *dc.paint;
        OffsetRegion(paint, target.offset);
        IntersectRegions(target.clip, paint);
    }
    if (dc.state.clip) {
        Region own = *dc.state.clip;
        OffsetRegion(own, target.offset);
        IntersectRegions(target.clip, own);
    }
    return true;
}

void ResetDeviceContexts() noexcept {
    Dcs().dcs.clear();
}

}  // namespace win32::internal

using namespace win32::internal;

// GetDC: a DC for the client area; GetDC(NULL) measures text but draws nowhere
HDC WINAPI GetDC(HWND hWnd) {
    return FailingWithoutMemory<HDC>(nullptr, [&]() -> HDC {
        if (hWnd && !FindWindowObject(hWnd)) return nullptr;
        return CreateWindowDc(hWnd, false);
    });
}

// GetWindowDC: a DC whose origin is the window's top-left corner, non-client area included
HDC WINAPI GetWindowDC(HWND hWnd) {
    return FailingWithoutMemory<HDC>(nullptr, [&]() -> HDC {
        if (hWnd && !FindWindowObject(hWnd)) return nullptr;
        return CreateWindowDc(hWnd, true);
    });
}

// ReleaseDC: 1 when released, 0 for a DC that is not a window DC
int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    DeviceContext* dc = FindDc(hDC);
    if (!dc || dc->memory || dc->paint) return 0;
    (void)hWnd;
    FreeDc(hDC);
    return 1;
}

// WindowFromDC: the window of a window DC; null for a memory DC
HWND WINAPI WindowFromDC(HDC hDC) {
    DeviceContext* dc = FindDc(hDC);
    return dc && !dc->memory ? dc->hwnd : nullptr;
}

// CreateCompatibleDC: a memory DC holding a 1 × 1 bitmap until one is selected
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    return FailingWithoutMemory<HDC>(nullptr, [&]() -> HDC {
        if (hdc && !FindDc(hdc)) return nullptr;
        DeviceContext dc;
        dc.memory = true;
        dc.state = DefaultState();
        dc.state.bitmap = DefaultBitmap();
        return AddDc(std::move(dc));
    });
}

// DeleteDC: frees a memory DC (or a window DC); the selected bitmap becomes free
BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || dc->paint) return FALSE;
    FreeDc(hdc);
    return TRUE;
}

// SaveDC: pushes the state; returns the new depth, 0 on failure
int WINAPI SaveDC(HDC hdc) {
    return FailingWithoutMemory<int>(0, [&]() -> int {
        DeviceContext* dc = FindDc(hdc);
        if (!dc) return 0;
        dc->saved.push_back(dc->state);
        return static_cast<int>(dc->saved.size());
    });
}

// RestoreDC: a positive index restores that saved state, a negative one counts back
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    const int index = nSavedDC < 0 ? depth + nSavedDC + 1 : nSavedDC;
    if (nSavedDC == 0 || index < 1 || index > depth) return FALSE;
    HGDIOBJ oldBitmap = dc->state.bitmap;
    dc->state = dc->saved[static_cast<size_t>(index) - 1];
    dc->saved.resize(static_cast<size_t>(index) - 1);
    if (dc->memory && oldBitmap != dc->state.bitmap) {
        if (GdiObject* b = FindGdiObject(oldBitmap)) b->selectedInto = nullptr;
        if (GdiObject* b = FindGdiObject(dc->state.bitmap)) b->selectedInto = hdc;
    }
    return TRUE;
}

// GetDeviceCaps: a 32-bit display at 96 dots per inch
int WINAPI GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case HORZRES:
            return GetSystemMetrics(SM_CXSCREEN);
        case VERTRES:
            return GetSystemMetrics(SM_CYSCREEN);
        default:
            return 0;
    }
}

// SelectObject: returns the object it replaces; null for a stale DC or object, and for a
// bitmap in a window DC or one already selected into another DC
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = FindDc(hdc);
    GdiObject* o = FindGdiObject(h);
    if (!dc || !o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->type) {
        case OBJ_BRUSH:
            old = dc->state.brush;
            dc->state.brush = h;
            break;
        case OBJ_PEN:
            old = dc->state.pen;
            dc->state.pen = h;
            break;
        case OBJ_FONT:
            old = dc->state.font;
            dc->state.font = h;
            break;
        case OBJ_BITMAP: {
            if (!dc->memory) return nullptr;
            if (o->selectedInto && o->selectedInto != hdc && FindDc(o->selectedInto))
                return nullptr;
            old = dc->state.bitmap;
            if (GdiObject* previous = FindGdiObject(old)) previous->selectedInto = nullptr;
            o->selectedInto = hdc;
            dc->state.bitmap = h;
            if (!old) old = h;  // the default bitmap has no handle of its own here
            break;
        }
        default:
            return nullptr;
    }
    return old;
}

// GetCurrentObject: the selected object of a type
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_BRUSH:
            return dc->state.brush;
        case OBJ_PEN:
            return dc->state.pen;
        case OBJ_FONT:
            return dc->state.font;
        case OBJ_BITMAP:
            return dc->state.bitmap;
        default:
            return nullptr;
    }
}

// SetTextColor: returns the previous colour, CLR_INVALID for a stale DC
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.textColor, color & 0xFFFFFF);
}

// GetTextColor
COLORREF WINAPI GetTextColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

// SetBkColor: returns the previous colour, CLR_INVALID for a stale DC
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color & 0xFFFFFF);
}

// GetBkColor
COLORREF WINAPI GetBkColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

// SetBkMode: TRANSPARENT or OPAQUE; returns the previous mode, 0 on failure
int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.bkMode, mode);
}

// GetBkMode
int WINAPI GetBkMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.bkMode : 0;
}

// SetROP2: the mix of pens with what lies below; returns the previous mode, 0 on failure
int WINAPI SetROP2(HDC hdc, int rop2) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return std::exchange(dc->state.rop2, rop2);
}

// GetROP2
int WINAPI GetROP2(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.rop2 : 0;
}

// SetDCBrushColor: the colour of the DC_BRUSH stock brush in this DC
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.dcBrushColor, color & 0xFFFFFF);
}

// SetDCPenColor: the colour of the DC_PEN stock pen in this DC
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.dcPenColor, color & 0xFFFFFF);
}

// SetTextAlign: returns the previous alignment, GDI_ERROR (0xFFFFFFFF) on failure
UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0xFFFFFFFFu;
    return std::exchange(dc->state.textAlign, align);
}

// GetTextAlign
UINT WINAPI GetTextAlign(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.textAlign : 0xFFFFFFFFu;
}

// SetViewportOrgEx: the device point that the window origin maps to
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.viewportOrg;
    dc->state.viewportOrg = POINT{x, y};
    return TRUE;
}

// GetViewportOrgEx
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->state.viewportOrg;
    return TRUE;
}

// OffsetViewportOrgEx: moves the viewport origin by (x, y)
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.viewportOrg;
    dc->state.viewportOrg.x += x;
    dc->state.viewportOrg.y += y;
    return TRUE;
}

// SetWindowOrgEx: the logical point that maps to the viewport origin
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.windowOrg;
    dc->state.windowOrg = POINT{x, y};
    return TRUE;
}

// GetWindowOrgEx
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->state.windowOrg;
    return TRUE;
}

// GetCurrentPositionEx: the pen position that MoveToEx and LineTo keep
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->state.position;
    return TRUE;
}

// DPtoLP: device to logical points (the mapping is a translation)
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || (c > 0 && !lppt) || c < 0) return FALSE;
    for (int i = 0; i < c; ++i) {
        lppt[i].x += dc->state.windowOrg.x - dc->state.viewportOrg.x;
        lppt[i].y += dc->state.windowOrg.y - dc->state.viewportOrg.y;
    }
    return TRUE;
}

// LPtoDP: logical to device points
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || (c > 0 && !lppt) || c < 0) return FALSE;
    for (int i = 0; i < c; ++i) lppt[i] = ToDevice(dc->state, lppt[i].x, lppt[i].y);
    return TRUE;
}

// IntersectClipRect: the new clip is the old one within the rectangle (logical units)
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return ERROR;
    POINT a = ToDevice(dc->state, left, top);
    POINT b = ToDevice(dc->state, right, bottom);
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!dc->state.clip) {
        Region all;
        if (!DeviceClip(*dc, all)) all.assign(1, RECT{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20});
        dc->state.clip = all;
    }
    IntersectRegion(*dc->state.clip, r);
    return RegionKind(*dc->state.clip);
}

// ExcludeClipRect: the new clip is the old one less the rectangle (logical units)
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return ERROR;
    POINT a = ToDevice(dc->state, left, top);
    POINT b = ToDevice(dc->state, right, bottom);
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!dc->state.clip) {
        Region all;
        if (!DeviceClip(*dc, all)) all.assign(1, RECT{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20});
        dc->state.clip = all;
    }
    SubtractFromRegion(*dc->state.clip, r);
    return RegionKind(*dc->state.clip);
}

// GetClipBox: the smallest rectangle around what can be drawn, in logical units
int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !lprect) return ERROR;
    Region clip;
    if (!DeviceClip(*dc, clip)) clip.clear();
    RECT b = RegionBounds(clip);
    POINT d{dc->state.windowOrg.x - dc->state.viewportOrg.x,
            dc->state.windowOrg.y - dc->state.viewportOrg.y};
    *lprect = RECT{b.left + d.x, b.top + d.y, b.right + d.x, b.bottom + d.y};
    return RegionKind(clip);
}

// PtVisible: whether a logical point lies in the clipping region
BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return FALSE;
    Region clip;
    if (!DeviceClip(*dc, clip)) return FALSE;
    POINT p = ToDevice(dc->state, x, y);
    for (const RECT& r : clip)
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return TRUE;
    return FALSE;
}

// RectVisible: whether any part of a logical rectangle lies in the clipping region
BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !lprect) return FALSE;
    Region clip;
    if (!DeviceClip(*dc, clip)) return FALSE;
    POINT a = ToDevice(dc->state, lprect->left, lprect->top);
    POINT b = ToDevice(dc->state, lprect->right, lprect->bottom);
    IntersectRegion(clip, RECT{a.x, a.y, b.x, b.y});
    return clip.empty() ? FALSE : TRUE;
}
