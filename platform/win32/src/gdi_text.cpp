// Fonts and text: a LOGFONTW resolves to a face file found with fontconfig and opened with
// FreeType at a pixel size (96 dots per inch); glyphs are rendered once with grey
// anti-aliasing and kept per font instance. The dialog faces ("MS Shell Dlg", "MS Shell
// Dlg 2", "MS Sans Serif", "Tahoma", "System") map to a Tahoma-like face when one is
// installed, and every other name to fontconfig's best match. Text is measured and drawn
// without kerning, so the extent of a string is the sum of its characters' advances, as
// the edit control's caret arithmetic expects.
//
// Font linking: a character the selected face lacks is drawn from a face that fontconfig
// chooses for it (an emoji from the desktop's emoji face), opened at the same size. Each
// font instance remembers the face chosen for each range of 128 characters and asks
// fontconfig again only for a character that face lacks too. A face that has only bitmap
// strikes (colour emoji) is drawn from its nearest strike scaled to the font's size, in
// its own colours.
#include "gdi_internal.h"
#include "utf.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

namespace win32::internal {

struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen position to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    std::vector<uint32_t> colour;  // a colour glyph: premultiplied 0xAARRGGBB, in place of coverage
};

// A face that lends glyphs, opened at a font instance's size: scaled outlines, or the
// bitmap strike nearest that size and the factor that scales its bitmaps to it.
struct LinkedFace {
    FT_Face face = nullptr;
    double scale = 1.0;
};

// The character set a face gives for a request: the requested one when the face covers
// its code page, else the first the face covers (Western first), as the OS/2 table's code
// page ranges tell. A face without that table is taken as Western.
BYTE CharSetOf(const TT_OS2* os2, BYTE requested) noexcept {
    if (!os2 || os2->version == 0xFFFF)
        return requested == DEFAULT_CHARSET ? ANSI_CHARSET : requested;
    struct CodePage {
        int bit;
        BYTE charSet;
    };
    static constexpr CodePage kCodePages[] = {
        {0, ANSI_CHARSET},         {1, EASTEUROPE_CHARSET}, {2, RUSSIAN_CHARSET},
        {3, GREEK_CHARSET},        {4, TURKISH_CHARSET},    {5, HEBREW_CHARSET},
        {6, ARABIC_CHARSET},       {7, BALTIC_CHARSET},     {16, THAI_CHARSET},
        {17, SHIFTJIS_CHARSET},    {18, GB2312_CHARSET},    {19, HANGUL_CHARSET},
        {20, CHINESEBIG5_CHARSET}, {31, SYMBOL_CHARSET},
    };
    const auto covers = [os2](int bit) { return (os2->ulCodePageRange1 >> bit) & 1U; };
    for (const CodePage& page : kCodePages)
        if (page.charSet == requested && covers(page.bit)) return requested;
    for (const CodePage& page : kCodePages)
        if (covers(page.bit)) return page.charSet;
    return ANSI_CHARSET;
}

struct FontInstance {
    FT_Face face = nullptr;
    bool emboldenSynth = false;
    bool italicSynth = false;
    bool underline = false;
    bool strikeOut = false;
    LONG weight = FW_NORMAL;
    int ppem = 11;
    int ascent = 11;
    int descent = 2;
    int externalLeading = 0;
    int aveCharWidth = 5;
    int maxCharWidth = 11;
    BYTE charSet = ANSI_CHARSET;  // the character set the face gives (GetTextMetricsW)
    std::u16string faceName;
    std::unordered_map<uint32_t, Glyph> glyphs;
    // Faces that lend their glyphs for characters this face lacks, by file and index.
    std::map<std::pair<std::string, int>, LinkedFace> fallbacks;
    // The face chosen for each range of 128 characters (cp >> 7).
    std::unordered_map<uint32_t, const LinkedFace*> rangeFaces;

    ~FontInstance() {
        if (face) FT_Done_Face(face);
        for (auto& [path, f] : fallbacks)
            if (f.face) FT_Done_Face(f.face);
    }
    int Height() const noexcept { return ascent + descent; }
    const Glyph& GlyphFor(uint32_t cp);

private:
    const LinkedFace* FallbackFor(uint32_t cp);
    const LinkedFace* Open(const std::string& path, int index);
    bool Render(FT_Face from, FT_UInt index, bool synthesize, Glyph& g);
    bool RenderLinked(const LinkedFace& from, FT_UInt index, Glyph& g);
};

namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool IsDialogFace(const std::string& lower) {
    return lower.empty() || lower == "ms shell dlg" || lower == "ms shell dlg 2" ||
           lower == "ms sans serif" || lower == "tahoma" || lower == "system";
}

// The directories that hold faces fontconfig does not list by default.
void AddExtraFontDirs() {
    static bool done = [] {
        if (FcInit()) {
            std::atexit([] { FcFini(); });  // give fontconfig's caches back at exit
            FcConfig* config = FcConfigGetCurrent();
            FcConfigAppFontAddDir(config,
                                  reinterpret_cast<const FcChar8*>("/usr/share/wine/fonts"));
        }
        return true;
    }();
    (void)done;
}

struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
    bool bold = false;
    bool italic = false;
};

bool Match(const std::string& family, bool bold, bool italic, FaceFile& out) {
    AddExtraFontDirs();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0, weight = 0, slant = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(fam);
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
            out.bold = weight >= FC_WEIGHT_DEMIBOLD;
        if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
            out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
}

