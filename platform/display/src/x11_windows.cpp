// Xlib calls for SDL's X11 windows: an error handler for SDL's wake-up messages and
// showing a popup without the keyboard.
#include "x11_windows.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace display::x11 {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler g_next = nullptr;  // the handler installed before ours

int OnError(Display* display, XErrorEvent* error) {
    // A message to a window that no longer exists: SDL's wake-up to a window destroyed
    // meanwhile. Nothing is lost; the loop wakes for the events that follow anyway.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return g_next ? g_next(display, error) : 0;
}

bool IsX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

void LetWakeUpsToGoneWindowsPass() {
    if (!IsX11()) return;
    const ErrorHandler before = XSetErrorHandler(OnError);
    if (before != OnError) g_next = before;
}

bool ShowWithoutKeyboard(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XMapRaised(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
    return true;
}

}  // namespace display::x11
