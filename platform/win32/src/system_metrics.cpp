// System metrics and monitors. The screen is the one the display backend reports (the
// real monitors under SDL, a configurable one headless): its size, work area and
// monitors. Every other metric is the size of the classic look, fixed so that every
// window looks the same on every host.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "host_display.h"
#include "screen.h"
#include "window_manager.h"
#include "failure.h"

using win32::internal::Fail;

namespace win32::internal {
namespace {

std::vector<ScreenMonitor> DefaultMonitors() {
    return {ScreenMonitor{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 768}}};
}

struct ScreenState {
    std::vector<ScreenMonitor> monitors = DefaultMonitors();
    bool known = false;     // the display host has reported them
    bool starting = false;  // the display host is being started
};

ScreenState& Screen() {
    static ScreenState state;
    return state;
}

}  // namespace

void SetScreenMonitors(std::vector<ScreenMonitor> monitors) {
    ScreenState& s = Screen();
    monitors.erase(std::remove_if(monitors.begin(), monitors.end(),
                                  [](const ScreenMonitor& m) {
                                      return m.bounds.right <= m.bounds.left ||
                                             m.bounds.bottom <= m.bounds.top;
                                  }),
                   monitors.end());
    for (ScreenMonitor& m : monitors) {
        // The work area lies within its monitor; an empty one is the whole monitor.
        RECT work{};
        if (!IntersectRect(&work, &m.work, &m.bounds)) work = m.bounds;
        m.work = work;
    }
    s.monitors = monitors.empty() ? DefaultMonitors() : std::move(monitors);
    s.known = true;
}

const std::vector<ScreenMonitor>& ScreenMonitors() {
    ScreenState& s = Screen();
    if (!s.known && !s.starting) {
        s.starting = true;
        EnsureDisplayHost();
        s.starting = false;
    }
    return s.monitors;
}

const std::vector<ScreenMonitor>& KnownScreenMonitors() noexcept {
    return Screen().monitors;
}

}  // namespace win32::internal

using win32::internal::ScreenMonitor;
using win32::internal::ScreenMonitors;

namespace {

constexpr UINT_PTR kFirstMonitorHandle = 0x30001;

const ScreenMonitor& Primary() {
    return ScreenMonitors().front();
}

int Width(const RECT& r) noexcept {
    return r.right - r.left;
}
int Height(const RECT& r) noexcept {
    return r.bottom - r.top;
}

RECT VirtualScreen() {
    RECT all = Primary().bounds;
    for (const ScreenMonitor& m : ScreenMonitors()) UnionRect(&all, &all, &m.bounds);
    return all;
}

HMONITOR HandleOf(size_t index) noexcept {
    return reinterpret_cast<HMONITOR>(kFirstMonitorHandle + index);
}

const ScreenMonitor* MonitorOf(HMONITOR monitor) {
    const auto value = reinterpret_cast<UINT_PTR>(monitor);
    const std::vector<ScreenMonitor>& all = ScreenMonitors();
    if (value < kFirstMonitorHandle || value - kFirstMonitorHandle >= all.size()) return nullptr;
    return &all[value - kFirstMonitorHandle];
}

// The squared distance from a rectangle to a monitor (0 when they touch or overlap).
long long Distance(const RECT& r, const RECT& m) noexcept {
    const long long dx = r.right <= m.left   ? m.left - r.right + 1
                         : r.left >= m.right ? r.left - m.right + 1
                                             : 0;
    const long long dy = r.bottom <= m.top   ? m.top - r.bottom + 1
                         : r.top >= m.bottom ? r.top - m.bottom + 1
                                             : 0;
    return dx * dx + dy * dy;
}

// The monitor that a rectangle overlaps most; for none, what the MONITOR_DEFAULTTO* flag
// asks: no monitor, the primary one or the nearest.
HMONITOR MonitorForRect(const RECT& r, DWORD flags) {
    const std::vector<ScreenMonitor>& all = ScreenMonitors();
    long long bestArea = 0;
    size_t best = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        RECT overlap{};
        if (!IntersectRect(&overlap, &r, &all[i].bounds)) continue;
        const long long area = static_cast<long long>(Width(overlap)) * Height(overlap);
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (best < all.size()) return HandleOf(best);
    // An empty rectangle (a point) inside a monitor overlaps nothing but lies on it.
    for (size_t i = 0; i < all.size(); ++i)
        if (r.left >= all[i].bounds.left && r.left < all[i].bounds.right &&
            r.top >= all[i].bounds.top && r.top < all[i].bounds.bottom)
            return HandleOf(i);
    if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
    if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
    long long nearest = LLONG_MAX;
    for (size_t i = 0; i < all.size(); ++i) {
        const long long d = Distance(r, all[i].bounds);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return HandleOf(best);
}

}  // namespace

// MonitorFromRect: the monitor that the rectangle overlaps most.
HMONITOR WINAPI MonitorFromRect(LPCRECT lprc, DWORD dwFlags) {
    if (!lprc) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    return MonitorForRect(*lprc, dwFlags);
}

// MonitorFromPoint: the monitor that holds the point.
HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags) {
    return MonitorForRect(RECT{pt.x, pt.y, pt.x, pt.y}, dwFlags);
}

