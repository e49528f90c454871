// The clipboard: at most one window (or the task, with NULL) has it open at a time; the
// owner is whoever emptied it last. Each format holds one global memory block that the
// clipboard owns from SetClipboardData on and frees at the next EmptyClipboard. CF_TEXT
// (in code page 1252) and CF_UNICODETEXT are made from each other when only one of them
// was set, the first time the other is asked for. The sequence number counts the changes. A desktop
// bridge (clipboard_bridge.h) may bring the desktop's text in when the clipboard is opened and
// takes ours out when it is closed.
#include "clipboard_bridge.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "failure.h"
#include "window_manager.h"
#include "process_state.h"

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

// The format a missing text format is made from, or 0.
UINT SynthesisSource(UINT format) noexcept {
    if (format == CF_TEXT) return CF_UNICODETEXT;
    if (format == CF_UNICODETEXT) return CF_TEXT;
    return 0;
}

// The formats set, then the text formats that can be made from them.
std::vector<UINT> AvailableFormats(ClipboardState& s) {
    std::vector<UINT> formats;
    for (auto& [format, handle] : s.formats) formats.push_back(format);
    for (UINT text : {static_cast<UINT>(CF_UNICODETEXT), static_cast<UINT>(CF_TEXT)}) {
        if (FindFormat(s, text) == s.formats.end() &&
            FindFormat(s, SynthesisSource(text)) != s.formats.end()) {
            formats.push_back(text);
        }
    }
    return formats;
}

// Makes CF_TEXT from CF_UNICODETEXT or the other way round; the clipboard keeps the block.
HANDLE Synthesize(ClipboardState& s, UINT format) {
    HANDLE source = GetClipboardData(SynthesisSource(format));
    if (!source) return nullptr;
    const SIZE_T size = GlobalSize(source);
    const void* bytes = GlobalLock(source);
    if (!bytes) return nullptr;
    HGLOBAL block = nullptr;
    if (format == CF_UNICODETEXT) {
        // The ANSI text in code page 1252, up to its NUL or the end of the block.
        const auto* ansi = static_cast<const char*>(bytes);
        const int length = int(std::find(ansi, ansi + size, 0) - ansi);
        std::u16string text;
        if (length > 0) {
            text.resize(size_t(MultiByteToWideChar(CP_ACP, 0, ansi, length, nullptr, 0)));
            MultiByteToWideChar(CP_ACP, 0, ansi, length, text.data(), int(text.size()));
        }
        block = TextBlock(text);
    } else {
        // The Unicode text in code page 1252; what it cannot show becomes '?'.
        const auto* units = static_cast<const WCHAR*>(bytes);
        const size_t count = size / sizeof(WCHAR);
        const int length = int(std::find(units, units + count, u'\0') - units);
        std::string ansi;
        if (length > 0) {
            ansi.resize(size_t(
                WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr)));
            WideCharToMultiByte(CP_ACP, 0, units, length, ansi.data(), int(ansi.size()), nullptr,
                                nullptr);
        }
        block = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
        if (block) {
            auto* out = static_cast<char*>(GlobalLock(block));
            std::copy(ansi.begin(), ansi.end(), out);
            out[ansi.size()] = 0;
            GlobalUnlock(block);
        }
    }
    GlobalUnlock(source);
    if (block) s.formats.emplace_back(format, block);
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
        // Without the memory to list the format, the call fails and the block stays the
        // caller's.
        try {
            s.formats.emplace_back(uFormat, hMem);
        } catch (...) {
            Fail(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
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
    if (it == s.formats.end()) {
        const UINT source = SynthesisSource(uFormat);
        return source && FindFormat(s, source) != s.formats.end() ? Synthesize(s, uFormat)
                                                                  : nullptr;
    }
    if (!it->second && s.owner && FindWindowObject(s.owner)) {
        SendMessageW(s.owner, WM_RENDERFORMAT, uFormat, 0);
        it = FindFormat(s, uFormat);
        if (it == s.formats.end()) return nullptr;
    }
    return it->second;
}

// IsClipboardFormatAvailable: whether the clipboard holds or can make the format (open or not).
BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    ClipboardState& s = State();
    if (!s.open) PullFromDesktop(s);
    const std::vector<UINT> formats = AvailableFormats(s);
    return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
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

// CountClipboardFormats: how many formats the clipboard holds, those it can make included.
int WINAPI CountClipboardFormats() {
    return static_cast<int>(AvailableFormats(State()).size());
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
    const std::vector<UINT> formats = AvailableFormats(s);
    if (formats.empty()) return 0;
    if (format == 0) return formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    if (it == formats.end() || it + 1 == formats.end()) return 0;
    return *(it + 1);
}

// GetClipboardSequenceNumber: grows with every change of the clipboard's contents.
DWORD WINAPI GetClipboardSequenceNumber() {
    return State().sequence;
}
