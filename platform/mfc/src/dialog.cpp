// CDialog: a dialog created from a template by the dialog manager and attached
// to its object while it is created, so that every message after the first
// passes through the object's message map. A modal dialog runs
// CWnd::RunModalLoop, whose pump offers every message to the pre-translate
// walk; CDialog::PreTranslateMessage hands keyboard and mouse input to
// IsDialogMessageW, which gives Tab, Enter, Esc and mnemonics their dialog
// meaning.
#include "afx_state.h"

#include <cstring>

using afx_internal::State;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) noexcept
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)),
      m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd) noexcept
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::~CDialog() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

namespace {

// The dialog template of that name among the program's resources, or null.
LPCDLGTEMPLATEW LoadDialogTemplate(LPCWSTR lpszTemplateName) noexcept {
    if (lpszTemplateName == nullptr) return nullptr;
    HINSTANCE hInstance = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceW(hInstance, lpszTemplateName, RT_DIALOG);
    if (hResource == nullptr) return nullptr;
    HGLOBAL hTemplate = LoadResource(hInstance, hResource);
    if (hTemplate == nullptr) return nullptr;
    return static_cast<LPCDLGTEMPLATEW>(LockResource(hTemplate));
}

// Whether a template puts a top-level dialog at 0, 0 with no placement style of its own
// (centring, centring on the cursor, or a position in screen coordinates). Reads the
// style and position of either template form.
bool TemplateAtOrigin(LPCDLGTEMPLATEW lpDialogTemplate) noexcept {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(lpDialogTemplate);
    WORD signature = 0;
    std::memcpy(&signature, bytes + 2, sizeof signature);
    const bool extended = signature == 0xFFFF;
    DWORD style = 0;
    short x = 0, y = 0;
    std::memcpy(&style, bytes + (extended ? 12 : 0), sizeof style);
    std::memcpy(&x, bytes + (extended ? 18 : 10), sizeof x);
    std::memcpy(&y, bytes + (extended ? 20 : 12), sizeof y);
    const DWORD placement = WS_CHILD | DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN;
    return x == 0 && y == 0 && (style & placement) == 0;
}

CDialog* PermanentDialog(HWND hWnd) noexcept {
    return static_cast<CDialog*>(
        AfxDynamicDownCast(RUNTIME_CLASS(CDialog), CWnd::FromHandlePermanent(hWnd)));
}

}  // namespace

// AfxDlgProc: the dialog procedure of every framework dialog. The first message
// that reaches it attaches the window to the dialog object being created and
// subclasses it; WM_INITDIALOG then runs the object's OnInitDialog. Everything
// else is left to the dialog manager (FALSE).
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    auto& state = State();
    CDialog* dialog = PermanentDialog(hWnd);
    if (dialog == nullptr) {
        CDialog* creating = state.dialogBeingCreated;
        if (creating == nullptr && message == WM_INITDIALOG)
            creating = reinterpret_cast<CDialog*>(lParam);
        if (creating != nullptr && creating->m_hWnd == nullptr && creating->SubclassWindow(hWnd)) {
            state.dialogBeingCreated = nullptr;
            dialog = creating;
        }
    }
    if (message != WM_INITDIALOG) return FALSE;
    if (dialog == nullptr) return TRUE;
    try {
        RECT before{};
        ::GetWindowRect(hWnd, &before);
        const BOOL result = dialog->OnInitDialog();
        // A dialog that its template leaves at the corner of the screen opens centred in
        // the work area, unless OnInitDialog placed it itself.
        RECT after{};
        if (dialog->m_bCentreAfterInit && ::IsWindow(hWnd) && ::GetWindowRect(hWnd, &after) &&
            after.left == before.left && after.top == before.top &&
            (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) == 0 &&
            ::GetWindow(hWnd, GW_OWNER) == nullptr)
            dialog->CenterWindow();
        return result;
    } catch (CException* e) {
        if (CWinThread* thread = AfxGetThread()) {
            MSG msg{hWnd, message, 0, lParam, 0, {0, 0}};
            thread->ProcessWndProcException(e, &msg);
        } else {
            e->ReportError(MB_ICONEXCLAMATION);
        }
        e->Delete();
        dialog->EndDialog(-1);
        return FALSE;
    }
}

