// The keyboard layout: the US layout's scan codes and the keys that carry the extended
// flag (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// The set-1 scan code of a virtual key on a US keyboard, 0 when it has none.
WORD ScanCodeOf(UINT vk) noexcept;

// Whether the key sends the extended prefix: the navigation block, right Ctrl and Alt,
// the Windows and Apps keys, keypad Enter and Divide.
bool IsExtendedKey(UINT vk) noexcept;

// The virtual key of a scan code (extended: sent with the prefix), 0 when unknown.
// Left and right modifiers come out as VK_LSHIFT/VK_RSHIFT, VK_LCONTROL/VK_RCONTROL,
// VK_LMENU/VK_RMENU.
UINT VirtualKeyOfScanCode(UINT scan, bool extended) noexcept;

// The generic code of a left or right modifier (VK_LSHIFT → VK_SHIFT …); others unchanged.
UINT GenericKey(UINT vk) noexcept;

}  // namespace win32::internal
