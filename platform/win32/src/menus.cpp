// Menu objects behind HMENU handles: creation, items, their states and texts, a window's
// menu bar and its system menu.
//
// The table owns every menu; a handle is a number handed out once, so a stale or made-up
// handle finds nothing and gets Win32's failure result. Submenus are menus of their own in
// the table, referred to by handle; no menu may contain itself, so every search ends.
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>

#include "menu_model.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

#ifndef ERROR_CHILD_WINDOW_MENU
#define ERROR_CHILD_WINDOW_MENU 1436L
#endif

using win32::internal::Fail;

namespace win32::internal {
namespace {

// Menu handles are multiples of 4 from here; window handles live far below.
constexpr ULONG_PTR kFirstMenuHandle = 0x00E00004;
constexpr ULONG_PTR kMenuHandleStep = 4;

// MENUITEMINFOW as it was before hbmpItem: the older size that callers may still pass.
constexpr UINT kOldMenuItemInfoSize = offsetof(MENUITEMINFOW, hbmpItem);

constexpr UINT kKnownMasks = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE |
                             MIIM_DATA | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE;
constexpr UINT kTypeBits = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW |
                           MFT_RADIOCHECK | MFT_SEPARATOR | MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

struct MenuTable {
    std::map<ULONG_PTR, std::unique_ptr<Menu>> menus;
    ULONG_PTR next = kFirstMenuHandle;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

}  // namespace

void ForgetAllMenus() {
    Table().menus.clear();
}

namespace {

void DestroyMenuTree(HMENU hmenu, int depth);

// Destroys the system menus of windows that no longer exist.
void SweepSystemMenus() {
    std::vector<HMENU> orphans;
    for (const auto& [key, menu] : Table().menus) {
        if (!menu->systemMenuOf) continue;
        const Window* window = FindWindowObject(menu->systemMenuOf);
        if (!window || window->systemMenu != menu->handle) orphans.push_back(menu->handle);
    }
    for (HMENU menu : orphans) DestroyMenuTree(menu, 0);
}

HMENU NewMenu(bool popup) {
    SweepSystemMenus();
    MenuTable& table = Table();
    auto menu = std::make_unique<Menu>();
    menu->handle = reinterpret_cast<HMENU>(table.next);
    menu->popup = popup;
    table.next += kMenuHandleStep;
    HMENU handle = menu->handle;
    table.menus.emplace(reinterpret_cast<ULONG_PTR>(handle), std::move(menu));
    return handle;
}

Menu* MenuOrError(HMENU hmenu) noexcept {
    Menu* menu = FindMenuObject(hmenu);
    if (!menu) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return menu;
}

// Whether `target` can be reached from `from` through submenus (or is `from` itself).
bool Reaches(HMENU from, HMENU target, int depth = 0) noexcept {
    if (from == target) return true;
    Menu* menu = FindMenuObject(from);
    if (!menu || depth > 64) return false;
    for (const MenuItem& item : menu->items) {
        if (item.subMenu && Reaches(item.subMenu, target, depth + 1)) return true;
    }
    return false;
}

// A submenu may be attached when it is a live menu that does not contain the menu itself.
bool CanAttachSubMenu(HMENU parent, HMENU sub) noexcept {
    if (!FindMenuObject(sub)) {
        return Fail(ERROR_INVALID_MENU_HANDLE);
    }
    if (Reaches(sub, parent)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return true;
}

MenuItem* FindByCommand(Menu* menu, UINT id, Menu** holder, int* position, int depth) noexcept {
    if (depth > 64) return nullptr;
    MenuItem* popupFallback = nullptr;
    int fallbackPosition = -1;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.subMenu) {
            if (Menu* sub = FindMenuObject(item.subMenu)) {
                if (MenuItem* found = FindByCommand(sub, id, holder, position, depth + 1)) {
                    return found;
                }
            }
            if (item.id == id && !popupFallback) {
                popupFallback = &item;
                fallbackPosition = static_cast<int>(i);
            }
        } else if (item.id == id) {
            if (holder) *holder = menu;
            if (position) *position = static_cast<int>(i);
            return &item;
        }
    }
    if (popupFallback) {
        if (holder) *holder = menu;
        if (position) *position = fallbackPosition;
    }
    return popupFallback;
}

// The item named by the Win32 flag convention (MF_BYPOSITION or by command), setting the
// last error when the menu or the item is missing.
MenuItem* ItemOrError(HMENU hmenu, UINT item, bool byPosition, Menu** holder = nullptr,
                      int* position = nullptr) noexcept {
    if (!MenuOrError(hmenu)) return nullptr;
    MenuItem* found = FindMenuItem(hmenu, item, byPosition, holder, position);
    if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return found;
}

void Touch(Menu* menu) noexcept {
    ++menu->revision;
}

// Builds an item from the flags of AppendMenuW / InsertMenuW / ModifyMenuW.
bool ItemFromFlags(HMENU parent, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem, MenuItem& item) {
    const UINT content = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW);
    if (content != 0 && (content & (content - 1)) != 0) {
        return Fail(ERROR_INVALID_FLAGS);
    }
    item.type = flags & (kTypeBits & ~(MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR));
    item.type |= content;
    item.state = flags & kStateBits;
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idNewItem);
        if (!CanAttachSubMenu(parent, sub)) return false;
        item.subMenu = sub;
    }
    item.id = static_cast<UINT>(idNewItem);
    if (content == MF_BITMAP) {
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(newItem));
    } else if (content == MF_OWNERDRAW) {
        item.data = reinterpret_cast<ULONG_PTR>(newItem);
    } else if (content == 0 && newItem) {
        item.text = newItem;
    }
    return true;
}

