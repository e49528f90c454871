// The seams between the parts of the thread's message queue (not part of the API).
//
// The queue keeps posted messages; input.cpp keeps the hardware input that becomes
// keyboard and mouse messages when they are retrieved; timers.cpp keeps the timers that
// become WM_TIMER; focus.cpp keeps the focus, active and capture windows. Retrieval asks
// each part in turn, always with the same filter.
#pragma once

#include <windows.h>

#include <optional>

namespace win32::internal {

// What GetMessageW / PeekMessageW look for: a window (with its descendants), only thread
// messages (hwnd -1), or anything (null); and a range of message numbers.
struct MessageFilter {
    HWND hwnd = nullptr;
    UINT first = 0;
    UINT last = 0;

    bool MatchesWindow(HWND target) const noexcept;
    bool MatchesMessage(UINT message) const noexcept;
    bool Matches(HWND target, UINT message) const noexcept {
        return MatchesWindow(target) && MatchesMessage(message);
    }
};

// message_queue.cpp: puts a message at the front of the posted queue, so that it is the
// next one retrieved (the character message that TranslateMessage makes).
void PostMessageAtFront(const MSG& msg);
// Notes that input of the QS_* kinds arrived, for GetQueueStatus.
void NoteArrival(UINT kinds) noexcept;
// Whether DispatchMessageW is delivering a keyboard message now (a menu opened meanwhile
// was opened from the keyboard).
bool DispatchingKeyboardInput() noexcept;

// input.cpp: the next keyboard or mouse message made from queued hardware input that
// the filter accepts. With remove, the input is taken from the queue and the key state
// follows the message (and a button press may activate its window first).
bool NextInputMessage(MSG* msg, const MessageFilter& filter, bool remove);
// The QS_KEY / QS_MOUSEMOVE / QS_MOUSEBUTTON bits of the hardware input now queued.
UINT QueuedInputKinds() noexcept;
// Whether the Alt key released last was pressed and released with nothing else pressed in
// between (asked once, on its release).
bool AltReleasedAlone() noexcept;
// The cursor position in screen coordinates.
POINT CursorPosition() noexcept;

// timers.cpp: the WM_TIMER of the due timer the filter accepts that has waited longest.
// With remove, the timer is due again one period from now.
bool NextTimerMessage(MSG* msg, const MessageFilter& filter, bool remove);
// Whether any timer is due.
bool HasDueTimer();
// Milliseconds until the next timer the filter accepts falls due (0 when one is due), or
// nothing when there is none worth waiting for: a due timer that already ended a wait
// does not end another until it has been retrieved.
std::optional<DWORD> MillisecondsUntilTimerFor(const MessageFilter& filter);
// Marks the due timers the filter accepts as having ended a wait.
void AnnounceDueTimers(const MessageFilter& filter);
// Whether proc is the TIMERPROC of the timer (hwnd, id).
bool IsTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc) noexcept;

// focus.cpp: activates the top-level window of hwnd (state WA_ACTIVE or WA_CLICKACTIVE)
// and returns the window that was active.
HWND ActivateWindow(HWND hwnd, WORD state);
// The focus, active and capture windows, or null (never a window that is gone).
HWND FocusWindow() noexcept;
HWND ActiveWindow() noexcept;
HWND CaptureWindow() noexcept;

}  // namespace win32::internal