// The face file for a requested name: the Tahoma-like face for the dialog names (a sans
// face when it is missing), fontconfig's choice for any other.
FaceFile FindFace(const std::string& name, bool bold, bool italic) {
    FaceFile f;
    const std::string lower = Lower(name);
    if (IsDialogFace(lower)) {
        if (Match("Tahoma", bold, italic, f) && Lower(f.family) == "tahoma") return f;
        if (Match("DejaVu Sans", bold, italic, f)) return f;
        Match("sans-serif", bold, italic, f);
        return f;
    }
    if (!Match(name, bold, italic, f)) Match("sans-serif", bold, italic, f);
    return f;
}

std::shared_ptr<FontInstance> MakeInstance(const LOGFONTW& lf) {
    auto inst = std::make_shared<FontInstance>();
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    const std::string name = Utf8(lf.lfFaceName);
    FaceFile file = FindFace(name, bold, italic);
    inst->weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    inst->underline = lf.lfUnderline != 0;
    inst->strikeOut = lf.lfStrikeOut != 0;
    inst->faceName = name.empty() ? Utf16(file.family) : std::u16string(lf.lfFaceName);

    FT_Library lib = Library();
    if (!lib || file.path.empty() ||
        FT_New_Face(lib, file.path.c_str(), file.index, &inst->face) != 0) {
        inst->face = nullptr;
        return inst;
    }
    FT_Face face = inst->face;
    inst->emboldenSynth = bold && !file.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    inst->italicSynth = italic && !file.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

    // The design's cell: the ascent and descent that Windows reads from the OS/2 table.
    const double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double cellAscent = face->ascender, cellDescent = -face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        cellAscent = os2->usWinAscent;
        cellDescent = os2->usWinDescent;
    }
    if (cellAscent + cellDescent <= 0) {
        cellAscent = upem * 0.9;
        cellDescent = upem * 0.2;
    }
    inst->charSet = CharSetOf(os2, lf.lfCharSet);
    // A negative height is the character (em) height, a positive one the cell height.
    LONG h = lf.lfHeight;
    if (h == 0) h = -11;
    int ppem = h < 0 ? static_cast<int>(-h)
                     : static_cast<int>(std::lround(h * upem / (cellAscent + cellDescent)));
    ppem = std::clamp(ppem, 1, 2048);
    inst->ppem = ppem;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    inst->ascent = static_cast<int>(std::lround(cellAscent * ppem / upem));
    inst->descent = static_cast<int>(std::lround(cellDescent * ppem / upem));
    if (h > 0) inst->descent = std::max(0, static_cast<int>(h) - inst->ascent);
    const double lineGap = face->height - (face->ascender - face->descender);
    inst->externalLeading = std::max(0, static_cast<int>(std::lround(lineGap * ppem / upem)));
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
        inst->aveCharWidth =
            std::max(1, static_cast<int>(std::lround(os2->xAvgCharWidth * ppem / upem)));
    else
        inst->aveCharWidth = std::max(1, inst->GlyphFor('x').advance);
    inst->maxCharWidth =
        std::max(inst->aveCharWidth, static_cast<int>((face->size->metrics.max_advance + 63) >> 6));
    return inst;
}

}  // namespace

namespace {

// Emoji pictographs go to the desktop's emoji face rather than to a text face that happens
// to hold a few of them, so that they all look alike.
bool IsPictograph(uint32_t cp) noexcept {
    return cp >= 0x1F000 && cp < 0x1FB00;
}

// The file (and face index) of the face that fontconfig chooses for a character.
bool MatchCharacter(uint32_t cp, const char* family, std::string& path, int& index) {
    AddExtraFontDirs();
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    if (!pattern || !chars) {
        if (pattern) FcPatternDestroy(pattern);
        if (chars) FcCharSetDestroy(chars);
        return false;
    }
    FcCharSetAddChar(chars, cp);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    index = 0;
    path.clear();
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    return !path.empty();
}

bool Has(const LinkedFace* f, uint32_t cp) {
    return f && f->face && FT_Get_Char_Index(f->face, cp) != 0;
}

}  // namespace

// A face file opened at this instance's size (once); nullptr when it cannot be.
const LinkedFace* FontInstance::Open(const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    auto it = fallbacks.find(key);
    if (it == fallbacks.end()) {
        LinkedFace linked;
        FT_Face f = nullptr;
        if (FT_New_Face(Library(), path.c_str(), index, &f) != 0) f = nullptr;
        if (f && FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(ppem)) != 0) {
            // Bitmap strikes alone: the smallest strike at least as large as the font,
            // else the largest, scaled to it.
            int best = -1;
            for (int i = 0; i < f->num_fixed_sizes; ++i) {
                const FT_Pos size = f->available_sizes[i].y_ppem;
                if (size <= 0) continue;
                const FT_Pos bestSize = best < 0 ? 0 : f->available_sizes[best].y_ppem;
                const bool bigEnough = size >= static_cast<FT_Pos>(ppem) * 64;
                const bool bestBigEnough = best >= 0 && bestSize >= static_cast<FT_Pos>(ppem) * 64;
                if (best < 0 || (bigEnough && (!bestBigEnough || size < bestSize)) ||
                    (!bigEnough && !bestBigEnough && size > bestSize))
                    best = i;
            }
            if (best >= 0 && FT_Select_Size(f, best) == 0) {
                // The strike's em becomes the font's, but its line no taller than our cell.
                linked.scale = ppem * 64.0 / static_cast<double>(f->available_sizes[best].y_ppem);
                const double line = (f->size->metrics.ascender - f->size->metrics.descender) / 64.0;
                if (line > 0) linked.scale = std::min(linked.scale, Height() / line);
            } else {
                FT_Done_Face(f);
                f = nullptr;
            }
        }
        linked.face = f;
        it = fallbacks.emplace(key, linked).first;
    }
    return it->second.face ? &it->second : nullptr;
}

