// What the tests of every layer share about the Win32 side: running the message loop dry,
// a window's text, the clipboard's text, and readable names for parameterised cases.
// Written against the Win32 API alone, so the same helpers serve the Windows build.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace test_support {

using String = std::basic_string<WCHAR>;

// Translates and dispatches every queued message, those that handlers queue meanwhile
// included, until the queue is empty.
inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The loop of a modeless dialog: every queued message goes through IsDialogMessageW first.
inline void PumpDialogMessages(HWND dialog) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!::IsDialogMessageW(dialog, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// A window's text, read with WM_GETTEXT.
inline String WindowText(HWND hwnd) {
    const LRESULT length = ::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    String text(static_cast<size_t>(length > 0 ? length : 0) + 1, WCHAR('?'));
    const LRESULT copied = ::SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                          reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// The clipboard's CF_UNICODETEXT up to its first NUL, never past the end of its block; `none`
// when the clipboard holds no text or cannot be opened.
inline String ClipboardText(const String& none = String()) {
    if (!::OpenClipboard(nullptr)) return none;
    String text = none;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        const auto* units = static_cast<const WCHAR*>(::GlobalLock(data));
        const size_t capacity = ::GlobalSize(data) / sizeof(WCHAR);
        size_t n = 0;
        while (units != nullptr && n < capacity && units[n] != 0) ++n;
        text.assign(units, n);
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// Puts a block on the clipboard as CF_UNICODETEXT: the units, then a NUL unless `terminated`
// is false, then `extraBytes` bytes of 'A' (an odd-sized block when 1).
inline void SetClipboardUnits(const String& units, bool terminated = true, size_t extraBytes = 0) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const size_t textBytes = (units.size() + (terminated ? 1 : 0)) * sizeof(WCHAR);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, textBytes + extraBytes);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<BYTE*>(::GlobalLock(block));
    const auto* from = reinterpret_cast<const BYTE*>(units.data());
    std::copy(from, from + units.size() * sizeof(WCHAR), bytes);
    for (size_t i = 0; i < extraBytes; ++i) bytes[textBytes + i] = 0x41;
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_UNICODETEXT, block);
    ::CloseClipboard();
}

inline void EmptyTheClipboard() {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

// A parameterised case's description as a test name: every character but a letter or a
// digit becomes '_'.
inline std::string CaseName(std::string name) {
    for (char& ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
            ch = '_';
    return name;
}

}  // namespace test_support
