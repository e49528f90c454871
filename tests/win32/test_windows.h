// A small fixture for the window manager tests: a window class whose procedure logs every
// message it receives and can be told to answer some messages itself, a fresh desktop
// after each test, and helpers that create windows of that class.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "win32/host.h"

namespace wm_test {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

// Answers a message in place of the default procedure when it returns a value.
using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Answer& Answers() {
    static Answer answer;
    return answer;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{hwnd, message, wParam, lParam});
    if (Answers()) {
        if (std::optional<LRESULT> answer = Answers()(hwnd, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr const WCHAR* kClass = u"WmTestWindow";
constexpr int kExtraBytes = 16;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        Answers() = nullptr;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = LoggingProc;
        wc.cbWndExtra = kExtraBytes;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hIcon = reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x777));
        wc.lpszClassName = kClass;
        atom_ = RegisterClassExW(&wc);
        ASSERT_NE(atom_, 0);
    }

    void TearDown() override {
        Answers() = nullptr;
        win32host::ResetDesktop();
        Log().clear();
    }

    static HWND Top(DWORD style = WS_POPUP | WS_VISIBLE, RECT r = {100, 100, 400, 300},
                    const WCHAR* title = u"Top", HWND owner = nullptr, DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, kClass, title, style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    }

    static HWND Child(HWND parent, int id, RECT r = {10, 10, 110, 60},
                      DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0) {
        return CreateWindowExW(
            exStyle, kClass, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    }

    // The messages one window received, in order.
    static std::vector<UINT> MessagesTo(HWND hwnd) {
        std::vector<UINT> result;
        for (const Logged& entry : Log()) {
            if (entry.hwnd == hwnd) result.push_back(entry.message);
        }
        return result;
    }

    // The (window, message) pairs of one kind of message, in order.
    static std::vector<HWND> ReceiversOf(UINT message) {
        std::vector<HWND> result;
        for (const Logged& entry : Log()) {
            if (entry.message == message) result.push_back(entry.hwnd);
        }
        return result;
    }

    ATOM atom_ = 0;
};

}  // namespace wm_test