// A face that has the character: the one chosen for its range when it has it, else the
// one fontconfig chooses for the character; nullptr when no installed face has it.
const LinkedFace* FontInstance::FallbackFor(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return nullptr;
    const uint32_t range = cp >> 7;
    auto chosen = rangeFaces.find(range);
    if (chosen != rangeFaces.end() && Has(chosen->second, cp)) return chosen->second;
    std::string path;
    int index = 0;
    const LinkedFace* found = nullptr;
    for (const char* family : {IsPictograph(cp) ? "emoji" : "sans-serif", "sans-serif"}) {
        if (!MatchCharacter(cp, family, path, index)) continue;
        const LinkedFace* f = Open(path, index);
        if (Has(f, cp)) {
            found = f;
            break;
        }
    }
    if (found && chosen == rangeFaces.end()) rangeFaces.emplace(range, found);
    return found;
}

bool FontInstance::Render(FT_Face from, FT_UInt index, bool synthesize, Glyph& g) {
    if (FT_Load_Glyph(from, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = from->glyph;
    if (synthesize && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italicSynth) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (emboldenSynth) FT_Outline_Embolden(&slot->outline, 64);
    }
    g.advance =
        static_cast<int>((slot->advance.x + 32) >> 6) + (synthesize && emboldenSynth ? 1 : 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return true;
    const FT_Bitmap& b = slot->bitmap;
    // Embedded bitmaps (the crisp small sizes of a face) come one bit a pixel.
    const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && b.pixel_mode != FT_PIXEL_MODE_GRAY) return true;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<size_t>(y) * g.width + x] =
                mono ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : row[x];
    }
    return true;
}

// A glyph of a linked face: an outline at the font's size, or a strike's bitmap (grey or
// colour) scaled to it by averaging the source pixels that each target pixel covers.
bool FontInstance::RenderLinked(const LinkedFace& from, FT_UInt index, Glyph& g) {
    if (from.scale == 1.0 && !FT_HAS_COLOR(from.face)) return Render(from.face, index, false, g);
    const FT_Int32 flags = FT_LOAD_DEFAULT | (FT_HAS_COLOR(from.face) ? FT_LOAD_COLOR : 0);
    if (FT_Load_Glyph(from.face, index, flags) != 0) return false;
    FT_GlyphSlot slot = from.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& b = slot->bitmap;
    const double k = from.scale;
    g.advance = std::max(1, static_cast<int>(std::lround(slot->advance.x / 64.0 * k)));
    const int sw = static_cast<int>(b.width), sh = static_cast<int>(b.rows);
    if (sw <= 0 || sh <= 0) return true;
    const bool colour = b.pixel_mode == FT_PIXEL_MODE_BGRA;
    if (!colour && b.pixel_mode != FT_PIXEL_MODE_GRAY && b.pixel_mode != FT_PIXEL_MODE_MONO)
        return true;
    g.left = static_cast<int>(std::lround(slot->bitmap_left * k));
    g.top = static_cast<int>(std::lround(slot->bitmap_top * k));
    g.width = std::max(1, static_cast<int>(std::lround(sw * k)));
    g.height = std::max(1, static_cast<int>(std::lround(sh * k)));
    // A scaled bitmap that rounding pushed past the cell moves back into it.
    if (g.height <= Height()) g.top = std::clamp(g.top, g.height - descent, ascent);
    auto source = [&](int x, int y, double channel[4]) {  // premultiplied b, g, r, a
        const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        if (colour) {
            for (int c = 0; c < 4; ++c) channel[c] += row[x * 4 + c];
        } else {
            const int a = b.pixel_mode == FT_PIXEL_MODE_MONO
                              ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0)
                              : row[x];
            channel[3] += a;
        }
    };
    if (colour)
        g.colour.resize(static_cast<size_t>(g.width) * g.height);
    else
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const int y0 = std::min(sh - 1, y * sh / g.height);
        const int y1 = std::max(y0 + 1, std::min(sh, (y + 1) * sh / g.height));
        for (int x = 0; x < g.width; ++x) {
            const int x0 = std::min(sw - 1, x * sw / g.width);
            const int x1 = std::max(x0 + 1, std::min(sw, (x + 1) * sw / g.width));
            double channel[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) source(sx, sy, channel);
            const double n = static_cast<double>((y1 - y0) * (x1 - x0));
            auto at = [&](int c) {
                return static_cast<uint32_t>(std::clamp(std::lround(channel[c] / n), 0L, 255L));
            };
            const size_t i = static_cast<size_t>(y) * g.width + x;
            if (colour)
                g.colour[i] = (at(3) << 24) | (at(2) << 16) | (at(1) << 8) | at(0);
            else
                g.coverage[i] = static_cast<uint8_t>(at(3));
        }
    }
    return true;
}

