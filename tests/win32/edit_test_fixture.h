// A small fixture for the Edit class's tests: a fresh desktop, a parent window that
// records the notifications it receives, Edit controls made on it, and helpers to read
// the text and selection and to fill or read the clipboard.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/host.h>

#include "support/messages.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace edit_test {

constexpr int kEditId = 100;

inline std::vector<WORD>& Notifications() {
    static std::vector<WORD> codes;
    return codes;
}

// A notification code on which the parent destroys the control (0: none).
inline WORD& DestroyOn() {
    static WORD code = 0;
    return code;
}

// The WM_HELP requests that reached the parent.
inline int& HelpRequests() {
    static int count = 0;
    return count;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HELP) {
        ++HelpRequests();
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == kEditId) {
        Notifications().push_back(HIWORD(wParam));
        if (DestroyOn() != 0 && HIWORD(wParam) == DestroyOn())
            DestroyWindow(reinterpret_cast<HWND>(lParam));
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

inline std::u16string TextOf(HWND edit) {
    return test_support::WindowText(edit);
}

struct Selection {
    DWORD start;
    DWORD end;
    bool operator==(const Selection&) const = default;
};

inline Selection SelOf(HWND edit) {
    DWORD start = 0xDEAD;
    DWORD end = 0xBEEF;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

inline void PrintTo(const Selection& s, std::ostream* os) {
    *os << "[" << s.start << ", " << s.end << ")";
}

using test_support::EmptyTheClipboard;
using test_support::SetClipboardUnits;

// The clipboard's text, or "<none>" when it holds no CF_UNICODETEXT.
inline std::u16string ClipboardText() {
    return test_support::ClipboardText(u"<none>");
}

// Sets which of Shift, Ctrl and Alt are down for the messages that follow.
inline void SetModifiers(bool shift, bool ctrl, bool alt = false) {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

// One named edit of a table of edits, applied to a control.
struct Edit {
    const char* name;
    std::function<void(HWND)> apply;
};

// The edits such tables are made of, each one message or one character at a time.
inline void Select(HWND edit, size_t start, size_t end) {
    SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
}
inline void Type(HWND edit, const std::u16string& units) {
    for (char16_t c : units) SendMessageW(edit, WM_CHAR, c, 1);
}
inline void Replace(HWND edit, const std::u16string& text) {
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

class EditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32host::ResetDesktop();
        Notifications().clear();
        DestroyOn() = 0;
        HelpRequests() = 0;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = u"EditTestParent";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        parent_ = CreateWindowExW(0, u"EditTestParent", u"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override {
        SetModifiers(false, false);
        win32host::ResetDesktop();
    }

    HWND MakeEdit(DWORD style, const char16_t* text = u"", int width = 200, int height = 100) {
        HWND edit = CreateWindowExW(
            0, u"Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
        EXPECT_NE(edit, nullptr);
        Notifications().clear();
        return edit;
    }

    HWND parent_ = nullptr;
};

}  // namespace edit_test
