// The icon objects behind HICON (not part of the API).
//
// An icon is a picture of width × height pixels, each 0xAARRGGBB with straight (not
// premultiplied) alpha, row 0 at the top, plus an AND mask with one byte per pixel
// (non-zero: transparent). An icon whose pixels carry no alpha at all (every alpha 0) is
// drawn through its mask; otherwise the alpha blends it. Icons live in a table addressed by
// handle numbers that are never reused, so a destroyed icon's handle is recognised.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace win32::internal {

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width × height, 0xAARRGGBB, straight alpha
    std::vector<uint8_t> andMask;  // width × height, non-zero = transparent; may be empty
    bool shared = false;           // LR_SHARED / LoadIconW: DestroyIcon leaves it alone
};

// Adds an icon to the table and returns its new handle (nullptr for an empty picture or
// a pixel or mask count that does not match the size).
HICON CreateIconObject(Icon icon);

// The icon of a handle, or nullptr for a null, stale or destroyed one.
const Icon* FindIcon(HICON icon) noexcept;

// Removes an icon from the table; false for a null, stale or destroyed handle.
bool DestroyIconObject(HICON icon) noexcept;

// Decodes one icon image as an RT_ICON resource or an .ico file stores it: a
// BITMAPINFOHEADER image (1, 4, 8, 24 or 32 bits) with its AND mask, or a PNG. Fills
// pixels and mask; false for data that is malformed or truncated (icon_decoding.cpp).
bool DecodeIconImage(const BYTE* data, size_t size, Icon& out);

}  // namespace win32::internal
