// CPalimp's keys, seen before translation. Ctrl+Z, Ctrl+Y, Ctrl+A and Backspace or Delete with Ctrl
// (and Shift) are carried out here and consumed; plain Backspace and Delete are recorded as the
// deletion that the EDIT control then makes itself. The word-wise and edge deletions select the
// range to go, record it as one deletion and carry it out at once. A read-only control changes
// nothing on any of these keys.
#include "PalimpCommands.h"

BOOL CPalimp::PreTranslateMessage(MSG* pMsg) {
    if (pMsg == NULL) return FALSE;
    if (pMsg->message == WM_KEYDOWN) {
        if (HandleKeyDown(static_cast<UINT>(pMsg->wParam))) return TRUE;
    } else if (pMsg->message == WM_SYSCHAR && pMsg->wParam == VK_BACK) {
        // Alt+Backspace: undo or redo in a multi-line control; a single-line control gets WM_UNDO
        // from the EDIT control's own key handling instead.
        if (IsMultiLine()) HandleAltBackspace();
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

BOOL CPalimp::HandleKeyDown(UINT nVirtKey) {
    switch (nVirtKey) {
        case VK_BACK:
            return HandleBackspaceKey();
        case VK_DELETE:
            return HandleDeleteKey();
        case 'A':
            if (!IsKeyDown(VK_CONTROL)) return FALSE;
            SendMessage(EM_SETSEL, 0, -1);
            SendMessage(EM_SCROLLCARET, 0, 0);
            return TRUE;
        case 'Y':
            if (!IsKeyDown(VK_CONTROL)) return FALSE;
            if (!IsReadOnly()) m_history.Redo();
            return TRUE;
        case 'Z':
            if (!IsKeyDown(VK_CONTROL)) return FALSE;
            if (!IsReadOnly()) m_history.Undo();
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL CPalimp::HandleBackspaceKey() {
    if (IsKeyDown(VK_CONTROL)) {
        if (IsKeyDown(VK_SHIFT))
            DeleteToTextStart();
        else
            DeletePreviousWord();
        return TRUE;
    }
    if (!IsReadOnly()) RecordCaretDeletion(true);
    return FALSE;
}

BOOL CPalimp::HandleDeleteKey() {
    if (IsKeyDown(VK_CONTROL)) {
        if (IsKeyDown(VK_SHIFT))
            DeleteToTextEnd();
        else
            DeleteNextWord();
        return TRUE;
    }
    if (IsReadOnly()) return FALSE;
    // Shift+Delete with a selection is a cut: the EDIT control sends itself WM_CUT, which is
    // recorded when it arrives.
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (IsKeyDown(VK_SHIFT) && nStart != nEnd) return FALSE;
    RecordCaretDeletion(false);
    return FALSE;
}

void CPalimp::HandleAltBackspace() {
    if (IsReadOnly()) return;
    if ((::GetKeyState(VK_SHIFT) & ::GetKeyState(VK_BACK) & 0x8000) != 0)
        m_history.Redo();
    else
        m_history.Undo();
}

void CPalimp::RecordCaretDeletion(bool bBackspace) {
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart != nEnd) {
        m_history.RecordCommand(new CDeleteSelectionCommand(this, RestoreSelected));
        return;
    }
    CString text;
    GetWindowText(text);
    const int nLength = text.GetLength();
    if (bBackspace ? nStart <= 0 : nStart >= nLength) return;

    // In a multi-line control a CR LF pair wholly on the deleted side goes as a pair: recorded as
    // the deletion of that range, the caret put back where it was.
    const int nPairStart = bBackspace ? nStart - 2 : nStart;
    if (IsMultiLine() && nPairStart >= 0 && nPairStart + 1 < nLength && text[nPairStart] == '\r' &&
        text[nPairStart + 1] == '\n') {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nPairStart),
                    static_cast<LPARAM>(nPairStart + 2));
        try {
            m_history.RecordCommand(new CDeleteSelectionCommand(
                this, bBackspace ? RestoreCaretAtEnd : RestoreCaretAtStart));
        } catch (...) {
            SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nStart));
            throw;
        }
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nStart));
        return;
    }
    m_history.RecordCommand(new CDeleteCharacterCommand(this, bBackspace));
}

// The common ending of the four deletions: record the selected range, then delete it. When that
// fails, the selection goes back to what it was before the range was selected.
void CPalimp::DeleteSelectedRange(RestoreSelection restore, int nOldStart, int nOldEnd) {
    try {
        m_history.RecordAndExecute(new CDeleteSelectionCommand(this, restore));
    } catch (...) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nOldStart), static_cast<LPARAM>(nOldEnd));
        throw;
    }
}

void CPalimp::DeletePreviousWord() {
    if (IsReadOnly()) return;
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart <= 0) return;
    SelectToPreviousWordStart(nStart, nEnd);
    DeleteSelectedRange(RestoreCaretAtEnd, nStart, nEnd);
}

void CPalimp::DeleteNextWord() {
    if (IsReadOnly()) return;
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nEnd >= GetWindowTextLength()) return;
    SelectToNextWordStart(nEnd, nStart);
    DeleteSelectedRange(RestoreCaretAtStart, nStart, nEnd);
}

void CPalimp::DeleteToTextStart() {
    if (IsReadOnly()) return;
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nEnd <= 0) return;
    SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(nEnd));
    SendMessage(EM_SCROLLCARET, 0, 0);
    DeleteSelectedRange(RestoreCaretAtEnd, nStart, nEnd);
}

void CPalimp::DeleteToTextEnd() {
    if (IsReadOnly()) return;
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    const int nLength = GetWindowTextLength();
    if (nStart >= nLength) return;
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nLength));
    SendMessage(EM_SCROLLCARET, 0, 0);
    DeleteSelectedRange(RestoreCaretAtStart, nStart, nEnd);
}

// Selects from the start of the word before nPos to nAnchor: the white space right before nPos goes
// with the word before it. nPos is taken into 1 to the text's length.
void CPalimp::SelectToPreviousWordStart(int nPos, int nAnchor) {
    CString text;
    GetWindowText(text);
    const int nLength = text.GetLength();
    if (nPos > nLength) nPos = nLength;
    int i = nPos - 1;
    if (i < 0) i = 0;
    if (nLength > 0) {
        while (i > 0 && GetCharClass(text[i]) == CharClassSpace) --i;
        const int nClass = GetCharClass(text[i]);
        while (i > 0 && GetCharClass(text[i - 1]) == nClass) --i;
    }
    SendMessage(EM_SETSEL, static_cast<WPARAM>(i), static_cast<LPARAM>(nAnchor));
}

// Selects from nAnchor to the start of the word after the run under nPos: the run goes with the
// white space after it; a run of white space goes alone. nPos is taken into 0 to the text's length.
void CPalimp::SelectToNextWordStart(int nPos, int nAnchor) {
    CString text;
    GetWindowText(text);
    const int nLength = text.GetLength();
    if (nPos < 0) nPos = 0;
    int i = nPos;
    if (nPos < nLength) {
        const int nClass = GetCharClass(text[nPos]);
        i = nPos + 1;
        while (i < nLength && GetCharClass(text[i]) == nClass) ++i;
        while (i < nLength && GetCharClass(text[i]) == CharClassSpace) ++i;
    } else {
        i = nLength;
    }
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nAnchor), static_cast<LPARAM>(i));
}