bool InsertItemAt(HMENU hmenu, UINT position, bool byPosition, MenuItem item) {
    Menu* menu = MenuOrError(hmenu);
    if (!menu) return false;
    Menu* target = menu;
    size_t index = menu->items.size();
    if (byPosition) {
        if (position < menu->items.size()) index = position;
    } else {
        Menu* holder = nullptr;
        int found = -1;
        if (FindMenuItem(hmenu, position, false, &holder, &found)) {
            target = holder;
            index = static_cast<size_t>(found);
        }
    }
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(item));
    Touch(target);
    return true;
}

bool CheckItemInfoSize(LPCMENUITEMINFOW info) noexcept {
    if (!info || (info->cbSize != sizeof(MENUITEMINFOW) && info->cbSize != kOldMenuItemInfoSize)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if ((info->fMask & ~kKnownMasks) != 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // hbmpItem is not part of the older structure.
    if ((info->fMask & MIIM_BITMAP) && info->cbSize != sizeof(MENUITEMINFOW)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return true;
}

// Applies the members that fMask names to an item (SetMenuItemInfoW, InsertMenuItemW).
bool ApplyItemInfo(HMENU parent, LPCMENUITEMINFOW info, MenuItem& item) {
    const UINT mask = info->fMask;
    if ((mask & MIIM_TYPE) && (mask & (MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP))) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if ((mask & MIIM_SUBMENU) && info->hSubMenu && !CanAttachSubMenu(parent, info->hSubMenu)) {
        return false;
    }
    if (mask & MIIM_TYPE) {
        item.type = info->fType & kTypeBits;
        if (item.type & MFT_BITMAP) {
            item.bitmap = reinterpret_cast<HBITMAP>(
                static_cast<ULONG_PTR>(LOWORD(reinterpret_cast<ULONG_PTR>(info->dwTypeData))));
            item.text.clear();
        } else if (item.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) {
            item.text.clear();
        } else {
            item.text = info->dwTypeData ? std::u16string(info->dwTypeData) : std::u16string();
        }
    }
    if (mask & MIIM_FTYPE) {
        item.type = info->fType & kTypeBits;
    }
    if (mask & MIIM_STRING) {
        item.text = info->dwTypeData ? std::u16string(info->dwTypeData) : std::u16string();
    }
    if (mask & MIIM_BITMAP) item.bitmap = info->hbmpItem;
    if (mask & MIIM_STATE) item.state = info->fState & kStateBits;
    if (mask & MIIM_ID) item.id = info->wID;
    if (mask & MIIM_SUBMENU) item.subMenu = info->hSubMenu;
    if (mask & MIIM_DATA) item.data = info->dwItemData;
    if (mask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info->hbmpChecked;
        item.uncheckedBitmap = info->hbmpUnchecked;
    }
    return true;
}

// Copies an item's text into a caller's buffer by the rules of GetMenuItemInfoW: with no
// buffer (or a zero size) only the length is reported; otherwise at most cch - 1 units and
// a NUL are written and cch becomes the number of units copied.
void CopyItemText(const std::u16string& text, LPMENUITEMINFOW info) noexcept {
    if (!info->dwTypeData || info->cch == 0) {
        info->cch = static_cast<UINT>(text.size());
        return;
    }
    const size_t n = std::min<size_t>(text.size(), info->cch - 1);
    std::copy_n(text.data(), n, info->dwTypeData);
    info->dwTypeData[n] = u'\0';
    info->cch = static_cast<UINT>(n);
}

UINT StateFlags(const MenuItem& item) noexcept {
    UINT flags = (item.type & kTypeBits) | (item.state & kStateBits);
    if (item.subMenu) flags |= MF_POPUP;
    return flags;
}

void DestroyMenuTree(HMENU hmenu, int depth) {
    MenuTable& table = Table();
    auto it = table.menus.find(reinterpret_cast<ULONG_PTR>(hmenu));
    if (it == table.menus.end() || depth > 64) return;
    std::unique_ptr<Menu> menu = std::move(it->second);
    table.menus.erase(it);
    for (const MenuItem& item : menu->items) {
        if (item.subMenu) DestroyMenuTree(item.subMenu, depth + 1);
    }
}

bool RemoveItem(HMENU hmenu, UINT position, UINT flags, bool destroySubMenu) {
    Menu* holder = nullptr;
    int index = -1;
    MenuItem* item = ItemOrError(hmenu, position, (flags & MF_BYPOSITION) != 0, &holder, &index);
    if (!item) return false;
    HMENU sub = item->subMenu;
    holder->items.erase(holder->items.begin() + index);
    Touch(holder);
    if (destroySubMenu && sub) DestroyMenuTree(sub, 0);
    return true;
}

}  // namespace

Menu* FindMenuObject(HMENU menu) noexcept {
    MenuTable& table = Table();
    auto it = table.menus.find(reinterpret_cast<ULONG_PTR>(menu));
    if (it == table.menus.end()) return nullptr;
    Menu* found = it->second.get();
    if (found->systemMenuOf) {
        // A system menu lives as long as its window.
        const Window* window = FindWindowObject(found->systemMenuOf);
        if (!window || window->systemMenu != found->handle) {
            DestroyMenuTree(menu, 0);
            return nullptr;
        }
    }
    return found;
}

MenuItem* FindMenuItem(HMENU hmenu, UINT item, bool byPosition, Menu** holder,
                       int* position) noexcept {
    Menu* menu = FindMenuObject(hmenu);
    if (!menu) return nullptr;
    if (byPosition) {
        if (item >= menu->items.size()) return nullptr;
        if (holder) *holder = menu;
        if (position) *position = static_cast<int>(item);
        return &menu->items[item];
    }
    return FindByCommand(menu, item, holder, position, 0);
}

WCHAR MenuMnemonic(const std::u16string& text) noexcept {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        if (text[i + 1] == u'\t') return 0;
        WCHAR mnemonic = text[i + 1];
        CharUpperBuffW(&mnemonic, 1);
        return mnemonic;
    }
    return 0;
}

HMENU PrepareSystemMenu(HWND hwnd) {
    Window* window = FindWindowObject(hwnd);
    if (!window || !(window->style & WS_SYSMENU)) return nullptr;
    if (!FindMenuObject(window->systemMenu)) {
        HMENU menu = NewMenu(true);
        const DWORD style = window->style;
        const bool topLevel = (style & WS_CHILD) == 0;
        const bool tool = (window->exStyle & WS_EX_TOOLWINDOW) != 0;
        const bool minBox = topLevel && !tool && (style & WS_MINIMIZEBOX);
        const bool maxBox = topLevel && !tool && (style & WS_MAXIMIZEBOX);
        if (minBox || maxBox) AppendMenuW(menu, MF_STRING, SC_RESTORE, u"&Restore");
        AppendMenuW(menu, MF_STRING, SC_MOVE, u"&Move");
        if (style & WS_THICKFRAME) AppendMenuW(menu, MF_STRING, SC_SIZE, u"&Size");
        if (minBox) AppendMenuW(menu, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
        if (maxBox) AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
        SetMenuDefaultItem(menu, SC_CLOSE, FALSE);  // what a double click on the box does
        window->systemMenu = menu;
        FindMenuObject(menu)->systemMenuOf = hwnd;
    }
    // Grey what the window's current state does not allow.
    HMENU menu = window->systemMenu;
    const bool iconic = (window->style & WS_MINIMIZE) != 0;
    const bool zoomed = (window->style & WS_MAXIMIZE) != 0;
    auto grey = [menu](UINT id, bool greyed) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
    };
    grey(SC_RESTORE, !iconic && !zoomed);
    grey(SC_MOVE, zoomed);
    grey(SC_SIZE, iconic || zoomed);
    grey(SC_MINIMIZE, iconic);
    grey(SC_MAXIMIZE, zoomed);
    return menu;
}

}  // namespace win32::internal

