// What DefWindowProcW takes from the window frame (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// WM_NCLBUTTONDOWN: a press on the caption's close box tracks the mouse until the button
// is released and sends SC_CLOSE when it is released over the box.
LRESULT FrameNcLButtonDown(HWND hwnd, WPARAM hitTest, LPARAM screenPoint);

// Whether the caption's close box of the window is pushed in (pressed, with the pointer
// over it), for the painting of the caption.
bool IsCloseBoxPressed(HWND hwnd) noexcept;

// Paints the edges of a child window around its client area: the flat WS_BORDER line,
// the one-pixel WS_EX_STATICEDGE and the sunken two-pixel WS_EX_CLIENTEDGE, from the
// outside in. Nothing for a top-level window or one without edges.
void PaintChildEdges(HWND hwnd);

}  // namespace win32::internal
