// The standard scroll bars of a window (see scroll_bars.h) and the API that sets them:
// SetScrollInfo, GetScrollInfo, SetScrollPos, GetScrollPos, SetScrollRange, GetScrollRange.
//
// A vertical bar stands right of the client area and a horizontal one below it, in the room
// that WS_VSCROLL and WS_HSCROLL leave in the non-client area; where both meet a plain box
// fills the corner. A bar is an arrow button at each end and the track between them, with
// the thumb in the track: its length shows the page against the range and its place the
// position. A bar whose range is no larger than its page shows no thumb.
#include "scroll_bars.h"

#include <windowsx.h>

#include <algorithm>

#include "window_manager.h"

namespace win32::internal {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFF0;  // the tracking loop's own timer
constexpr UINT kFirstDelay = 400;          // ms before a held arrow or page repeats
constexpr UINT kRepeatDelay = 50;

enum Part { kNone = -1, kFirstArrow, kSecondArrow, kPageBefore, kPageAfter, kThumb };

bool HasBar(const Window* w, int which) noexcept {
    return (w->style & (which == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

struct Geometry {
    bool vertical = true;
    RECT bar{};
    RECT first{};   // the arrow at the top or left
    RECT second{};  // the arrow at the bottom or right
    RECT track{};
    RECT thumb{};  // empty when the bar has no thumb
    int trackLength = 0;
    int thumbLength = 0;
    int maxPos = 0;  // the largest position the range and page allow
};

int Along(const Geometry& g, POINT p) noexcept {
    return g.vertical ? p.y : p.x;
}

bool Inside(const RECT& r, POINT p) noexcept {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The largest position of a bar: the range's end less the page.
int MaxPosOf(const ScrollBarState& s) noexcept {
    if (s.page == 0) return s.max;
    const long long last = static_cast<long long>(s.max) - static_cast<long long>(s.page) + 1;
    return static_cast<int>(std::max<long long>(s.min, last));
}

// A bar's parts in window coordinates; false when the window has no such bar.
bool GeometryOf(const Window* w, int which, bool tracking, Geometry& g) {
    if (!w || !HasBar(w, which)) return false;
    const RECT client{
        w->clientRect.left - w->windowRect.left, w->clientRect.top - w->windowRect.top,
        w->clientRect.right - w->windowRect.left, w->clientRect.bottom - w->windowRect.top};
    g.vertical = which == SB_VERT;
    if (g.vertical) {
        g.bar = RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
                     client.bottom};
    } else {
        g.bar = RECT{client.left, client.bottom, client.right,
                     client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    const int length = g.vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
    int arrow = GetSystemMetrics(g.vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    if (2 * arrow > length) arrow = length / 2;
    g.first = g.bar;
    g.second = g.bar;
    g.track = g.bar;
    if (g.vertical) {
        g.first.bottom = g.bar.top + arrow;
        g.second.top = g.bar.bottom - arrow;
        g.track.top = g.first.bottom;
        g.track.bottom = g.second.top;
    } else {
        g.first.right = g.bar.left + arrow;
        g.second.left = g.bar.right - arrow;
        g.track.left = g.first.right;
        g.track.right = g.second.left;
    }
    g.trackLength = std::max(0, length - 2 * arrow);

    const ScrollBarState& s = w->scrollBars[which];
    g.maxPos = MaxPosOf(s);
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    const bool scrollable =
        s.max > s.min && (s.page == 0 || static_cast<long long>(s.page) < range);
    const int minThumb = GetSystemMetrics(g.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (!scrollable || g.trackLength < minThumb) return true;
    g.thumbLength = s.page == 0
                        ? minThumb
                        : static_cast<int>(std::max<long long>(
                              minThumb, static_cast<long long>(g.trackLength) * s.page / range));
    const int pos = tracking ? s.trackPos : s.pos;
    const long long span = static_cast<long long>(g.maxPos) - s.min;
    const int offset =
        span <= 0 ? 0
                  : static_cast<int>(static_cast<long long>(g.trackLength - g.thumbLength) *
                                     (std::clamp(pos, s.min, g.maxPos) - s.min) / span);
    g.thumb = g.track;
    if (g.vertical) {
        g.thumb.top = g.track.top + offset;
        g.thumb.bottom = g.thumb.top + g.thumbLength;
    } else {
        g.thumb.left = g.track.left + offset;
        g.thumb.right = g.thumb.left + g.thumbLength;
    }
    return true;
}

Part PartAt(const Geometry& g, POINT p) noexcept {
    if (!Inside(g.bar, p)) return kNone;
    if (Inside(g.first, p)) return kFirstArrow;
    if (Inside(g.second, p)) return kSecondArrow;
    if (g.thumbLength == 0) return kNone;  // nothing to scroll
    if (Inside(g.thumb, p)) return kThumb;
    return Along(g, p) < (g.vertical ? g.thumb.top : g.thumb.left) ? kPageBefore : kPageAfter;
}

// A small filled triangle pointing up, down, left or right, centred in a box.
void DrawArrowGlyph(HDC dc, const RECT& box, bool vertical, bool towardsStart, COLORREF colour) {
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const int size = std::max(1, std::min(w, h) / 4);  // rows of the triangle
    HBRUSH brush = CreateSolidBrush(colour);
    const int cx = box.left + w / 2;
    const int cy = box.top + h / 2;
    for (int i = 0; i < size; ++i) {
        // Row i from the tip: 2 i + 1 pixels wide.
        const int along = towardsStart ? i - size / 2 : size / 2 - i;
        RECT row = vertical ? RECT{cx - i, cy + along, cx + i + 1, cy + along + 1}
                            : RECT{cx + along, cy - i, cx + along + 1, cy + i + 1};
        FillRect(dc, &row, brush);
    }
    DeleteObject(brush);
}

void PaintBar(HDC dc, const Window* w, int which) {
    Geometry g;
    const bool tracking = w->scrollPressed >= 0 && (w->scrollPressed >> 4) == which;
    const int pressed = tracking ? (w->scrollPressed & 0xF) : kNone;
    if (!GeometryOf(w, which, tracking && pressed == kThumb, g)) return;
    const bool enabled = g.thumbLength > 0;
    FillRect(dc, &g.track, GetSysColorBrush(COLOR_SCROLLBAR));
    if (pressed == kPageBefore || pressed == kPageAfter) {
        RECT held = g.track;
        const bool before = pressed == kPageBefore;
        if (g.vertical && before) held.bottom = g.thumb.top;
        if (g.vertical && !before) held.top = g.thumb.bottom;
        if (!g.vertical && before) held.right = g.thumb.left;
        if (!g.vertical && !before) held.left = g.thumb.right;
        FillRect(dc, &held, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    const COLORREF glyph = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (const Part part : {kFirstArrow, kSecondArrow}) {
        RECT box = part == kFirstArrow ? g.first : g.second;
        FillRect(dc, &box, GetSysColorBrush(COLOR_3DFACE));
        RECT edge = box;
        DrawEdge(dc, &edge, pressed == part ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (pressed == part) OffsetRect(&box, 1, 1);
        DrawArrowGlyph(dc, box, g.vertical, part == kFirstArrow, glyph);
    }
    if (enabled) {
        RECT thumb = g.thumb;
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

ScrollBarState* StateOf(HWND hwnd, int which, Window** window = nullptr) noexcept {
    if (which != SB_HORZ && which != SB_VERT) return nullptr;
    Window* w = FindWindowObject(hwnd);
    if (!w) return nullptr;
    if (window) *window = w;
    return &w->scrollBars[which];
}

void Redraw(HWND hwnd, BOOL redraw) {
    Window* w = FindWindowObject(hwnd);
    if (redraw && w && IsWindowVisible(hwnd) && (w->style & (WS_VSCROLL | WS_HSCROLL)))
        PaintScrollBars(hwnd);
}

}  // namespace

void PaintScrollBars(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (!w || !(w->style & (WS_VSCROLL | WS_HSCROLL))) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    PaintBar(dc, w, SB_VERT);
    PaintBar(dc, w, SB_HORZ);
    Geometry v;
    Geometry h;
    if (GeometryOf(w, SB_VERT, false, v) && GeometryOf(w, SB_HORZ, false, h)) {
        const RECT corner{v.bar.left, h.bar.top, v.bar.right, h.bar.bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_3DFACE));
    }
    ReleaseDC(hwnd, dc);
}

LRESULT ScrollBarHitTest(const Window* w, POINT screen) noexcept {
    if (!w || !(w->style & (WS_VSCROLL | WS_HSCROLL))) return 0;
    RECT window{};
    GetWindowRect(w->handle, &window);
    const POINT p{screen.x - window.left, screen.y - window.top};
    try {
        Geometry g;
        if (GeometryOf(w, SB_VERT, false, g) && Inside(g.bar, p)) return HTVSCROLL;
        if (GeometryOf(w, SB_HORZ, false, g) && Inside(g.bar, p)) return HTHSCROLL;
    } catch (...) {
    }
    return 0;
}

void TrackScrollBar(HWND hwnd, WPARAM hitTest, LPARAM screenPoint) {
    const int which = hitTest == HTVSCROLL ? SB_VERT : SB_HORZ;
    const UINT message = which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    auto pointOf = [hwnd](POINT screen) {
        RECT window{};
        GetWindowRect(hwnd, &window);
        return POINT{screen.x - window.left, screen.y - window.top};
    };
    POINT at = pointOf(POINT{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)});
    Geometry g;
    Window* w = FindWindowObject(hwnd);
    if (!GeometryOf(w, which, false, g)) return;
    const Part part = PartAt(g, at);
    if (part == kNone) return;
    static constexpr WORD kCodes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
    auto send = [&](WORD code, int pos) {
        SendMessageW(hwnd, message, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
    };

    const int grab = Along(g, at) - (g.vertical ? g.thumb.top : g.thumb.left);
    w->scrollBars[which].trackPos = w->scrollBars[which].pos;
    w->scrollPressed = (which << 4) | part;
    SetCapture(hwnd);
    PaintScrollBars(hwnd);
    if (part != kThumb) {
        send(kCodes[part], 0);
        SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
    }
    MSG msg{};
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        if (got == -1) break;
        w = FindWindowObject(hwnd);
        if (!w) break;
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
            // Held down: again, while the pointer stays on the part (a page part ends where
            // the thumb has come to the pointer).
            POINT cursor{};
            GetCursorPos(&cursor);
            Geometry now;
            if (part != kThumb && GeometryOf(w, which, false, now) &&
                PartAt(now, pointOf(cursor)) == part)
                send(kCodes[part], 0);
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            continue;
        }
        const bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                           (msg.message >= WM_NCMOUSEMOVE && msg.message <= 0x00A9);
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && part == kThumb) {
            POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (msg.message == WM_MOUSEMOVE) ClientToScreen(hwnd, &screen);
            Geometry now;
            if (!GeometryOf(w, which, true, now) || now.thumbLength == 0) continue;
            ScrollBarState& s = w->scrollBars[which];
            const int room = now.trackLength - now.thumbLength;
            const int start = g.vertical ? now.track.top : now.track.left;
            const int offset = std::clamp(Along(now, pointOf(screen)) - grab - start, 0, room);
            const long long span = static_cast<long long>(now.maxPos) - s.min;
            const int pos =
                room <= 0 ? s.min : static_cast<int>(s.min + (span * offset + room / 2) / room);
            if (pos != s.trackPos) {
                s.trackPos = pos;
                send(SB_THUMBTRACK, pos);
                PaintScrollBars(hwnd);
            }
            continue;
        }
        if (mouse) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(hwnd, kRepeatTimer);
    if (IsWindow(hwnd) && GetCapture() == hwnd) ReleaseCapture();
    if (Window* live = FindWindowObject(hwnd)) {
        const int trackPos = live->scrollBars[which].trackPos;
        if (part == kThumb) send(SB_THUMBPOSITION, trackPos);
        if (IsWindow(hwnd)) send(SB_ENDSCROLL, 0);
        if ((live = FindWindowObject(hwnd))) live->scrollPressed = -1;
        PaintScrollBars(hwnd);
    }
}

}  // namespace win32::internal

using namespace win32::internal;

// SetScrollInfo: the range, page and position that fMask names; the page is cut to the
// range and the position kept inside what they allow. Returns the position.
int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
    ScrollBarState* s = StateOf(hwnd, nBar);
    if (!s || !lpsi) return 0;
    if (lpsi->fMask & SIF_RANGE) {
        s->min = lpsi->nMin;
        s->max = std::max(lpsi->nMin, lpsi->nMax);
    }
    if (lpsi->fMask & SIF_PAGE) s->page = lpsi->nPage;
    const long long range = static_cast<long long>(s->max) - s->min + 1;
    if (static_cast<long long>(s->page) > range) s->page = static_cast<UINT>(range);
    if (lpsi->fMask & SIF_POS) s->pos = lpsi->nPos;
    s->pos = std::clamp(s->pos, s->min, MaxPosOf(*s));
    Redraw(hwnd, redraw);
    return s->pos;
}

// GetScrollInfo: what fMask asks for; FALSE for a window without that scroll bar.
BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
    Window* w = nullptr;
    const ScrollBarState* s = StateOf(hwnd, nBar, &w);
    if (!s || !lpsi || !HasBar(w, nBar)) return FALSE;
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = s->min;
        lpsi->nMax = s->max;
    }
    if (lpsi->fMask & SIF_PAGE) lpsi->nPage = s->page;
    if (lpsi->fMask & SIF_POS) lpsi->nPos = s->pos;
    if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = s->trackPos;
    return TRUE;
}

// SetScrollPos: the position (kept inside the range); returns the one before.
int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    ScrollBarState* s = StateOf(hWnd, nBar);
    if (!s) return 0;
    const int before = s->pos;
    s->pos = std::clamp(nPos, s->min, MaxPosOf(*s));
    Redraw(hWnd, bRedraw);
    return before;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
    const ScrollBarState* s = StateOf(hWnd, nBar);
    return s ? s->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    if (!StateOf(hWnd, nBar)) return FALSE;
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    const ScrollBarState* s = StateOf(hWnd, nBar);
    if (!s || !lpMinPos || !lpMaxPos) return FALSE;
    *lpMinPos = s->min;
    *lpMaxPos = s->max;
    return TRUE;
}
