// Choosing the backend: PALIMP_DISPLAY=headless|sdl, or SDL when a display is there.
#include <cstdlib>
#include <cstring>

#include "display/backend.h"

namespace display {

std::unique_ptr<Backend> CreateBackend(std::string* why) {
    const char* chosen = std::getenv("PALIMP_DISPLAY");
    if (chosen && std::strcmp(chosen, "headless") == 0) return CreateHeadlessBackend();
    if (chosen && std::strcmp(chosen, "sdl") == 0) {
        if (auto sdl = CreateSdlBackend(why)) return sdl;
        return nullptr;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) {
        if (auto sdl = CreateSdlBackend(why)) return sdl;
    } else if (why) {
        *why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return CreateHeadlessBackend();
}

}  // namespace display
