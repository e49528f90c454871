// CPalimp's construction and its window procedure. Each change that the EDIT control is about to
// make (typing, cut, clear, paste, a text set from outside) is recorded first, in the form the EDIT
// control will give it, and then left to the control's default processing; a change that the EDIT
// control will not make is not recorded. Undo and redo requests are carried out here and never
// reach the EDIT control.
#include "PalimpCommands.h"

IMPLEMENT_DYNAMIC(CPalimp, CEdit)

BEGIN_MESSAGE_MAP(CPalimp, CEdit)
ON_WM_CONTEXTMENU()
ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

namespace {

// Closes the clipboard when the paste's recording ends, also by an exception.
class CClipboardCloser {
public:
    CClipboardCloser() noexcept {}
    ~CClipboardCloser() { ::CloseClipboard(); }
    CClipboardCloser(const CClipboardCloser&) = delete;
    CClipboardCloser& operator=(const CClipboardCloser&) = delete;
};

// Unlocks a global memory block when the reading of it ends, also by an exception.
class CGlobalUnlocker {
public:
    explicit CGlobalUnlocker(HGLOBAL hMem) noexcept : m_hMem(hMem) {}
    ~CGlobalUnlocker() { ::GlobalUnlock(m_hMem); }
    CGlobalUnlocker(const CGlobalUnlocker&) = delete;
    CGlobalUnlocker& operator=(const CGlobalUnlocker&) = delete;

private:
    HGLOBAL m_hMem;
};

}  // namespace

CPalimp::CPalimp() : m_bContextMenuPending(false) {}

CPalimp::~CPalimp() {}

LRESULT CPalimp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            // The control's own writes carry its handle; anything else is a change from outside,
            // recorded while the control can be seen.
            if (::IsWindowVisible(m_hWnd) && wParam != reinterpret_cast<WPARAM>(m_hWnd))
                m_history.RecordCommand(new CSetTextCommand(this));
            break;
        case WM_CHAR:
            if (static_cast<WCHAR>(wParam) == VK_BACK) {
                // A Backspace from the key is recorded when the key goes down; one sent without a
                // repeat count did not come that way.
                if (LOWORD(lParam) == 0 && !IsReadOnly() && !IsKeyDown(VK_CONTROL))
                    RecordCaretDeletion(true);
            } else {
                RecordTypedChar(static_cast<WCHAR>(wParam));
            }
            break;
        case WM_CUT:
        case WM_CLEAR: {
            // A password control neither copies nor deletes on WM_CUT; a read-only control only
            // copies.
            if (IsReadOnly() || (message == WM_CUT && (GetStyle() & ES_PASSWORD) != 0)) break;
            int nStart = 0;
            int nEnd = 0;
            GetSelection(nStart, nEnd);
            if (nStart != nEnd)
                m_history.RecordCommand(new CDeleteSelectionCommand(this, RestoreSelected));
            break;
        }
        case WM_PASTE:
            PasteFromClipboard();
            break;
        case WM_UNDO:
            // Shift and Backspace both down (Alt+Shift+Backspace) mean Redo.
            if (!IsReadOnly()) {
                if ((::GetKeyState(VK_SHIFT) & ::GetKeyState(VK_BACK) & 0x8000) != 0)
                    m_history.Redo();
                else
                    m_history.Undo();
            }
            return 1;
        case ID_EDIT_REDO:
            if (!IsReadOnly()) m_history.Redo();
            return 1;
        default:
            break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// Records what the EDIT control inserts for a typed character: every unit from 0x20 up, Tab and a