// MonitorFromWindow: the monitor that the window's rectangle overlaps most (for a
// minimised window, the rectangle it is restored to).
HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    RECT r{};
    if (!hwnd || !GetWindowRect(hwnd, &r)) {
        if (dwFlags == MONITOR_DEFAULTTONULL) return nullptr;
        return MonitorForRect(Primary().bounds, dwFlags);
    }
    const win32::internal::Window* w = win32::internal::FindWindowObject(hwnd);
    if (w && (w->style & WS_MINIMIZE) && w->normalRect.right > w->normalRect.left)
        r = w->normalRect;
    return MonitorForRect(r, dwFlags);
}

// GetMonitorInfoW: a monitor's rectangle, work area and flags; cbSize says whether the
// caller's structure is a MONITORINFO or a MONITORINFOEXW (which adds a device name).
BOOL WINAPI GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi) {
    const ScreenMonitor* m = MonitorOf(hMonitor);
    if (!lpmi || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXW))) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!m) {
        return Fail(ERROR_INVALID_MONITOR_HANDLE);
    }
    lpmi->rcMonitor = m->bounds;
    lpmi->rcWork = m->work;
    lpmi->dwFlags = m == &ScreenMonitors().front() ? MONITORINFOF_PRIMARY : 0;
    if (lpmi->cbSize == sizeof(MONITORINFOEXW)) {
        auto* ex = reinterpret_cast<LPMONITORINFOEXW>(lpmi);
        const std::string number = std::to_string(m - &ScreenMonitors().front() + 1);
        const std::string name = "\\\\.\\DISPLAY" + number;
        std::fill(std::begin(ex->szDevice), std::end(ex->szDevice), 0);
        std::copy(name.begin(), name.end(), ex->szDevice);
    }
    return TRUE;
}

// GetSystemMetrics: the size or setting named by an SM_* index; 0 for any other index.
// The screen is the primary monitor; the virtual screen holds every monitor.
int WINAPI GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXSCREEN:
            return Width(Primary().bounds);
        case SM_CYSCREEN:
            return Height(Primary().bounds);
        case SM_CXFULLSCREEN:
            return Width(Primary().work);
        case SM_CYFULLSCREEN:
            return Height(Primary().work) - 19;
        case SM_XVIRTUALSCREEN:
            return VirtualScreen().left;
        case SM_YVIRTUALSCREEN:
            return VirtualScreen().top;
        case SM_CXVIRTUALSCREEN:
            return Width(VirtualScreen());
        case SM_CYVIRTUALSCREEN:
            return Height(VirtualScreen());
        case SM_CMONITORS:
            return static_cast<int>(ScreenMonitors().size());
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYCAPTION:
        case SM_CYMENU:
            return 19;
        case SM_CXBORDER:
        case SM_CYBORDER:
        case SM_CXFOCUSBORDER:
        case SM_CYFOCUSBORDER:
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSIZE:
        case SM_CYSIZE:
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE:
            return 18;
        case SM_CYSMCAPTION:
        case SM_CYSMSIZE:
            return 15;
        case SM_CXSMSIZE:
            return 12;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 112;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            return 27;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING:
            return 75;
        case SM_CXMAXIMIZED:
            return Width(Primary().work) + 2 * 4;
        case SM_CYMAXIMIZED:
            return Height(Primary().work) + 2 * 4;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 13;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_SWAPBUTTON:
        default:
            return 0;
    }
}

// SystemParametersInfoW: SPI_GETWORKAREA is the primary monitor's work area.
BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT /*uiParam*/, PVOID pvParam,
                                  UINT /*fWinIni*/) {
    switch (uiAction) {
        case SPI_GETWORKAREA:
            if (!pvParam) break;
            *static_cast<RECT*>(pvParam) = Primary().work;
            return TRUE;
        default:
            break;
    }
    return Fail(ERROR_INVALID_PARAMETER);
}
