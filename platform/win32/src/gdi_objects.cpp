// GDI objects: brushes, pens, fonts and bitmaps in a handle table, the stock objects and
// the system colours of the classic scheme. Stock objects and system-colour brushes live
// for the whole process and ignore DeleteObject.
#include "gdi_internal.h"
#include "window_manager.h"
#include "process_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace win32::internal {

namespace {

// The classic scheme, by COLOR_ index.
constexpr std::array<COLORREF, 31> kSysColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25 (unused)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

struct ObjectTable {
    std::map<uintptr_t, GdiObject> objects;
    uintptr_t next = 0x10000;
    std::array<HGDIOBJ, 20> stock{};
    HGDIOBJ defaultBitmap = nullptr;
    std::array<HBRUSH, kSysColors.size()> sysBrushes{};
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

HGDIOBJ AddStock(GdiObject object) {
    object.stock = true;
    return AddGdiObject(std::move(object));
}

LOGFONTW MakeLogFont(LONG height, LONG weight, const char16_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return lf;
}

void MakeStockObjects(ObjectTable& t) {
    auto brush = [](COLORREF c, UINT style = BS_SOLID) {
        GdiObject o;
        o.type = OBJ_BRUSH;
        o.style = style;
        o.color = c;
        return o;
    };
    auto pen = [](COLORREF c, UINT style = PS_SOLID) {
        GdiObject o;
        o.type = OBJ_PEN;
        o.style = style;
        o.color = c;
        return o;
    };
    auto font = [](LOGFONTW lf) {
        GdiObject o;
        o.type = OBJ_FONT;
        o.font = lf;
        return o;
    };
    t.stock[WHITE_BRUSH] = AddStock(brush(RGB(255, 255, 255)));
    t.stock[LTGRAY_BRUSH] = AddStock(brush(RGB(192, 192, 192)));
    t.stock[GRAY_BRUSH] = AddStock(brush(RGB(128, 128, 128)));
    t.stock[DKGRAY_BRUSH] = AddStock(brush(RGB(64, 64, 64)));
    t.stock[BLACK_BRUSH] = AddStock(brush(RGB(0, 0, 0)));
    t.stock[NULL_BRUSH] = AddStock(brush(0, BS_NULL));
    t.stock[WHITE_PEN] = AddStock(pen(RGB(255, 255, 255)));
    t.stock[BLACK_PEN] = AddStock(pen(RGB(0, 0, 0)));
    t.stock[NULL_PEN] = AddStock(pen(0, PS_NULL));
    t.stock[OEM_FIXED_FONT] = AddStock(font(MakeLogFont(12, FW_NORMAL, u"Courier New")));
    t.stock[ANSI_FIXED_FONT] = AddStock(font(MakeLogFont(12, FW_NORMAL, u"Courier New")));
    t.stock[ANSI_VAR_FONT] = AddStock(font(MakeLogFont(-11, FW_NORMAL, u"MS Sans Serif")));
    t.stock[SYSTEM_FONT] = AddStock(font(MakeLogFont(16, FW_BOLD, u"System")));
    t.stock[DEVICE_DEFAULT_FONT] = AddStock(font(MakeLogFont(16, FW_BOLD, u"System")));
    t.stock[SYSTEM_FIXED_FONT] = AddStock(font(MakeLogFont(15, FW_NORMAL, u"Courier New")));
    t.stock[DEFAULT_GUI_FONT] = AddStock(font(MakeLogFont(-11, FW_NORMAL, u"MS Shell Dlg")));
    GdiObject dcBrush = brush(RGB(255, 255, 255));
    dcBrush.dcColor = true;
    t.stock[DC_BRUSH] = AddStock(dcBrush);
    GdiObject dcPen = pen(RGB(0, 0, 0));
    dcPen.dcColor = true;
    t.stock[DC_PEN] = AddStock(dcPen);
    GdiObject bitmap;
    bitmap.type = OBJ_BITMAP;
    bitmap.bitmap = std::make_shared<Surface>();
    bitmap.bitmap->Resize(1, 1);
    t.defaultBitmap = AddStock(std::move(bitmap));
    for (size_t i = 0; i < kSysColors.size(); ++i)
        t.sysBrushes[i] = static_cast<HBRUSH>(AddStock(brush(kSysColors[i])));
}

ObjectTable& Ready() {
    ObjectTable& t = Table();
    if (!t.stock[WHITE_BRUSH]) MakeStockObjects(t);
    return t;
}

}  // namespace

GdiObject* FindGdiObject(HGDIOBJ handle) noexcept {
    ObjectTable& t = Table();
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : &it->second;
}

HGDIOBJ AddGdiObject(GdiObject object) {
    ObjectTable& t = Table();
    uintptr_t id = t.next;
    t.next += 4;
    t.objects.emplace(id, std::move(object));
    return reinterpret_cast<HGDIOBJ>(id);
}

bool BrushPixel(HBRUSH brush, const DcState& state, uint32_t& pixel) noexcept {
    // A COLOR_x + 1 value, as window classes give it, stands for that system colour.
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= kSysColors.size()) {
        pixel = PixelOf(kSysColors[value - 1]);
        return true;
    }
    const GdiObject* o = FindGdiObject(brush);
    if (!o || o->type != OBJ_BRUSH || o->style == BS_NULL) return false;
    pixel = PixelOf(o->dcColor ? state.dcBrushColor : o->color);
    return true;
}

