// The text operations of CPalimp. Each reads the whole window text into a string, edits the string
// and writes the whole text back with WM_SETTEXT, marked as the control's own write so that it is
// not recorded again. Positions and counts are clamped to the text; none of the operations sets
// the selection. Reading the selected text needs only the selection's row.
#include "Palimp.h"

// The selected text, clamped to the window text: from the selection's row when it lies in one,
// else from the whole text.
CString CPalimp::GetSelectedText() {
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart < 0) nStart = 0;
    if (nEnd <= nStart) return CString();
    CTextPiece piece;
    if (ReadRow(nStart, nEnd, piece)) return piece.text.Mid(nStart - piece.nStart, nEnd - nStart);
    ReadWholeText(piece);
    const CString& text = piece.text;
    int nLength = nEnd - nStart;
    if (nStart >= text.GetLength()) return CString();
    if (nLength > text.GetLength() - nStart) nLength = text.GetLength() - nStart;
    return text.Mid(nStart, nLength);
}

// Inserts a text at a position clamped into 0 to the text's length.
void CPalimp::InsertText(const CString& text, int nPos) {
    CString current;
    // Room for the inserted text too, so that the insertion moves the text once.
    const LONGLONG nRoom = static_cast<LONGLONG>(GetWindowTextLength()) + text.GetLength();
    if (nRoom < 0x7FFFFFFF) current.Preallocate(static_cast<int>(nRoom));
    GetWindowText(current);
    if (nPos < 0) nPos = 0;
    if (nPos > current.GetLength()) nPos = current.GetLength();
    if (!text.IsEmpty()) current.Insert(nPos, text);
    WriteOwnText(current);
}

// Inserts exactly one UTF-16 unit at a clamped position. A NUL unit (the terminator that a deletion
// at the very end captures) cannot be part of a window text and is left out.
void CPalimp::InsertChar(WCHAR ch, int nPos) {
    CString current;
    const int nLength = GetWindowTextLength();
    if (nLength < 0x7FFFFFFE) current.Preallocate(nLength + 1);
    GetWindowText(current);
    if (nPos < 0) nPos = 0;
    if (nPos > current.GetLength()) nPos = current.GetLength();
    if (ch != 0) current.Insert(nPos, ch);
    WriteOwnText(current);
}

// Removes up to nCount units from a clamped position; nothing at or beyond the end.
void CPalimp::DeleteText(int nPos, int nCount) {
    CString current;
    GetWindowText(current);
    if (nPos < 0) nPos = 0;
    if (nCount < 0) nCount = 0;
    if (nPos < current.GetLength() && nCount > 0) {
        if (nCount > current.GetLength() - nPos) nCount = current.GetLength() - nPos;
        current.Delete(nPos, nCount);
    }
    WriteOwnText(current);
}

// Writes the whole text back, marked as the control's own write. The EDIT control answers FALSE
// when it cannot take the text (there is no memory for it, or the window is gone); that is raised,
// so that a command whose change did not happen stays where it was.
// The mark is the control's own state while the message is sent: the text being written, which only
// this WM_SETTEXT carries, and which is forgotten once the message has been handled.
void CPalimp::WriteOwnText(const CString& text) {
    LPCWSTR pszText = text;
    m_pszOwnText = pszText;
    LRESULT result = FALSE;
    try {
        result = SendMessage(WM_SETTEXT, reinterpret_cast<WPARAM>(m_hWnd),
                             reinterpret_cast<LPARAM>(pszText));
    } catch (...) {
        m_pszOwnText = nullptr;
        throw;
    }
    m_pszOwnText = nullptr;
    if (result != FALSE) return;
    if (::IsWindow(m_hWnd)) AfxThrowMemoryException();
    AfxThrowInvalidArgException();
}