HWND CDialog::CreateDialogWindow(LPCDLGTEMPLATEW lpDialogTemplate, HWND hWndParent) {
    if (lpDialogTemplate == nullptr || m_hWnd != nullptr) return nullptr;
    auto& state = State();
    struct Creating {
        afx_internal::ThreadState& state;
        CDialog* previous;
        ~Creating() { state.dialogBeingCreated = previous; }
    } creating{state, state.dialogBeingCreated};
    state.dialogBeingCreated = this;
    m_bCentreAfterInit = TemplateAtOrigin(lpDialogTemplate);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), lpDialogTemplate, hWndParent,
                                             &AfxDlgProc, reinterpret_cast<LPARAM>(this));
    if (hWnd != nullptr && m_hWnd == nullptr && !SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return nullptr;
    }
    return hWnd;
}

BOOL CDialog::CreateFromTemplate(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
    if (lpszTemplateName != nullptr) m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(m_lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
    m_pParentWnd = pParentWnd;
    return CreateIndirect(LoadDialogTemplate(m_lpszTemplateName), pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return CreateFromTemplate(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
    return CreateFromTemplate(lpszTemplateName, pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd) {
    return CreateDialogWindow(lpDialogTemplate,
                              pParentWnd == nullptr ? nullptr : pParentWnd->m_hWnd) != nullptr;
}

// DoModal: the owner is the parent given to the constructor, else the
// application's main window (unless that is this dialog), taken at its
// top-level window.
INT_PTR CDialog::DoModal() {
    LPCDLGTEMPLATEW lpDialogTemplate = LoadDialogTemplate(m_lpszTemplateName);
    if (lpDialogTemplate == nullptr || m_hWnd != nullptr) return -1;

    HWND hWndOwner = m_pParentWnd == nullptr ? nullptr : m_pParentWnd->m_hWnd;
    if (hWndOwner == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != nullptr && pMainWnd != this) hWndOwner = pMainWnd->m_hWnd;
    }
    if (hWndOwner != nullptr) hWndOwner = ::GetAncestor(hWndOwner, GA_ROOT);
    const bool enableOwner = hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner);
    if (enableOwner) ::EnableWindow(hWndOwner, FALSE);

    struct Cleanup {
        CDialog* dialog;
        HWND owner;
        bool enableOwner;
        ~Cleanup() {
            dialog->m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
            if (enableOwner) ::EnableWindow(owner, TRUE);
            if (owner != nullptr && dialog->m_hWnd != nullptr &&
                ::GetActiveWindow() == dialog->m_hWnd)
                ::SetActiveWindow(owner);
            dialog->DestroyWindow();
        }
    } cleanup{this, hWndOwner, enableOwner};

    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    try {
        if (CreateDialogWindow(lpDialogTemplate, hWndOwner) != nullptr) {
            if (ContinueModal()) {
                DWORD flags = MLF_SHOWONIDLE;
                if ((GetStyle() & DS_NOIDLEMSG) != 0) flags |= MLF_NOIDLEMSG;
                RunModalLoop(flags);
            }
            if (m_hWnd != nullptr)
                SetWindowPos(
                    nullptr, 0, 0, 0, 0,
                    SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        m_nModalResult = -1;
    }
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if ((m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0) EndModalLoop(nResult);
    if (m_hWnd != nullptr) ::EndDialog(m_hWnd, nResult);
}

// Keyboard and mouse input for the dialog or one of its controls goes to the
// dialog manager, which translates and dispatches it itself.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg == nullptr || m_hWnd == nullptr) return FALSE;
    const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                       (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

// Commands the dialog does not handle go on to the application (ID_HELP among
// them).
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) return FALSE;
    CWinThread* thread = AfxGetThread();
    if (thread != nullptr && thread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && static_cast<CWinThread*>(app) != thread &&
           app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