using win32::internal::FindMenuItem;
using win32::internal::FindMenuObject;
using win32::internal::Menu;
using win32::internal::MenuItem;

// CreateMenu: an empty menu, for a menu bar.
HMENU WINAPI CreateMenu() {
    return win32::internal::NewMenu(false);
}

// CreatePopupMenu: an empty popup menu.
HMENU WINAPI CreatePopupMenu() {
    return win32::internal::NewMenu(true);
}

// DestroyMenu: destroys the menu and every submenu it opens; the handles become stale.
BOOL WINAPI DestroyMenu(HMENU hMenu) {
    if (!win32::internal::MenuOrError(hMenu)) return FALSE;
    win32::internal::DestroyMenuTree(hMenu, 0);
    return TRUE;
}

// IsMenu: whether the handle names a live menu.
BOOL WINAPI IsMenu(HMENU hMenu) {
    return FindMenuObject(hMenu) ? TRUE : FALSE;
}

// AppendMenuW: adds a string, separator, bitmap or popup (MF_POPUP: the id is the HMENU).
BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    return InsertMenuW(hMenu, static_cast<UINT>(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

// InsertMenuW: inserts before the item named by position or command; a position past the
// end (or -1), or a command that is not found, appends.
BOOL WINAPI InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCWSTR lpNewItem) {
    if (!win32::internal::MenuOrError(hMenu)) return FALSE;
    MenuItem item;
    if (!win32::internal::ItemFromFlags(hMenu, uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    return win32::internal::InsertItemAt(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0,
                                         std::move(item))
               ? TRUE
               : FALSE;
}

// ModifyMenuW: replaces an item; a submenu that the item opened and no longer opens is
// destroyed.
BOOL WINAPI ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCWSTR lpNewItem) {
    Menu* holder = nullptr;
    MenuItem* item =
        win32::internal::ItemOrError(hMnu, uPosition, (uFlags & MF_BYPOSITION) != 0, &holder);
    if (!item) return FALSE;
    MenuItem replacement;
    if (!win32::internal::ItemFromFlags(holder->handle, uFlags, uIDNewItem, lpNewItem,
                                        replacement)) {
        return FALSE;
    }
    HMENU oldSub = item->subMenu;
    *item = std::move(replacement);
    win32::internal::Touch(holder);
    if (oldSub && oldSub != item->subMenu) win32::internal::DestroyMenuTree(oldSub, 0);
    return TRUE;
}

// RemoveMenu: takes the item out; a submenu it opened stays alive.
BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return win32::internal::RemoveItem(hMenu, uPosition, uFlags, false) ? TRUE : FALSE;
}

// DeleteMenu: takes the item out and destroys the submenu it opened.
BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return win32::internal::RemoveItem(hMenu, uPosition, uFlags, true) ? TRUE : FALSE;
}

