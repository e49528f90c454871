// CPalimp's construction and its window procedure, where every change of the text is recorded, at
// the message that makes it, whoever sends that message: the command that describes the change is
// built from the text and selection before it, default processing lets the EDIT control make the
// change, and the command is kept only when the text really changed, corrected to what the EDIT
// control really inserted or deleted. Undo and redo requests are carried out here and never reach
// the EDIT control.
#include "PalimpCommands.h"

#include <cstring>
#include <utility>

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

// Converts units in place as an ES_UPPERCASE or ES_LOWERCASE control converts what it takes in.
void ConvertToCaseStyle(LPWSTR pUnits, int nLength, DWORD dwStyle) {
    if ((dwStyle & ES_UPPERCASE) != 0)
        ::CharUpperBuffW(pUnits, static_cast<DWORD>(nLength));
    else if ((dwStyle & ES_LOWERCASE) != 0)
        ::CharLowerBuffW(pUnits, static_cast<DWORD>(nLength));
}

void ConvertToCaseStyle(CString& text, DWORD dwStyle) {
    const int nLength = text.GetLength();
    if ((dwStyle & (ES_UPPERCASE | ES_LOWERCASE)) == 0 || nLength == 0) return;
    ConvertToCaseStyle(text.GetBuffer(nLength), nLength, dwStyle);
    text.ReleaseBuffer(nLength);
}

}  // namespace

CPalimp::CPalimp() : m_bContextMenuPending(false) {}

CPalimp::~CPalimp() {}

// The notifications of the history's state go out once a message from outside has been handled
// completely, so that the parent hears of each change once.
LRESULT CPalimp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ++m_nWindowProcDepth;
    LRESULT result = 0;
    try {
        result = HandleMessage(message, wParam, lParam);
    } catch (...) {
        if (--m_nWindowProcDepth == 0) NotifyHistoryState();
        throw;
    }
    if (--m_nWindowProcDepth == 0) NotifyHistoryState();
    return result;
}

void CPalimp::NotifyHistoryState() {
    if (m_nWindowProcDepth > 0 || m_hWnd == NULL) return;
    const bool bWritable = !IsReadOnly();
    const bool bCanUndo = bWritable && m_history.CanUndo();
    const bool bCanRedo = bWritable && m_history.CanRedo();
    const bool bAtSavePoint = m_history.IsAtSavePoint();
    if (bCanUndo == m_bToldCanUndo && bCanRedo == m_bToldCanRedo &&
        bAtSavePoint == m_bToldAtSavePoint && m_history.GetDroppedCount() == m_nToldDropped)
        return;  // the common case: nothing to tell
    if (!::IsWindow(m_hWnd)) return;
    const struct {
        bool bNow;
        bool* pbTold;
        WORD wChanged;
        WORD wOff;
    } states[] = {
        {bCanUndo, &m_bToldCanUndo, PALIMPN_CANUNDOCHANGE, PALIMPN_CANUNDOCHANGE},
        {bCanRedo, &m_bToldCanRedo, PALIMPN_CANREDOCHANGE, PALIMPN_CANREDOCHANGE},
        {bAtSavePoint, &m_bToldAtSavePoint, PALIMPN_SAVEPOINTREACHED, PALIMPN_SAVEPOINTLEFT},
    };
    if (m_history.GetDroppedCount() != m_nToldDropped) {
        m_nToldDropped = m_history.GetDroppedCount();
        if (HWND hParent = ::GetParent(m_hWnd)) {
            ::SendMessageW(hParent, WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(m_hWnd), PALIMPN_STEPSDROPPED),
                           reinterpret_cast<LPARAM>(m_hWnd));
            if (!::IsWindow(m_hWnd)) return;
        }
    }
    for (const auto& state : states) {
        if (state.bNow == *state.pbTold) continue;
        *state.pbTold = state.bNow;
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent == NULL) continue;
        ::SendMessageW(hParent, WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(m_hWnd), state.bNow ? state.wChanged : state.wOff),
                       reinterpret_cast<LPARAM>(m_hWnd));
        if (!::IsWindow(m_hWnd)) return;
    }
}