HGDIOBJ DefaultBitmap() {
    return Ready().defaultBitmap;
}

}  // namespace win32::internal

using namespace win32::internal;

// GetSysColor: the classic scheme; 0 for an index out of range
DWORD WINAPI GetSysColor(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(kSysColors.size())) return 0;
    return kSysColors[nIndex];
}

// GetSysColorBrush: a brush owned by the system, never deleted; null for a bad index
HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(kSysColors.size())) return nullptr;
    return Ready().sysBrushes[nIndex];
}

// GetStockObject: null for an index that names no stock object
HGDIOBJ WINAPI GetStockObject(int i) {
    if (i < 0 || i >= static_cast<int>(Ready().stock.size())) return nullptr;
    return Ready().stock[i];
}

// CreateSolidBrush
HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.style = BS_SOLID;
    o.color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(AddGdiObject(std::move(o)));
}

// CreateBrushIndirect: solid and hollow brushes (a hatched brush is drawn solid)
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (!plbrush) return nullptr;
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.style = plbrush->lbStyle == BS_NULL ? BS_NULL : BS_SOLID;
    o.color = plbrush->lbColor & 0xFFFFFF;
    return static_cast<HBRUSH>(AddGdiObject(std::move(o)));
}

// CreatePen: a width of 0 draws one pixel wide
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) return nullptr;
    GdiObject o;
    o.type = OBJ_PEN;
    o.style = static_cast<UINT>(iStyle);
    o.width = std::max(cWidth, 1);
    o.color = color & 0xFFFFFF;
    return static_cast<HPEN>(AddGdiObject(std::move(o)));
}

// CreatePenIndirect
HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen) {
    if (!plpen) return nullptr;
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

// CreateFontIndirectW: the face is resolved when the font is first used
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
    if (!lplf) return nullptr;
    GdiObject o;
    o.type = OBJ_FONT;
    o.font = *lplf;
    o.font.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddGdiObject(std::move(o)));
}

// CreateFontW: CreateFontIndirectW over the fields given one by one
HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
    LOGFONTW lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfUnderline = bUnderline ? 1 : 0;
    lf.lfStrikeOut = bStrikeOut ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    for (int i = 0; pszFaceName && pszFaceName[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = pszFaceName[i];
    return CreateFontIndirectW(&lf);
}

// CreateCompatibleBitmap: a 32-bit bitmap, black; null for a size of 0 or below
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (hdc && !FindDc(hdc)) return nullptr;
    if (cx <= 0 || cy <= 0 || static_cast<long long>(cx) * cy > (1LL << 28)) return nullptr;
    GdiObject o;
    o.type = OBJ_BITMAP;
    o.bitmap = std::make_shared<Surface>();
    o.bitmap->Resize(cx, cy);
    std::fill(o.bitmap->pixels.begin(), o.bitmap->pixels.end(), 0xFF000000u);
    return static_cast<HBITMAP>(AddGdiObject(std::move(o)));
}

