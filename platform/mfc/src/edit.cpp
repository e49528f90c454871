// CEdit: the Edit class seen through its messages; each member sends one
// message.
#include <afxwin.h>

// Wraps an Edit control and keeps no copy of its state: text, selection, undo and the modified
// flag live in the control, so the window must exist before the other members are called.
// Positions and line numbers count from zero; LineIndex turns a line number into the character
// index that LineLength takes.
IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(_T("Edit"), nullptr, dwStyle, rect, pParentWnd, nID);
}

// EM_GETSEL: start in the low word, end in the high word.
DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

// EM_GETSEL through its two pointers: whole 32-bit positions.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

// Takes the packing that GetSel() returns: 0x00050002 selects from 2 to 5. The words are
// zero-extended, so 0xFFFF arrives as 65535, not -1.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    SendMessage(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
    if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}

// EM_SETSEL, then EM_SCROLLCARET unless bNoScroll.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    // 0 and -1 select the whole text; a start of -1 removes the selection.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}

// With no selection the text goes in at the caret. A null pointer is replaced by a literal and
// never reaches the control.
void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo),
                reinterpret_cast<LPARAM>(lpszNewText == nullptr ? _T("") : lpszNewText));
}

BOOL CEdit::CanUndo() const {
    return static_cast<BOOL>(SendMessage(EM_CANUNDO));
}
BOOL CEdit::Undo() {
    return static_cast<BOOL>(SendMessage(EM_UNDO));
}
void CEdit::EmptyUndoBuffer() {
    SendMessage(EM_EMPTYUNDOBUFFER);
}
void CEdit::Clear() {
    SendMessage(WM_CLEAR);
}
void CEdit::Copy() {
    SendMessage(WM_COPY);
}
void CEdit::Cut() {
    SendMessage(WM_CUT);
}
void CEdit::Paste() {
    SendMessage(WM_PASTE);
}
void CEdit::LimitText(int nChars) {
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}
// Limits what the user can enter; text already there, or set by the program, is not cut.
void CEdit::SetLimitText(UINT nMax) {
    SendMessage(EM_SETLIMITTEXT, nMax);
}
UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}

BOOL CEdit::GetModify() const {
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}
void CEdit::SetModify(BOOL bModified) {
    SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified));
}
int CEdit::GetLineCount() const {
    return static_cast<int>(SendMessage(EM_GETLINECOUNT));
}

// -1 means the line with the caret. The result is -1 when nLine is past the last line.
int CEdit::LineIndex(int nLine) const {
    return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine)));
}

int CEdit::LineLength(int nLine) const {
    return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(nLine)));
}

int CEdit::LineFromChar(int nIndex) const {
    return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)));
}

// EM_GETLINE: the buffer's first WORD carries its size; the line is not
// terminated, so the copy is terminated here when there is room.
int CEdit::GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const {
    if (lpszBuffer == nullptr || nMaxLength < 1) return 0;
    // The size must fit a WORD, so 70000 is sent as 65535.
    lpszBuffer[0] = static_cast<WCHAR>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    const int copied = static_cast<int>(
        SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
    // A line that fills the buffer stays unterminated: 10 units copied into 10 leave no room,
    // while 4 copied put the zero at index 4.
    if (copied >= 0 && copied < nMaxLength) lpszBuffer[copied] = 0;
    return copied;
}

int CEdit::GetFirstVisibleLine() const {
    return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
}

// The message takes the horizontal amount first, the reverse of the parameters here.
void CEdit::LineScroll(int nLines, int nChars) {
    SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines);
}

// A zero character makes the control show the typed text itself.
void CEdit::SetPasswordChar(WCHAR ch) {
    SendMessage(EM_SETPASSWORDCHAR, ch);
}
WCHAR CEdit::GetPasswordChar() const {
    return static_cast<WCHAR>(SendMessage(EM_GETPASSWORDCHAR));
}