const Glyph& FontInstance::GlyphFor(uint32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    if (face) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // A character the face lacks: another installed face's glyph, else the box.
        const LinkedFace* other = index == 0 ? FallbackFor(cp) : nullptr;
        const bool drawn = other ? RenderLinked(*other, FT_Get_Char_Index(other->face, cp), g)
                                 : Render(face, index, true, g);
        if (!drawn) g = Glyph{};
    } else {
        g.advance = aveCharWidth;
    }
    return glyphs.emplace(cp, std::move(g)).first->second;
}

std::shared_ptr<FontInstance> ResolveFont(const LOGFONTW& lf) {
    static std::map<std::u16string, std::shared_ptr<FontInstance>> cache;
    std::u16string key(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, 0));
    for (char16_t& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c - 'A' + 'a');
    key += u'|';
    for (LONG v : {lf.lfHeight, lf.lfWeight >= FW_SEMIBOLD ? 1 : 0, LONG(lf.lfItalic != 0),
                   LONG(lf.lfUnderline != 0), LONG(lf.lfStrikeOut != 0)}) {
        key += static_cast<char16_t>(v & 0xFFFF);
        key += static_cast<char16_t>((v >> 16) & 0xFFFF);
    }
    auto& slot = cache[key];
    if (!slot) slot = MakeInstance(lf);
    return slot;
}

std::shared_ptr<FontInstance> FontOf(const DcState& state) {
    GdiObject* o = FindGdiObject(state.font);
    if (!o || o->type != OBJ_FONT) o = FindGdiObject(GetStockObject(SYSTEM_FONT));
    if (!o->instance) o->instance = ResolveFont(o->font);
    return o->instance;
}

}  // namespace win32::internal

using namespace win32::internal;

