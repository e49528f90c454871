// CPalimp's keys. Every key is handled in the window procedure, whichever way its key-down arrives
// (through the framework's loop, a plain message loop, or sent by a program): Ctrl+Z, Ctrl+Y,
// Ctrl+A and Backspace or Delete with Ctrl (and Shift) are carried out at their key-down and never
// reach the EDIT control; plain Backspace and Delete are left to it and recorded where it deletes
// (Delete at its key-down, Backspace at its character). The word-wise and edge deletions select the
// range to go, record it as one deletion and carry it out at once. A read-only control changes
// nothing on any of these keys.
#include "PalimpCommands.h"

BOOL CPalimp::PreTranslateMessage(MSG* pMsg) {
    if (pMsg == NULL) return FALSE;
    // The shortcuts go straight to the window procedure: no accelerator of a frame takes them, and
    // no character is translated from them.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
        IsOwnShortcut(static_cast<UINT>(pMsg->wParam))) {
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

bool CPalimp::IsOwnShortcut(UINT nVirtKey) const {
    switch (nVirtKey) {
        case VK_BACK:
        case VK_DELETE:
        case 'A':
        case 'Y':
        case 'Z':
            return IsKeyDown(VK_CONTROL);
        default:
            return false;
    }
}

void CPalimp::DiscardTranslatedChar(WCHAR ch) {
    MSG msg;
    if (::PeekMessageW(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) && msg.wParam == ch)
        ::PeekMessageW(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE);
}

// Carries out a shortcut at its key-down. The character that translating the key-down may have
// queued (DEL for Ctrl+Backspace, the control characters of Ctrl+A, Ctrl+Y and Ctrl+Z) goes first,
// so that it neither inserts a stray character nor repeats the action.
void CPalimp::HandleOwnShortcut(UINT nVirtKey) {
    const bool bShift = IsKeyDown(VK_SHIFT);
    switch (nVirtKey) {
        case VK_BACK:
            DiscardTranslatedChar(0x7F);
            if (bShift)
                DeleteToTextStart();
            else
                DeletePreviousWord();
            break;
        case VK_DELETE:
            if (bShift)
                DeleteToTextEnd();
            else
                DeleteNextWord();
            break;
        case 'A':
            DiscardTranslatedChar(1);
            SendMessage(EM_SETSEL, 0, -1);
            SendMessage(EM_SCROLLCARET, 0, 0);
            break;
        case 'Y':
            DiscardTranslatedChar(25);
            if (!IsReadOnly()) m_history.Redo();
            break;
        case 'Z':
            DiscardTranslatedChar(26);
            if (!IsReadOnly()) m_history.Undo();
            break;
        default:
            break;
    }
}

void CPalimp::HandleAltBackspace() {
    if (IsReadOnly()) return;
    if ((::GetKeyState(VK_SHIFT) & ::GetKeyState(VK_BACK) & 0x8000) != 0)
        m_history.Redo();
    else
        m_history.Undo();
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

namespace {

// The word searches run over a piece of the text: the units from nStart to nEnd (excluded) of a
// text of nLength units. Each answers -1 when it would need a unit outside the piece.
struct CSearchPiece {
    LPCWSTR pText;
    int nStart;
    int nEnd;
    int nLength;
    bool Holds(int nPos) const noexcept { return nPos >= nStart && nPos < nEnd; }
    WCHAR At(int nPos) const noexcept { return pText[nPos - nStart]; }
};

}  // namespace

// The start of the word before nPos (the white space right before nPos goes with the word before
// it); nPos is taken into 1 to the text's length.
int CPalimp::PreviousWordStart(const CTextPiece& piece, int nPos, int nLength) {
    const CSearchPiece text{piece.text, piece.nStart, piece.nStart + piece.text.GetLength(),
                            nLength};
    if (nPos > nLength) nPos = nLength;
    int i = nPos - 1;
    if (i < 0) i = 0;
    if (nLength == 0) return i;
    if (!text.Holds(i)) return -1;
    while (i > 0 && GetCharClass(text.At(i)) == CharClassSpace) {
        if (!text.Holds(i - 1)) return -1;
        --i;
    }
    const int nClass = GetCharClass(text.At(i));
    while (i > 0) {
        if (!text.Holds(i - 1)) return -1;
        if (GetCharClass(text.At(i - 1)) != nClass) break;
        --i;
    }
    return i;
}

// The start of the word after the run under nPos: the run goes with the white space after it; a
// run of white space goes alone. nPos is taken into 0 to the text's length.
int CPalimp::NextWordStart(const CTextPiece& piece, int nPos, int nLength) {
    const CSearchPiece text{piece.text, piece.nStart, piece.nStart + piece.text.GetLength(),
                            nLength};
    if (nPos < 0) nPos = 0;
    if (nPos >= nLength) return nLength;
    if (!text.Holds(nPos)) return -1;
    const int nClass = GetCharClass(text.At(nPos));
    int i = nPos + 1;
    for (; i < nLength; ++i) {
        if (!text.Holds(i)) return -1;
        if (GetCharClass(text.At(i)) != nClass) break;
    }
    for (; i < nLength; ++i) {
        if (!text.Holds(i)) return -1;
        if (GetCharClass(text.At(i)) != CharClassSpace) break;
    }
    return i;
}

// Runs a word search over the row of the unit at nUnit, and over the whole text only when the
// search needs a unit outside that row.
int CPalimp::SearchWord(WordSearch pSearch, int nUnit, int nPos, int nLength) {
    CTextPiece piece;
    int i = ReadRow(nUnit, nUnit + 1, piece) ? pSearch(piece, nPos, nLength) : -1;
    if (i >= 0) return i;
    ReadWholeText(piece);
    i = pSearch(piece, nPos, piece.text.GetLength());
    return i < 0 ? 0 : i;
}

// Selects from the start of the word before nPos to nAnchor. The search reads the row of the unit
// before nPos, and the whole text only when the word reaches past that row's start.
void CPalimp::SelectToPreviousWordStart(int nPos, int nAnchor) {
    const int nLength = TextLength();
    const int nUnit = (nPos > nLength ? nLength : nPos) - 1;
    const int i = SearchWord(&CPalimp::PreviousWordStart, nUnit, nPos, nLength);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(i), static_cast<LPARAM>(nAnchor));
}

// Selects from nAnchor to the start of the word after the run under nPos. The search reads the row
// of the unit at nPos, and the whole text only when the run or its white space reaches that row's
// end.
void CPalimp::SelectToNextWordStart(int nPos, int nAnchor) {
    const int i = SearchWord(&CPalimp::NextWordStart, nPos, nPos, TextLength());
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nAnchor), static_cast<LPARAM>(i));
}
