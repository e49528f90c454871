// The framework's windowing classes, written only against the Win32 API.
//
// Model: every Win32 window that the program handles through the framework has
// one permanent CWnd object, found through the handle map; any other handle
// gets a temporary wrapper that lives until the framework is next idle. A
// permanent object is attached by subclassing: the window's procedure becomes
// AfxWndProc, which hands each message to the object's WindowProc, then its
// message map, and finally to the procedure the window had before (the "super"
// procedure). Commands (WM_COMMAND) are routed through OnCmdMsg: a window's own
// map, then, for dialogs, the application's.
//
// Keys travel: queue -> AfxPumpMessage -> PreTranslateMessage of the target and
// of each parent up to the top-level window -> TranslateMessage ->
// DispatchMessageW -> AfxWndProc.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "afx.h"

class CCmdTarget;
class CWnd;
class CMenu;
class CDC;
class CDialog;
class CDataExchange;
class CWinThread;
class CWinApp;
class COccManager;

// ---- framework command ids ------------------------------------------------------------

#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

// WinHelp commands
#ifndef HELP_CONTEXT
#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_FINDER 0x000BL
#endif

// Command notification codes of OnCmdMsg
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// CWnd::m_nFlags
#define WF_CONTINUEMODAL 0x0001
#define WF_MODALLOOP 0x0002
#define WF_OLECTLCONTAINER 0x0100

// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// ---- message maps ---------------------------------------------------------------------

typedef void (CCmdTarget::*AFX_PMSG)();

// How a map entry's handler is called: which parameters it takes from wParam
// and lParam, and what it returns.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_v_v,         // void ()
    AfxSig_h_v,         // HCURSOR ()
    AfxSig_u_v,         // UINT ()
    AfxSig_v_W_p,       // void (CWnd*, CPoint)
    AfxSig_v_u_W,       // void (UINT, CWnd*)
    AfxSig_v_u_l,       // void (UINT, LPARAM)
    AfxSig_v_W,         // void (CWnd*)
    AfxSig_i_CREATE,    // int (LPCREATESTRUCT)
    AfxSig_v_u_ii,      // void (UINT, int, int)
    AfxSig_v_up,        // void (UINT_PTR)
    AfxSig_v_uuu,       // void (UINT, UINT, UINT)
    AfxSig_v_u_p,       // void (UINT, CPoint)
    AfxSig_b_D,         // BOOL (CDC*)
    AfxSig_v_b_u,       // void (BOOL, UINT)
    AfxSig_v_M_u_b,     // void (CMenu*, UINT, BOOL)
    AfxSig_b_HELPINFO,  // BOOL (HELPINFO*)
    AfxSig_l_w_l,       // LRESULT (WPARAM, LPARAM)
    AfxSigCmd_v,        // void () for a command or control notification
    AfxSigCmd_RANGE,    // void (UINT nID) for a range of commands
};