LRESULT CPalimp::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    CChange change;
    switch (message) {
        case WM_SETTEXT:
            return OnSetText(wParam, lParam);
        case EM_SETHANDLE:
            if (IsMultiLine()) return RunTextSet(message, wParam, lParam);
            break;
        case WM_CHAR:
            switch (static_cast<WCHAR>(wParam)) {
                case 1:   // select all
                case 3:   // copy, paste, cut and undo: the EDIT control sends itself the message,
                case 22:  // which records
                case 24:
                case 26:
                    break;
                case VK_BACK:
                    // One deletion per message, whatever the repeat count.
                    PrepareDeletion(change, true);
                    change.bTyped = true;
                    break;
                default: {
                    // The style is read once for the whole prediction.
                    const DWORD dwStyle = GetStyle();
                    CaptureSelection(change);
                    CString typed = TypedText(static_cast<WCHAR>(wParam), change, dwStyle);
                    PrepareInsertion(change, typed, (dwStyle & (ES_UPPERCASE | ES_LOWERCASE)) != 0);
                    change.bTyped = true;
                    break;
                }
            }
            return RunRecorded(message, wParam, lParam, change);
        case WM_KEYDOWN:
            return OnKeyDown(wParam, lParam);
        case WM_SYSCHAR:
            // Alt+Backspace: undo or redo in a multi-line control; a single-line control has
            // usually sent itself WM_UNDO for the key-down already, and where it has not, the
            // character undoes.
            if (wParam == VK_BACK) {
                if (IsMultiLine() || !m_bAltBackspaceDone) HandleAltBackspace();
                m_bAltBackspaceDone = true;
                return 0;
            }
            return RunRecorded(message, wParam, lParam, change);
        case WM_SYSKEYDOWN:
            if (wParam == VK_BACK) m_bAltBackspaceDone = false;
            return RunRecorded(message, wParam, lParam, change);
#ifdef WM_IME_CHAR
        case WM_IME_CHAR:
#endif
            return RunRecorded(message, wParam, lParam, change);
        case WM_CUT:
        case WM_CLEAR: {
            int nStart = 0;
            int nEnd = 0;
            GetSelection(nStart, nEnd);
            if (nStart != nEnd) PrepareDeletion(change, false);
            return RunRecorded(message, wParam, lParam, change);
        }
        case WM_PASTE: {
            CString text;
            CaptureSelection(change);
            ReadPasteText(text, RoomLeft(change));
            PrepareInsertion(change, text, HasCaseStyle());
            return RunRecorded(message, wParam, lParam, change);
        }
        case EM_REPLACESEL: {
            // Recorded whatever wParam says about the EDIT control's own undo.
            CString text;
            CaptureSelection(change);
            const LONGLONG nRoom = RoomLeft(change);
            if (lParam != 0) {
                LPCWSTR pszText = reinterpret_cast<LPCWSTR>(lParam);
                int nLength = 0;
                while (pszText[nLength] != 0 && nLength < nRoom) ++nLength;
                text = CString(pszText, nLength);
            }
            CString adjusted = AdjustInsertedText(text, true, nRoom);
            text.Empty();
            PrepareInsertion(change, adjusted, HasCaseStyle());
            return RunRecorded(message, wParam, lParam, change);
        }
        case WM_UNDO:
            m_bAltBackspaceDone = true;
            // Shift and Backspace both down (Alt+Shift+Backspace) mean Redo.
            if (!IsReadOnly()) {
                if ((::GetKeyState(VK_SHIFT) & ::GetKeyState(VK_BACK) & 0x8000) != 0)
                    m_history.Redo();
                else
                    m_history.Undo();
            }
            return 1;
        case EM_UNDO:
            return Undo();
        case EM_CANUNDO:
            return CanUndo();
        case EM_SETSEL:
        case WM_LBUTTONDOWN:
            m_pRun = nullptr;  // the caret moves: a typing run ends
            break;
        case EM_GETMODIFY:
            return m_history.IsAtSavePoint() ? FALSE : TRUE;
        case EM_SETMODIFY:
            if (wParam != 0)
                m_history.LoseSavePoint();
            else
                m_history.SetSavePoint();
            break;
        case EM_EMPTYUNDOBUFFER:
            // The text as it is becomes the start: both stacks go, and the EDIT control's own
            // undo buffer with them.
            m_history.Clear();
            break;
        case ID_EDIT_REDO:
            if (!IsReadOnly()) m_history.Redo();
            return 1;
        default:
            break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// The control's own write is the WM_SETTEXT that carries the text it is writing at this moment;
// any other one is a text set from outside. That is recorded while the control can be seen, and
// also while it is hidden once the history holds anything (a hidden text set over an empty history
// is the text the control starts with).
LRESULT CPalimp::OnSetText(WPARAM wParam, LPARAM lParam) {
    if (m_pszOwnText != nullptr && reinterpret_cast<LPCWSTR>(lParam) == m_pszOwnText) {
        m_pszOwnText = nullptr;
        return CEdit::WindowProc(WM_SETTEXT, wParam, lParam);
    }
    return RunTextSet(WM_SETTEXT, wParam, lParam);
}

// A text set from outside, by WM_SETTEXT or by EM_SETHANDLE (a new text buffer for a multi-line
// control), recorded as the swap of the whole text.
LRESULT CPalimp::RunTextSet(UINT message, WPARAM wParam, LPARAM lParam) {
    NoteNestedChange();
    CPalimpCommand* pCommand = nullptr;
    if (::IsWindowVisible(m_hWnd) || m_history.CanUndo() || m_history.CanRedo())
        pCommand = m_history.RecordPending(new CSetTextCommand(this));
    LRESULT result = FALSE;
    try {
        result = CEdit::WindowProc(message, wParam, lParam);
    } catch (...) {
        if (pCommand != nullptr) m_history.EndPending(pCommand, false);
        throw;
    }
    // WM_SETTEXT answers FALSE when it could not take the text; EM_SETHANDLE always takes it.
    const bool bSet = message != WM_SETTEXT || result != FALSE;
    if (pCommand != nullptr) m_history.EndPending(pCommand, bSet);
    // A text set clears the edit control's modified flag: the set text is the saved one.
    if (bSet) m_history.SetSavePoint();
    return result;
}

LRESULT CPalimp::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    const UINT nVirtKey = static_cast<UINT>(wParam);
    if (IsOwnShortcut(nVirtKey)) {
        HandleOwnShortcut(nVirtKey);
        return 0;
    }
    if (nVirtKey >= VK_PRIOR && nVirtKey <= VK_DOWN)
        m_pRun = nullptr;  // a key that moves the caret ends a typing run
    CChange change;
    // Delete deletes at its key-down (Shift+Delete over a selection is passed on as WM_CUT,
    // which then records instead). Shift+Insert pastes: an EDIT control that passes it on as
    // WM_PASTE records there, one that pastes within the key-down records here. Every other key
    // is watched for a change it should not make.
    if (nVirtKey == VK_DELETE) {
        PrepareDeletion(change, false, IsKeyDown(VK_SHIFT));
    } else if (nVirtKey == VK_INSERT && IsKeyDown(VK_SHIFT)) {
        CString text;
        CaptureSelection(change);
        ReadPasteText(text, RoomLeft(change));
        PrepareInsertion(change, text, HasCaseStyle());
    }
    return RunRecorded(WM_KEYDOWN, wParam, lParam, change);
}

