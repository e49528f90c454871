// The clipboard: at most one window (or the task, with NULL) has it open at a time; the
// owner is whoever emptied it last. Each format holds one global memory block that the
// clipboard owns from SetClipboardData on and frees at the next EmptyClipboard. The
// sequence number counts the changes. A desktop bridge (clipboard_bridge.h) may bring the
// desktop's text in when the clipboard is opened and takes ours out when it is closed.
#include "clipboard_bridge.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "window_manager.h"

using namespace win32::internal;

namespace {

struct ClipboardState {
    bool open = false;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HANDLE>> formats;  // in the order they were set
    DWORD sequence = 1;
    bool changedWhileOpen = false;
    const ClipboardBridge* bridge = nullptr;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

void FreeFormats(ClipboardState& s) {
    for (auto& [format, handle] : s.formats) {
        if (handle) GlobalFree(handle);
    }
    s.formats.clear();
}

auto FindFormat(ClipboardState& s, UINT format) {
    return std::find_if(s.formats.begin(), s.formats.end(),
                        [format](const auto& entry) { return entry.first == format; });
}

// The text of a CF_UNICODETEXT block, read only within its size, up to the first NUL.
std::u16string BlockText(HANDLE handle) {
    const SIZE_T size = GlobalSize(handle);
    const auto* units = static_cast<const WCHAR*>(GlobalLock(handle));
    if (!units) return {};
    const size_t count = size / sizeof(WCHAR);
    const size_t length = std::find(units, units + count, u'\0') - units;
    std::u16string text(units, length);
    GlobalUnlock(handle);
    return text;
}

HANDLE TextBlock(const std::u16string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    if (!block) return nullptr;
    auto* units = static_cast<WCHAR*>(GlobalLock(block));
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = 0;
    GlobalUnlock(block);
    return block;
}

void PullFromDesktop(ClipboardState& s) {
    if (!s.bridge || !s.bridge->pullText) return;
    std::u16string text;
    if (!s.bridge->pullText(text)) return;
    HANDLE block = TextBlock(text);
    if (!block) return;
    FreeFormats(s);
    s.owner = nullptr;
    s.formats.emplace_back(CF_UNICODETEXT, block);
    ++s.sequence;
}

void PushToDesktop(ClipboardState& s) {
    if (!s.bridge || !s.bridge->pushText) return;
    auto it = FindFormat(s, CF_UNICODETEXT);
    if (it == s.formats.end() || !it->second) return;
    s.bridge->pushText(BlockText(it->second));
}

}  // namespace

namespace win32::internal {

void InstallClipboardBridge(const ClipboardBridge* bridge) noexcept {
    State().bridge = bridge;
}

void ResetClipboardState() {
    ClipboardState& s = State();
    FreeFormats(s);
    s.open = false;
    s.openWindow = nullptr;
    s.owner = nullptr;
    s.changedWhileOpen = false;
    ++s.sequence;
}

}  // namespace win32::internal

// OpenClipboard: fails with ERROR_ACCESS_DENIED while another window has it open.
BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
    if (hWndNewOwner && !FindWindowObject(hWndNewOwner)) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    ClipboardState& s = State();
    if (s.open) {
        if (s.openWindow == hWndNewOwner) return TRUE;
        return Fail(ERROR_ACCESS_DENIED);
    }
    s.open = true;
    s.openWindow = hWndNewOwner;
    s.changedWhileOpen = false;
    PullFromDesktop(s);
    return TRUE;
}

// CloseClipboard: ERROR_CLIPBOARD_NOT_OPEN when it is not open; a change goes to the desktop.
BOOL WINAPI CloseClipboard() {
    ClipboardState& s = State();
    if (!s.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
    s.open = false;
    s.openWindow = nullptr;
    if (s.changedWhileOpen) PushToDesktop(s);
    s.changedWhileOpen = false;
    return TRUE;
}

// EmptyClipboard: needs the clipboard open; frees every block, sends WM_DESTROYCLIPBOARD
// to the previous owner and makes the opening window the owner.
BOOL WINAPI EmptyClipboard() {
    ClipboardState& s = State();
    if (!s.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
    const HWND previous = s.owner;
    if (previous && FindWindowObject(previous)) SendMessageW(previous, WM_DESTROYCLIPBOARD, 0, 0);
    FreeFormats(s);
    s.owner = s.openWindow;
    s.changedWhileOpen = true;
    ++s.sequence;
    return TRUE;
}

// SetClipboardData: needs the clipboard open; the clipboard takes the block (NULL promises
// the format for WM_RENDERFORMAT) and frees a block the format held before.
HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
    ClipboardState& s = State();
    if (!s.open) {
        Fail(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (uFormat == 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto it = FindFormat(s, uFormat);
    if (it != s.formats.end()) {
        if (it->second && it->second != hMem) GlobalFree(it->second);
        it->second = hMem;
    } else {
        s.formats.emplace_back(uFormat, hMem);
    }
    s.changedWhileOpen = true;
    ++s.sequence;
    return hMem;
}

// GetClipboardData: needs the clipboard open; the block stays the clipboard's. A format
// promised without data is rendered by its owner (WM_RENDERFORMAT) first.
HANDLE WINAPI GetClipboardData(UINT uFormat) {
    ClipboardState& s = State();
    if (!s.open) {
        Fail(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto it = FindFormat(s, uFormat);
    if (it == s.formats.end()) return nullptr;
    if (!it->second && s.owner && FindWindowObject(s.owner)) {
        SendMessageW(s.owner, WM_RENDERFORMAT, uFormat, 0);
        it = FindFormat(s, uFormat);
        if (it == s.formats.end()) return nullptr;
    }
    return it->second;
}

// IsClipboardFormatAvailable: whether the clipboard holds the format (open or not).
BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    ClipboardState& s = State();
    if (!s.open) PullFromDesktop(s);
    return FindFormat(s, format) != s.formats.end() ? TRUE : FALSE;
}

// GetClipboardOwner: the window that emptied the clipboard last, while it exists.
HWND WINAPI GetClipboardOwner() {
    const HWND owner = State().owner;
    return owner && FindWindowObject(owner) ? owner : nullptr;
}

// GetOpenClipboardWindow: the window that has the clipboard open (NULL for none or the task).
HWND WINAPI GetOpenClipboardWindow() {
    const ClipboardState& s = State();
    return s.open ? s.openWindow : nullptr;
}

// CountClipboardFormats: how many formats the clipboard holds.
int WINAPI CountClipboardFormats() {
    return static_cast<int>(State().formats.size());
}

// EnumClipboardFormats: needs the clipboard open; 0 gives the first format, a format the
// one after it, and the end 0 with ERROR_SUCCESS.
UINT WINAPI EnumClipboardFormats(UINT format) {
    ClipboardState& s = State();
    if (!s.open) {
        Fail(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    if (s.formats.empty()) return 0;
    if (format == 0) return s.formats.front().first;
    auto it = FindFormat(s, format);
    if (it == s.formats.end() || it + 1 == s.formats.end()) return 0;
    return (it + 1)->first;
}

// GetClipboardSequenceNumber: grows with every change of the clipboard's contents.
DWORD WINAPI GetClipboardSequenceNumber() {
    return State().sequence;
}
