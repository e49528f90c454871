// Timers and the tick count.
//
// Model: a list of timers, each known by its window and id (a thread timer has no window
// and an id the system chose), with its period, its TIMERPROC and the moment it is next
// due. A due timer yields one WM_TIMER when the queue has nothing else; retrieving it
// makes the timer due again one period later, so a slow loop sees one WM_TIMER, never a
// backlog. Timers of a window that no longer exists are dropped whenever they are looked at.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "message_queue.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

using win32::internal::Fail;

namespace win32::internal {
namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    DWORD period = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
    Clock::time_point armed;  // when it was last set or fired: the oldest waits first
    bool announced = false;   // a wait already ended for it being due; not again until it fires
};

struct TimerState {
    std::vector<Timer> timers;
    UINT_PTR nextThreadId = 1;
};

TimerState& Timers() {
    static TimerState state;
    return state;
}

constexpr DWORD kMinimumPeriod = 10;          // USER_TIMER_MINIMUM
constexpr DWORD kMaximumPeriod = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM

void DropTimersOfDeadWindows() {
    auto& timers = Timers().timers;
    std::erase_if(timers, [](const Timer& timer) {
        return timer.hwnd != nullptr && FindWindowObject(timer.hwnd) == nullptr;
    });
}

Timer* FindTimer(HWND hwnd, UINT_PTR id) noexcept {
    for (Timer& timer : Timers().timers) {
        if (timer.hwnd == hwnd && timer.id == id) return &timer;
    }
    return nullptr;
}

}  // namespace

bool NextTimerMessage(MSG* msg, const MessageFilter& filter, bool remove) {
    if (!filter.MatchesMessage(WM_TIMER)) return false;
    DropTimersOfDeadWindows();
    const Clock::time_point now = Clock::now();
    Timer* chosen = nullptr;
    for (Timer& timer : Timers().timers) {
        if (timer.due > now || !filter.MatchesWindow(timer.hwnd)) continue;
        if (chosen == nullptr || timer.armed < chosen->armed) chosen = &timer;
    }
    if (chosen == nullptr) return false;
    *msg = MSG{};
    msg->hwnd = chosen->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = chosen->id;
    msg->lParam = reinterpret_cast<LPARAM>(chosen->proc);
    msg->time = GetTickCount();
    msg->pt = CursorPosition();
    if (remove) {
        chosen->armed = now;
        chosen->due = now + std::chrono::milliseconds(chosen->period);
        chosen->announced = false;
    }
    return true;
}

bool HasDueTimer() {
    DropTimersOfDeadWindows();
    const Clock::time_point now = Clock::now();
    return std::any_of(Timers().timers.begin(), Timers().timers.end(),
                       [now](const Timer& timer) { return timer.due <= now; });
}

std::optional<DWORD> MillisecondsUntilTimerFor(const MessageFilter& filter) {
    if (!filter.MatchesMessage(WM_TIMER)) return std::nullopt;
    DropTimersOfDeadWindows();
    std::optional<Clock::time_point> next;
    for (const Timer& timer : Timers().timers) {
        if (timer.announced || !filter.MatchesWindow(timer.hwnd)) continue;
        if (!next || timer.due < *next) next = timer.due;
    }
    if (!next) return std::nullopt;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    return static_cast<DWORD>(std::max<long long>(wait.count(), 0));
}

void AnnounceDueTimers(const MessageFilter& filter) {
    if (!filter.MatchesMessage(WM_TIMER)) return;
    const Clock::time_point now = Clock::now();
    for (Timer& timer : Timers().timers) {
        if (timer.due <= now && filter.MatchesWindow(timer.hwnd)) timer.announced = true;
    }
}

bool IsTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc) noexcept {
    const Timer* timer = FindTimer(hwnd, id);
    return timer != nullptr && reinterpret_cast<LPARAM>(timer->proc) == proc;
}

void ResetTimers() noexcept {
    Timers().timers.clear();
    Timers().nextThreadId = 1;
}

}  // namespace win32::internal

// SetTimer: starts or restarts the timer (hWnd, nIDEvent); a null hWnd makes a thread timer
// with a new id unless nIDEvent names an existing one. Periods are kept within
// USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM. A stale window fails.
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    using namespace win32::internal;
    if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    TimerState& state = Timers();
    Timer* timer = FindTimer(hWnd, nIDEvent);
    if (timer == nullptr) {
        Timer fresh;
        fresh.hwnd = hWnd;
        if (hWnd != nullptr) {
            fresh.id = nIDEvent;
        } else {
            while (FindTimer(nullptr, state.nextThreadId) != nullptr || state.nextThreadId == 0) {
                ++state.nextThreadId;
            }
            fresh.id = state.nextThreadId++;
        }
        state.timers.push_back(fresh);
        timer = &state.timers.back();
    }
    const auto now = Clock::now();
    timer->period = std::clamp<DWORD>(uElapse, kMinimumPeriod, kMaximumPeriod);
    timer->proc = lpTimerFunc;
    timer->armed = now;
    timer->due = now + std::chrono::milliseconds(timer->period);
    if (hWnd == nullptr) return timer->id;
    return nIDEvent != 0 ? nIDEvent : 1;
}

// KillTimer: stops the timer (hWnd, uIDEvent); FALSE when there is no such timer.
BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    using namespace win32::internal;
    if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    auto& timers = Timers().timers;
    const auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) {
        return timer.hwnd == hWnd && timer.id == uIDEvent;
    });
    if (it == timers.end()) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    timers.erase(it);
    return TRUE;
}

// GetTickCount: milliseconds of the monotonic clock (the one std::chrono::steady_clock reads), at
// the resolution of the system's tick as Win32's count has it; wraps after 49.7 days as Win32's
// does. The coarse clock is read without asking the hardware, a few nanoseconds against some
// thirty, and the count is asked for on every keystroke.
DWORD WINAPI GetTickCount() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    return static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                              static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL);
}
