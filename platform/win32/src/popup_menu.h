// The popup-menu window class "#32768", shared by the menu loop (not part of the API).
//
// A popup-menu window shows one menu. It keeps the menu's layout (a rectangle per item,
// measured from the item texts) and the highlighted item; the menu loop moves the
// highlight and asks where items are, and the window paints what it is told.
#pragma once

#include <windows.h>

#include <vector>

namespace win32::internal {

// Registers the "#32768" class with the predefined classes.
void RegisterPopupMenuClass();

// Creates a hidden popup-menu window for `menu`, owned by `owner`, sized to fit its items.
HWND CreatePopupMenuWindow(HMENU menu, HWND owner);

// Whether a handle is a live popup-menu window.
bool IsPopupMenuWindow(HWND hwnd) noexcept;

// The menu that a popup-menu window shows (MN_GETHMENU), or nullptr.
HMENU PopupMenuOf(HWND hwnd) noexcept;

// The highlighted position, or -1.
int PopupHighlight(HWND hwnd) noexcept;
void SetPopupHighlight(HWND hwnd, int position);

// Measures the menu again if it changed since it was last measured, and resizes the
// window to fit (keeping its top-left corner). The size it needs for its items.
SIZE UpdatePopupLayout(HWND hwnd);

// An item's rectangle in the window's client coordinates; false for a missing item.
bool PopupItemRect(HWND hwnd, int position, RECT* rect);

// The position of the item under a client point (separators included), or -1.
int PopupItemFromPoint(HWND hwnd, POINT client);

}  // namespace win32::internal