namespace {

bool Empty(const RECT& r) noexcept {
    return r.right <= r.left || r.bottom <= r.top;
}

bool IsHigh(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The advance of every UTF-16 unit: a surrogate pair's glyph counts at its first unit.
void UnitAdvances(FontInstance& font, const char16_t* s, int n, std::vector<int>& out) {
    out.assign(static_cast<size_t>(std::max(n, 0)), 0);
    for (int i = 0; i < n; ++i) {
        uint32_t cp = s[i];
        if (IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1])) {
            cp = 0x10000 + ((static_cast<uint32_t>(s[i]) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            out[static_cast<size_t>(i)] = font.GlyphFor(cp).advance;
            ++i;
            continue;
        }
        out[static_cast<size_t>(i)] = font.GlyphFor(cp).advance;
    }
}

uint32_t Blend(uint32_t dst, uint32_t src, unsigned a) noexcept {
    if (a >= 255) return src;
    const unsigned inv = 255 - a;
    auto ch = [&](int shift) {
        unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        return ((s * a + d * inv + 127) / 255) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// A premultiplied colour over an opaque pixel.
uint32_t Over(uint32_t dst, uint32_t src) noexcept {
    const unsigned inv = 255 - (src >> 24);
    auto ch = [&](int shift) {
        const unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        return std::min(255u, s + (d * inv + 127) / 255) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Fills a rectangle (surface coordinates) within the clip and an optional bound.
void FillBounded(DrawTarget& t, RECT r, const RECT* bound, uint32_t pixel) {
    if (bound) {
        r.left = std::max(r.left, bound->left);
        r.top = std::max(r.top, bound->top);
        r.right = std::min(r.right, bound->right);
        r.bottom = std::min(r.bottom, bound->bottom);
    }
    if (!Empty(r)) FillClipped(t, r, pixel);
}

// Draws the glyphs of a run whose cell's top-left corner is (x, top), in surface
// coordinates, each unit advancing by its entry of `advances`.
void DrawGlyphs(DrawTarget& t, FontInstance& font, const char16_t* s, int n,
                const std::vector<int>& advances, int x, int top, uint32_t color,
                const RECT* bound) {
    Surface& surface = *t.surface;
    const int baseline = top + font.ascent;
    long long pen = x;
    for (int i = 0; i < n; ++i) {
        uint32_t cp = s[i];
        int units = 1;
        if (IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1])) {
            cp = 0x10000 + ((static_cast<uint32_t>(s[i]) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            units = 2;
        }
        const Glyph& g = font.GlyphFor(cp);
        if (pen < -(1LL << 24) || pen > (1LL << 24)) {  // far outside any surface
            for (int k = 0; k < units; ++k)
                pen += advances[static_cast<size_t>(i) + static_cast<size_t>(k)];
            i += units - 1;
            continue;
        }
        const int gx = static_cast<int>(pen) + g.left, gy = baseline - g.top;
        RECT box{gx, gy, gx + g.width, gy + g.height};
        if (bound) {
            box.left = std::max(box.left, bound->left);
            box.top = std::max(box.top, bound->top);
            box.right = std::min(box.right, bound->right);
            box.bottom = std::min(box.bottom, bound->bottom);
        }
        for (const RECT& c : t.clip) {
            RECT r{std::max<LONG>({box.left, c.left, 0}), std::max<LONG>({box.top, c.top, 0}),
                   std::min({box.right, c.right, static_cast<LONG>(surface.width)}),
                   std::min({box.bottom, c.bottom, static_cast<LONG>(surface.height)})};
            for (LONG y = r.top; y < r.bottom; ++y) {
                uint32_t* row = surface.Row(y);
                if (!g.colour.empty()) {
                    const uint32_t* src = g.colour.data() + static_cast<size_t>(y - gy) * g.width;
                    for (LONG px = r.left; px < r.right; ++px)
                        if (src[px - gx] >> 24) row[px] = Over(row[px], src[px - gx]);
                    continue;
                }
                const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - gy) * g.width;
                for (LONG px = r.left; px < r.right; ++px) {
                    const unsigned a = cov[px - gx];
                    if (a) row[px] = Blend(row[px], color, a);
                }
            }
        }
        for (int k = 0; k < units; ++k)
            pen += advances[static_cast<size_t>(i) + static_cast<size_t>(k)];
        i += units - 1;
    }
    surface.dirty = true;
}

int UnderlineRow(const FontInstance& f) noexcept {
    return std::min(f.ascent + (f.descent >= 2 ? 1 : 0), f.Height() - 1);
}

int LineThickness(const FontInstance& f) noexcept {
    return std::max(1, f.ppem / 14);
}

bool Prepare(HDC hdc, DeviceContext*& dc, DrawTarget& t, bool& drawable) {
    dc = FindDc(hdc);
    if (!dc) return false;
    drawable = ResolveTarget(*dc, t) && t.surface;
    return true;
}

int Length(LPCWSTR s, int c) noexcept {
    if (!s) return 0;
    if (c >= 0) return c;
    int n = 0;
    while (s[n]) ++n;
    return n;
}

// The position of the next tab stop after x (relative to the origin of the tabs).
int NextTab(int x, int nTabs, const INT* tabs, int defaultWidth) {
    if (nTabs > 0 && tabs) {
        if (nTabs == 1) {
            const int w = tabs[0] > 0 ? tabs[0] : defaultWidth;
            return (x / w + 1) * w;
        }
        for (int i = 0; i < nTabs; ++i)
            if (std::abs(tabs[i]) > x) return std::abs(tabs[i]);
    }
    const int w = std::max(defaultWidth, 1);
    return (x / w + 1) * w;
}

// Advances with tabs moved to their stops.
void ExpandTabs(const char16_t* s, int n, std::vector<int>& adv, int nTabs, const INT* tabs,
                int defaultWidth, int origin) {
    int x = origin;
    for (int i = 0; i < n; ++i) {
        if (s[i] == u'\t') adv[static_cast<size_t>(i)] = NextTab(x, nTabs, tabs, defaultWidth) - x;
        x += adv[static_cast<size_t>(i)];
    }
}

int Sum(const std::vector<int>& v) noexcept {
    int s = 0;
    for (int a : v) s += a;
    return s;
}

}  // namespace

// GetTextMetricsW: the cell of the selected font
BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    return FailingWithoutMemory<BOOL>(FALSE, [&]() -> BOOL {
        DeviceContext* dc = FindDc(hdc);
        if (!dc || !lptm) return FALSE;
        FontInstance& f = *FontOf(dc->state);
        TEXTMETRICW tm{};
        tm.tmHeight = f.Height();
        tm.tmAscent = f.ascent;
        tm.tmDescent = f.descent;
        tm.tmInternalLeading = std::max(0, f.Height() - f.ppem);
        tm.tmExternalLeading = f.externalLeading;
        tm.tmAveCharWidth = f.aveCharWidth;
        tm.tmMaxCharWidth = f.maxCharWidth;
        tm.tmWeight = f.weight;
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFFFC;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmItalic = f.italicSynth || (f.face && (f.face->style_flags & FT_STYLE_FLAG_ITALIC));
        tm.tmUnderlined = f.underline;
        tm.tmStruckOut = f.strikeOut;
        tm.tmPitchAndFamily = VARIABLE_PITCH | 0x04 /* TMPF_TRUETYPE */ | FF_SWISS;
        tm.tmCharSet = f.charSet;
        *lptm = tm;
        return TRUE;
    });
}

// GetTextFaceW: the face name of the selected font; with no buffer, the length needed
int WINAPI GetTextFaceW(HDC hdc, int c, LPWSTR lpName) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    const std::u16string& name = FontOf(dc->state)->faceName;
    if (!lpName) return static_cast<int>(name.size()) + 1;
    if (c <= 0) return 0;
    const int n = std::min(static_cast<int>(name.size()), c - 1);
    std::copy(name.begin(), name.begin() + n, lpName);
    lpName[n] = 0;
    return n + 1;
}

// GetTextExtentPoint32W: the width of the advances and the font's cell height
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    return FailingWithoutMemory<BOOL>(FALSE, [&]() -> BOOL {
        DeviceContext* dc = FindDc(hdc);
        if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
        FontInstance& f = *FontOf(dc->state);
        std::vector<int> adv;
        UnitAdvances(f, lpString, c, adv);
        *psizl = SIZE{Sum(adv), f.Height()};
        return TRUE;
    });
}

// GetTextExtentExPointW: the extent after each unit, and how many units fit in a width
BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent,
                                  LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize) {
    return FailingWithoutMemory<BOOL>(FALSE, [&]() -> BOOL {
        DeviceContext* dc = FindDc(hdc);
        if (!dc || !lpSize || cchString < 0 || (cchString > 0 && !lpszString)) return FALSE;
        FontInstance& f = *FontOf(dc->state);
        std::vector<int> adv;
        UnitAdvances(f, lpszString, cchString, adv);
        int x = 0, fit = 0;
        bool fitting = true;
        for (int i = 0; i < cchString; ++i) {
            x += adv[static_cast<size_t>(i)];
            if (lpnDx) lpnDx[i] = x;
            if (fitting && (nMaxExtent < 0 || x <= nMaxExtent))
                fit = i + 1;
            else
                fitting = false;
        }
        if (lpnFit) *lpnFit = fit;
        *lpSize = SIZE{x, f.Height()};
        return TRUE;
    });
}

