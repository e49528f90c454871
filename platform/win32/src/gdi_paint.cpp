// Painting: BeginPaint and EndPaint over a window's update region, the default erasing of
// backgrounds, the non-client area of top-level windows (frame, caption, icon, close box)
// and the composition of the pixels that a person sees: the surface, then the caret.
#include "gdi_paint.h"

#include <algorithm>

#include "gdi_internal.h"
#include "scroll_bars.h"
#include "window_frame.h"
#include "window_manager.h"

using namespace win32::internal;

namespace {

RECT ClientArea(const Window* w) noexcept {
    return RECT{0, 0, w->clientRect.right - w->clientRect.left,
                w->clientRect.bottom - w->clientRect.top};
}

bool Empty(const RECT& r) noexcept {
    return r.right <= r.left || r.bottom <= r.top;
}

uint32_t Lerp(COLORREF a, COLORREF b, int i, int n) noexcept {
    auto ch = [&](int shift) {
        const int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        return static_cast<COLORREF>(x + (y - x) * i / std::max(n, 1)) << shift;
    };
    return PixelOf(ch(0) | ch(8) | ch(16));
}

HFONT CaptionFont() {
    static HFONT font = [] {
        LOGFONTW lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        const char16_t face[] = u"Tahoma";
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        GdiObject object;
        object.type = OBJ_FONT;
        object.stock = true;  // lives as long as the process, like the stock fonts
        object.font = lf;
        return static_cast<HFONT>(AddGdiObject(std::move(object)));
    }();
    return font;
}

// The close box: a small raised button with a cross; sunken, the cross moved by a pixel,
// while it is pressed.
void DrawCloseBox(HDC hdc, RECT box, bool pressed) {
    DrawEdge(hdc, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    const int w = 8, h = 7;
    const int x0 = box.left + (box.right - box.left - w) / 2 + (pressed ? 1 : 0);
    const int y0 = box.top + (box.bottom - box.top - h) / 2 + (pressed ? 1 : 0);
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    for (int i = 0; i < h; ++i) {
        RECT a{x0 + i, y0 + i, x0 + i + 2, y0 + i + 1};
        RECT b{x0 + w - 2 - i, y0 + i, x0 + w - i, y0 + i + 1};
        FillRect(hdc, &a, ink);
        FillRect(hdc, &b, ink);
    }
}

}  // namespace

namespace win32::internal {

LRESULT DefaultEraseBackground(HWND hwnd, HDC hdc) {
    Window* w = FindWindowObject(hwnd);
    if (!w || !w->windowClass || !w->windowClass->background) return 0;
    RECT r = ClientArea(w);
    FillRect(hdc, &r, w->windowClass->background);
    return 1;
}

LRESULT DefaultIconEraseBackground(HWND hwnd, HDC hdc) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return 0;
    RECT r = ClientArea(w);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_DESKTOP));
    return 1;
}

LRESULT DefaultPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
    return 0;
}