// A map entry's handler, stored as the member-function type its signature
// names.
union MessageMapFunctions {
    AFX_PMSG pfn;
    void (CWnd::*pfn_v_v)();
    HCURSOR (CWnd::*pfn_h_v)();
    UINT (CWnd::*pfn_u_v)();
    void (CWnd::*pfn_v_W_p)(CWnd*, CPoint);
    void (CWnd::*pfn_v_u_W)(UINT, CWnd*);
    void (CWnd::*pfn_v_u_l)(UINT, LPARAM);
    void (CWnd::*pfn_v_W)(CWnd*);
    int (CWnd::*pfn_i_CREATE)(LPCREATESTRUCT);
    void (CWnd::*pfn_v_u_ii)(UINT, int, int);
    void (CWnd::*pfn_v_up)(UINT_PTR);
    void (CWnd::*pfn_v_uuu)(UINT, UINT, UINT);
    void (CWnd::*pfn_v_u_p)(UINT, CPoint);
    BOOL (CWnd::*pfn_b_D)(CDC*);
    void (CWnd::*pfn_v_b_u)(BOOL, UINT);
    void (CWnd::*pfn_v_M_u_b)(CMenu*, UINT, BOOL);
    BOOL (CWnd::*pfn_b_HELPINFO)(HELPINFO*);
    LRESULT (CWnd::*pfn_l_w_l)(WPARAM, LPARAM);
    void (CCmdTarget::*pfnCmd_v)();
    void (CCmdTarget::*pfnCmd_RANGE)(UINT);
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, or WM_COMMAND for commands and notifications
    UINT nCode;     // control notification code (0 for commands)
    UINT nID;       // first command or control id
    UINT nLastID;   // last command or control id
    UINT_PTR nSig;  // AfxSig
    MessageMapFunctions pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {      \
        return GetThisMessageMap();                          \
    }                                                        \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() { \
        using ThisClass [[maybe_unused]] = theClass;         \
        using TheBaseClass = baseClass;                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    {                                                                                             \
        0, 0, 0, 0, AfxSig_end, {                                                                 \
            nullptr                                                                               \
        }                                                                                         \
    }                                                                                             \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

#define AFX_MSG_ENTRY(msg, sig, type, fn) \
    {msg, 0, 0, 0, sig, {.type = static_cast<decltype(MessageMapFunctions::type)>(fn)}},

#define ON_WM_CONTEXTMENU() \
    AFX_MSG_ENTRY(WM_CONTEXTMENU, AfxSig_v_W_p, pfn_v_W_p, &ThisClass::OnContextMenu)
#define ON_WM_ENTERIDLE() \
    AFX_MSG_ENTRY(WM_ENTERIDLE, AfxSig_v_u_W, pfn_v_u_W, &ThisClass::OnEnterIdle)
#define ON_WM_SYSCOMMAND() \
    AFX_MSG_ENTRY(WM_SYSCOMMAND, AfxSig_v_u_l, pfn_v_u_l, &ThisClass::OnSysCommand)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, AfxSig_v_v, pfn_v_v, &ThisClass::OnPaint)
#define ON_WM_QUERYDRAGICON() \
    AFX_MSG_ENTRY(WM_QUERYDRAGICON, AfxSig_h_v, pfn_h_v, &ThisClass::OnQueryDragIcon)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, AfxSig_v_v, pfn_v_v, &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, AfxSig_v_v, pfn_v_v, &ThisClass::OnNcDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, AfxSig_v_v, pfn_v_v, &ThisClass::OnClose)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, AfxSig_v_W, pfn_v_W, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, AfxSig_v_W, pfn_v_W, &ThisClass::OnKillFocus)
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, AfxSig_i_CREATE, pfn_i_CREATE, &ThisClass::OnCreate)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, AfxSig_v_u_ii, pfn_v_u_ii, &ThisClass::OnSize)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, AfxSig_v_up, pfn_v_up, &ThisClass::OnTimer)
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, AfxSig_v_uuu, pfn_v_uuu, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, AfxSig_v_uuu, pfn_v_uuu, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, AfxSig_v_uuu, pfn_v_uuu, &ThisClass::OnChar)
#define ON_WM_SYSKEYDOWN() \
    AFX_MSG_ENTRY(WM_SYSKEYDOWN, AfxSig_v_uuu, pfn_v_uuu, &ThisClass::OnSysKeyDown)
#define ON_WM_SYSCHAR() AFX_MSG_ENTRY(WM_SYSCHAR, AfxSig_v_uuu, pfn_v_uuu, &ThisClass::OnSysChar)
#define ON_WM_MOUSEMOVE() \
    AFX_MSG_ENTRY(WM_MOUSEMOVE, AfxSig_v_u_p, pfn_v_u_p, &ThisClass::OnMouseMove)
