// The fixture of the MFC layer's tests: a fresh desktop for each test, a plain top-level
// window class, and helpers that make parents and Edit controls to attach objects to.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include "win32/host.h"
#include "support/framework.h"

namespace mfc_test {

constexpr const WCHAR* kParentClass = u"MfcTestParent";

class MfcTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32host::UseDisplayBackend(nullptr);  // headless, whatever the environment
        win32host::ResetDesktop();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kParentClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    void TearDown() override {
        win32host::SetIdleHandler(nullptr);
        win32host::ResetDesktop();
    }

    static HWND CreateParent(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        return CreateWindowExW(0, kParentClass, u"parent", style, 10, 10, 400, 300, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    static HWND CreateChild(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindowExW(0, kParentClass, u"child", style, 5, 5, 100, 50, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    }
    static HWND CreateEdit(HWND parent, int id, DWORD style = 0) {
        return CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | style, 5, 5, 200, 20,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    }
    // Queues a key press and release as the keyboard would.
    static void Press(WORD vk) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = vk;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }
    // Runs the framework's pump until the queue is empty.
    static void PumpAll() { test_support::PumpFrameworkMessages(); }
    static CString TextOf(HWND hwnd) {
        CString text;
        CWnd::FromHandle(hwnd)->GetWindowText(text);
        return text;
    }
};

}  // namespace mfc_test
