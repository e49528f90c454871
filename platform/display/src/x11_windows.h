// What the SDL backend does through Xlib itself when SDL's windows are X11 windows.
#pragma once

#include <SDL.h>

namespace display::x11 {

// SDL wakes its waiting event loop by sending a message, on a second connection of its
// own, to its newest window. When that window has just been destroyed on the main
// connection, the X server may take the destruction first and answer the message with a
// BadWindow error, and Xlib's default handler ends the program as its next event comes
// in. Installs an error handler that lets that one harmless error pass and hands every
// other error to the handler before it. Call after SDL's video has started (SDL installs
// its own handler then); does nothing where the driver is not X11.
void LetWakeUpsToGoneWindowsPass();

// Maps a window created hidden, raised above the others, without giving it the keyboard
// (SDL's own showing hands the keyboard to every window it shows when no window manager
// runs, so a menu would take it from its owner). False when the window is not an X11
// window; the caller shows it the SDL way then.
bool ShowWithoutKeyboard(SDL_Window* window);

}  // namespace display::x11
