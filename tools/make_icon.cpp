// Makes PalimpApp.ico, the application icon: a written page with older writing showing
// through and an undo arrow over it, drawn from a few shapes at each size.
//
// The output is deterministic: the same thirteen images every time, in this order —
// 48, 32, 24 and 16 pixels with 16 colours (4 bits), the same sizes with 256 colours
// (8 bits), 256 pixels as a PNG (RGBA), and 48, 32, 24, 16 pixels in true colour with alpha.
//
// Usage: make_icon OUTPUT.ico
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// Draws one picture, defined as a colour for each point of the unit square, and packs it into an
// icon file at several sizes and colour depths. Render averages many calls of Sample into each
// pixel, and EncodeDib or EncodePng turns the resulting Image into bytes. main encodes every image
// before it writes the directory, because the entries need the images' sizes and offsets. Colours
// stay straight-alpha doubles until Byte rounds them for output.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // straight colour, 0…1
};

// Paints `top` over `bottom` (straight alpha).
Rgba Over(const Rgba& top, const Rgba& bottom) {
    // Two layers of alpha 0.5 give 0.5 + 0.5 * 0.5 = 0.75. Dividing by this in mix turns the
    // weighted sum back into straight colour.
    const double a = top.a + bottom.a * (1 - top.a);
    // Both layers are fully transparent; returning here avoids dividing by zero.
    if (a <= 0) return {};
    auto mix = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Rgba Colour(int r, int g, int b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// Negative inside the box, zero on its edge, positive outside. It measures the distance to a box
// shrunk by radius and then subtracts radius, which rounds the corners. Anywhere within the shrunk
// box the result is exactly -radius, however deep the point, so thresholds compared with it must
// stay above -radius: with 0.05, a test for less than -0.06 would never hold.
double RoundedBoxDistance(double x, double y, double x0, double y0, double x1, double y1,
                          double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const double dx = std::max(std::fabs(x - cx) - hx, 0.0);
    const double dy = std::max(std::fabs(y - cy) - hy, 0.0);
    return std::sqrt(dx * dx + dy * dy) - radius;
}

// The picture at one point of the unit square (x right, y down).
Rgba Sample(double x, double y) {
    Rgba pixel;
    // The page with its fold shadow and border.
    const double page = RoundedBoxDistance(x, y, 0.12, 0.06, 0.80, 0.94, 0.05);
    // The page's box moved by 0.04 right and down. It is painted first, so only the strip beyond
    // the page stays visible.
    const double shadow = RoundedBoxDistance(x, y, 0.16, 0.10, 0.84, 0.98, 0.05);
    if (shadow < 0) pixel = Over(Colour(40, 30, 20, 0.35), pixel);
    if (page < 0) pixel = Over(Colour(250, 244, 226), pixel);
    // The border is the band within 0.035 of the page's edge, painted over the page colour.
    if (page < 0 && page > -0.035) pixel = Over(Colour(120, 100, 70), pixel);
    // Older writing, faded, and the newer writing over it, slightly shifted.
    if (page < -0.045) {
        for (int line = 0; line < 5; ++line) {
            // Lines are 0.13 apart. The first has its faded strip from 0.22 to 0.265 and its newer
            // one from 0.275 to 0.325, so the two never overlap.
            const double top = 0.22 + line * 0.13;
            // The remainder varies the right end, here 0.70 or 0.58, so that the lines look ragged
            // like text.
            if (y >= top && y < top + 0.045 && x > 0.22 && x < 0.70 - (line % 2) * 0.12)
                pixel = Over(Colour(196, 170, 128), pixel);
            const double newTop = top + 0.055;
            if (y >= newTop && y < newTop + 0.05 && x > 0.20 && x < 0.62 - (line % 3) * 0.08)
                pixel = Over(Colour(52, 58, 82), pixel);
        }
    }
    // The undo arrow: a thick arc ending in an arrowhead at its left end.
    const double cx = 0.60, cy = 0.64, radius = 0.22, thickness = 0.085;
    const double dx = x - cx, dy = y - cy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    double angle = std::atan2(dy, dx);  // 0 right, π/2 down
    // atan2 gives -π to π. After the shift the upper half, where dy is negative, runs from π to
    // 2π, and one comparison selects it.
    if (angle < 0) angle += 2 * M_PI;
    // The ring from the left (angle π) over the top round to a little below the right.
    const bool inRing = std::fabs(distance - radius) < thickness / 2;
    const bool inArc = inRing && (angle >= M_PI || angle <= M_PI * 0.25);
    // Arrowhead: a triangle pointing down at the arc's left end.
    const double ax = cx - radius, ay = cy + 0.02;
    const double hx = x - ax, hy = y - ay;
    // The half-width shrinks from about 0.153 at the base to 0 at hy = 0.15. The base lies at y =
    // 0.64, level with the ring's centre, where the arc's left end stops.
    const bool inHead = hy > -0.02 && hy < 0.15 && std::fabs(hx) < (0.15 - hy) * 0.9;
    if (inArc || inHead) {
        const Rgba outline = Colour(16, 52, 120);
        // A dark rim 0.02 wide on both sides of the ring. The head takes precedence below, so no
        // rim line crosses the joint.
        const bool edge = inArc && std::fabs(distance - radius) > thickness / 2 - 0.02;
        pixel = Over(edge && !inHead ? outline : Colour(40, 120, 220), pixel);
    }
    return pixel;
}

struct Image {
    int size = 0;
    std::vector<Rgba> pixels;  // top row first
};

// Smooths edges by averaging a 6 by 6 grid of points, taken at the centres of the grid's cells, in
// each pixel.
Image Render(int size) {
    Image image;
    image.size = size;
    image.pixels.resize(size_t(size) * size);
    const int samples = 6;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba s = Sample((px + (sx + 0.5) / samples) / size,
                                          (py + (sy + 0.5) / samples) / size);
                    // Weighted by alpha, so that transparent samples, which are black, do not
                    // darken the edges. With 18 of 36 samples opaque, the colour is the mean of
                    // those 18 and alpha is 0.5.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            Rgba& out = image.pixels[size_t(py) * size + px];
            // A pixel without any coverage keeps its default, transparent black.
            if (a > 0) out = {r / a, g / a, b / a, a / (samples * samples)};
        }
    }
    return image;
}

