// The monitors of the screen, as the display host reports them (not part of the API).
#pragma once

#include <windows.h>

#include <vector>

namespace win32::internal {

struct ScreenMonitor {
    RECT bounds;  // the whole monitor, in screen coordinates
    RECT work;    // the part that windows may use
};

// Replaces the monitors (the primary one first; an empty list: one of 1024 × 768 pixels).
void SetScreenMonitors(std::vector<ScreenMonitor> monitors);

// The monitors of the screen, the primary one first; never empty. Starts the display host
// the first time, since the backend it chooses knows the screen.
const std::vector<ScreenMonitor>& ScreenMonitors();

// The monitors as last reported, without starting the display host (the default screen
// until it has started).
const std::vector<ScreenMonitor>& KnownScreenMonitors() noexcept;

}  // namespace win32::internal
