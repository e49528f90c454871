// What the tests need of the system beyond the Win32 API: an idle hook (a handler that runs
// when a modal loop, such as an open menu's, waits, and may queue the next input) and a fresh
// desktop for each test. On our own Win32 layer both come from its host interface; on
// Windows the idle hook runs from the WM_ENTERIDLE that a test window hears, and a fresh
// desktop means the thread's windows destroyed, its queue emptied and no key held.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#ifdef _WIN32

namespace testhost {

// Queues input (SendInput, PostMessageW) for the loop that waits; the result says whether it
// did (kept for the signature our own layer has).
using IdleHandler = std::function<bool()>;

inline IdleHandler& IdleHandlerSlot() {
    static IdleHandler handler;
    return handler;
}

inline void SetIdleHandler(IdleHandler handler) {
    IdleHandlerSlot() = std::move(handler);
}

// A test window's WM_ENTERIDLE: the loop that sent it is about to wait.
inline void OnEnterIdle() {
    IdleHandler handler = IdleHandlerSlot();  // a copy: the handler may replace itself
    if (handler) handler();
}

inline BOOL CALLBACK DestroyThreadWindow(HWND hWnd, LPARAM) {
    ::DestroyWindow(hWnd);
    return TRUE;
}

inline void ResetDesktop() {
    ::EnumThreadWindows(::GetCurrentThreadId(), DestroyThreadWindow, 0);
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

}  // namespace testhost

#else

#include <win32/host.h>

namespace testhost {

using win32host::IdleHandler;
using win32host::ResetDesktop;
using win32host::SetIdleHandler;

// Our layer runs the idle handler itself whenever a loop would wait.
inline void OnEnterIdle() {}

}  // namespace testhost

#endif
