// A small fixture for the message queue, input and focus tests: windows whose procedure
// writes every message it receives into a log (with the key state it saw), and helpers
// that build SendInput records and pump the queue.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "support/messages.h"
#include "win32/host.h"

namespace queue_test {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    SHORT shift;  // GetKeyState(VK_SHIFT) while the message was processed
    SHORT key;    // GetKeyState(wParam) for key messages
};

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

// What a window answers to WM_MOUSEACTIVATE, when not the default.
inline std::map<HWND, LRESULT>& MouseActivateAnswers() {
    static std::map<HWND, LRESULT> answers;
    return answers;
}

// Extra behaviour for a message, run before the message is logged.
inline std::function<void(HWND, UINT, WPARAM, LPARAM)>& OnMessage() {
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> hook;
    return hook;
}

inline bool IsKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnMessage()) OnMessage()(hwnd, message, wParam, lParam);
    const SHORT key = IsKeyMessage(message) ? GetKeyState(static_cast<int>(wParam & 0xFF)) : 0;
    Log().push_back(Logged{hwnd, message, wParam, lParam, GetKeyState(VK_SHIFT), key});
    if (message == WM_MOUSEACTIVATE) {
        auto it = MouseActivateAnswers().find(hwnd);
        if (it != MouseActivateAnswers().end()) return it->second;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr const WCHAR* kPlainClass = u"QueueTestWindow";
constexpr const WCHAR* kDoubleClickClass = u"QueueTestDoubleClicks";

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(false); }

    // A fresh desktop with the test classes registered (each case of a table starts here).
    static void Fresh(bool reset = true) {
        if (reset) win32host::ResetDesktop();
        Log().clear();
        MouseActivateAnswers().clear();
        OnMessage() = nullptr;
        for (auto [name, style] : {std::pair{kPlainClass, 0u}, {kDoubleClickClass, CS_DBLCLKS}}) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.style = style;
            wc.lpfnWndProc = LoggingProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = name;
            ASSERT_NE(RegisterClassExW(&wc), 0);
        }
    }

    void TearDown() override {
        OnMessage() = nullptr;
        win32host::ResetDesktop();
    }

    // A visible top-level window without frame, so that its client area is the window.
    static HWND TopLevel(int x, int y, int width, int height, const WCHAR* cls = kPlainClass) {
        HWND hwnd = CreateWindowExW(0, cls, u"top", WS_POPUP | WS_VISIBLE, x, y, width, height,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    static HWND Child(HWND parent, int x, int y, int width, int height, int id = 1,
                      const WCHAR* cls = kPlainClass, DWORD style = WS_VISIBLE) {
        HWND hwnd = CreateWindowExW(0, cls, u"child", WS_CHILD | style, x, y, width, height, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                    GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    // Retrieves (without translating) every message waiting, dispatching each; returns
    // them in order. WM_PAINT is dispatched too, so that painting does not repeat.
    static std::vector<MSG> Drain(UINT first = 0, UINT last = 0) {
        std::vector<MSG> seen;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, first, last, PM_REMOVE)) {
            seen.push_back(msg);
            DispatchMessageW(&msg);
        }
        return seen;
    }

    // The whole loop: retrieve, translate, dispatch.
    static void Pump() { test_support::PumpMessages(); }

    // The logged messages of the given numbers, in order.
    static std::vector<queue_test::Logged> Picked(std::initializer_list<UINT> messages) {
        std::vector<queue_test::Logged> picked;
        for (const queue_test::Logged& entry : Log()) {
            for (UINT message : messages) {
                if (entry.message == message) picked.push_back(entry);
            }
        }
        return picked;
    }
};

inline INPUT Key(WORD vk, bool up = false, DWORD flags = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

inline INPUT Character(WCHAR ch, bool up = false) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = ch;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

inline INPUT Mouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0, DWORD time = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    input.mi.time = time;
    return input;
}

inline UINT Send(std::vector<INPUT> inputs) {
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Moves the cursor to a screen point without leaving a mouse move in the queue.
inline void PlaceCursor(int x, int y) {
    SetCursorPos(x, y);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCMOUSEMOVE, PM_REMOVE)) {
    }
}

}  // namespace queue_test
