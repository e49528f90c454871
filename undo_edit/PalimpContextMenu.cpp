// CPalimp's context menu: the EDIT control's own menu, adapted each time it opens. The control
// marks that its menu is about to open and lets the EDIT control open it; the first idle
// notification of the open menu then sets Undo by the history, inserts Redo after it and appends
// each item's shortcut to its label. The EDIT control builds its menu afresh for every opening, so
// the extension never meets its own earlier changes.
#include "Palimp.h"

namespace {

// The items that get a shortcut label, in the order the labels are applied.
struct ShortcutLabel {
    UINT nID;
    LPCWSTR pszShortcut;
};

const ShortcutLabel kShortcutLabels[] = {
    {WM_UNDO, _T("Ctrl+Z")},   {ID_EDIT_REDO, _T("Ctrl+Y")}, {WM_CUT, _T("Ctrl+X")},
    {WM_COPY, _T("Ctrl+C")},   {WM_PASTE, _T("Ctrl+V")},     {WM_CLEAR, _T("Del")},
    {EM_SETSEL, _T("Ctrl+A")},
};

}  // namespace

void CPalimp::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/) {
    m_bContextMenuPending = true;
    Default();
}

void CPalimp::OnEnterIdle(UINT nWhy, CWnd* pWho) {
    CEdit::OnEnterIdle(nWhy, pWho);
    if (nWhy == MSGF_MENU && m_bContextMenuPending) {
        m_bContextMenuPending = false;
        ExtendContextMenu(pWho);
    }
}

// Undo and Redo can be chosen only when the history holds a step for them and the control is not
// read-only (where undo changes nothing). Without a menu behind the window nothing is changed.
void CPalimp::ExtendContextMenu(CWnd* pMenuWnd) {
    if (pMenuWnd == NULL) return;
    MENUBARINFO mbi = {};
    mbi.cbSize = sizeof(mbi);
    ::GetMenuBarInfo(pMenuWnd->GetSafeHwnd(), OBJID_CLIENT, 0, &mbi);
    if (mbi.hMenu == NULL) return;
    CMenu* pMenu = CMenu::FromHandle(mbi.hMenu);

    const bool bWritable = !IsReadOnly();
    UINT nUndoID = WM_UNDO;
    const int nUndo = FindUndoItem(pMenu, &nUndoID);
    ::EnableMenuItem(mbi.hMenu, nUndoID,
                     MF_BYCOMMAND | (m_history.CanUndo() && bWritable ? MF_ENABLED : MF_GRAYED));
    if (nUndo == -1) return;

    MENUITEMINFOW mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
    mii.fType = MFT_STRING;
    mii.fState = m_history.CanRedo() && bWritable ? MFS_ENABLED : MF_DISABLED;
    mii.wID = ID_EDIT_REDO;
    mii.dwTypeData = const_cast<LPWSTR>(_T("&Redo"));
    ::InsertMenuItemW(mbi.hMenu, static_cast<UINT>(nUndo + 1), TRUE, &mii);

    for (const ShortcutLabel& label : kShortcutLabels)
        AppendShortcutText(pMenu, label.nID == WM_UNDO ? nUndoID : label.nID, label.pszShortcut);
}

// The position of the last item whose id is WM_UNDO, searched from the end; -1 when there is none
// or the items cannot be queried. Some systems' edit controls give their Undo item the id EM_UNDO
// instead: that item counts as well, and *pnID receives the id found.
int CPalimp::FindUndoItem(CMenu* pMenu, UINT* pnID) {
    if (pMenu == NULL) return -1;
    for (int nPos = ::GetMenuItemCount(pMenu->m_hMenu) - 1; nPos >= 0; --nPos) {
        MENUITEMINFOW mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID;
        if (!::GetMenuItemInfoW(pMenu->m_hMenu, static_cast<UINT>(nPos), TRUE, &mii)) return -1;
        if (mii.wID == WM_UNDO || mii.wID == EM_UNDO) {
            if (pnID != NULL) *pnID = mii.wID;
            return nPos;
        }
    }
    return -1;
}

// Appends a tab and the shortcut to the label of the item with the id; an item that is missing or
// has an empty label keeps it.
void CPalimp::AppendShortcutText(CMenu* pMenu, UINT nID, LPCWSTR pszShortcut) {
    if (pMenu == NULL || pszShortcut == NULL) return;
    CString strLabel;
    if (pMenu->GetMenuString(nID, strLabel, MF_BYCOMMAND) == 0) return;
    CString strShortcut;
    strShortcut.Format(_T("\t%s"), pszShortcut);
    strLabel += strShortcut;

    MENUITEMINFOW mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING;
    mii.fType = 0;
    mii.dwTypeData = strLabel.GetBuffer(strLabel.GetLength());
    ::SetMenuItemInfoW(pMenu->m_hMenu, nID, FALSE, &mii);
    strLabel.ReleaseBuffer();
}
