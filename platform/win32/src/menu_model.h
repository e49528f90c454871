// The menu model, shared by the menu files of the Win32 layer (not part of the API).
//
// Every menu is a Menu object owned by the menu table and addressed by its HMENU, a number
// that is never reused while the process runs, so that a stale handle is recognised and
// answered with Win32's failure result. A menu holds its items in order; an item that opens
// a submenu refers to it by handle, and the submenu is a menu of its own in the table.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32::internal {

struct MenuItem {
    UINT type = MFT_STRING;    // MFT_* bits
    UINT state = MFS_ENABLED;  // MFS_* bits
    UINT id = 0;
    HMENU subMenu = nullptr;
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    std::u16string text;

    bool IsSeparator() const noexcept { return (type & MFT_SEPARATOR) != 0; }
    bool IsChoosable() const noexcept {
        return !IsSeparator() && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
    // Counts every change to the menu, so that an open popup knows when to measure again.
    unsigned revision = 0;
    // The window whose system menu this is; the menu goes once the window has gone.
    HWND systemMenuOf = nullptr;
};

// The menu of a handle, or nullptr for a null or stale handle.
Menu* FindMenuObject(HMENU menu) noexcept;

// Finds an item by position, or by command id searching submenus depth first; gives the
// menu that holds the item and its position there. Nullptr when there is no such item.
MenuItem* FindMenuItem(HMENU menu, UINT item, bool byPosition, Menu** holder = nullptr,
                       int* position = nullptr) noexcept;

// The mnemonic of an item's text: the character after a single '&', upper-cased; 0 if none.
WCHAR MenuMnemonic(const std::u16string& text) noexcept;

// Builds, trims and returns a window's system menu (the same handle while it lives);
// greys its items to fit the window's current state. Nullptr without WS_SYSMENU.
HMENU PrepareSystemMenu(HWND hwnd);

}  // namespace win32::internal