void CPalimp::NoteNestedChange() {
    if (m_pOpenChange == nullptr) return;
    if (HasChanged(*m_pOpenChange))
        m_pOpenChange->bChangedBeforeNested = true;
    else
        m_pOpenChange->bPassedOn = true;
}

// The EDIT control's modified flag, read past this control's own handling of the message.
BOOL CPalimp::IsTextModified() {
    return DefWindowProc(EM_GETMODIFY, 0, 0) != 0 ? TRUE : FALSE;
}

// Whether the text changed since the change's state was taken. An insertion or a deletion always
// changes the length, or (a replacement of the same length) collapses the selection; any other
// message is watched through the EDIT control's modified flag, cleared before it.
bool CPalimp::HasChanged(CChange& change) {
    if (change.kind == CChange::Other) return IsTextModified() != FALSE;
    change.nLengthAfter = TextLength();
    if (change.nLengthAfter != change.nLength) return true;
    if (change.nStart == change.nEnd) return false;
    int nStart = 0;
    int nEnd = 0;
    GetSelection(nStart, nEnd);
    return nStart != change.nStart || nEnd != change.nEnd;
}

void CPalimp::CaptureSelection(CChange& change) {
    GetSelection(change.nStart, change.nEnd);
    change.nLength = TextLength();
}

LRESULT CPalimp::RunRecorded(UINT message, WPARAM wParam, LPARAM lParam, CChange& change) {
    NoteNestedChange();
    // For a message that no command describes, the EDIT control's modified flag tells whether it
    // changed the text: cleared here, it is put back afterwards when nothing changed.
    const bool bWatchFlag = change.kind == CChange::Other;
    const BOOL bWasModified = bWatchFlag ? IsTextModified() : FALSE;
    const unsigned long nGenerationBefore = m_history.GetGeneration();
    if (change.pCommand != nullptr) {
        change.pCommand = m_history.RecordPending(change.pCommand);
        if (change.pCommand == nullptr) change.pInsert = nullptr;
    }
    const unsigned long nGeneration = m_history.GetGeneration();
    change.pOuter = m_pOpenChange;
    m_pOpenChange = &change;
    LRESULT result = 0;
    try {
        if (bWatchFlag) DefWindowProc(EM_SETMODIFY, FALSE, 0);
        result = CEdit::WindowProc(message, wParam, lParam);
    } catch (...) {
        // Failed before the text changed: no record. Failed after it (in what follows a change):
        // the change is recorded as it happened.
        m_pOpenChange = change.pOuter;
        bool bChanged = false;
        try {
            bChanged = ::IsWindow(m_hWnd) && HasChanged(change);
            if (bChanged) FinishChange(change, true, nGeneration);
        } catch (...) {
            bChanged = true;  // FinishChange has emptied the history rather than leave it wrong
        }
        if (!bChanged) {
            if (change.pCommand != nullptr) m_history.EndPending(change.pCommand, false);
            if (bWatchFlag) DefWindowProc(EM_SETMODIFY, bWasModified, 0);
        }
        throw;
    }
    m_pOpenChange = change.pOuter;
    if (!::IsWindow(m_hWnd)) {
        if (change.pCommand != nullptr) m_history.EndPending(change.pCommand, false);
        return result;
    }
    const bool bChanged = HasChanged(change);
    if (bWatchFlag && !bChanged) DefWindowProc(EM_SETMODIFY, bWasModified, 0);
    if (change.bTyped) {
        // The bounds apply once the step has merged into the step before it, if it does.
        m_history.HoldLimits(true);
        try {
            FinishChange(change, bChanged, nGeneration);
            MergeTypedStep(change, m_history.GetGeneration() == nGenerationBefore + 1);
        } catch (...) {
            m_history.HoldLimits(false);
            throw;
        }
        m_history.HoldLimits(false);
    } else {
        FinishChange(change, bChanged, nGeneration);
    }
    return result;
}

