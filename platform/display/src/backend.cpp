// Choosing the backend: PALIMP_DISPLAY=headless|sdl, or SDL when a display is there.
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/backend.h"

namespace display {

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<Backend> CreateBackend(std::string* why) {
    const char* chosen = std::getenv("PALIMP_DISPLAY");
    if (chosen && *chosen) {
        if (std::strcmp(chosen, "headless") == 0) return CreateHeadlessBackend();
        if (std::strcmp(chosen, "sdl") != 0) {
            if (why)
                *why = std::string("PALIMP_DISPLAY=") + chosen +
                       " names no display; the choices are PALIMP_DISPLAY=sdl (a real window), "
                       "PALIMP_DISPLAY=headless (the windows stay in memory), or leaving it "
                       "unset (a real window where there is a desktop)";
            return nullptr;
        }
        // Without a display SDL can only fail, after its own complaints on standard error;
        // a video driver named on purpose is still tried.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        std::string reason = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (HasDisplay() || (driver && *driver)) {
            if (auto sdl = CreateSdlBackend(&reason)) return sdl;
        }
        if (why)
            *why = "PALIMP_DISPLAY=sdl, but no window can be opened: " + reason +
                   ".\nRun it on a desktop, under xvfb-run, or with PALIMP_DISPLAY=headless";
        return nullptr;
    }
    if (HasDisplay()) {
        if (auto sdl = CreateSdlBackend(why)) return sdl;
    } else if (why) {
        *why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return CreateHeadlessBackend();
}

}  // namespace display
