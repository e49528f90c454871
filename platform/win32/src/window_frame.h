// What DefWindowProcW takes from the window frame (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// WM_NCLBUTTONDOWN: a press on the caption's close box tracks the mouse until the button
// is released and sends SC_CLOSE when it is released over the box.
LRESULT FrameNcLButtonDown(HWND hwnd, WPARAM hitTest, LPARAM screenPoint);

// SC_MOVE: moves a top-level window in a modal loop. The arrow keys move it 8 pixels a
// press (with the cursor following); begun by the mouse (byMouse), the window also follows
// the pointer. Enter or a click keeps the new place, Esc puts it back where it was. No key
// reaches any window meanwhile. The window hears WM_ENTERSIZEMOVE, WM_MOVING with each
// proposed rectangle, and WM_EXITSIZEMOVE.
void FrameMoveLoop(HWND hwnd, bool byMouse);

// Whether the caption's close box of the window is pushed in (pressed, with the pointer
// over it), for the painting of the caption.
bool IsCloseBoxPressed(HWND hwnd) noexcept;

// Paints the edges of a child window around its client area: the flat WS_BORDER line,
// the one-pixel WS_EX_STATICEDGE and the sunken two-pixel WS_EX_CLIENTEDGE, from the
// outside in. Nothing for a top-level window or one without edges.
void PaintChildEdges(HWND hwnd);

}  // namespace win32::internal
