// The default painting of windows, shared by DefWindowProcW and the presentation of
// surfaces (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// WM_ERASEBKGND: fills the client area with the class background brush (a brush, or a
// COLOR_x + 1 value); returns 1 when it erased, 0 when the class has no brush.
LRESULT DefaultEraseBackground(HWND hwnd, HDC hdc);

// WM_ICONERASEBKGND: fills the client area of a minimised window with the desktop colour.
LRESULT DefaultIconEraseBackground(HWND hwnd, HDC hdc);

// WM_PAINT: BeginPaint and EndPaint, so that the update region is validated.
LRESULT DefaultPaint(HWND hwnd);

// WM_NCPAINT: the frame, caption, icon and close box of a top-level window.
void PaintNonClient(HWND hwnd);

}  // namespace win32::internal
