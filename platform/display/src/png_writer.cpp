// PNG files of frames, written through libpng's simplified interface as 8-bit RGBA.
#include <png.h>

#include <cstring>

#include "display/backend.h"

namespace display {

bool WritePng(const Frame& frame, const std::string& path) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    // 0xAARRGGBB in memory on a little-endian host is B, G, R, A.
    image.format = PNG_FORMAT_BGRA;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, frame.pixels.data(),
                                           frame.width * 4, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace display
