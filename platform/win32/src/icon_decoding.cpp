// Decoding of icon images: device-independent bitmaps with their AND mask (1, 4, 8, 24 and
// 32 bits per pixel) and PNG images, into the icon model of icon.h.
#include "icon.h"

#include <png.h>

#include <cstring>

namespace win32::internal {

namespace {

// The length is tested before the compare, so data shorter than the signature is never read past
// its end.
bool IsPng(const BYTE* data, size_t size) {
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, signature, 8) == 0;
}

// Works in libpng's two steps: begin parses the header, finish decodes the pixels. The result is
// written to out only after both succeed, so a failure leaves out untouched; andMask is not set
// here in either case.
bool DecodePng(const BYTE* data, size_t size, Icon& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    image.format = PNG_FORMAT_BGRA;
    // Checked before the buffer is allocated, so a header can ask for at most 1024 × 1024 pixels,
    // 4 MiB.
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    // A row stride of 0 selects libpng's tightly packed rows, which matches the vector's layout.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels = std::move(pixels);  // BGRA bytes in memory = 0xAARRGGBB little-endian
    return true;
}

// Copies the bytes because fields and pixels may lie at unaligned addresses.
DWORD ReadDword(const BYTE* p) {
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}
WORD ReadWord(const BYTE* p) {
    WORD v;
    std::memcpy(&v, p, 2);
    return v;
}

// A BITMAPINFOHEADER image whose height counts the colour rows and the mask rows.
bool DecodeDib(const BYTE* data, size_t size, Icon& out) {
    if (size < 40) return false;
    const DWORD headerSize = ReadDword(data);
    if (headerSize < 40 || headerSize > size) return false;
    const LONG width = static_cast<LONG>(ReadDword(data + 4));
    const LONG doubledHeight = static_cast<LONG>(ReadDword(data + 8));
    const WORD bitCount = ReadWord(data + 14);
    const DWORD compression = ReadDword(data + 16);
    DWORD colorsUsed = ReadDword(data + 32);
    // These limits also keep the offset arithmetic below small. A negative (top-down) height and
    // compressed data are refused.
    if (width <= 0 || width > 1024 || doubledHeight <= 0 || doubledHeight > 2048 ||
        compression != 0)
        return false;
    // A stored height of 64 means 32 picture rows; a stored 1 halves to 0 and is refused.
    const LONG height = doubledHeight / 2;
    if (height <= 0) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    // Zero stands for a full palette, so 4 bits give 16 entries. Above 8 bits the count is dropped
    // and the pixels are taken to start right after the header.
    if (bitCount <= 8 && colorsUsed == 0) colorsUsed = 1u << bitCount;
    if (bitCount > 8) colorsUsed = 0;
    if (colorsUsed > 256) return false;

    const size_t paletteOffset = headerSize;
    const size_t colorOffset = paletteOffset + size_t{colorsUsed} * 4;
    // Rows are padded to 4 bytes: 17 pixels at 4 bits are 68 bits, hence 12 bytes.
    const size_t colorStride = ((size_t(width) * bitCount + 31) / 32) * 4;
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    const size_t maskOffset = colorOffset + colorStride * size_t(height);
    // A missing or truncated mask is tolerated and ignored, whereas truncated colour rows fail the
    // next check, which covers the palette too.
    const bool hasMask = maskOffset + maskStride * size_t(height) <= size;
    if (maskOffset > size) return false;

    out.width = int(width);
    out.height = int(height);
    out.pixels.assign(size_t(width) * size_t(height), 0);
    bool anyAlpha = false;
    for (LONG row = 0; row < height; ++row) {
        // Rows are stored bottom-up, so row 0 comes from the last stored line.
        const BYTE* line = data + colorOffset + colorStride * size_t(height - 1 - row);
        for (LONG x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            if (bitCount == 32) {
                pixel = ReadDword(line + size_t(x) * 4);
                if (pixel >> 24) anyAlpha = true;
            } else if (bitCount == 24) {
                const BYTE* p = line + size_t(x) * 3;
                pixel = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            } else {
                const size_t bit = size_t(x) * bitCount;
                const BYTE byte = line[bit / 8];
                // The leftmost pixel sits in the high bits: at 4 bits, x = 3 gives bit 12, byte 1,
                // shift 0.
                const unsigned shift = 8 - bitCount - (bit % 8);
                const unsigned index = (byte >> shift) & ((1u << bitCount) - 1);
                // By now out has its size and some pixels, so a caller must discard it on failure.
                if (index >= colorsUsed) return false;
                const BYTE* quad = data + paletteOffset + size_t{index} * 4;
                pixel =
                    0xFF000000u | (uint32_t(quad[2]) << 16) | (uint32_t(quad[1]) << 8) | quad[0];
            }
            out.pixels[size_t(row) * size_t(width) + size_t(x)] = pixel;
        }
    }
    // Without alpha in the colour bits, the AND mask says what is transparent.
    out.andMask.assign(size_t(width) * size_t(height), 0);
    // Formats below 32 bits never set anyAlpha, so the mask always decides for them. A single
    // non-zero alpha in a 32-bit image leaves andMask all zero.
    if (!anyAlpha) {
        for (LONG row = 0; row < height; ++row) {
            const BYTE* mask = data + maskOffset + maskStride * size_t(height - 1 - row);
            for (LONG x = 0; x < width; ++x) {
                uint32_t& pixel = out.pixels[size_t(row) * size_t(width) + size_t(x)];
                const bool transparent = hasMask && ((mask[x / 8] >> (7 - x % 8)) & 1);
                // Alpha now agrees with the mask; without a usable mask every pixel becomes
                // opaque.
                pixel = transparent ? 0 : (pixel | 0xFF000000u);
                out.andMask[size_t(row) * size_t(width) + size_t(x)] = transparent ? 1 : 0;
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeIconImage(const BYTE* data, size_t size, Icon& out) {
    if (data == nullptr || size == 0) return false;
    return IsPng(data, size) ? DecodePng(data, size, out) : DecodeDib(data, size, out);
}

}  // namespace win32::internal