void PaintNonClient(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (!w || w->parent) return;
    const int width = w->windowRect.right - w->windowRect.left;
    const int height = w->windowRect.bottom - w->windowRect.top;
    const int left = w->clientRect.left - w->windowRect.left;
    const int top = w->clientRect.top - w->windowRect.top;
    const int right = w->windowRect.right - w->clientRect.right;
    const int bottom = w->windowRect.bottom - w->clientRect.bottom;
    if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) return;

    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    // Keep the client area out of reach.
    ExcludeClipRect(hdc, left, top, width - right, height - bottom);
    RECT whole{0, 0, width, height};
    const int frame = std::min({left, right, bottom});
    if (frame >= 3) {
        FillRect(hdc, &whole, GetSysColorBrush(COLOR_3DFACE));
        RECT edge = whole;
        DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    } else if (frame >= 1) {
        FillRect(hdc, &whole, GetSysColorBrush(COLOR_3DFACE));
        FrameRect(hdc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    }

    if ((w->style & WS_CAPTION) == WS_CAPTION && top - frame >= 6) {
        const bool active = GetActiveWindow() == hwnd;
        RECT bar{frame, frame, width - frame, top - 1};
        // A gradient from the caption colour to its gradient partner, column by column.
        DeviceContext* dc = FindDc(hdc);
        DrawTarget target;
        if (dc && ResolveTarget(*dc, target) && target.surface) {
            const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
            const COLORREF to =
                GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
            const int n = bar.right - bar.left;
            for (int i = 0; i < n; ++i) {
                RECT col{target.offset.x + bar.left + i, target.offset.y + bar.top,
                         target.offset.x + bar.left + i + 1, target.offset.y + bar.bottom};
                FillClipped(target, col, Lerp(from, to, i, n - 1));
            }
        }
        int textLeft = bar.left + 3;
        const int barHeight = bar.bottom - bar.top;
        HICON icon = w->iconSmall ? w->iconSmall : w->iconBig;
        if (!icon && w->windowClass) icon = w->windowClass->iconSmall;
        if ((w->style & WS_SYSMENU) && icon) {
            const int size = std::min(16, barHeight - 2);
            DrawIconEx(hdc, bar.left + 2, bar.top + (barHeight - size) / 2, icon, size, size, 0,
                       nullptr, DI_NORMAL);
            textLeft = bar.left + 2 + size + 3;
        }
        int textRight = bar.right - 2;
        if (w->style & WS_SYSMENU) {
            const int boxH = std::max(barHeight - 4, 4);
            const int boxW = boxH + 2;
            RECT box{bar.right - 2 - boxW, bar.top + 2, bar.right - 2, bar.top + 2 + boxH};
            DrawCloseBox(hdc, box, IsCloseBoxPressed(hwnd));
            textRight = box.left - 2;
        }
        RECT text{textLeft, bar.top, textRight, bar.bottom};
        HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawTextW(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(hdc, oldFont);
    }
    ReleaseDC(hwnd, hdc);
}

bool ComposeFrame(HWND topLevel, std::vector<uint32_t>& pixels, int& width, int& height) {
    Window* w = FindWindowObject(topLevel);
    if (!w || w->parent) return false;
    PaintNonClient(topLevel);
    w = FindWindowObject(topLevel);
    if (!w) return false;
    std::shared_ptr<Surface> s = SurfaceOf(w);
    width = s->width;
    height = s->height;
    pixels = s->pixels;
    OverlayCaret(w, pixels, width, height);
    return true;
}

}  // namespace win32::internal

// BeginPaint: takes the update region (validating it), sends WM_ERASEBKGND (or
// WM_ICONERASEBKGND when minimised) when it asked for erasing, and returns a DC clipped to
// the region; fErase tells whether the window must still erase. Null for a stale handle.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window* w = FindWindowObject(hWnd);
    if (!w || !lpPaint) return nullptr;
    RECT update = w->needsPaint ? w->updateRect : RECT{};
    update.left = std::max<LONG>(update.left, 0);
    update.top = std::max<LONG>(update.top, 0);
    const RECT area = ClientArea(w);
    update.right = std::min(update.right, area.right);
    update.bottom = std::min(update.bottom, area.bottom);
    if (Empty(update)) update = RECT{};

    // The DC and its paint region first: when they cannot be had, the call fails and the
    // window still needs its paint.
    HDC hdc = nullptr;
    try {
        hdc = CreateWindowDc(hWnd, false);
        Region paint;
        if (!Empty(update)) paint.push_back(update);
        FindDc(hdc)->paint = std::move(paint);
    } catch (...) {
        if (hdc) FreeDc(hdc);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const bool erase = w->needsErase;
    w->updateRect = RECT{};
    w->needsPaint = false;
    w->needsErase = false;
    w->paintInProgress = true;

    // The frame and the background: drawing that runs out of memory stops where it is.
    BOOL stillToErase = FALSE;
    try {
        if (!w->parent) {
            PaintNonClient(hWnd);
        } else {
            PaintChildEdges(hWnd);
        }
        PaintScrollBars(hWnd);
        if (erase) {
            const UINT msg = IsIconic(hWnd) ? WM_ICONERASEBKGND : WM_ERASEBKGND;
            stillToErase = SendMessageW(hWnd, msg, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
        }
    } catch (...) {
        stillToErase = FALSE;
    }
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    lpPaint->fErase = stillToErase;
    lpPaint->rcPaint = update;
    return hdc;
}

// EndPaint: frees the DC of BeginPaint; the caret shows again
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint) return FALSE;
    DeviceContext* dc = FindDc(lpPaint->hdc);
    if (dc && dc->paint && dc->hwnd == hWnd) FreeDc(lpPaint->hdc);
    if (Window* w = FindWindowObject(hWnd)) w->paintInProgress = false;
    return TRUE;
}
