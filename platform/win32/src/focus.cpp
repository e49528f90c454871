// The keyboard focus, the active window and the mouse capture.
//
// Model: three window handles. The focus window receives keyboard messages; the active
// window is the top-level window that contains it (or that has no focused descendant);
// the capture window receives every mouse message. A handle whose window is gone reads
// as null. Changing the focus sends WM_KILLFOCUS to the old window before WM_SETFOCUS to
// the new one; focusing a window of another top-level window activates that one first
// (WM_NCACTIVATE and WM_ACTIVATE to the old, then to the new). The focus has already
// moved when WM_KILLFOCUS arrives, so a handler that moves it again has the last word.
#include "message_queue.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

using win32::internal::Fail;

namespace win32::internal {
namespace {

struct FocusState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};

FocusState& Focus() {
    static FocusState state;
    return state;
}

HWND Live(HWND& hwnd) noexcept {
    if (hwnd != nullptr && FindWindowObject(hwnd) == nullptr) hwnd = nullptr;
    return hwnd;
}

HWND TopLevelHandle(HWND hwnd) noexcept {
    Window* top = TopLevelOf(FindWindowObject(hwnd));
    return top != nullptr ? top->handle : nullptr;
}

bool IsWithin(HWND ancestor, HWND hwnd) noexcept {
    for (Window* window = FindWindowObject(hwnd); window != nullptr;
         window = FindWindowObject(window->parent)) {
        if (window->handle == ancestor) return true;
    }
    return false;
}

BOOL IsMinimized(HWND hwnd) noexcept {
    Window* window = FindWindowObject(hwnd);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0;
}

}  // namespace

HWND FocusWindow() noexcept {
    return Live(Focus().focus);
}
HWND ActiveWindow() noexcept {
    return Live(Focus().active);
}
HWND CaptureWindow() noexcept {
    return Live(Focus().capture);
}

HWND ActivateWindow(HWND hwnd, WORD how) {
    FocusState& state = Focus();
    const HWND top = TopLevelHandle(hwnd);
    const HWND old = Live(state.active);
    if (top == old) return old;
    if (old != nullptr) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(top));
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsMinimized(old)),
                     reinterpret_cast<LPARAM>(top));
        // The focus leaves the window that is no longer active.
        const HWND focus = Live(state.focus);
        if (focus != nullptr && IsWithin(old, focus)) {
            state.focus = nullptr;
            SendMessageW(focus, WM_KILLFOCUS, 0, 0);
        }
    }
    state.active = top != nullptr && FindWindowObject(top) != nullptr ? top : nullptr;
    if (state.active != nullptr) {
        SendMessageW(top, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
        SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(how, IsMinimized(top)),
                     reinterpret_cast<LPARAM>(old));
    }
    return old;
}

void ResetFocus() noexcept {
    Focus() = FocusState{};
}

}  // namespace win32::internal

using win32::internal::FindWindowObject;
using win32::internal::Focus;

// SetFocus: WM_KILLFOCUS to the old focus window, then WM_SETFOCUS to the new one,
// activating its top-level window first; null removes the focus. Returns the old focus.
HWND WINAPI SetFocus(HWND hWnd) {
    win32::internal::FocusState& state = Focus();
    const HWND old = win32::internal::Live(state.focus);
    if (hWnd == nullptr) {
        if (old != nullptr) {
            state.focus = nullptr;
            SendMessageW(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    if (FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    if (hWnd == old) return old;
    const HWND top = win32::internal::TopLevelHandle(hWnd);
    if (win32::internal::Live(state.active) != top) {
        win32::internal::ActivateWindow(top, WA_ACTIVE);
        if (FindWindowObject(hWnd) == nullptr) return old;
    }
    // Activation may have moved the focus already (to the top-level window).
    const HWND losing = win32::internal::Live(state.focus);
    if (losing == hWnd) return old;
    // The focus has moved by the time the old window hears of it.
    state.focus = hWnd;
    if (losing != nullptr) {
        SendMessageW(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
        // A WM_KILLFOCUS handler that moved the focus elsewhere has the last word.
        if (win32::internal::Live(state.focus) != hWnd) return old;
    }
    SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
    return old;
}

// GetFocus: the window with the keyboard focus, or null.
HWND WINAPI GetFocus() {
    return win32::internal::FocusWindow();
}

// SetActiveWindow: activates the top-level window of hWnd; returns the window that was
// active. A stale window fails with null.
HWND WINAPI SetActiveWindow(HWND hWnd) {
    if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    return win32::internal::ActivateWindow(hWnd, WA_ACTIVE);
}

// GetActiveWindow: the active top-level window, or null.
HWND WINAPI GetActiveWindow() {
    return win32::internal::ActiveWindow();
}

// SetForegroundWindow: with one program on the desktop, the same as activating it.
BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    if (FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    win32::internal::ActivateWindow(hWnd, WA_ACTIVE);
    return TRUE;
}

// GetForegroundWindow: the active window.
HWND WINAPI GetForegroundWindow() {
    return win32::internal::ActiveWindow();
}

// SetCapture: every mouse message goes to hWnd until the capture is released; the window
// that loses the capture gets WM_CAPTURECHANGED with the new one. Returns the old capture.
HWND WINAPI SetCapture(HWND hWnd) {
    win32::internal::FocusState& state = Focus();
    if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    const HWND old = win32::internal::Live(state.capture);
    state.capture = hWnd;
    if (old != nullptr && old != hWnd) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return old;
}

// ReleaseCapture: ends the capture; the window that had it gets WM_CAPTURECHANGED.
BOOL WINAPI ReleaseCapture() {
    win32::internal::FocusState& state = Focus();
    const HWND old = win32::internal::Live(state.capture);
    state.capture = nullptr;
    if (old != nullptr) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// GetCapture: the window that has the mouse capture, or null.
HWND WINAPI GetCapture() {
    return win32::internal::CaptureWindow();
}