#define ON_WM_LBUTTONDOWN() \
    AFX_MSG_ENTRY(WM_LBUTTONDOWN, AfxSig_v_u_p, pfn_v_u_p, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() \
    AFX_MSG_ENTRY(WM_LBUTTONUP, AfxSig_v_u_p, pfn_v_u_p, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() \
    AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, AfxSig_v_u_p, pfn_v_u_p, &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() \
    AFX_MSG_ENTRY(WM_RBUTTONDOWN, AfxSig_v_u_p, pfn_v_u_p, &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() \
    AFX_MSG_ENTRY(WM_RBUTTONUP, AfxSig_v_u_p, pfn_v_u_p, &ThisClass::OnRButtonUp)
#define ON_WM_ERASEBKGND() \
    AFX_MSG_ENTRY(WM_ERASEBKGND, AfxSig_b_D, pfn_b_D, &ThisClass::OnEraseBkgnd)
#define ON_WM_SHOWWINDOW() \
    AFX_MSG_ENTRY(WM_SHOWWINDOW, AfxSig_v_b_u, pfn_v_b_u, &ThisClass::OnShowWindow)
#define ON_WM_GETDLGCODE() \
    AFX_MSG_ENTRY(WM_GETDLGCODE, AfxSig_u_v, pfn_u_v, &ThisClass::OnGetDlgCode)
#define ON_WM_INITMENUPOPUP() \
    AFX_MSG_ENTRY(WM_INITMENUPOPUP, AfxSig_v_M_u_b, pfn_v_M_u_b, &ThisClass::OnInitMenuPopup)
#define ON_WM_HELPINFO() \
    AFX_MSG_ENTRY(WM_HELP, AfxSig_b_HELPINFO, pfn_b_HELPINFO, &ThisClass::OnHelpInfo)
#define ON_MESSAGE(message, memberFxn) \
    AFX_MSG_ENTRY(message, AfxSig_l_w_l, pfn_l_w_l, &ThisClass::memberFxn)

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND,                  \
     CN_COMMAND,                  \
     static_cast<WORD>(id),       \
     static_cast<WORD>(id),       \
     AfxSigCmd_v,                 \
     {.pfnCmd_v = static_cast<void (CCmdTarget::*)()>(memberFxn)}},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND,                                \
     CN_COMMAND,                                \
     static_cast<WORD>(id),                     \
     static_cast<WORD>(idLast),                 \
     AfxSigCmd_RANGE,                           \
     {.pfnCmd_RANGE = static_cast<void (CCmdTarget::*)(UINT)>(memberFxn)}},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND,                               \
     static_cast<WORD>(wNotifyCode),           \
     static_cast<WORD>(id),                    \
     static_cast<WORD>(id),                    \
     AfxSigCmd_v,                              \
     {.pfnCmd_v = static_cast<void (CCmdTarget::*)()>(memberFxn)}},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)

// ---- CCmdTarget -----------------------------------------------------------------------

// The root of everything that receives commands through a message map.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() noexcept = default;

    // Looks for a WM_COMMAND entry of (nCode, nID) in the map and its bases and
    // calls it; with pHandlerInfo, only reports the handler found. TRUE when
    // there is one.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The entry of the map chain that handles (nMessage, nCode, nID), or null.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage,
                                                   UINT nCode, UINT nID) noexcept;

// ---- CWnd -----------------------------------------------------------------------------

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() noexcept = default;
    // Destroys the window when this object still owns one.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    operator HWND() const noexcept { return m_hWnd; }
    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    bool operator==(const CWnd& wnd) const noexcept { return m_hWnd == wnd.m_hWnd; }
    bool operator!=(const CWnd& wnd) const noexcept { return m_hWnd != wnd.m_hWnd; }

    // The permanent object of the handle, else a temporary wrapper that lives
    // until the framework is next idle; null for a null handle.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // The permanent object of the handle, or null.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd) noexcept;

    // Makes this the handle's permanent object (without subclassing); FALSE for a
    // null or stale handle, or one that already has a permanent object.
    BOOL Attach(HWND hWndNew);
    // Lets go of the handle; returns it.
    HWND Detach() noexcept;
    // Attaches and routes the window's messages through AfxWndProc to this
    // object; the window's previous procedure stays as the default processing.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its previous procedure back and detaches; returns the
    // handle.
    HWND UnsubclassWindow() noexcept;

    // Creates the window and attaches it. A window of a framework class
    // (AfxRegisterWndClass) is attached from its first message, so OnCreate runs; any
    // other is subclassed once it exists. FALSE when it could not be created.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName,
                          DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                          HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Offered every queued message for this window (and, in the walk, for its
    // children) before translation; TRUE consumes it. The base consumes nothing.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers pMsg to the PreTranslateMessage of its target and of each parent, up
    // to hWndStop or the top-level window; TRUE as soon as one consumes it.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Text and styles
    void SetWindowText(LPCWSTR lpszString);
    int GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);

    // The window tree
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    void SetDlgItemText(int nID, LPCWSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // State and geometry
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Centres the window over its owner (or pAlternateOwner); a window without
    // one, or a child, is centred in the work area or its parent.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Dialog data
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Modal loops: runs PumpMessage-style until EndModalLoop; returns its result.
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    UINT m_nFlags = 0;

protected:
    // The message handling: the message map first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message map; FALSE when no entry handled the
    // message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window's previous procedure (the super procedure), or DefWindowProcW.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: routes the command or notification through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called after the window is gone (WM_NCDESTROY) and the object has let go of
    // it.
    virtual void PostNcDestroy();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Default processing of the message being handled, with its own wParam and
    // lParam.
    LRESULT Default();

    // Default handlers: each passes the message on to Default().
    afx_msg void OnPaint();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // F1 in a top-level window without Shift, Ctrl or Alt: sends ID_HELP to the
    // main window (or this one) as a command. A child passes WM_HELP on to its
    // parent.
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before subclassing
    int m_nModalResult = -1;

    friend LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
                                         LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Registers (once) a window class whose windows the framework handles from their first
// message; returns its name, valid for the rest of the program.
LPCWSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                   HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// ---- controls -------------------------------------------------------------------------

// The Edit control: each member is one message.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() noexcept = default;
    // Creates the window of the Edit class; the general form of CWnd stays callable.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    int GetLineCount() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    int LineFromChar(int nIndex = -1) const;
    int GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const;
    int GetFirstVisibleLine() const;
    void LineScroll(int nLines, int nChars = 0);
    void SetPasswordChar(WCHAR ch);
    WCHAR GetPasswordChar() const;
};