// InsertMenuItemW: cbSize must be the full or the older structure size; inserts before the
// item named (by position or command), appending past the end.
BOOL WINAPI InsertMenuItemW(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi) {
    if (!win32::internal::MenuOrError(hmenu)) return FALSE;
    if (!win32::internal::CheckItemInfoSize(lpmi)) return FALSE;
    MenuItem newItem;
    if (!win32::internal::ApplyItemInfo(hmenu, lpmi, newItem)) return FALSE;
    return win32::internal::InsertItemAt(hmenu, item, fByPosition != FALSE, std::move(newItem))
               ? TRUE
               : FALSE;
}

// GetMenuItemInfoW: fills the members that fMask names; strings follow the dwTypeData/cch
// rules (no buffer: cch receives the length; else cch - 1 units and a NUL at most).
BOOL WINAPI GetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
    if (!win32::internal::MenuOrError(hmenu)) return FALSE;
    if (!win32::internal::CheckItemInfoSize(lpmii)) return FALSE;
    const MenuItem* found = win32::internal::ItemOrError(hmenu, item, fByPosition != FALSE);
    if (!found) return FALSE;
    const UINT mask = lpmii->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) lpmii->fType = found->type;
    if (mask & MIIM_TYPE) {
        if (found->type & MFT_BITMAP) {
            lpmii->dwTypeData =
                reinterpret_cast<LPWSTR>(reinterpret_cast<ULONG_PTR>(found->bitmap));
            lpmii->cch = 0;
        } else if (found->type & (MFT_SEPARATOR | MFT_OWNERDRAW)) {
            lpmii->cch = 0;
        } else {
            win32::internal::CopyItemText(found->text, lpmii);
        }
    }
    if (mask & MIIM_STRING) win32::internal::CopyItemText(found->text, lpmii);
    if (mask & MIIM_BITMAP) lpmii->hbmpItem = found->bitmap;
    if (mask & MIIM_STATE) lpmii->fState = found->state;
    if (mask & MIIM_ID) lpmii->wID = found->id;
    if (mask & MIIM_SUBMENU) lpmii->hSubMenu = found->subMenu;
    if (mask & MIIM_DATA) lpmii->dwItemData = found->data;
    if (mask & MIIM_CHECKMARKS) {
        lpmii->hbmpChecked = found->checkedBitmap;
        lpmii->hbmpUnchecked = found->uncheckedBitmap;
    }
    return TRUE;
}