// Keeps, corrects or drops the command of a change once default processing has run. A change that
// happened but cannot be described empties the history: undo must never build a text that did not
// exist.
void CPalimp::FinishChange(CChange& change, bool bChanged, unsigned long nGeneration) {
    CPalimpCommand* pCommand = change.pCommand;
    const auto drop = [&]() {
        if (pCommand != nullptr) m_history.EndPending(pCommand, false);
    };
    if (change.bChangedBeforeNested) {
        // The change was made; what followed it recorded itself above it.
        if (pCommand != nullptr) m_history.EndPending(pCommand, true);
        return;
    }
    if (change.bPassedOn || !bChanged) {
        drop();
        return;
    }
    if (change.kind == CChange::Other) {
        // A change that no command describes: explained only when the history moved meanwhile
        // (an undo or redo).
        drop();
        if (m_history.GetGeneration() == nGeneration) m_history.Clear();
        return;
    }
    try {
        const int nLength = change.nLengthAfter;
        if (change.kind == CChange::Insertion) {
            const int nInserted = nLength - change.nLength + (change.nEnd - change.nStart);
            if (nInserted < 0 || (nInserted == 0 && change.nStart == change.nEnd)) {
                drop();
                m_history.Clear();
                return;
            }
            if (pCommand != nullptr && nInserted == change.nExpected && !change.bReadBack) {
                m_history.EndPending(pCommand, true);
                return;
            }
            // The inserted text is read back from its row, or from the whole text when it
            // does not lie in one row.
            CTextPiece after;
            if (nInserted > 0) ReadTextAround(change.nStart, change.nStart + nInserted, after);
            const bool bRead = nInserted > 0 ? after.Holds(change.nStart, change.nStart + nInserted)
                                             : change.nStart <= nLength;
            if (!bRead || (pCommand != nullptr && change.pInsert == nullptr) ||
                (pCommand == nullptr && change.nStart != change.nEnd)) {
                drop();
                m_history.Clear();
                return;
            }
            CString inserted =
                nInserted > 0 ? after.text.Mid(change.nStart - after.nStart, nInserted) : CString();
            if (pCommand != nullptr) {
                const size_t nOldBytes = pCommand->GetHeapBytes();
                change.pInsert->SetText(inserted);
                m_history.Reaccount(pCommand, nOldBytes);
                m_history.EndPending(pCommand, true);
            } else {
                m_history.RecordCommand(new CInsertTextCommand(this, inserted, change.nStart));
            }
            return;
        }
        // A deletion: the range went from where the caret now is.
        int nCaret = 0;
        int nCaretEnd = 0;
        GetSelection(nCaret, nCaretEnd);
        const int nRemoved = change.nLength - nLength;
        if (pCommand != nullptr && nRemoved == change.nExpected &&
            nCaret == change.nExpectedStart) {
            m_history.EndPending(pCommand, true);
            return;
        }
        // Only a range inside the text read before can be described; any other deletion (one
        // that neither the EDIT control's keys nor its messages make) empties the history.
        if (nRemoved <= 0 || nCaret < 0 || !change.before.Holds(nCaret, nCaret + nRemoved)) {
            drop();
            m_history.Clear();
            return;
        }
        const RestoreSelection restore = change.nStart != change.nEnd ? RestoreSelected
                                         : change.bBackward           ? RestoreCaretAtEnd
                                                                      : RestoreCaretAtStart;
        CPalimpCommand* pActual = BuildDeletion(change.before, nCaret, nCaret + nRemoved, restore);
        if (pCommand != nullptr) {
            m_history.ReplaceCommand(pCommand, pActual);
            m_history.EndPending(pActual, true);
        } else {
            m_history.RecordCommand(pActual);
        }
    } catch (...) {
        // The text has changed and cannot be described without memory: the history goes.
        drop();
        m_history.Clear();
        throw;
    }
}

// Builds the command for a replacement of the selection by text (an insertion at the caret when
// nothing is selected). Over a selection the command is built even when the text is expected to be
// refused, since the deleted text can only be captured now.
// The text moves into the command (it is left empty), so that a large paste is held once while
// the EDIT control makes its own copy.
void CPalimp::PrepareInsertion(CChange& change, CString& text, bool bReadBack) {
    change.kind = CChange::Insertion;
    change.nExpected = text.GetLength();
    change.bReadBack = bReadBack;
    if (change.nStart != change.nEnd) {
        auto* pReplace = new CReplaceSelectionCommand(this, CString());
        pReplace->GetInsertion()->SetText(std::move(text));
        change.pCommand = pReplace;
        change.pInsert = pReplace->GetInsertion();
    } else if (!text.IsEmpty()) {
        auto* pInsert = new CInsertTextCommand(this, CString(), change.nStart);
        pInsert->SetText(std::move(text));
        change.pCommand = pInsert;
        change.pInsert = pInsert;
    }
    text.Empty();  // NOLINT(bugprone-use-after-move): the caller's string is left empty either way
}

