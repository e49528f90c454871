// The five commands of CPalimp's history. Each captures its change from the control's text and
// selection at construction; Execute and Unexecute change the text only through the control's text
// operations and then place the caret or selection with EM_SETSEL and scroll it into view with
// EM_SCROLLCARET.
#include "PalimpCommands.h"

#include <utility>

namespace {

// Places the selection (equal ends place the caret) and scrolls the caret into view. The change
// itself is made by then; should memory run out here, the selection is left as it is rather than
// make the history believe that the change did not happen.
void PlaceSelection(CPalimp* pEdit, int nStart, int nEnd) {
    try {
        pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
        pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

}  // namespace

CPalimp::CPalimpCommand::~CPalimpCommand() {}

// CInsertTextCommand
// ------------------------------------------------------------------

CPalimp::CInsertTextCommand::CInsertTextCommand(CPalimp* pEdit, const CString& text)
    : CPalimpCommand(pEdit), m_text(text), m_nPos(0) {
    int nEnd = 0;
    GetEdit()->GetSelection(m_nPos, nEnd);
}

CPalimp::CInsertTextCommand::CInsertTextCommand(CPalimp* pEdit, const CString& text, int nPos)
    : CPalimpCommand(pEdit), m_text(text), m_nPos(nPos) {}

CPalimp::CInsertTextCommand::~CInsertTextCommand() {}

void CPalimp::CInsertTextCommand::Unexecute() {
    GetEdit()->DeleteText(m_nPos, m_text.GetLength());
    PlaceSelection(GetEdit(), m_nPos, m_nPos);
}

void CPalimp::CInsertTextCommand::Execute() {
    GetEdit()->InsertText(m_text, m_nPos);
    PlaceSelection(GetEdit(), m_nPos + m_text.GetLength(), m_nPos + m_text.GetLength());
}

// CDeleteSelectionCommand
// -------------------------------------------------------------

CPalimp::CDeleteSelectionCommand::CDeleteSelectionCommand(CPalimp* pEdit, RestoreSelection restore)
    : CPalimpCommand(pEdit), m_nStart(0), m_nEnd(0), m_restore(restore) {
    m_text = GetEdit()->GetSelectedText();
    GetEdit()->GetSelection(m_nStart, m_nEnd);
}

CPalimp::CDeleteSelectionCommand::CDeleteSelectionCommand(CPalimp* pEdit, int nStart, int nEnd,
                                                          const CString& text,
                                                          RestoreSelection restore)
    : CPalimpCommand(pEdit), m_nStart(nStart), m_nEnd(nEnd), m_text(text), m_restore(restore) {}

CPalimp::CDeleteSelectionCommand::~CDeleteSelectionCommand() {}

void CPalimp::CDeleteSelectionCommand::Unexecute() {
    GetEdit()->InsertText(m_text, m_nStart);
    switch (m_restore) {
        case RestoreCaretAtStart:
            PlaceSelection(GetEdit(), m_nStart, m_nStart);
            break;
        case RestoreCaretAtEnd:
            PlaceSelection(GetEdit(), m_nEnd, m_nEnd);
            break;
        default:
            PlaceSelection(GetEdit(), m_nStart, m_nEnd);
            break;
    }
}

void CPalimp::CDeleteSelectionCommand::Execute() {
    GetEdit()->DeleteText(m_nStart, m_nEnd - m_nStart);
    PlaceSelection(GetEdit(), m_nStart, m_nStart);
}

// CDeleteCharacterCommand
// -------------------------------------------------------------

CPalimp::CDeleteCharacterCommand::CDeleteCharacterCommand(CPalimp* pEdit, bool bBackspace)
    : CPalimpCommand(pEdit), m_ch(0), m_nPos(0), m_bBackspace(bBackspace) {
    int nEnd = 0;
    GetEdit()->GetSelection(m_nPos, nEnd);
    CString text;
    GetEdit()->GetWindowText(text);
    if (m_bBackspace) --m_nPos;
    if (m_nPos < 0 || m_nPos > text.GetLength()) AfxThrowInvalidArgException();
    // At a position equal to the length this is the terminating NUL.
    m_ch = m_nPos < text.GetLength() ? text[m_nPos] : WCHAR(0);
}

CPalimp::CDeleteCharacterCommand::CDeleteCharacterCommand(CPalimp* pEdit, WCHAR ch, int nPos,
                                                          bool bBackspace) noexcept
    : CPalimpCommand(pEdit), m_ch(ch), m_nPos(nPos), m_bBackspace(bBackspace) {}

CPalimp::CDeleteCharacterCommand::~CDeleteCharacterCommand() {}

void CPalimp::CDeleteCharacterCommand::Unexecute() {
    GetEdit()->InsertChar(m_ch, m_nPos);
    const int nCaret = m_bBackspace ? m_nPos + 1 : m_nPos;
    PlaceSelection(GetEdit(), nCaret, nCaret);
}

void CPalimp::CDeleteCharacterCommand::Execute() {
    GetEdit()->DeleteText(m_nPos, 1);
    PlaceSelection(GetEdit(), m_nPos, m_nPos);
}

// CReplaceSelectionCommand
// ------------------------------------------------------------

CPalimp::CReplaceSelectionCommand::CReplaceSelectionCommand(CPalimp* pEdit, const CString& text)
    : CPalimpCommand(pEdit), m_pDelete(nullptr), m_pInsert(nullptr) {
    m_pDelete = new CDeleteSelectionCommand(pEdit, RestoreSelected);
    try {
        m_pInsert = new CInsertTextCommand(pEdit, text);
    } catch (...) {
        delete m_pDelete;  // a replacement exists only with both halves
        throw;
    }
}

CPalimp::CReplaceSelectionCommand::~CReplaceSelectionCommand() {
    if (m_pDelete != nullptr) delete m_pDelete;
    if (m_pInsert != nullptr) delete m_pInsert;
}

// When the second half fails, the first is taken back (as far as memory allows), so that the text
// stays in the state the history expects.
void CPalimp::CReplaceSelectionCommand::Unexecute() {
    m_pInsert->Unexecute();
    try {
        m_pDelete->Unexecute();
    } catch (...) {
        m_pInsert->Execute();
        throw;
    }
}

void CPalimp::CReplaceSelectionCommand::Execute() {
    m_pDelete->Execute();
    try {
        m_pInsert->Execute();
    } catch (...) {
        m_pDelete->Unexecute();
        throw;
    }
}

// CSetTextCommand
// ---------------------------------------------------------------------

CPalimp::CSetTextCommand::CSetTextCommand(CPalimp* pEdit) : CPalimpCommand(pEdit) {
    GetEdit()->GetWindowText(m_text);
}

CPalimp::CSetTextCommand::~CSetTextCommand() {}

// Swaps the window text with the stored one and selects the whole text.
void CPalimp::CSetTextCommand::Execute() {
    CString current;
    GetEdit()->GetWindowText(current);
    GetEdit()->WriteOwnText(m_text);
    m_text = std::move(current);
    PlaceSelection(GetEdit(), 0, -1);
}

void CPalimp::CSetTextCommand::Unexecute() {
    Execute();
}

// The read-only view
// --------------------------------------------------------------------

void CPalimp::CInsertTextCommand::Describe(CStep& step, bool /*bUndone*/) const {
    step.nPos = m_nPos;
    step.strRemoved.Empty();
    step.strInserted = m_text;
}

void CPalimp::CDeleteSelectionCommand::Describe(CStep& step, bool /*bUndone*/) const {
    step.nPos = m_nStart;
    step.strRemoved = m_text;
    step.strInserted.Empty();
}

void CPalimp::CDeleteCharacterCommand::Describe(CStep& step, bool /*bUndone*/) const {
    step.nPos = m_nPos;
    step.strRemoved = m_ch != 0 ? CString(m_ch) : CString();
    step.strInserted.Empty();
}

void CPalimp::CReplaceSelectionCommand::Describe(CStep& step, bool /*bUndone*/) const {
    step.nPos = m_pDelete->GetStart();
    step.strRemoved = m_pDelete->GetText();
    step.strInserted = m_pInsert->GetText();
}

void CPalimp::CSetTextCommand::Describe(CStep& step, bool bUndone) const {
    step.nPos = 0;
    step.bWholeText = TRUE;
    step.strRemoved = bUndone ? CString() : m_text;
    step.strInserted = bUndone ? m_text : CString();
}

// CGroupCommand
// -----------------------------------------------------------------------

CPalimp::CGroupCommand::CGroupCommand(CPalimp* pEdit, int nSelStart, int nSelEnd) noexcept
    : CPalimpCommand(pEdit), m_nSelStart(nSelStart), m_nSelEnd(nSelEnd) {}

CPalimp::CGroupCommand::~CGroupCommand() {
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) delete *it;
}

// When a part fails, the parts already undone are done again (as far as memory allows), so that
// the text stays in the state the history expects.
void CPalimp::CGroupCommand::Unexecute() {
    size_t nUndone = 0;
    try {
        for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it, ++nUndone) (*it)->Unexecute();
    } catch (...) {
        for (size_t i = m_parts.size() - nUndone; i < m_parts.size(); ++i) m_parts[i]->Execute();
        throw;
    }
    PlaceSelection(GetEdit(), m_nSelStart, m_nSelEnd);
}

