// The menu loop's entry points for the rest of the Win32 layer (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// Opens a window's system menu at a screen point and runs it modally; the chosen command
// is posted to the window as WM_SYSCOMMAND. False when the window has no system menu or
// another menu is open.
bool TrackSystemMenu(HWND hwnd, POINT at, bool byMouse);

// Where the system menu opens: below the system-menu box at the caption's left end.
POINT SystemMenuPosition(HWND hwnd);

// DefWindowProcW's WM_SYSCOMMAND for the menu commands: SC_KEYMENU with ' ' and
// SC_MOUSEMENU open the system menu (after SC_MOUSEMENU, a second press on the box closes
// the window, as a double click on it does). False for any other command.
bool HandleMenuSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);

}  // namespace win32::internal