// SetMenuItemInfoW: changes the members that fMask names (MIIM_STRING with a null pointer
// removes the text).
BOOL WINAPI SetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOW lpmii) {
    if (!win32::internal::MenuOrError(hmenu)) return FALSE;
    if (!win32::internal::CheckItemInfoSize(lpmii)) return FALSE;
    Menu* holder = nullptr;
    MenuItem* found = win32::internal::ItemOrError(hmenu, item, fByPositon != FALSE, &holder);
    if (!found) return FALSE;
    MenuItem changed = *found;
    if (!win32::internal::ApplyItemInfo(holder->handle, lpmii, changed)) return FALSE;
    *found = std::move(changed);
    win32::internal::Touch(holder);
    return TRUE;
}

// GetMenuItemCount: the number of items; -1 for a bad handle.
int WINAPI GetMenuItemCount(HMENU hMenu) {
    Menu* menu = win32::internal::MenuOrError(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

// GetMenuItemID: the item's command id; -1 for an item that opens a submenu or is missing.
UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
    if (nPos < 0) return static_cast<UINT>(-1);
    const MenuItem* item = FindMenuItem(hMenu, static_cast<UINT>(nPos), true);
    if (!item || item->subMenu) return static_cast<UINT>(-1);
    return item->id;
}

// GetMenuStringW: copies the label (at most cchMax - 1 units and a NUL) and returns the units
// copied; with no buffer or cchMax 0 returns the label's length; 0 when the item is missing.
// By command the search goes into submenus.
int WINAPI GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
    const MenuItem* item =
        win32::internal::ItemOrError(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0);
    if (!item) return 0;
    const std::u16string& text = item->text;
    if (!lpString || cchMax <= 0) return static_cast<int>(text.size());
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(cchMax) - 1);
    std::copy_n(text.data(), n, lpString);
    lpString[n] = u'\0';
    return static_cast<int>(n);
}