void CPalimp::CGroupCommand::Execute() {
    size_t nDone = 0;
    try {
        for (; nDone < m_parts.size(); ++nDone) m_parts[nDone]->Execute();
    } catch (...) {
        while (nDone > 0) m_parts[--nDone]->Unexecute();
        throw;
    }
}

void CPalimp::CGroupCommand::Describe(CStep& step, bool bUndone) const {
    if (m_parts.empty()) return;
    if (m_parts.size() == 1) {
        m_parts.front()->Describe(step, bUndone);
        return;
    }
    CStep first;
    m_parts.front()->Describe(first, bUndone);
    step.nPos = first.nPos;
    step.nParts = static_cast<int>(m_parts.size());
}

// The bytes each command holds
// ---------------------------------------------------------

size_t CPalimp::CInsertTextCommand::GetHeapBytes() const noexcept {
    return sizeof(*this) + TextBytes(m_text);
}

size_t CPalimp::CDeleteSelectionCommand::GetHeapBytes() const noexcept {
    return sizeof(*this) + TextBytes(m_text);
}

size_t CPalimp::CDeleteCharacterCommand::GetHeapBytes() const noexcept {
    return sizeof(*this);
}

size_t CPalimp::CReplaceSelectionCommand::GetHeapBytes() const noexcept {
    return sizeof(*this) + m_pDelete->GetHeapBytes() + m_pInsert->GetHeapBytes();
}

size_t CPalimp::CSetTextCommand::GetHeapBytes() const noexcept {
    return sizeof(*this) + TextBytes(m_text);
}

size_t CPalimp::CGroupCommand::GetHeapBytes() const noexcept {
    // The vector's block holds pointers to the parts.
    size_t nBytes =
        sizeof(*this) +
        m_parts.capacity() * sizeof(CPalimpCommand*);  // NOLINT(bugprone-sizeof-expression)
    for (const CPalimpCommand* pPart : m_parts) nBytes += pPart->GetHeapBytes();
    return nBytes;
}