// GetCharWidth32W: the advance of each character in a range
BOOL WINAPI GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    return FailingWithoutMemory<BOOL>(FALSE, [&]() -> BOOL {
        DeviceContext* dc = FindDc(hdc);
        if (!dc || !lpBuffer || iLast < iFirst || iLast - iFirst > 0x10FFFF) return FALSE;
        FontInstance& f = *FontOf(dc->state);
        for (UINT c = iFirst; c <= iLast; ++c) lpBuffer[c - iFirst] = f.GlyphFor(c).advance;
        return TRUE;
    });
}

// ExtTextOutW: TA_ alignment from the reference point, ETO_OPAQUE fills the rectangle with
// the background colour, ETO_CLIPPED clips to it, an OPAQUE background mode fills the text
// cell, lpDx gives each unit's advance
BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                        UINT c, const INT* lpDx) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!Prepare(hdc, dc, t, drawable)) return FALSE;
    if (c > 0 && !lpString) return FALSE;
    if (c > 0x7FFFFFFFu) return FALSE;
    const int n = static_cast<int>(c);
    const DcState& s = dc->state;
    FontInstance& f = *FontOf(s);
    std::vector<int> adv;
    UnitAdvances(f, lpString, n, adv);
    if (lpDx)  // kept within reach, so that their sum cannot overflow
        for (int i = 0; i < n; ++i)
            adv[static_cast<size_t>(i)] = std::clamp(lpDx[i], -65536, 65536);
    const int width = Sum(adv);

    const bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
    if (updateCp) {
        x = s.position.x;
        y = s.position.y;
    }
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    int left = x;
    switch (s.textAlign & TA_CENTER) {
        case TA_RIGHT:
            left = ClampCoordinate(static_cast<long long>(x) - width);
            break;
        case TA_CENTER:
            left = ClampCoordinate(static_cast<long long>(x) - width / 2);
            break;
        default:
            break;
    }
    int top = y;
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
        top = y - f.ascent;
    else if (s.textAlign & TA_BOTTOM)
        top = y - f.Height();

    if (drawable) {
        const POINT d = ToDevice(s, left, top);
        const int sx = d.x + t.offset.x, sy = d.y + t.offset.y;
        RECT bound{};
        const RECT* boundPtr = nullptr;
        if (lprect) {
            POINT a = ToDevice(s, lprect->left, lprect->top);
            POINT b = ToDevice(s, lprect->right, lprect->bottom);
            bound = RECT{a.x + t.offset.x, a.y + t.offset.y, b.x + t.offset.x, b.y + t.offset.y};
            if (options & ETO_OPAQUE) FillClipped(t, bound, PixelOf(s.bkColor));
            if (options & ETO_CLIPPED) boundPtr = &bound;
        }
        if (s.bkMode == OPAQUE && n > 0)
            FillBounded(
                t,
                RECT{sx, sy, ClampCoordinate(sx + static_cast<long long>(width)), sy + f.Height()},
                boundPtr, PixelOf(s.bkColor));
        const uint32_t color = PixelOf(s.textColor);
        DrawGlyphs(t, f, lpString, n, adv, sx, sy, color, boundPtr);
        const int thick = LineThickness(f);
        if (f.underline) {
            const int row = sy + UnderlineRow(f);
            FillBounded(
                t, RECT{sx, row, ClampCoordinate(sx + static_cast<long long>(width)), row + thick},
                boundPtr, color);
        }
        if (f.strikeOut) {
            const int row = sy + f.ascent - f.ppem / 3;
            FillBounded(
                t, RECT{sx, row, ClampCoordinate(sx + static_cast<long long>(width)), row + thick},
                boundPtr, color);
        }
    }
    if (updateCp) {
        switch (s.textAlign & TA_CENTER) {
            case TA_RIGHT:
                dc->state.position.x = ClampCoordinate(static_cast<long long>(x) - width);
                break;
            case TA_CENTER:
                break;
            default:
                dc->state.position.x = ClampCoordinate(static_cast<long long>(x) + width);
                break;
        }
    }
    return TRUE;
}

// TextOutW: ExtTextOutW with no rectangle
BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    if (c < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

// GetTabbedTextExtentW: MAKELONG(width, height) with tabs at the given stops (none: every
// eight average character widths; one: every that many pixels)
DWORD WINAPI GetTabbedTextExtentW(HDC hdc, LPCWSTR lpString, int chCount, int nTabPositions,
                                  const INT* lpnTabStopPositions) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || chCount < 0 || (chCount > 0 && !lpString)) return 0;
    FontInstance& f = *FontOf(dc->state);
    std::vector<int> adv;
    UnitAdvances(f, lpString, chCount, adv);
    ExpandTabs(lpString, chCount, adv, nTabPositions, lpnTabStopPositions, 8 * f.aveCharWidth, 0);
    return MAKELONG(Sum(adv), f.Height());
}