// GetMenuState: the item's MF_* flags; for a submenu the item count in the high byte;
// -1 when the item is missing.
UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    const MenuItem* item = win32::internal::ItemOrError(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
    if (!item) return static_cast<UINT>(-1);
    UINT flags = win32::internal::StateFlags(*item);
    if (item->subMenu) {
        const Menu* sub = FindMenuObject(item->subMenu);
        const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        flags = ((count & 0xFF) << 8) | (flags & 0xFF);
    }
    return flags;
}

// EnableMenuItem: sets MF_ENABLED / MF_GRAYED / MF_DISABLED and returns the previous
// state's bits of these; -1 when the item is missing.
BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    Menu* holder = nullptr;
    MenuItem* item =
        win32::internal::ItemOrError(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0, &holder);
    if (!item) return -1;
    const UINT previous = item->state & (MF_GRAYED | MF_DISABLED);
    item->state =
        (item->state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    win32::internal::Touch(holder);
    return static_cast<BOOL>(previous);
}

// CheckMenuItem: sets or clears the check mark and returns the previous MF_CHECKED state;
// -1 when the item is missing.
DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    Menu* holder = nullptr;
    MenuItem* item =
        win32::internal::ItemOrError(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0, &holder);
    if (!item) return static_cast<DWORD>(-1);
    const DWORD previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    win32::internal::Touch(holder);
    return previous;
}

// CheckMenuRadioItem: checks one item of a range with a radio mark and unchecks the others
// of the range (in the menu that holds the checked item).
BOOL WINAPI CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    Menu* holder = nullptr;
    int checkedPosition = -1;
    if (!win32::internal::ItemOrError(hmenu, check, byPosition, &holder, &checkedPosition)) {
        return FALSE;
    }
    for (size_t i = 0; i < holder->items.size(); ++i) {
        MenuItem& item = holder->items[i];
        const UINT key = byPosition ? static_cast<UINT>(i) : item.id;
        if (key < first || key > last || item.IsSeparator()) continue;
        if (static_cast<int>(i) == checkedPosition) {
            item.state |= MF_CHECKED;
            item.type |= MFT_RADIOCHECK;
        } else {
            item.state &= ~MF_CHECKED;
        }
    }
    win32::internal::Touch(holder);
    return TRUE;
}

