// The display host: the backend that shows top-level windows and feeds input (not part of
// the API).
#pragma once

namespace win32::internal {

// Starts the backend (PALIMP_DISPLAY, or SDL where a display is) the first time it is
// needed and installs its event waiter and, on a real desktop, the clipboard bridge.
// Ends the process with a message when PALIMP_DISPLAY names no display, or names sdl and
// no window can open.
void EnsureDisplayHost();

// Presents every top-level window whose pixels changed.
void PresentWindows();

}  // namespace win32::internal
