// Message maps: finding a message's entry in a class's map or its bases' maps,
// cracking wParam and lParam into the handler's parameters, and routing
// commands (WM_COMMAND).
//
// A map is a table of entries ending in AfxSig_end, linked to the base class's
// map; a search walks from the most derived map to the root, and the first
// match wins.
#include "afx_state.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// CCmdTarget has no base map: the chain ends here.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {nullptr}}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {

// The answers of recent searches. A map and its bases are constant tables, so a search's answer
// (an entry, or none) never changes; a few recent ones are kept, one per slot, per thread.
struct FoundEntry {
    const AFX_MSGMAP* pMap = nullptr;
    UINT nMessage = 0;
    UINT nCode = 0;
    UINT nID = 0;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

constexpr size_t kFoundEntries = 64;
thread_local FoundEntry t_found[kFoundEntries];

const AFX_MSGMAP_ENTRY* SearchMessageMaps(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode,
                                          UINT nID) noexcept {
    for (; pMap != nullptr;
         pMap = pMap->pfnGetBaseMap == nullptr ? nullptr : pMap->pfnGetBaseMap()) {
        for (const AFX_MSGMAP_ENTRY* entry = pMap->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            if (entry->nMessage == nMessage && entry->nCode == nCode && nID >= entry->nID &&
                nID <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage,
                                                   UINT nCode, UINT nID) noexcept {
    if (pMap == nullptr) return nullptr;
    const auto nKey = reinterpret_cast<UINT_PTR>(pMap) / sizeof(void*) ^ nMessage ^
                      (static_cast<UINT_PTR>(nCode) << 3) ^ (static_cast<UINT_PTR>(nID) << 5);
    FoundEntry& found = t_found[nKey % kFoundEntries];
    if (found.pMap == pMap && found.nMessage == nMessage && found.nCode == nCode &&
        found.nID == nID)
        return found.pEntry;
    const AFX_MSGMAP_ENTRY* pEntry = SearchMessageMaps(pMap, nMessage, nCode, nID);
    found = FoundEntry{pMap, nMessage, nCode, nID, pEntry};
    return pEntry;
}

// OnCmdMsg: a WM_COMMAND entry for (nCode, nID); CN_UPDATE_COMMAND_UI is never
// handled here, since no entry of that kind exists.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (entry == nullptr) return FALSE;
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn.pfn;
        return TRUE;
    }
    if (entry->nSig == AfxSigCmd_RANGE)
        (this->*entry->pfn.pfnCmd_RANGE)(nID);
    else
        (this->*entry->pfn.pfnCmd_v)();
    return TRUE;
}

// WM_COMMAND: from a menu or accelerator (no control) it is a command; from a
// control, the notification code in the high word of wParam picks the entry.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const int nCode = lParam == 0 ? CN_COMMAND : static_cast<int>(HIWORD(wParam));
    if (nID == 0) return FALSE;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
    }

    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr) return FALSE;

    const MessageMapFunctions& f = entry->pfn;
    switch (entry->nSig) {
        case AfxSig_v_v:
            (this->*f.pfn_v_v)();
            break;
        case AfxSig_h_v:
            result = reinterpret_cast<LRESULT>((this->*f.pfn_h_v)());
            break;
        case AfxSig_u_v:
            result = static_cast<LRESULT>((this->*f.pfn_u_v)());
            break;
        case AfxSig_v_W_p:
            (this->*f.pfn_v_W_p)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam));
            break;
        case AfxSig_v_u_W:
            (this->*f.pfn_v_u_W)(static_cast<UINT>(wParam),
                                 CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
            break;
        case AfxSig_v_u_l:
            (this->*f.pfn_v_u_l)(static_cast<UINT>(wParam), lParam);
            break;
        case AfxSig_v_W:
            (this->*f.pfn_v_W)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
            break;
        case AfxSig_i_CREATE:
            result = (this->*f.pfn_i_CREATE)(reinterpret_cast<LPCREATESTRUCT>(lParam));
            break;
        case AfxSig_v_u_ii:
            (this->*f.pfn_v_u_ii)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                  static_cast<short>(HIWORD(lParam)));
            break;
        case AfxSig_v_up:
            (this->*f.pfn_v_up)(static_cast<UINT_PTR>(wParam));
            break;
        case AfxSig_v_uuu:
            (this->*f.pfn_v_uuu)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_v_u_p:
            (this->*f.pfn_v_u_p)(static_cast<UINT>(wParam), CPoint(lParam));
            break;
        case AfxSig_b_D:
            result = (this->*f.pfn_b_D)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            break;
        case AfxSig_v_b_u:
            (this->*f.pfn_v_b_u)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
            break;
        case AfxSig_v_M_u_b:
            (this->*f.pfn_v_M_u_b)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),
                                   LOWORD(lParam), static_cast<BOOL>(HIWORD(lParam)));
            break;
        case AfxSig_b_HELPINFO:
            result = (this->*f.pfn_b_HELPINFO)(reinterpret_cast<HELPINFO*>(lParam));
            break;
        case AfxSig_l_w_l:
            result = (this->*f.pfn_l_w_l)(wParam, lParam);
            break;
        default:
            return FALSE;
    }
    if (pResult != nullptr) *pResult = result;
    return TRUE;
}