// line break (as CR LF) only in a multi-line control, digits only with ES_NUMBER, converted by
// ES_UPPERCASE or ES_LOWERCASE, nothing that the text limit refuses. Other control characters
// insert nothing; those that stand for a clipboard operation or undo reach the window procedure
// again as their own messages.
void CPalimp::RecordTypedChar(WCHAR ch) {
    if (IsReadOnly()) return;
    CString text;
    if (ch == '\t') {
        if (!IsMultiLine()) return;
        text = CString(ch);
    } else if (ch == '\r' || ch == '\n') {
        if (!IsMultiLine()) return;
        text = _T("\r\n");
    } else if (ch >= 0x20 || IsPrintableChar(ch)) {
        // Every printable character, and the units from 0x20 up that the printable test rejects but
        // the EDIT control still inserts: DEL, the C1 controls, surrogate halves, unassigned
        // characters.
        text = CString(ch);
    } else {
        return;
    }
    if ((GetStyle() & ES_NUMBER) != 0 && !(ch >= '0' && ch <= '9')) return;
    text = AdjustInsertedText(text, false);
    if (!text.IsEmpty()) RecordTypedText(text);
}

CString CPalimp::AdjustInsertedText(const CString& text, bool bCutToRoom) {
    CString result(text);
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & (ES_UPPERCASE | ES_LOWERCASE)) != 0 && !result.IsEmpty()) {
        const int nLength = result.GetLength();
        LPWSTR pBuffer = result.GetBuffer(nLength);
        if ((dwStyle & ES_UPPERCASE) != 0)
            ::CharUpperBuffW(pBuffer, static_cast<DWORD>(nLength));
        else
            ::CharLowerBuffW(pBuffer, static_cast<DWORD>(nLength));
        result.ReleaseBuffer(nLength);
    }

    // The room that the text limit leaves once the selection is gone.
    const LONGLONG nLimit = static_cast<DWORD>(SendMessage(EM_GETLIMITTEXT, 0, 0));
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    const LONGLONG nRoom =
        nLimit - (static_cast<LONGLONG>(GetWindowTextLength()) - (nEnd - nStart));
    if (nRoom >= result.GetLength()) return result;
    if (!bCutToRoom || nRoom <= 0) return CString();
    return result.Left(static_cast<int>(nRoom));
}

void CPalimp::RecordTypedText(const CString& text) {
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart == nEnd)
        m_history.RecordCommand(new CInsertTextCommand(this, text));
    else
        m_history.RecordCommand(new CReplaceSelectionCommand(this, text));
}

// Records the clipboard's Unicode text as the EDIT control will paste it: read within the block's
// size (up to a NUL, else to the end of the block), cut at the first line break in a single-line
// control, converted and cut to the room the limit leaves. Nothing is recorded when that leaves
// nothing, or in a read-only control.
BOOL CPalimp::PasteFromClipboard() {
    if (!::OpenClipboard(m_hWnd)) return FALSE;
    CClipboardCloser closer;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    if (hData == NULL) return FALSE;
    LPCWSTR pData = static_cast<LPCWSTR>(::GlobalLock(hData));
    if (pData != NULL) {
        CGlobalUnlocker unlocker(hData);
        SIZE_T nUnits = ::GlobalSize(hData) / sizeof(WCHAR);
        if (nUnits > 0x7FFFFFFE) nUnits = 0x7FFFFFFE;
        int nLength = 0;
        while (static_cast<SIZE_T>(nLength) < nUnits && pData[nLength] != 0) ++nLength;
        CString text(pData, nLength);
        if (!IsMultiLine()) {
            const int nLineFeed = text.Find(WCHAR('\n'));
            if (nLineFeed >= 0) {
                const bool bCarriageReturn = nLineFeed > 0 && text[nLineFeed - 1] == '\r';
                text = text.Left(bCarriageReturn ? nLineFeed - 1 : nLineFeed);
            }
        }
        text = AdjustInsertedText(text, true);
        if (!text.IsEmpty() && !IsReadOnly()) RecordTypedText(text);
    }
    return TRUE;
}

void CPalimp::GetSelection(int& nStart, int& nEnd) {
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStart = static_cast<int>(dwStart);
    nEnd = static_cast<int>(dwEnd);
}

bool CPalimp::IsReadOnly() const {
    return (GetStyle() & ES_READONLY) != 0;
}

bool CPalimp::IsMultiLine() const {
    return (GetStyle() & ES_MULTILINE) != 0;
}

bool CPalimp::IsKeyDown(int nVirtKey) {
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}
