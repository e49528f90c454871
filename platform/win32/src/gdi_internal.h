// The GDI model shared by the gdi_*.cpp files (not part of the API).
//
// Pixels are 32-bit 0xAARRGGBB values in rows from the top. A top-level window owns a
// Surface as large as its window rectangle; a child draws into its top-level window's
// surface at its offset. A device context draws into one target surface (a window's
// surface, or the bitmap selected into a memory DC) and clips to a region kept in surface
// coordinates. GDI objects live in a table addressed by handle numbers that are never
// reused, so a stale handle is recognised and answered with Win32's failure result.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win32::internal {

struct Window;

// Runs the work of an API function that answers failure with a value: when memory runs out inside
// it, the function answers `failed` with ERROR_NOT_ENOUGH_MEMORY, as the real one does. The work
// changes what it keeps only once everything it needs has been had.
template <class R, class F>
R FailingWithoutMemory(R failed, F&& work) noexcept {
    try {
        return work();
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failed;
    }
}

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool dirty = true;  // changed since it was last presented

    void Resize(int w, int h);
    uint32_t* Row(int y) noexcept { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const noexcept {
        return pixels.data() + static_cast<size_t>(y) * width;
    }
};

// A set of disjoint rectangles.
using Region = std::vector<RECT>;
void IntersectRegion(Region& region, const RECT& rect);
void SubtractFromRegion(Region& region, const RECT& rect);
void IntersectRegions(Region& region, const Region& other);
RECT RegionBounds(const Region& region) noexcept;

// 0x00BBGGRR to an opaque 0xFFRRGGBB pixel, and back.
constexpr uint32_t PixelOf(COLORREF c) noexcept {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorOf(uint32_t p) noexcept {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// The surface of a top-level window, made or resized to its window rectangle's size.
std::shared_ptr<Surface> SurfaceOf(Window* topLevel);

// Where a window lies in its top-level surface: the origin of its client area and of its
// whole window, and the parts of each that are visible (inside every ancestor's client
// area, the window shown, its WS_CLIPCHILDREN children and WS_CLIPSIBLINGS siblings above
// it left out), all in surface coordinates.
struct Placement {
    POINT clientOrigin{};
    POINT windowOrigin{};
    Region clientVisible;
    Region windowVisible;
};
bool PlaceInSurface(Window* window, Placement& placement);

// GDI objects ----------------------------------------------------------------------------

struct FontInstance;  // a resolved face at one pixel size (gdi_text.cpp)

struct GdiObject {
    DWORD type = 0;  // OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_BITMAP
    bool stock = false;
    // brush / pen
    UINT style = 0;
    COLORREF color = 0;
    int width = 1;
    bool dcColor = false;  // DC_BRUSH / DC_PEN: the colour comes from the DC
    // font
    LOGFONTW font{};
    std::shared_ptr<FontInstance> instance;
    // bitmap
    std::shared_ptr<Surface> bitmap;
    HDC selectedInto = nullptr;  // a bitmap is selected into at most one memory DC
};

GdiObject* FindGdiObject(HGDIOBJ handle) noexcept;
HGDIOBJ AddGdiObject(GdiObject object);
// The 1 × 1 bitmap that every new memory DC holds until another is selected (a stock object).
HGDIOBJ DefaultBitmap();

// Device contexts -----------------------------------------------------------------------

struct DcState {
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0;
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    int rop2 = R2_COPYPEN;
    POINT viewportOrg{};
    POINT windowOrg{};
    POINT position{};
    std::optional<Region> clip;  // the DC's own clipping, in device coordinates
};

struct DeviceContext {
    HDC handle = nullptr;
    HWND hwnd = nullptr;
    bool memory = false;
    bool wholeWindow = false;     // GetWindowDC: the origin is the window's top-left corner
    std::optional<Region> paint;  // BeginPaint: the update area, in device coordinates
    DcState state;
    std::vector<DcState> saved;
};

DeviceContext* FindDc(HDC hdc) noexcept;
HDC CreateWindowDc(HWND hwnd, bool wholeWindow);
void FreeDc(HDC hdc) noexcept;

// What a drawing call draws into: the surface, the offset from device to surface
// coordinates, and the clip region in surface coordinates.
struct DrawTarget {
    std::shared_ptr<Surface> surface;
    POINT offset{};
    Region clip;
};
bool ResolveTarget(DeviceContext& dc, DrawTarget& target);

// Logical to device coordinates of a DC.
// Device coordinates are kept within ±2^30, far past any surface, so that adding a
// window's offset can never overflow.
inline LONG ClampCoordinate(long long v) noexcept {
    constexpr long long kLimit = 1LL << 30;
    return static_cast<LONG>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}
inline POINT ToDevice(const DcState& s, int x, int y) noexcept {
    return POINT{ClampCoordinate(static_cast<long long>(x) - s.windowOrg.x + s.viewportOrg.x),
                 ClampCoordinate(static_cast<long long>(y) - s.windowOrg.y + s.viewportOrg.y)};
}

// Fills a rectangle of surface coordinates within the clip with one pixel value.
void FillClipped(DrawTarget& target, const RECT& rect, uint32_t pixel);
// Inverts the colour of the pixels of a rectangle within the clip.
void InvertClipped(DrawTarget& target, const RECT& rect);
// The pixel value of a brush (false for a null or hollow brush).
bool BrushPixel(HBRUSH brush, const DcState& state, uint32_t& pixel) noexcept;

// Text -----------------------------------------------------------------------------------

// The font instance of the font selected into a DC (the system font when none).
std::shared_ptr<FontInstance> FontOf(const DcState& state);
std::shared_ptr<FontInstance> ResolveFont(const LOGFONTW& font);

// Windows, surfaces and presentation -------------------------------------------------------

// The pixels that a person sees of a top-level window: its surface with the caret drawn.
bool ComposeFrame(HWND topLevel, std::vector<uint32_t>& pixels, int& width, int& height);

// Draws the caret over a copy of a top-level window's pixels when it lies in that window.
void OverlayCaret(Window* topLevel, std::vector<uint32_t>& pixels, int width, int height);

}  // namespace win32::internal
