// Icons: the table of icon objects behind HICON, and drawing them. An icon with alpha is
// blended over what lies below; one without any alpha is drawn through its AND mask. It is
// drawn at its own size or scaled (each target pixel takes the nearest source pixel).
#include <windows.h>

#include <algorithm>
#include <map>

#include "gdi_internal.h"
#include "icon.h"
#include "window_manager.h"
#include "process_state.h"

using namespace win32::internal;

namespace win32::internal {

namespace {

struct IconTable {
    std::map<uintptr_t, Icon> icons;
    uintptr_t next = 0x40000;
};

IconTable& Icons() {
    static IconTable table;
    return table;
}

}  // namespace

HICON CreateIconObject(Icon icon) {
    const size_t count = static_cast<size_t>(std::max(icon.width, 0)) * std::max(icon.height, 0);
    if (count == 0 || icon.pixels.size() != count ||
        (!icon.andMask.empty() && icon.andMask.size() != count))
        return nullptr;
    // Pixels without any alpha take their transparency from the mask.
    const bool hasAlpha = std::any_of(icon.pixels.begin(), icon.pixels.end(),
                                      [](uint32_t p) { return (p >> 24) != 0; });
    if (!hasAlpha)
        for (size_t i = 0; i < count; ++i)
            icon.pixels[i] |= (!icon.andMask.empty() && icon.andMask[i]) ? 0u : 0xFF000000u;
    IconTable& t = Icons();
    const uintptr_t id = t.next;
    t.next += 4;
    t.icons.emplace(id, std::move(icon));
    return reinterpret_cast<HICON>(id);
}

const Icon* FindIcon(HICON icon) noexcept {
    IconTable& t = Icons();
    auto it = t.icons.find(reinterpret_cast<uintptr_t>(icon));
    return it == t.icons.end() ? nullptr : &it->second;
}

bool DestroyIconObject(HICON icon) noexcept {
    return Icons().icons.erase(reinterpret_cast<uintptr_t>(icon)) != 0;
}

void ResetIcons() noexcept {
    Icons().icons.clear();
}

}  // namespace win32::internal

namespace {

uint32_t BlendOver(uint32_t dst, uint32_t src) noexcept {
    const unsigned a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    const unsigned inv = 255 - a;
    auto ch = [&](int shift) {
        const unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        return ((s * a + d * inv + 127) / 255) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The icon's pixel for a target pixel at (x, y) of a w × h picture: the nearest source pixel
// when enlarging, the average of the source pixels it covers (weighted by their alpha)
// when shrinking, so that a large image drawn small keeps its shapes.
uint32_t Sample(const Icon& icon, int x, int y, int w, int h) noexcept {
    const int sx0 = x * icon.width / w, sy0 = y * icon.height / h;
    const int sx1 = std::max(sx0 + 1, (x + 1) * icon.width / w);
    const int sy1 = std::max(sy0 + 1, (y + 1) * icon.height / h);
    if (sx1 - sx0 == 1 && sy1 - sy0 == 1)
        return icon.pixels[static_cast<size_t>(sy0) * icon.width + sx0];
    unsigned long a = 0, r = 0, g = 0, b = 0, n = 0;
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n) {
            const uint32_t p = icon.pixels[static_cast<size_t>(sy) * icon.width + sx];
            const unsigned long pa = p >> 24;
            a += pa;
            r += ((p >> 16) & 0xFF) * pa;
            g += ((p >> 8) & 0xFF) * pa;
            b += (p & 0xFF) * pa;
        }
    if (a == 0) return 0;
    const uint32_t alpha = static_cast<uint32_t>((a + n / 2) / n);
    return (alpha << 24) | (static_cast<uint32_t>((r + a / 2) / a) << 16) |
           (static_cast<uint32_t>((g + a / 2) / a) << 8) | static_cast<uint32_t>((b + a / 2) / a);
}

}  // namespace

// DrawIconEx: DI_IMAGE draws the pixels, DI_MASK the transparency (black where opaque),
// DI_NORMAL blends; a width or height of 0 takes the icon's own (DI_DEFAULTSIZE: the
// system's icon size); a brush fills the rectangle first
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                       UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
    (void)istepIfAniCur;
    DeviceContext* dc = FindDc(hdc);
    const Icon* icon = FindIcon(hIcon);
    if (!dc || !icon || icon->width <= 0 || icon->height <= 0) return FALSE;
    if ((diFlags & DI_NORMAL) == 0) diFlags |= DI_NORMAL;
    int w = cxWidth, h = cyWidth;
    if (w <= 0) w = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->width;
    if (h <= 0) h = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->height;
    if (w <= 0 || h <= 0) return FALSE;
    if (hbrFlickerFreeDraw) {
        RECT r{xLeft, yTop, xLeft + w, yTop + h};
        FillRect(hdc, &r, hbrFlickerFreeDraw);
    }
    DrawTarget t;
    if (!ResolveTarget(*dc, t) || !t.surface) return TRUE;
    const POINT d = ToDevice(dc->state, xLeft, yTop);
    const RECT box{d.x + t.offset.x, d.y + t.offset.y, d.x + t.offset.x + w, d.y + t.offset.y + h};
    Surface& s = *t.surface;
    for (const RECT& c : t.clip) {
        const LONG x0 = std::max<LONG>({box.left, c.left, 0});
        const LONG x1 = std::min<LONG>({box.right, c.right, s.width});
        const LONG y0 = std::max<LONG>({box.top, c.top, 0});
        const LONG y1 = std::min<LONG>({box.bottom, c.bottom, s.height});
        for (LONG y = y0; y < y1; ++y) {
            uint32_t* row = s.Row(y);
            for (LONG x = x0; x < x1; ++x) {
                const uint32_t p = Sample(*icon, static_cast<int>(x - box.left),
                                          static_cast<int>(y - box.top), w, h);
                const bool opaque = (p >> 24) != 0;
                switch (diFlags & DI_NORMAL) {
                    case DI_MASK:
                        if (opaque) row[x] = 0xFF000000u;
                        break;
                    case DI_IMAGE:
                        row[x] = 0xFF000000u | p;
                        break;
                    default:
                        row[x] = BlendOver(row[x], p);
                        break;
                }
            }
        }
    }
    s.dirty = true;
    return TRUE;
}

// DrawIcon: the icon at its own size, blended over what lies below
BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}
