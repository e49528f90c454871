// The US keyboard layout: scan codes, MapVirtualKeyW and TranslateMessage.
//
// Model: two fixed tables. One gives each virtual key its set-1 scan code (and whether it
// is an extended key); the other gives the characters a key makes unshifted and shifted.
// Control characters come from Ctrl with a letter and a few other keys. TranslateMessage
// reads the key state of the message being processed, so Shift, Ctrl, Caps Lock and Num
// Lock are those of the moment the key went down.
#include "keyboard_layout.h"

#include <array>
#include <optional>

#include "message_queue.h"
#include "failure.h"

using win32::internal::Fail;

namespace win32::internal {
namespace {

struct ScanEntry {
    UINT vk;
    WORD scan;
    bool extended;
};

// Every key with a scan code.
constexpr ScanEntry kScanCodes[] = {
    {VK_ESCAPE, 0x01, false},
    {'1', 0x02, false},
    {'2', 0x03, false},
    {'3', 0x04, false},
    {'4', 0x05, false},
    {'5', 0x06, false},
    {'6', 0x07, false},
    {'7', 0x08, false},
    {'8', 0x09, false},
    {'9', 0x0A, false},
    {'0', 0x0B, false},
    {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},
    {VK_BACK, 0x0E, false},
    {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},
    {'W', 0x11, false},
    {'E', 0x12, false},
    {'R', 0x13, false},
    {'T', 0x14, false},
    {'Y', 0x15, false},
    {'U', 0x16, false},
    {'I', 0x17, false},
    {'O', 0x18, false},
    {'P', 0x19, false},
    {VK_OEM_4, 0x1A, false},
    {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},
    {VK_LCONTROL, 0x1D, false},
    {'A', 0x1E, false},
    {'S', 0x1F, false},
    {'D', 0x20, false},
    {'F', 0x21, false},
    {'G', 0x22, false},
    {'H', 0x23, false},
    {'J', 0x24, false},
    {'K', 0x25, false},
    {'L', 0x26, false},
    {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false},
    {VK_LSHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},
    {'Z', 0x2C, false},
    {'X', 0x2D, false},
    {'C', 0x2E, false},
    {'V', 0x2F, false},
    {'B', 0x30, false},
    {'N', 0x31, false},
    {'M', 0x32, false},
    {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false},
    {VK_RSHIFT, 0x36, false},
    {VK_MULTIPLY, 0x37, false},
    {VK_LMENU, 0x38, false},
    {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},
    {VK_F2, 0x3C, false},
    {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},
    {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false},
    {VK_F7, 0x41, false},
    {VK_F8, 0x42, false},
    {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},
    {VK_NUMLOCK, 0x45, true},
    {VK_SCROLL, 0x46, false},
    // The keypad: its scan codes map back to the navigation keys (Num Lock off).
    {VK_HOME, 0x47, true},
    {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},
    {VK_SUBTRACT, 0x4A, false},
    {VK_LEFT, 0x4B, true},
    {VK_CLEAR, 0x4C, false},
    {VK_RIGHT, 0x4D, true},
    {VK_ADD, 0x4E, false},
    {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},
    {VK_DELETE, 0x53, true},
    {VK_F11, 0x57, false},
    {VK_F12, 0x58, false},
    {VK_NUMPAD0 + 7, 0x47, false},
    {VK_NUMPAD0 + 8, 0x48, false},
    {VK_NUMPAD0 + 9, 0x49, false},
    {VK_NUMPAD0 + 4, 0x4B, false},
    {VK_NUMPAD0 + 5, 0x4C, false},
    {VK_NUMPAD0 + 6, 0x4D, false},
    {VK_NUMPAD0 + 1, 0x4F, false},
    {VK_NUMPAD0 + 2, 0x50, false},
    {VK_NUMPAD0 + 3, 0x51, false},
    {VK_NUMPAD0, 0x52, false},
    {VK_DECIMAL, 0x53, false},
    {VK_RCONTROL, 0x1D, true},
    {VK_RMENU, 0x38, true},
    {VK_DIVIDE, 0x35, true},
    {VK_SNAPSHOT, 0x37, true},
    {VK_CANCEL, 0x46, true},
    {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},
    {VK_APPS, 0x5D, true},
};

const ScanEntry* FindScanEntry(UINT vk) noexcept {
    switch (vk) {  // the generic modifiers are their left keys
        case VK_SHIFT:
            vk = VK_LSHIFT;
            break;
        case VK_CONTROL:
            vk = VK_LCONTROL;
            break;
        case VK_MENU:
            vk = VK_LMENU;
            break;
        default:
            break;
    }
    for (const ScanEntry& entry : kScanCodes) {
        if (entry.vk == vk) return &entry;
    }
    return nullptr;
}

struct CharEntry {
    UINT vk;
    WCHAR plain;
    WCHAR shifted;
};

constexpr CharEntry kCharacters[] = {
    {'1', u'1', u'!'},
    {'2', u'2', u'@'},
    {'3', u'3', u'#'},
    {'4', u'4', u'$'},
    {'5', u'5', u'%'},
    {'6', u'6', u'^'},
    {'7', u'7', u'&'},
    {'8', u'8', u'*'},
    {'9', u'9', u'('},
    {'0', u'0', u')'},
    {VK_OEM_MINUS, u'-', u'_'},
    {VK_OEM_PLUS, u'=', u'+'},
    {VK_OEM_4, u'[', u'{'},
    {VK_OEM_6, u']', u'}'},
    {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_1, u';', u':'},
    {VK_OEM_7, u'\'', u'"'},
    {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_PERIOD, u'.', u'>'},
    {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},
    {VK_SPACE, u' ', u' '},
    {VK_BACK, 8, 8},
    {VK_RETURN, 13, 13},
    {VK_TAB, 9, 9},
    {VK_ESCAPE, 27, 27},
    {VK_CANCEL, 3, 3},
    {VK_MULTIPLY, u'*', u'*'},
    {VK_ADD, u'+', u'+'},
    {VK_SUBTRACT, u'-', u'-'},
    {VK_DIVIDE, u'/', u'/'},
};

// Control characters of the US layout: Ctrl with these keys (and with any letter).
struct ControlEntry {
    UINT vk;
    bool shift;
    WCHAR ch;
};

constexpr ControlEntry kControlCharacters[] = {
    {VK_OEM_4, false, 27},  {VK_OEM_5, false, 28},   {VK_OEM_6, false, 29},
    {'2', true, 0},         {'6', true, 30},         {VK_OEM_MINUS, true, 31},
    {VK_BACK, false, 0x7F}, {VK_BACK, true, 0x7F},   {VK_RETURN, false, 10},
    {VK_RETURN, true, 10},  {VK_SPACE, false, u' '}, {VK_SPACE, true, u' '},
    {VK_ESCAPE, false, 27}, {VK_ESCAPE, true, 27},   {VK_CANCEL, false, 3},
    {VK_CANCEL, true, 3},
};

bool IsDown(int vk) noexcept {
    return (GetKeyState(vk) & 0x8000) != 0;
}
bool IsToggled(int vk) noexcept {
    return (GetKeyState(vk) & 1) != 0;
}

// The character a key makes with the given modifiers, if any.
std::optional<WCHAR> CharacterOf(UINT vk, bool shift, bool ctrl, bool caps, bool numLock) noexcept {
    const bool letter = vk >= 'A' && vk <= 'Z';
    if (ctrl) {
        if (letter) return static_cast<WCHAR>(vk - 'A' + 1);
        for (const ControlEntry& entry : kControlCharacters) {
            if (entry.vk == vk && entry.shift == shift) return entry.ch;
        }
        return std::nullopt;
    }
    if (letter) {
        const WCHAR upper = static_cast<WCHAR>(vk);
        return shift != caps ? upper : static_cast<WCHAR>(upper + (u'a' - u'A'));
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        if (!numLock) return std::nullopt;
        return static_cast<WCHAR>(u'0' + (vk - VK_NUMPAD0));
    }
    if (vk == VK_DECIMAL) return numLock ? std::optional<WCHAR>(u'.') : std::nullopt;
    for (const CharEntry& entry : kCharacters) {
        if (entry.vk == vk) return shift ? entry.shifted : entry.plain;
    }
    return std::nullopt;
}

}  // namespace

UINT GenericKey(UINT vk) noexcept {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

WORD ScanCodeOf(UINT vk) noexcept {
    const ScanEntry* entry = FindScanEntry(vk);
    return entry != nullptr ? entry->scan : 0;
}

bool IsExtendedKey(UINT vk) noexcept {
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
    const ScanEntry* entry = FindScanEntry(vk);
    return entry != nullptr && entry->extended;
}

UINT VirtualKeyOfScanCode(UINT scan, bool extended) noexcept {
    if (scan == 0) return 0;
    // The exact form first, then either; the keypad's digits are not found from a scan
    // code, its keys read as the navigation keys (Num Lock is applied by the input).
    for (const ScanEntry& entry : kScanCodes) {
        const bool keypad =
            (entry.vk >= VK_NUMPAD0 && entry.vk <= VK_NUMPAD9) || entry.vk == VK_DECIMAL;
        if (entry.scan == scan && entry.extended == extended && !keypad) return entry.vk;
    }
    for (const ScanEntry& entry : kScanCodes) {
        if (entry.scan == scan) return entry.vk;
    }
    return 0;
}

}  // namespace win32::internal

// MapVirtualKeyW: virtual key ↔ scan code and virtual key → unshifted character, for the
// US layout. MAPVK_VSC_TO_VK gives the generic Shift, Ctrl and Alt; the _EX forms tell
// left from right and carry the 0xE0 prefix of extended keys. 0 when there is no mapping.
UINT WINAPI MapVirtualKeyW(UINT uCode, UINT uMapType) {
    using namespace win32::internal;
    switch (uMapType) {
        case MAPVK_VK_TO_VSC:
            return ScanCodeOf(uCode);
        case MAPVK_VSC_TO_VK:
            return GenericKey(VirtualKeyOfScanCode(uCode & 0xFF, false));
        case MAPVK_VK_TO_CHAR: {
            if (uCode >= 'A' && uCode <= 'Z') return uCode;
            if (uCode >= VK_NUMPAD0 && uCode <= VK_NUMPAD9) return u'0' + (uCode - VK_NUMPAD0);
            if (uCode == VK_DECIMAL) return u'.';
            const std::optional<WCHAR> ch = CharacterOf(uCode, false, false, false, false);
            return ch ? *ch : 0;
        }
        case MAPVK_VSC_TO_VK_EX:
            return VirtualKeyOfScanCode(uCode & 0xFF, (uCode & 0xFF00) == 0xE000);
        case MAPVK_VK_TO_VSC_EX: {
            const WORD scan = ScanCodeOf(uCode);
            if (scan == 0) return 0;
            return IsExtendedKey(uCode) ? (0xE000u | scan) : scan;
        }
        default:
            return Fail(ERROR_INVALID_PARAMETER, 0);
    }
}

// TranslateMessage: a WM_KEYDOWN makes WM_CHAR, a WM_SYSKEYDOWN WM_SYSCHAR, with the
// key-down's lParam, placed so that it is the next message retrieved. VK_PACKET carries
// its character in the high word of lParam. Nonzero for every key message.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr) return FALSE;
    const UINT message = lpMsg->message;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) return TRUE;
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return FALSE;

    const UINT vk = static_cast<UINT>(lpMsg->wParam & 0xFF);
    std::optional<WCHAR> ch;
    if (vk == VK_PACKET) {
        ch = static_cast<WCHAR>(HIWORD(lpMsg->lParam));
    } else {
        using win32::internal::IsDown;
        const bool ctrl = IsDown(VK_CONTROL);
        const bool alt = IsDown(VK_MENU);
        if (!(ctrl && alt)) {  // Ctrl+Alt makes no character on this layout
            ch = win32::internal::CharacterOf(vk, IsDown(VK_SHIFT), ctrl,
                                              win32::internal::IsToggled(VK_CAPITAL),
                                              win32::internal::IsToggled(VK_NUMLOCK));
        }
    }
    if (!ch) return TRUE;

    MSG character = *lpMsg;
    character.message = message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    character.wParam = *ch;
    win32::internal::PostMessageAtFront(character);
    return TRUE;
}
