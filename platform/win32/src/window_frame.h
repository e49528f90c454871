// What DefWindowProcW takes from the window frame (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// WM_NCLBUTTONDOWN: a press on the caption's close box tracks the mouse until the button
// is released and sends SC_CLOSE when it is released over the box.
LRESULT FrameNcLButtonDown(HWND hwnd, WPARAM hitTest, LPARAM screenPoint);

}  // namespace win32::internal