// TabbedTextOutW: TextOutW with tabs expanded; returns MAKELONG(width, height)
LONG WINAPI TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions, int nTabOrigin) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || chCount < 0 || (chCount > 0 && !lpString)) return 0;
    FontInstance& f = *FontOf(dc->state);
    std::vector<int> adv;
    UnitAdvances(f, lpString, chCount, adv);
    ExpandTabs(lpString, chCount, adv, nTabPositions, lpnTabStopPositions, 8 * f.aveCharWidth,
               x - nTabOrigin);
    std::u16string shown(lpString, static_cast<size_t>(chCount));
    for (char16_t& ch : shown)
        if (ch == u'\t') ch = u' ';
    std::vector<INT> dx(adv.begin(), adv.end());
    ExtTextOutW(hdc, x, y, 0, nullptr, shown.data(), static_cast<UINT>(chCount), dx.data());
    return MAKELONG(Sum(adv), f.Height());
}

namespace {

// One line of DrawTextW after prefixes are taken out: the text shown and which of its
// units carry a mnemonic underline.
struct TextLine {
    std::u16string text;
    std::vector<int> underlined;
    std::vector<int> advances;
    int width = 0;
};

void AppendPrefixed(TextLine& line, const char16_t* s, int n, bool prefixes) {
    for (int i = 0; i < n; ++i) {
        if (prefixes && s[i] == u'&') {
            if (i + 1 < n && s[i + 1] == u'&') {
                line.text += u'&';
                ++i;
                continue;
            }
            if (i + 1 < n) line.underlined.push_back(static_cast<int>(line.text.size()));
            continue;
        }
        line.text += s[i];
    }
}

void Measure(TextLine& line, FontInstance& f, bool expandTabs, int tabWidth) {
    UnitAdvances(f, line.text.data(), static_cast<int>(line.text.size()), line.advances);
    for (size_t i = 0; i < line.text.size(); ++i) {
        if (line.text[i] != u'\t') continue;
        if (expandTabs) {
            int x = 0;
            for (size_t k = 0; k < i; ++k) x += line.advances[k];
            line.advances[i] = NextTab(x, 0, nullptr, tabWidth) - x;
        } else {
            line.advances[i] = 0;
        }
    }
    line.width = Sum(line.advances);
}

// Splits a paragraph into lines no wider than `width`, breaking after white space; a word
// wider than the line is broken only for an edit control.
void WrapInto(std::vector<TextLine>& out, TextLine line, int width, bool breakWords) {
    while (line.width > width && line.text.size() > 1) {
        int x = 0;
        size_t fit = 0;
        while (fit < line.text.size() && x + line.advances[fit] <= width) x += line.advances[fit++];
        size_t cut = std::string::npos;
        for (size_t i = fit + 1; i-- > 0;)
            if (i < line.text.size() && (line.text[i] == u' ' || line.text[i] == u'\t')) {
                cut = i;
                break;
            }
        size_t next;
        if (cut != std::string::npos && cut > 0) {
            next = cut + 1;
        } else if (cut == 0) {
            next = 1;
            cut = 0;
        } else if (breakWords) {
            cut = next = std::max<size_t>(fit, 1);
        } else {
            // No white space in reach: the word overflows up to its end.
            size_t end = fit;
            while (end < line.text.size() && line.text[end] != u' ') ++end;
            if (end >= line.text.size()) break;
            cut = end;
            next = end + 1;
        }
        TextLine head;
        head.text = line.text.substr(0, cut);
        head.advances.assign(line.advances.begin(), line.advances.begin() + static_cast<long>(cut));
        head.width = Sum(head.advances);
        TextLine tail;
        tail.text = line.text.substr(next);
        tail.advances.assign(line.advances.begin() + static_cast<long>(next), line.advances.end());
        tail.width = Sum(tail.advances);
        for (int u : line.underlined) {
            if (u < static_cast<int>(cut)) head.underlined.push_back(u);
            if (u >= static_cast<int>(next)) tail.underlined.push_back(u - static_cast<int>(next));
        }
        out.push_back(std::move(head));
        line = std::move(tail);
    }
    out.push_back(std::move(line));
}

// Cuts a line so that it and an ellipsis fit in `width`.
void EndEllipsis(TextLine& line, FontInstance& f, int width) {
    if (line.width <= width) return;
    const int dots = 3 * f.GlyphFor('.').advance;
    int x = 0;
    size_t keep = 0;
    while (keep < line.text.size() && x + line.advances[keep] + dots <= width)
        x += line.advances[keep++];
    line.text.resize(keep);
    line.advances.resize(keep);
    line.underlined.erase(std::remove_if(line.underlined.begin(), line.underlined.end(),
                                         [&](int u) { return u >= static_cast<int>(keep); }),
                          line.underlined.end());
    for (int i = 0; i < 3; ++i) {
        line.text += u'.';
        line.advances.push_back(f.GlyphFor('.').advance);
    }
    line.width = Sum(line.advances);
}

}  // namespace

