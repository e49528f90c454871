// The fixture of the program's tests: the real main dialog (template 102 from
// the program's resources), created modelessly or run modally, driven through
// input as a person would drive it.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "PalimpAppDlg.h"
#include "support/framework.h"
#include "support/messages.h"
#include "support/test_host.h"

namespace demo_test {

// The dialog with its members in reach of the tests.
class TestDialog : public CPalimpAppDlg {
public:
    using CPalimpAppDlg::m_editMultiLine;
    using CPalimpAppDlg::m_editSingleLine;
    using CPalimpAppDlg::m_hIcon;
    using CPalimpAppDlg::m_strMultiLine;
    using CPalimpAppDlg::m_strSingleLine;
};

inline void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// A key pressed while the modifiers are held.
inline void Press(WORD vk, std::initializer_list<WORD> modifiers = {}) {
    for (WORD m : modifiers) Key(m, false);
    Key(vk, false);
    Key(vk, true);
    for (WORD m : modifiers) Key(m, true);
}

// Text typed as the keyboard's Unicode input.
inline void Type(const std::basic_string<WCHAR>& text) {
    for (WCHAR ch : text) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = inputs[1].ki.wScan = ch;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }
}

inline std::basic_string<WCHAR> TextOf(HWND hwnd) {
    return test_support::WindowText(hwnd);
}

inline std::pair<int, int> SelectionOf(HWND hwnd) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

// A fresh desktop before the fixture's members are made: the dialog loads its icon in its
// constructor, and resetting the desktop afterwards would take the icon away again.
struct FreshDesktop {
    FreshDesktop() {
        testhost::UseHeadlessDisplay();
        testhost::ResetDesktop();
    }
};

class DemoTest : public ::testing::Test, private FreshDesktop {
protected:
    void TearDown() override {
        testhost::SetIdleHandler(nullptr);
        if (dialog.m_hWnd != nullptr) dialog.DestroyWindow();
        testhost::ResetDesktop();
    }

    // The dialog as a modeless window, shown and with its initial exchange done.
    void CreateModeless() {
        ASSERT_TRUE(dialog.Create(IDD_PALIMPAPP_DIALOG));
        ASSERT_TRUE(IsWindowVisible(dialog.m_hWnd));
    }
    HWND Item(int id) const { return GetDlgItem(dialog.m_hWnd, id); }

    // Runs the framework's pump until the queue is empty.
    static void Pump() { test_support::PumpFrameworkMessages(); }

    // Runs the dialog modally; each time the modal loop runs out of input, the
    // next step runs (and queues input). Returns DoModal's result.
    static INT_PTR RunModal(TestDialog& dialog, std::deque<std::function<void()>> steps) {
        // The steps live outside the handler, which the platform may copy.
        auto pending = std::make_shared<std::deque<std::function<void()>>>(std::move(steps));
        testhost::SetIdleHandler([pending] {
            if (pending->empty()) return false;
            auto step = std::move(pending->front());
            pending->pop_front();
            step();
            return true;
        });
        const INT_PTR result = dialog.DoModal();
        testhost::SetIdleHandler(nullptr);
        return result;
    }

    TestDialog dialog;
};

}  // namespace demo_test