// Clamps before rounding, so slight overshoot cannot wrap around; 0.5 becomes 128.
uint8_t Byte(double v) {
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

using Palette = std::vector<std::array<uint8_t, 3>>;

// Black must stay at index 0, in both palettes: EncodeDib gives that index to transparent pixels,
// and black under a set mask bit leaves the background unchanged.
Palette SixteenColours() {
    return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

Palette TwoHundredFiftySixColours() {
    Palette palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
    // The cube fills 216 entries; 40 greys from 6 to 248 fill the rest. Black and white are
    // already in the cube.
    for (int i = 1; palette.size() < 256; ++i) {
        const uint8_t v = uint8_t(std::min(255, i * 255 / 41));
        palette.push_back({v, v, v});
    }
    return palette;
}

// Squared distance with green weighted most and blue least. On a tie the lower index wins, because
// only a strictly smaller distance replaces the best.
int Nearest(const Palette& palette, const Rgba& c) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = long(Byte(c.r)) - palette[i][0];
        const long dg = long(Byte(c.g)) - palette[i][1];
        const long db = long(Byte(c.b)) - palette[i][2];
        const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Low byte first, as the icon format requires, whatever the byte order of the machine running
// this.
void PutDword(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutWord(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// A BITMAPINFOHEADER image with palette (bits 4 or 8) or BGRA (bits 32), and its AND mask.
std::vector<uint8_t> EncodeDib(const Image& image, int bits) {
    const int size = image.size;
    const Palette palette = bits == 4 ? SixteenColours() : TwoHundredFiftySixColours();
    // Rows are padded to whole 4-byte units: 24 pixels at 4 bits take 12 bytes, and their mask row
    // takes 3 bytes padded to 4.
    const size_t colourStride = ((size_t(size) * bits + 31) / 32) * 4;
    const size_t maskStride = ((size_t(size) + 31) / 32) * 4;
    std::vector<uint8_t> out;
    PutDword(out, 40);
    PutDword(out, uint32_t(size));
    // In an icon the height counts the colour rows and the mask rows, so a 48 pixel image states
    // 96.
    PutDword(out, uint32_t(size * 2));
    PutWord(out, 1);
    PutWord(out, uint16_t(bits));
    PutDword(out, 0);
    PutDword(out, uint32_t((colourStride + maskStride) * size));
    PutDword(out, 0);
    PutDword(out, 0);
    // Zero colours used means a full table of 2^bits entries, so the palettes must hold exactly 16
    // and 256.
    PutDword(out, 0);
    PutDword(out, 0);
    if (bits <= 8) {
        for (const auto& c : palette) {
            out.push_back(c[2]);
            out.push_back(c[1]);
            out.push_back(c[0]);
            out.push_back(0);
        }
    }
    for (int row = size - 1; row >= 0; --row) {  // bottom-up
        std::vector<uint8_t> line(colourStride, 0);
        for (int x = 0; x < size; ++x) {
            const Rgba& p = image.pixels[size_t(row) * size + x];
            if (bits == 32) {
                line[size_t(x) * 4 + 0] = Byte(p.b);
                line[size_t(x) * 4 + 1] = Byte(p.g);
                line[size_t(x) * 4 + 2] = Byte(p.r);
                line[size_t(x) * 4 + 3] = Byte(p.a);
            } else {
                // The same 0.5 limit as in the mask below; the two must agree, or a pixel would be
                // masked out with a colour other than black.
                const int index = p.a >= 0.5 ? Nearest(palette, p) : 0;
                if (bits == 8) {
                    line[size_t(x)] = uint8_t(index);
                } else {
                    // Two pixels share a byte, the left one in the high half.
                    line[size_t(x) / 2] |= uint8_t(index << ((x % 2) ? 0 : 4));
                }
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    for (int row = size - 1; row >= 0; --row) {
        std::vector<uint8_t> line(maskStride, 0);
        for (int x = 0; x < size; ++x) {
            // A set bit means transparent, with the leftmost pixel in the highest bit: x = 10 sets
            // 0x20 in byte 1.
            if (image.pixels[size_t(row) * size + x].a < 0.5)
                line[x / 8] |= uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> rgba;
    for (const Rgba& p : image.pixels) {
        rgba.push_back(Byte(p.r));
        rgba.push_back(Byte(p.g));
        rgba.push_back(Byte(p.b));
        rgba.push_back(Byte(p.a));
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.size);
    png.height = png_uint_32(image.size);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // Without a buffer this call only reports the length needed; the second one writes. A row
    // stride of 0 means tightly packed rows, top first, which is how Image stores them. An empty
    // result tells main that encoding failed.
    if (!png_image_write_to_memory(&png, nullptr, &length, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(length);
    if (!png_image_write_to_memory(&png, out.data(), &length, 0, rgba.data(), 0, nullptr))
        return {};
    // The second call sets length to the bytes really written.
    out.resize(length);
    return out;
}

// For a PNG, bits only fills the directory entry; EncodePng writes 8-bit RGBA regardless.
struct Entry {
    int size;
    int bits;
    bool png;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon OUTPUT.ico\n";
        return 2;
    }
    const std::vector<Entry> entries = {
        {48, 4, false},  {32, 4, false},  {24, 4, false}, {16, 4, false},  {48, 8, false},
        {32, 8, false},  {24, 8, false},  {16, 8, false}, {256, 32, true}, {48, 32, false},
        {32, 32, false}, {24, 32, false}, {16, 32, false}};

    std::vector<std::vector<uint8_t>> images;
    for (const Entry& e : entries) {
        const Image image = Render(e.size);
        images.push_back(e.png ? EncodePng(image) : EncodeDib(image, e.bits));
        if (images.back().empty()) {
            std::cerr << "make_icon: could not encode the " << e.size << " pixel image\n";
            return 1;
        }
    }

    std::vector<uint8_t> ico;
    PutWord(ico, 0);
    PutWord(ico, 1);
    PutWord(ico, uint16_t(entries.size()));
    // Image data starts right after the header and the directory: 6 + 16 * 13 = 214. Each entry
    // then moves the offset on by its image's size.
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        ico.push_back(uint8_t(e.size == 256 ? 0 : e.size));
        ico.push_back(uint8_t(e.size == 256 ? 0 : e.size));
        ico.push_back(uint8_t(e.bits == 4 ? 16 : 0));
        ico.push_back(0);
        PutWord(ico, 1);
        PutWord(ico, uint16_t(e.bits));
        PutDword(ico, uint32_t(images[i].size()));
        PutDword(ico, offset);
        offset += uint32_t(images[i].size());
    }
    // Same order as the entries and no padding between images, or the offsets above would be
    // wrong.
    for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());

    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(ico.data()), std::streamsize(ico.size()));
    // A failed open leaves the stream in a failed state too, so it is reported here.
    if (!file) {
        std::cerr << "make_icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
