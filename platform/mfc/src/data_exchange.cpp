// Dialog data exchange: DoDataExchange moves values between a dialog's members
// and its controls, in the direction CDataExchange::m_bSaveAndValidate names. A
// failed exchange throws; UpdateData turns that into FALSE.
#include <afxwin.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) noexcept
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = m_pDlgWnd == nullptr ? nullptr : ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr) AfxThrowNotSupportedException();
    m_idLastControl = static_cast<UINT>(nIDC);
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Fail: while reading, the focus goes to the control that failed (its text
// selected when it is an edit control); then the exchange ends.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_pDlgWnd != nullptr && m_idLastControl != 0) {
        HWND hWndLast = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl));
        if (hWndLast != nullptr) {
            ::SetFocus(hWndLast);
            if (m_bEditLastControl) ::SendMessageW(hWndLast, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (pDX == nullptr || rControl.m_hWnd != nullptr) return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

namespace {

// The control's whole text.
CString WholeText(HWND hWndCtrl) {
    CString text;
    CWnd::FromHandle(hWndCtrl)->GetWindowText(text);
    return text;
}

// Writes the text only when it differs from the control's whole text (compared
// unit by unit), so that a control that already shows it receives no message
// that changes it.
void SetWindowTextIfChanged(HWND hWndCtrl, const CString& value) {
    const int length = ::GetWindowTextLengthW(hWndCtrl);
    if (length == value.GetLength() && WholeText(hWndCtrl) == value) return;
    ::SetWindowTextW(hWndCtrl, value);
}

}  // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    if (pDX == nullptr) return;
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WholeText(hWndCtrl);
    else
        SetWindowTextIfChanged(hWndCtrl, value);
}

// An integer: reading accepts optional white space and a sign around decimal
// digits; anything else fails the exchange.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX == nullptr) return;
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format(_T("%d"), value);
        SetWindowTextIfChanged(hWndCtrl, text);
        return;
    }
    CString text = WholeText(hWndCtrl);
    text.Trim();
    std::string digits;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR ch = text[i];
        if (ch > 0x7F) pDX->Fail();
        digits.push_back(static_cast<char>(ch));
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || end == nullptr || *end != 0 || errno != 0 || parsed < INT32_MIN ||
        parsed > INT32_MAX)
        pDX->Fail();
    value = static_cast<int>(parsed);
}
