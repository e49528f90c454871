// Icons as the Win32 layer keeps them: one image of one size, decoded to 32-bit pixels.
// LoadIconW and CreateIconFromResourceEx make them (resources.cpp); DrawIcon draws them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace win32::internal {

struct Icon {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) 0xAARRGGBB, top row first; alpha 0 is transparent.
    std::vector<uint32_t> pixels;
    // A shared icon (LoadIconW) lives as long as the process; DestroyIcon leaves it.
    bool shared = false;
};

// The icon behind a handle, or nullptr for a null or stale handle.
const Icon* FindIcon(HICON icon) noexcept;

// Takes an icon into the handle table and returns its handle.
HICON AddIcon(Icon icon);

// Removes a non-shared icon; false for a shared, null or stale handle.
bool RemoveIcon(HICON icon) noexcept;

// Decodes one icon image as stored in an RT_ICON resource or an .ico file: a
// BITMAPINFOHEADER image (1, 4, 8, 24 or 32 bits, with its AND mask) or a PNG.
// Returns false for data that is malformed or truncated.
bool DecodeIconImage(const BYTE* data, size_t size, Icon& out);

}  // namespace win32::internal