// DrawTextW: text laid out in a rectangle. '&' underlines the next character ("&&" shows
// one '&') unless DT_NOPREFIX; DT_HIDEPREFIX drops the underline, DT_PREFIXONLY draws only
// it. DT_SINGLELINE ignores line breaks and allows DT_VCENTER / DT_BOTTOM; DT_WORDBREAK
// wraps at white space; DT_EXPANDTABS moves tabs to stops every eight average character
// widths (DT_TABSTOP: bits 8-15 give the count). DT_CALCRECT only measures, setting the
// rectangle's right and bottom. Returns the height of the text (from the top of the
// rectangle to the text's bottom when DT_VCENTER or DT_BOTTOM moved it), 0 on failure.
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    DeviceContext* dc;
    DrawTarget t;
    bool drawable;
    if (!lprc || !Prepare(hdc, dc, t, drawable)) return 0;
    if (!lpchText && cchText != 0) return 0;
    const int n = Length(lpchText, cchText);
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        if (tabChars == 0) tabChars = 8;
        format &= ~(DT_NOCLIP | DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | 0xFF00u);
    }
    const DcState& s = dc->state;
    FontInstance& f = *FontOf(s);
    const int lineHeight = f.Height() + ((format & DT_EXTERNALLEADING) ? f.externalLeading : 0);
    const int tabWidth = tabChars * f.aveCharWidth;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefixes = !(format & DT_NOPREFIX);
    // The rectangle's coordinates kept within ±2^28, so that no sum of them overflows.
    auto near = [](LONG v) { return std::clamp<LONG>(v, -(1 << 28), 1 << 28); };
    const RECT box{near(lprc->left), near(lprc->top), near(lprc->right), near(lprc->bottom)};
    const int boxWidth = std::max<LONG>(box.right - box.left, 0);

    // Paragraphs, then lines.
    std::vector<TextLine> lines;
    std::vector<std::pair<int, int>> paragraphs;
    if (single) {
        paragraphs.emplace_back(0, n);
    } else {
        int start = 0;
        for (int i = 0; i < n; ++i) {
            if (lpchText[i] == u'\r' || lpchText[i] == u'\n') {
                paragraphs.emplace_back(start, i);
                if (lpchText[i] == u'\r' && i + 1 < n && lpchText[i + 1] == u'\n') ++i;
                start = i + 1;
            }
        }
        paragraphs.emplace_back(start, n);
    }
    for (auto [a, b] : paragraphs) {
        TextLine line;
        std::u16string raw(lpchText + a, lpchText + b);
        if (single)
            raw.erase(std::remove_if(raw.begin(), raw.end(),
                                     [](char16_t c) { return c == u'\r' || c == u'\n'; }),
                      raw.end());
        AppendPrefixed(line, raw.data(), static_cast<int>(raw.size()), prefixes);
        Measure(line, f, (format & DT_EXPANDTABS) != 0, tabWidth);
        if ((format & DT_WORDBREAK) && !single)
            WrapInto(lines, std::move(line), boxWidth, (format & DT_EDITCONTROL) != 0);
        else
            lines.push_back(std::move(line));
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (TextLine& line : lines) EndEllipsis(line, f, boxWidth);

    int maxWidth = 0;
    for (const TextLine& line : lines) maxWidth = std::max(maxWidth, line.width);
    const int total = static_cast<int>(
        std::min<long long>(static_cast<long long>(lines.size()) * lineHeight, 1 << 28));

    int top = box.top;
    if (single && (format & DT_VCENTER))
        top = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = box.bottom - lineHeight;

    if (format & DT_CALCRECT) {
        int left = box.left;
        if (format & DT_CENTER)
            left = box.left + (boxWidth - maxWidth) / 2;
        else if (format & DT_RIGHT)
            left = box.right - maxWidth;
        // The width becomes the widest line's, narrower or wider than it was.
        lprc->left = left;
        lprc->right = left + maxWidth;
        lprc->bottom = box.top + total;
        return total;
    }

    if (drawable) {
        RECT bound{};
        const RECT* boundPtr = nullptr;
        if (!(format & DT_NOCLIP)) {
            POINT a = ToDevice(s, box.left, box.top);
            POINT b = ToDevice(s, box.right, box.bottom);
            bound = RECT{a.x + t.offset.x, a.y + t.offset.y, b.x + t.offset.x, b.y + t.offset.y};
            boundPtr = &bound;
        }
        const uint32_t color = PixelOf(s.textColor);
        const int thick = LineThickness(f);
        int y = top;
        for (const TextLine& line : lines) {
            int x = box.left;
            if (format & DT_CENTER)
                x = box.left + (boxWidth - line.width) / 2;
            else if (format & DT_RIGHT)
                x = box.right - line.width;
            const POINT d = ToDevice(s, x, y);
            const int sx = d.x + t.offset.x, sy = d.y + t.offset.y;
            if (!(format & DT_PREFIXONLY)) {
                if (s.bkMode == OPAQUE && !line.text.empty())
                    FillBounded(t, RECT{sx, sy, sx + line.width, sy + f.Height()}, boundPtr,
                                PixelOf(s.bkColor));
                std::u16string shown = line.text;
                for (char16_t& ch : shown)
                    if (ch == u'\t') ch = u' ';
                DrawGlyphs(t, f, shown.data(), static_cast<int>(shown.size()), line.advances, sx,
                           sy, color, boundPtr);
                if (f.underline)
                    FillBounded(t,
                                RECT{sx, sy + UnderlineRow(f), sx + line.width,
                                     sy + UnderlineRow(f) + thick},
                                boundPtr, color);
            }
            if (!(format & DT_HIDEPREFIX)) {
                for (int u : line.underlined) {
                    int ux = sx;
                    for (int k = 0; k < u; ++k) ux += line.advances[static_cast<size_t>(k)];
                    const int w = line.advances[static_cast<size_t>(u)];
                    const int row = sy + UnderlineRow(f);
                    FillBounded(t, RECT{ux, row, ux + w, row + thick}, boundPtr, color);
                }
            }
            y += lineHeight;
        }
    }
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return top - box.top + lineHeight;
    return total;
}
