// The standard scroll bars of a window with WS_VSCROLL or WS_HSCROLL: their place beside
// the client area, their drawing in the classic look, hit testing, and the tracking loop
// that a press on them starts (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

struct Window;

// Draws the window's scroll bars (and the box where two meet) in its non-client area.
void PaintScrollBars(HWND hwnd);

// HTVSCROLL or HTHSCROLL for a screen point on one of the window's scroll bars, else 0.
LRESULT ScrollBarHitTest(const Window* w, POINT screen) noexcept;

// WM_NCLBUTTONDOWN on HTVSCROLL or HTHSCROLL: an arrow scrolls a line, the track beside
// the thumb a page, both again and again while held; the thumb follows the pointer with
// SB_THUMBTRACK and ends with SB_THUMBPOSITION; every press ends with SB_ENDSCROLL. The
// requests go to the window as WM_VSCROLL or WM_HSCROLL.
void TrackScrollBar(HWND hwnd, WPARAM hitTest, LPARAM screenPoint);

}  // namespace win32::internal