// SetMenuDefaultItem: makes one item of the menu the default; -1 leaves none.
BOOL WINAPI SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
    Menu* menu = win32::internal::MenuOrError(hMenu);
    if (!menu) return FALSE;
    int target = -1;
    if (uItem != static_cast<UINT>(-1)) {
        for (size_t i = 0; i < menu->items.size(); ++i) {
            if (fByPos ? i == uItem : menu->items[i].id == uItem) {
                target = static_cast<int>(i);
                break;
            }
        }
        if (target < 0) {
            return Fail(ERROR_MENU_ITEM_NOT_FOUND);
        }
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        item.state = static_cast<int>(i) == target ? (item.state | MFS_DEFAULT)
                                                   : (item.state & ~MFS_DEFAULT);
    }
    win32::internal::Touch(menu);
    return TRUE;
}

// GetMenuDefaultItem: the default item's id or position; -1 when there is none (a disabled
// default counts only with GMDI_USEDISABLED; GMDI_GOINTOPOPUPS follows a default submenu).
UINT WINAPI GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags) {
    Menu* menu = win32::internal::MenuOrError(hMenu);
    for (int depth = 0; menu && depth < 64; ++depth) {
        auto it = std::find_if(menu->items.begin(), menu->items.end(),
                               [](const MenuItem& item) { return item.state & MFS_DEFAULT; });
        if (it == menu->items.end()) return static_cast<UINT>(-1);
        if (!(gmdiFlags & GMDI_USEDISABLED) && (it->state & (MF_GRAYED | MF_DISABLED))) {
            return static_cast<UINT>(-1);
        }
        if ((gmdiFlags & GMDI_GOINTOPOPUPS) && it->subMenu) {
            Menu* sub = FindMenuObject(it->subMenu);
            if (sub && std::any_of(sub->items.begin(), sub->items.end(),
                                   [](const MenuItem& i) { return i.state & MFS_DEFAULT; })) {
                menu = sub;
                continue;
            }
        }
        return fByPos ? static_cast<UINT>(it - menu->items.begin()) : it->id;
    }
    return static_cast<UINT>(-1);
}

// GetSubMenu: the submenu that the item at a position opens, or NULL.
HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
    if (nPos < 0) return nullptr;
    const MenuItem* item = FindMenuItem(hMenu, static_cast<UINT>(nPos), true);
    if (!item || !FindMenuObject(item->subMenu)) return nullptr;
    return item->subMenu;
}

// GetMenu: a top-level window's menu bar (a child window has none).
HMENU WINAPI GetMenu(HWND hWnd) {
    win32::internal::Window* window = win32::internal::FindWindowObject(hWnd);
    if (!window) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    if (window->style & WS_CHILD) return nullptr;
    return reinterpret_cast<HMENU>(window->id);
}

// SetMenu: gives a top-level window a menu bar (NULL removes it); a child cannot have one.
BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
    win32::internal::Window* window = win32::internal::FindWindowObject(hWnd);
    if (!window) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (window->style & WS_CHILD) {
        return Fail(ERROR_CHILD_WINDOW_MENU);
    }
    if (hMenu && !win32::internal::MenuOrError(hMenu)) return FALSE;
    window->id = reinterpret_cast<LONG_PTR>(hMenu);
    return TRUE;
}

// DrawMenuBar: menu bars are not drawn by this layer; TRUE for a live window.
BOOL WINAPI DrawMenuBar(HWND hWnd) {
    if (!win32::internal::FindWindowObject(hWnd)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    return TRUE;
}

// GetSystemMenu: the window's own copy of the window menu, made on first request and
// trimmed to the commands its style allows; bRevert TRUE drops the copy and returns NULL.
HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert) {
    win32::internal::Window* window = win32::internal::FindWindowObject(hWnd);
    if (!window) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    if (bRevert) {
        if (FindMenuObject(window->systemMenu))
            win32::internal::DestroyMenuTree(window->systemMenu, 0);
        window->systemMenu = nullptr;
        return nullptr;
    }
    return win32::internal::PrepareSystemMenu(hWnd);
}