namespace {

bool IsHighSurrogate(WCHAR ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(WCHAR ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

}  // namespace

// Builds the command for what Backspace (bBackward) or Delete is expected to delete: the
// selection, a CR LF pair wholly on that side of the caret in a multi-line control, a surrogate
// pair wholly on that side (one character), or one unit; nothing at the edge of the text. The text
// around the range is kept (its row, or the whole text when the units that decide the range do not
// all lie in one row), so that a deletion of another range within it is still recorded as it
// happened. bAlsoBefore: the two units before the caret are to be kept too, for a Delete that some
// EDIT controls carry out as a Backspace (Shift+Delete with nothing selected).
void CPalimp::PrepareDeletion(CChange& change, bool bBackward, bool bAlsoBefore) {
    change.kind = CChange::Deletion;
    change.bBackward = bBackward;
    GetSelection(change.nStart, change.nEnd);
    const int nLength = TextLength();
    change.nLength = nLength;
    int nStart = change.nStart < 0 ? 0 : (change.nStart > nLength ? nLength : change.nStart);
    int nEnd = change.nEnd < nStart ? nStart : (change.nEnd > nLength ? nLength : change.nEnd);
    CTextPiece& before = change.before;
    if (nStart != nEnd) {
        ReadTextAround(nStart, nEnd, before);
        if (!before.Holds(nStart, nEnd)) return;  // a text shorter than its length said
        change.nExpectedStart = nStart;
        change.nExpected = nEnd - nStart;
        change.pCommand = BuildDeletion(before, nStart, nEnd, RestoreSelected);
        return;
    }
    // The unit next to the caret decides what goes, and the one beyond it when the first may
    // end a CR LF pair or a surrogate pair.
    const bool bMultiLine = IsMultiLine();
    const int nCaret = nStart;
    const int nBefore = nCaret >= 2 ? nCaret - 2 : 0;
    if (bBackward ? nCaret <= 0 : nCaret >= nLength) {
        // Nothing to delete on that side.
        if (bAlsoBefore && nCaret > 0) ReadTextAround(nBefore, nCaret, before);
        return;
    }
    if (bBackward) {
        const int nUnit = nCaret - 1;
        ReadTextAround(nUnit, nCaret, before);
        if (!before.Holds(nUnit, nCaret)) return;
        const WCHAR ch = before.At(nUnit);
        const bool bMayJoin = nUnit >= 1 && ((bMultiLine && ch == '\n') || IsLowSurrogate(ch));
        if (bMayJoin && !before.Holds(nUnit - 1, nUnit)) ReadWholeText(before);
        nStart = nUnit;
        if (bMayJoin && before.Holds(nUnit - 1, nCaret)) {
            const WCHAR chBefore = before.At(nUnit - 1);
            if ((bMultiLine && chBefore == '\r' && ch == '\n') ||
                (IsHighSurrogate(chBefore) && IsLowSurrogate(ch)))
                nStart -= 1;
        }
    } else {
        ReadTextAround(bAlsoBefore ? nBefore : nCaret, nCaret + 1, before);
        if (!before.Holds(nCaret, nCaret + 1)) return;
        const WCHAR ch = before.At(nCaret);
        const bool bMayJoin =
            nCaret + 1 < nLength && ((bMultiLine && ch == '\r') || IsHighSurrogate(ch));
        if (bMayJoin && !before.Holds(nCaret + 1, nCaret + 2)) ReadWholeText(before);
        nEnd = nCaret + 1;
        if (bMayJoin && before.Holds(nCaret, nCaret + 2)) {
            const WCHAR chAfter = before.At(nCaret + 1);
            if ((bMultiLine && ch == '\r' && chAfter == '\n') ||
                (IsHighSurrogate(ch) && IsLowSurrogate(chAfter)))
                nEnd += 1;
        }
    }
    change.nExpectedStart = nStart;
    change.nExpected = nEnd - nStart;
    change.pCommand =
        BuildDeletion(before, nStart, nEnd, bBackward ? RestoreCaretAtEnd : RestoreCaretAtStart);
}

CPalimp::CPalimpCommand* CPalimp::BuildDeletion(const CTextPiece& before, int nStart, int nEnd,
                                                RestoreSelection restore) {
    if (nEnd - nStart == 1 && restore != RestoreSelected)
        return new CDeleteCharacterCommand(this, before.At(nStart), nStart,
                                           restore == RestoreCaretAtEnd);
    return new CDeleteSelectionCommand(
        this, nStart, nEnd, before.text.Mid(nStart - before.nStart, nEnd - nStart), restore);
}

bool CPalimp::ReadRow(int nFirst, int nLast, CTextPiece& piece) {
    if (nFirst < 0 || nLast <= nFirst || !IsMultiLine()) return false;
    const LRESULT nRow = DefWindowProc(EM_LINEFROMCHAR, static_cast<WPARAM>(nFirst), 0);
    if (nRow < 0) return false;
    const LRESULT nRowStart = DefWindowProc(EM_LINEINDEX, static_cast<WPARAM>(nRow), 0);
    if (nRowStart < 0 || nRowStart > nFirst) return false;
    const LRESULT nRowLength = DefWindowProc(EM_LINELENGTH, static_cast<WPARAM>(nRowStart), 0);
    // EM_GETLINE's buffer gives its size in a WORD.
    if (nRowLength <= 0 || nRowLength > 0xFFFF ||
        static_cast<LONGLONG>(nRowStart) + nRowLength < nLast)
        return false;
    CString row;
    LPWSTR pBuffer = row.GetBuffer(static_cast<int>(nRowLength));
    const WORD wSize = static_cast<WORD>(nRowLength);
    std::memcpy(pBuffer, &wSize, sizeof(wSize));
    LRESULT nCopied =
        DefWindowProc(EM_GETLINE, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(pBuffer));
    if (nCopied < 0) nCopied = 0;
    if (nCopied > nRowLength) nCopied = nRowLength;
    row.ReleaseBuffer(static_cast<int>(nCopied));
    // Only what the row gave is known text.
    if (static_cast<LONGLONG>(nRowStart) + nCopied < nLast) return false;
    piece.text = std::move(row);
    piece.nStart = static_cast<int>(nRowStart);
    return true;
}

void CPalimp::ReadTextAround(int nFirst, int nLast, CTextPiece& piece) {
    if (!ReadRow(nFirst, nLast, piece)) ReadWholeText(piece);
}

void CPalimp::ReadWholeText(CTextPiece& piece) {
    GetWindowText(piece.text);
    piece.nStart = 0;
}

// The text that the EDIT control inserts for a typed character, as far as it can be told
// beforehand: every unit from 0x20 up, Tab and a line break (as CR LF) only in a multi-line
// control, digits only with ES_NUMBER (a multi-line control still takes its tabs and line breaks),
// converted by ES_UPPERCASE or ES_LOWERCASE, nothing that the text limit refuses. Other control
// characters insert nothing.
CString CPalimp::TypedText(WCHAR ch, const CChange& change, DWORD dwStyle) {
    const bool bMultiLine = (dwStyle & ES_MULTILINE) != 0;
    if ((dwStyle & ES_READONLY) != 0) return CString();
    const bool bLayout = ch == '\t' || ch == '\r' || ch == '\n';
    if (bLayout && !bMultiLine) return CString();
    // Every printable character, and the units from 0x20 up that the printable test rejects but
    // the EDIT control still inserts: DEL, the C1 controls, surrogate halves, unassigned
    // characters.
    if (!bLayout && ch < 0x20 && !IsPrintableChar(ch)) return CString();
    const bool bDigit = ch >= '0' && ch <= '9';
    if ((dwStyle & ES_NUMBER) != 0 && !bDigit && !bLayout) return CString();
    const bool bLineBreak = ch == '\r' || ch == '\n';
    if (RoomLeft(change) < (bLineBreak ? 2 : 1)) return CString();
    if (bLineBreak) return CString(_T("\r\n"));
    WCHAR unit = ch;
    ConvertToCaseStyle(&unit, 1, dwStyle);
    return CString(unit);
}

// The room that the text limit leaves once the selection is gone.
LONGLONG CPalimp::RoomLeft(const CChange& change) {
    const LONGLONG nLimit = static_cast<DWORD>(DefWindowProc(EM_GETLIMITTEXT, 0, 0));
    const LONGLONG nRoom =
        nLimit - (static_cast<LONGLONG>(change.nLength) - (change.nEnd - change.nStart));
    return nRoom < 0 ? 0 : nRoom;
}

bool CPalimp::HasCaseStyle() const {
    return (GetStyle() & (ES_UPPERCASE | ES_LOWERCASE)) != 0;
}

CString CPalimp::AdjustInsertedText(const CString& text, bool bCutToRoom, LONGLONG nRoom) {
    CString result(text);
    ConvertToCaseStyle(result, GetStyle());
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

BOOL CPalimp::PasteFromClipboard() {
    const BOOL bOffered = ::IsClipboardFormatAvailable(CF_UNICODETEXT);
    SendMessage(WM_PASTE, 0, 0);
    return bOffered;
}

bool CPalimp::ReadPasteText(CString& text, LONGLONG nRoom) {
    if (!::OpenClipboard(m_hWnd)) return false;
    CClipboardCloser closer;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    if (hData == NULL) return false;
    LPCWSTR pData = static_cast<LPCWSTR>(::GlobalLock(hData));
    if (pData == NULL) return false;
    CGlobalUnlocker unlocker(hData);
    // Read within the block (up to a NUL, else to its end) and no further than the room the
    // limit leaves and one unit more: a CR at the room's edge followed by an LF is cut with it.
    const SIZE_T nUnits = ::GlobalSize(hData) / sizeof(WCHAR);
    const LONGLONG nWanted = nRoom + 1 < 0x7FFFFFFE ? nRoom + 1 : 0x7FFFFFFE;
    const SIZE_T nRead =
        nUnits < static_cast<SIZE_T>(nWanted) ? nUnits : static_cast<SIZE_T>(nWanted);
    int nLength = 0;
    while (static_cast<SIZE_T>(nLength) < nRead && pData[nLength] != 0) ++nLength;
    // Cut, converted and cut again in place: the text is held once.
    if (!IsMultiLine()) {
        for (int i = 0; i < nLength; ++i) {
            if (pData[i] != '\n') continue;
            nLength = i > 0 && pData[i - 1] == '\r' ? i - 1 : i;
            break;
        }
    }
    if (nLength > nRoom) nLength = static_cast<int>(nRoom);
    text = CString(pData, nLength);
    const DWORD dwStyle = GetStyle();
    ConvertToCaseStyle(text, dwStyle);
    if ((dwStyle & ES_READONLY) != 0) text.Empty();
    return true;
}

BOOL CPalimp::Undo() {
    const BOOL bUndone = !IsReadOnly() && m_history.Undo() ? TRUE : FALSE;
    NotifyHistoryState();
    return bUndone;
}

BOOL CPalimp::Redo() {
    const BOOL bRedone = !IsReadOnly() && m_history.Redo() ? TRUE : FALSE;
    NotifyHistoryState();
    return bRedone;
}

void CPalimp::SetUndoLimit(int nSteps) {
    m_nUndoLimit = nSteps > 0 ? nSteps : 0;
    m_history.SetLimits(static_cast<size_t>(m_nUndoLimit), m_nUndoMemoryLimit);
    NotifyHistoryState();
}

void CPalimp::SetUndoMemoryLimit(SIZE_T nBytes) {
    m_nUndoMemoryLimit = nBytes;
    m_history.SetLimits(static_cast<size_t>(m_nUndoLimit), m_nUndoMemoryLimit);
    NotifyHistoryState();
}

void CPalimp::SetMergeTyping(BOOL bMerge) {
    m_bMergeTyping = bMerge != FALSE;
    m_pRun = nullptr;
}

namespace {

// The range a typed deletion removed, and its text; false for any other command.
bool BackspaceRange(CPalimp::CPalimpCommand* pCommand, int& nStart, int& nEnd, CString& text) {
    if (auto* pChar = dynamic_cast<CPalimp::CDeleteCharacterCommand*>(pCommand)) {
        if (!pChar->IsBackspace() || pChar->GetChar() == 0) return false;
        nStart = pChar->GetPos();
        nEnd = pChar->GetPos() + 1;
        text = CString(pChar->GetChar());
        return true;
    }
    if (auto* pRange = dynamic_cast<CPalimp::CDeleteSelectionCommand*>(pCommand)) {
        if (pRange->GetRestore() != CPalimp::RestoreCaretAtEnd) return false;
        nStart = pRange->GetStart();
        nEnd = pRange->GetEnd();
        text = pRange->GetText();
        return true;
    }
    return false;
}

// The inserting half of an insertion or a replacement; nullptr for any other command.
CPalimp::CInsertTextCommand* InsertionOf(CPalimp::CPalimpCommand* pCommand) {
    return pCommand != nullptr ? pCommand->GetInsertedPart() : nullptr;
}

bool EndsWithHighSurrogate(const CPalimp::CInsertTextCommand* pInsert) {
    return pInsert != nullptr && !pInsert->GetText().IsEmpty() &&
           IsHighSurrogate(pInsert->GetText()[pInsert->GetText().GetLength() - 1]);
}

// Whether pLow is the low surrogate typed right after the high one that ends pHigh's insertion.
bool CompletesPair(CPalimp::CPalimpCommand* pHigh, CPalimp::CPalimpCommand* pLow) {
    const auto* pHighText = InsertionOf(pHigh);
    const auto* pLowText = dynamic_cast<CPalimp::CInsertTextCommand*>(pLow);
    return EndsWithHighSurrogate(pHighText) && pLowText != nullptr &&
           pLowText->GetText().GetLength() == 1 && IsLowSurrogate(pLowText->GetText()[0]) &&
           pLowText->GetPos() == pHighText->GetPos() + pHighText->GetText().GetLength();
}

}  // namespace

// A typed step joins the one before it when it completes a surrogate pair (one character is one
// step, typing runs on or off), or with typing runs on when it continues the run.
void CPalimp::MergeTypedStep(const CChange& change, bool bNewStep) {
    const auto& undo = m_history.GetUndoStack();
    const DWORD dwNow = ::GetTickCount();
    CPalimpCommand* pNew = undo.empty() ? nullptr : undo.back();
    // The step before continues only when nothing but this step touched the history since its
    // last character, and the saved state is not that step itself.
    const bool bLinked = pNew != nullptr && m_pRun != nullptr && undo.size() >= 2 &&
                         undo[undo.size() - 2] == m_pRun &&
                         m_history.GetGeneration() == m_nRunGeneration + 1 &&
                         m_history.GetSavePoint() != m_pRun;
    const bool bRunOpen = bLinked && m_bMergeTyping && dwNow - m_dwRunTime <= m_nMergePause;
    m_pRun = nullptr;
    if (pNew == nullptr || pNew->GetEdit() != this) return;
    if (bLinked && CompletesPair(undo[undo.size() - 2], pNew)) {
        CPalimpCommand* pHigh = undo[undo.size() - 2];
        try {
            const size_t nOldBytes = pHigh->GetHeapBytes();
            InsertionOf(pHigh)->AppendText(static_cast<CInsertTextCommand*>(pNew)->GetText());
            m_history.Reaccount(pHigh, nOldBytes);
            m_history.DropTopCommand(pNew);
            pNew = pHigh;
        } catch (CException* e) {  // no memory to merge: the step stays on its own
            e->Delete();
        }
    } else if (bRunOpen) {
        CPalimpCommand* pRun = undo[undo.size() - 2];
        auto* pRunText = dynamic_cast<CInsertTextCommand*>(pRun);
        auto* pNewText = dynamic_cast<CInsertTextCommand*>(pNew);
        int nRunStart = 0, nRunEnd = 0, nNewStart = 0, nNewEnd = 0;
        CString runText, newText;
        if (pRunText != nullptr && pNewText != nullptr && !pRunText->GetText().IsEmpty() &&
            !pNewText->GetText().IsEmpty() &&
            pNewText->GetPos() == pRunText->GetPos() + pRunText->GetText().GetLength() &&
            GetCharClass(pNewText->GetText()[0]) ==
                GetCharClass(pRunText->GetText()[pRunText->GetText().GetLength() - 1])) {
            try {
                const size_t nOldBytes = pRun->GetHeapBytes();
                pRunText->AppendText(pNewText->GetText());
                m_history.Reaccount(pRun, nOldBytes);
                m_history.DropTopCommand(pNew);
                pNew = pRun;
            } catch (CException* e) {  // no memory to merge: the step stays on its own
                e->Delete();
            }
        } else if (change.kind == CChange::Deletion &&
                   BackspaceRange(pRun, nRunStart, nRunEnd, runText) &&
                   BackspaceRange(pNew, nNewStart, nNewEnd, newText) && nNewEnd == nRunStart) {
            try {
                CPalimpCommand* pMerged = new CDeleteSelectionCommand(
                    this, nNewStart, nRunEnd, newText + runText, RestoreCaretAtEnd);
                m_history.ReplaceCommand(pRun, pMerged);
                m_history.DropTopCommand(pNew);
                pNew = pMerged;
            } catch (CException* e) {
                e->Delete();
            }
        }
    }
    // A run starts with any typed insertion or Backspace of a unit or a line break; a typed high
    // surrogate waits for its low one in any case.
    int nStart = 0, nEnd = 0;
    CString text;
    if ((m_bMergeTyping && (dynamic_cast<CInsertTextCommand*>(pNew) != nullptr ||
                            BackspaceRange(pNew, nStart, nEnd, text))) ||
        (bNewStep && EndsWithHighSurrogate(InsertionOf(pNew)))) {
        m_pRun = pNew;
        m_nRunGeneration = m_history.GetGeneration();
        m_dwRunTime = dwNow;
    }
}

void CPalimp::SetSavePoint() {
    m_history.SetSavePoint();
    NotifyHistoryState();
}

BOOL CPalimp::IsAtSavePoint() const {
    return m_history.IsAtSavePoint() ? TRUE : FALSE;
}

BOOL CPalimp::CanUndo() const {
    return !IsReadOnly() && m_history.CanUndo() ? TRUE : FALSE;
}

BOOL CPalimp::CanRedo() const {
    return !IsReadOnly() && m_history.CanRedo() ? TRUE : FALSE;
}

int CPalimp::GetUndoCount() const {
    return static_cast<int>(m_history.GetUndoStack().size());
}

int CPalimp::GetRedoCount() const {
    return static_cast<int>(m_history.GetRedoStack().size());
}

void CPalimp::EmptyHistory() {
    m_history.Clear();
    NotifyHistoryState();
}

namespace {

template <class TStack, class TStep>
BOOL DescribeStep(const TStack& stack, int nIndex, TStep& step, bool bUndone) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= stack.size()) return FALSE;
    step = TStep();
    stack[stack.size() - 1 - static_cast<size_t>(nIndex)]->Describe(step, bUndone);
    return TRUE;
}

}  // namespace

BOOL CPalimp::GetUndoStep(int nIndex, CStep& step) const {
    return DescribeStep(m_history.GetUndoStack(), nIndex, step, false);
}

BOOL CPalimp::GetRedoStep(int nIndex, CStep& step) const {
    return DescribeStep(m_history.GetRedoStack(), nIndex, step, true);
}

void CPalimp::BeginUndoGroup() {
    if (m_nGroupDepth++ > 0) return;
    m_pRun = nullptr;  // typing in the group does not continue a run from before it
    GetSelection(m_nGroupSelStart, m_nGroupSelEnd);
    m_history.SetGroupBase(m_history.GetUndoStack().size());
}

void CPalimp::EndUndoGroup() noexcept {
    if (m_nGroupDepth == 0 || --m_nGroupDepth > 0) return;
    m_pRun = nullptr;
    const size_t nBase = m_history.GetGroupBase();
    m_history.SetGroupBase(static_cast<size_t>(-1));
    const auto& undo = m_history.GetUndoStack();
    if (nBase >= undo.size()) return;
    CGroupCommand* pGroup = nullptr;
    try {
        pGroup = new CGroupCommand(this, m_nGroupSelStart, m_nGroupSelEnd);
        pGroup->AdoptParts(undo.begin() + static_cast<std::ptrdiff_t>(nBase), undo.end());
    } catch (...) {
        if (pGroup != nullptr) pGroup->ReleaseParts();
        delete pGroup;
        return;
    }
    m_history.ReplaceTopCommands(nBase, pGroup);
    try {
        NotifyHistoryState();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CPalimp::GetSelection(int& nStart, int& nEnd) {
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    // Asked of the EDIT control directly: a question about its state changes nothing.
    DefWindowProc(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStart = static_cast<int>(dwStart);
    nEnd = static_cast<int>(dwEnd);
}

int CPalimp::TextLength() {
    return static_cast<int>(DefWindowProc(WM_GETTEXTLENGTH, 0, 0));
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