// The Button class: push buttons, check boxes, radio buttons, group boxes.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() noexcept = default;
    // Creates the window of the Button class; the general form of CWnd stays callable.
    BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    UINT GetState() const;
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    void Click();
};

// ---- CMenu ----------------------------------------------------------------------------

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() noexcept = default;
    // Destroys the menu when this object still owns one.
    ~CMenu() override;

    HMENU m_hMenu = nullptr;

    operator HMENU() const noexcept { return m_hMenu; }
    HMENU GetSafeHmenu() const noexcept { return m_hMenu; }

    // The permanent object of the handle, else a temporary wrapper; null for
    // null.
    static CMenu* PASCAL FromHandle(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach() noexcept;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();

    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // The item's label into rString; returns its length (0 when there is no such
    // item).
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPWSTR lpString, int nMaxCount, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCWSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCWSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos = FALSE) const;
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos = FALSE);
    // Runs the menu modally (TrackPopupMenu); with TPM_RETURNCMD returns the
    // chosen id.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};

// ---- device contexts ------------------------------------------------------------------

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() noexcept = default;
    ~CDC() override;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;

    operator HDC() const noexcept { return m_hDC; }
    HDC GetSafeHdc() const noexcept { return m_hDC; }
    static CDC* PASCAL FromHandle(HDC hDC);
    BOOL Attach(HDC hDC) noexcept;
    HDC Detach() noexcept;

    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon);
    void FillRect(LPCRECT lpRect, HBRUSH hBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FrameRect(LPCRECT lpRect, HBRUSH hBrush);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    BOOL TextOut(int x, int y, LPCWSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(const CString& str) const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);
    int SetBkMode(int nBkMode);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    BOOL MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
};

// BeginPaint at construction, EndPaint at destruction.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// GetDC at construction, ReleaseDC at destruction.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// ---- the application and its thread ---------------------------------------------------

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() noexcept;
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = FALSE;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    // The exit code: the WM_QUIT code that ended Run, else 0.
    virtual int ExitInstance();
    // The message loop: idle processing whenever the queue is empty, then
    // PumpMessage, until WM_QUIT; returns ExitInstance().
    virtual int Run();
    // Offers the message to the pre-translate walk; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Gets one message, offers it to PreTranslateMessage, translates and
    // dispatches it; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work (discards the temporary wrappers); FALSE when there is no more.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();
    // A CException* that a window procedure threw: tells the user and returns the
    // message's result (-1 for WM_CREATE, else 0).
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

