// CMenu: a menu handle with the menu functions as members. A menu attached with
// Attach or made with CreateMenu / CreatePopupMenu belongs to the object, which
// destroys it; FromHandle gives temporary wrappers for other handles that never
// destroy anything.
#include "afx_state.h"

using afx_internal::State;

// Ties Win32 menu handles to CMenu objects through two maps in State(): permanentMenus for owners,
// temporaryMenus for wrappers. Attach enters an object in the permanent map, Detach takes it out,
// and the destructor destroys the menu only while that entry names the object. The item members
// work on m_hMenu and leave both maps alone, except that GetSubMenu goes through FromHandle.
IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (hMenu == nullptr) return nullptr;
    auto& permanent = State().permanentMenus;
    // The owner comes first, so an attached handle gives back the very object it was attached to.
    if (auto found = permanent.find(hMenu); found != permanent.end()) return found->second;
    return State().temporaryMenus.Lookup(hMenu, &CMenu::m_hMenu);
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (hMenu == nullptr || m_hMenu != nullptr || !::IsMenu(hMenu)) return FALSE;
    auto& state = State();
    // emplace fails when another CMenu already owns the handle. It runs before the other changes,
    // so a refusal leaves this object and the temporary wrapper as they were.
    if (!state.permanentMenus.emplace(hMenu, this).second) return FALSE;
    state.temporaryMenus.Retire(hMenu);
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() noexcept {
    HMENU hMenu = m_hMenu;
    if (hMenu != nullptr) {
        auto& map = State().permanentMenus;
        // A temporary wrapper holds a handle without being its owner; the comparison keeps it from
        // erasing the real owner's entry.
        if (auto found = map.find(hMenu); found != map.end() && found->second == this)
            map.erase(found);
    }
    m_hMenu = nullptr;
    return hMenu;
}

CMenu::~CMenu() {
    auto& map = State().permanentMenus;
    if (m_hMenu != nullptr) {
        if (auto found = map.find(m_hMenu); found != map.end() && found->second == this)
            DestroyMenu();
    }
    // After DestroyMenu the handle is already null and this does nothing; for a wrapper it just
    // clears the handle.
    Detach();
}

BOOL CMenu::CreateMenu() {
    // The test comes first so that no menu is created that Attach would then refuse, leaving it
    // without an owner.
    return m_hMenu == nullptr && Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return m_hMenu == nullptr && Attach(::CreatePopupMenu());
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    // Detach runs first, so the map entry is gone before the handle becomes invalid. Submenus are
    // destroyed along with the menu.
    return ::DestroyMenu(Detach());
}

// GetMenuItemCount: -1 (as UINT) for a bad handle, as the Win32 function says.
UINT CMenu::GetMenuItemCount() const {
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}
// Gives 0xFFFFFFFF for an item that opens a submenu.
UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

// GetMenuString into a string: asks for the length first, so labels of any
// length fit.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0) {
        rString.Empty();
        return 0;
    }
    // The count passed includes the terminator: a label of 4 units asks for 5.
    const int copied =
        ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBufferSetLength(length), length + 1, nFlags);
    rString.ReleaseBuffer(copied < 0 ? 0 : copied);
    return rString.GetLength();
}

int CMenu::GetMenuString(UINT nIDItem, LPWSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

// Null when the item has no submenu. The caller does not own the result and must not delete it.
CMenu* CMenu::GetSubMenu(int nPos) const {
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

// With MF_POPUP in nFlags, nIDNewItem is the handle of a submenu instead of a command ID.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// Takes a submenu out without destroying it, so its handle can be used again; DeleteMenu destroys
// it.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

// The caller must set cbSize and fMask first. fByPos comes last here but third in the Win32 call.
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos) const {
    return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos) {
    return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos) {
    return ::InsertMenuItemW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

// With TPM_RETURNCMD in nFlags the result is the chosen command's ID, or 0 if none was chosen.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd == nullptr ? nullptr : pWnd->m_hWnd,
                            lpRect);
}
