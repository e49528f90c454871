// What the tests need of the system beyond the Win32 API: an idle hook (a handler that runs
// when a modal loop, such as an open menu's or a dialog's, waits, and may queue the next
// input) and a fresh desktop for each test. On our own Win32 layer both come from its host
// interface. On Windows the handler runs from two places that any message loop reaches: the
// WM_ENTERIDLE that an open menu sends its owner (seen after the owner's window procedure
// handled it), and, outside menus, a thread timer, once a whole period of it has passed
// without the thread taking any other message (its WM_TIMER comes only after all input and
// every other message, so the loop has found its queue empty by then). A fresh desktop
// means the thread's windows destroyed, its queue emptied and no key held.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#ifdef _WIN32

#include <gtest/gtest.h>

namespace testhost {

// Queues input (SendInput, PostMessageW) for the loop that waits, and returns whether it did.
using IdleHandler = std::function<bool()>;

namespace detail {

// Quiet rounds (a timer period each, or a menu's idle message) that a loop may wait with
// nothing queued, for whatever the system itself still has to deliver, before the test fails.
constexpr int kIdleRoundsBeforeGivingUp = 50;

struct IdleState {
    IdleHandler handler;
    UINT_PTR timer = 0;
    HHOOK afterWindowProc = NULL;
    HHOOK getMessage = NULL;
    unsigned messagesTaken = 0;  // every message but the idle timer's
    unsigned messagesAtLastTick = 0;
    bool ticked = false;   // a tick has come since the handler was set or last ran
    bool running = false;  // a step that runs a loop of its own does not start the next one
    int roundsWithNothingQueued = 0;
};

inline IdleState& State() {
    static IdleState state;
    return state;
}

inline BOOL CALLBACK DestroyThreadWindow(HWND hWnd, LPARAM) {
    ::DestroyWindow(hWnd);
    return TRUE;
}

// Runs the handler. A loop that keeps waiting while the handler has nothing more to queue
// would wait for ever: the test fails instead, and the open menus and the thread's windows
// go, so that every loop ends (a dialog's with no result of its own).
inline void RunIdleHandler() {
    IdleState& state = State();
    if (state.running || !state.handler) return;
    IdleHandler handler = state.handler;  // a copy: the handler may replace itself
    state.running = true;
    struct Done {
        ~Done() {
            State().running = false;
            State().ticked = false;
        }
    } done;
    if (handler()) {
        state.roundsWithNothingQueued = 0;
        return;
    }
    if (++state.roundsWithNothingQueued < kIdleRoundsBeforeGivingUp) return;
    state.roundsWithNothingQueued = 0;
    ADD_FAILURE() << "a message loop waits, and the idle handler has no more input for it";
    ::EndMenu();
    ::EnumThreadWindows(::GetCurrentThreadId(), DestroyThreadWindow, 0);
}

// True while the thread tracks a menu: the menu's own idle message runs the handler then, so
// that a test's owner window has seen it first.
inline bool InMenu() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

inline bool IsIdleTick(const MSG& msg) {
    return msg.message == WM_TIMER && msg.hwnd == NULL && msg.wParam == State().timer;
}

// The handler runs at the second of two ticks with no other message between them; in a
// menu only once the handler had nothing to queue (a menu says it is idle once, not again).
inline VOID CALLBACK OnIdleTimer(HWND, UINT, UINT_PTR, DWORD) {
    IdleState& state = State();
    const bool quiet = state.ticked && state.messagesTaken == state.messagesAtLastTick;
    state.ticked = true;
    state.messagesAtLastTick = state.messagesTaken;
    if (quiet && (state.roundsWithNothingQueued > 0 || !InMenu())) RunIdleHandler();
}

inline LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && !IsIdleTick(*reinterpret_cast<const MSG*>(lParam)))
        ++State().messagesTaken;
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

inline LRESULT CALLBACK AfterWindowProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU) RunIdleHandler();
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace detail

inline void SetIdleHandler(IdleHandler handler) {
    detail::IdleState& state = detail::State();
    state.handler = std::move(handler);
    state.ticked = false;
    state.roundsWithNothingQueued = 0;
    const DWORD thread = ::GetCurrentThreadId();
    if (state.handler) {
        if (state.timer == 0)
            state.timer = ::SetTimer(NULL, 0, USER_TIMER_MINIMUM, detail::OnIdleTimer);
        if (state.afterWindowProc == NULL)
            state.afterWindowProc =
                ::SetWindowsHookExW(WH_CALLWNDPROCRET, detail::AfterWindowProc, NULL, thread);
        if (state.getMessage == NULL)
            state.getMessage =
                ::SetWindowsHookExW(WH_GETMESSAGE, detail::OnGetMessage, NULL, thread);
    } else {
        if (state.timer != 0) ::KillTimer(NULL, state.timer);
        if (state.afterWindowProc != NULL) ::UnhookWindowsHookEx(state.afterWindowProc);
        if (state.getMessage != NULL) ::UnhookWindowsHookEx(state.getMessage);
        state.timer = 0;
        state.afterWindowProc = NULL;
        state.getMessage = NULL;
    }
}

inline void ResetDesktop() {
    ::EnumThreadWindows(::GetCurrentThreadId(), detail::DestroyThreadWindow, 0);
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    BYTE state[256] = {};
    ::SetKeyboardState(state);
    if (::OpenClipboard(NULL)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

// The tests' windows are never drawn to a screen of their own on Windows.
inline void UseHeadlessDisplay() {}

}  // namespace testhost

#else

#include <win32/host.h>

namespace testhost {

using win32host::IdleHandler;
using win32host::ResetDesktop;
using win32host::SetIdleHandler;

// The tests' windows draw into memory only, whatever display the environment offers.
inline void UseHeadlessDisplay() {
    win32host::UseDisplayBackend(nullptr);
}

}  // namespace testhost

#endif