// CreateBitmap: 32-bit bitmaps from 0x00RRGGBB pixels, and 1-bit masks (1 = white)
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void* lpBits) {
    if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || (nBitCount != 1 && nBitCount != 32))
        return nullptr;
    if (static_cast<long long>(nWidth) * nHeight > (1LL << 28)) return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, nWidth, nHeight);
    if (!bitmap || !lpBits) return bitmap;
    Surface& s = *FindGdiObject(bitmap)->bitmap;
    const auto* bytes = static_cast<const BYTE*>(lpBits);
    if (nBitCount == 32) {
        for (size_t i = 0; i < s.pixels.size(); ++i) {
            uint32_t v;
            std::memcpy(&v, bytes + i * 4, 4);
            s.pixels[i] = 0xFF000000u | (v & 0xFFFFFFu);
        }
    } else {
        const int stride = ((nWidth + 15) / 16) * 2;  // rows of 1-bit pixels align to words
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) {
                bool set = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
                s.Row(y)[x] = set ? 0xFFFFFFFFu : 0xFF000000u;
            }
    }
    return bitmap;
}

// DeleteObject: stock objects stay; false for a stale handle or a bitmap selected in a DC
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    GdiObject* o = FindGdiObject(ho);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->type == OBJ_BITMAP && o->selectedInto && FindDc(o->selectedInto)) return FALSE;
    Table().objects.erase(reinterpret_cast<uintptr_t>(ho));
    return TRUE;
}

// GetObjectType: 0 for a handle that is no GDI object
DWORD WINAPI GetObjectType(HGDIOBJ h) {
    if (DeviceContext* dc = FindDc(static_cast<HDC>(h))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
    const GdiObject* o = FindGdiObject(h);
    return o ? o->type : 0;
}

// GetObjectW: copies LOGBRUSH, LOGPEN, LOGFONTW or BITMAP; with no buffer, the size needed
int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
    const GdiObject* o = FindGdiObject(h);
    if (!o) return 0;
    auto copy = [&](const auto& value) {
        const int size = static_cast<int>(sizeof(value));
        if (!pv) return size;
        const int n = std::min(c, size);
        if (n <= 0) return 0;
        std::memcpy(pv, &value, static_cast<size_t>(n));
        return n;
    };
    switch (o->type) {
        case OBJ_BRUSH:
            return copy(LOGBRUSH{o->style, o->color, 0});
        case OBJ_PEN:
            return copy(LOGPEN{o->style, POINT{o->width, 0}, o->color});
        case OBJ_FONT:
            return copy(o->font);
        case OBJ_BITMAP: {
            BITMAP bm{};
            bm.bmWidth = o->bitmap->width;
            bm.bmHeight = o->bitmap->height;
            bm.bmWidthBytes = o->bitmap->width * 4;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = 32;
            return copy(bm);
        }
        default:
            return 0;
    }
}

// MulDiv: rounds half away from zero; -1 when the divisor is 0 or the result overflows
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0) return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long d = nDenominator;
    bool negative = (product < 0) != (d < 0);
    unsigned long long p = product < 0 ? -static_cast<unsigned long long>(product) : product;
    unsigned long long q = d < 0 ? -static_cast<unsigned long long>(d) : d;
    unsigned long long r = (p + q / 2) / q;
    if (r > 0x7FFFFFFFull) return -1;
    return negative ? -static_cast<int>(r) : static_cast<int>(r);
}

namespace win32::internal {

void ResetGdiObjects() noexcept {
    auto& objects = Table().objects;
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->second.stock)
            ++it;
        else
            it = objects.erase(it);
    }
}

}  // namespace win32::internal