protected:
    int m_nExitCode = 0;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Registers this object as the application (there is one per program).
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCWSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPWSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWDEFAULT;
    LPCWSTR m_pszRegistryKey = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    LPCWSTR m_pszExeName = nullptr;
    LPCWSTR m_pszHelpFilePath = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override;
    // Shows help from the application's help file. There is no help viewer here:
    // the file named by m_pszHelpFilePath is never opened, and nothing is shown.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Names the registry key under which the profile would be kept; nothing is
    // written.
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCWSTR lpszResourceName) const;

    // ID_HELP: the application's help contents (WinHelp with HELP_FINDER).
    afx_msg void OnHelp();

private:
    friend BOOL AFXAPI AfxWinInit(HINSTANCE, HINSTANCE, LPWSTR, int);
    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;
    CString m_strExeName;
    CString m_strHelpFilePath;
    CString m_strCmdLine;

    DECLARE_MESSAGE_MAP()
};

// ---- dialogs and data exchange --------------------------------------------------------

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) noexcept;

    BOOL m_bSaveAndValidate;  // TRUE: controls -> members; FALSE: members ->
                              // controls
    CWnd* m_pDlgWnd;
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The dialog's control of that id; raises CNotSupportedException when there
    // is none.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange with a failure (CUserException).
    [[noreturn]] void Fail();
};

// Subclasses the dialog's control nIDC with rControl at the first exchange
// (while the object has no window); later exchanges do nothing.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Reading: the control's whole text. Writing: SetWindowText only when the text
// differs from the control's whole current text, so an unchanged text is never
// written again.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() noexcept = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) noexcept;
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr) noexcept;
    ~CDialog() override;

    // Modeless creation from the template (the dialog's own tests use it too).
    using CWnd::Create;
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog modally: disables the owner, creates the dialog from its
    // template, runs the modal loop until EndDialog, destroys the window and
    // returns the result
    // (-1 when the dialog could not be created).
    virtual INT_PTR DoModal();
    // Runs the initial exchange UpdateData(FALSE); when it fails, EndDialog(-1).
    virtual BOOL OnInitDialog();
    // Ends a modal loop (or hides a modeless dialog) with nResult.
    void EndDialog(int nResult);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // IDOK: reads the controls (UpdateData(TRUE)) and ends the dialog with IDOK.
    virtual void OnOK();
    // IDCANCEL: ends the dialog with IDCANCEL.
    virtual void OnCancel();

    LPCWSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    BOOL CreateFromTemplate(LPCWSTR lpszTemplateName, CWnd* pParentWnd);
    HWND CreateDialogWindow(LPCDLGTEMPLATEW lpDialogTemplate, HWND hWndParent);
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

    // The template places a top-level dialog at 0, 0 and asks for no placement of its own:
    // the dialog is centred after OnInitDialog unless it has an owner or moved meanwhile.
    bool m_bCentreAfterInit = false;

    DECLARE_MESSAGE_MAP()
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- global functions -----------------------------------------------------------------

CWinApp* AFXAPI AfxGetApp() noexcept;
CWinThread* AFXAPI AfxGetThread() noexcept;
CWnd* AFXAPI AfxGetMainWnd() noexcept;
HINSTANCE AFXAPI AfxGetResourceHandle() noexcept;
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) noexcept;
HINSTANCE AFXAPI AfxGetInstanceHandle() noexcept;
LPCWSTR AFXAPI AfxGetAppName() noexcept;
// Switches on the framework's support for ActiveX controls in dialogs.
void AFXAPI AfxEnableControlContainer(COccManager* pManager = nullptr) noexcept;
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine,
                       int nCmdShow);
void AFXAPI AfxWinTerm() noexcept;
// The framework's entry point: initialises the framework, then InitInstance;
// FALSE leads straight to ExitInstance, TRUE to Run. Returns the exit code.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxPostQuitMessage(int nExitCode) noexcept;
// One round of the framework's message loop, with or without an application
// object: GetMessageW, the pre-translate walk, TranslateMessage,
// DispatchMessageW. FALSE at WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
// The pre-translate walk of the current thread (CWinThread::PreTranslateMessage
// when there is an application, else CWnd::WalkPreTranslateTree).
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
// The message the current window procedure is handling.
const MSG* AFXAPI AfxGetCurrentMessage() noexcept;
