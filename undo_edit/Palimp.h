// CPalimp: an edit control with an unlimited, multi-level undo and redo history.
//
// The control subclasses a standard EDIT window. Every change to the text becomes a
// command, built from the text and selection as they are before the change and kept on
// the undo stack of the control's history; undo and redo move commands between the two
// stacks. A change that the EDIT control makes itself (typing, Backspace and Delete, cut,
// clear, paste, EM_REPLACESEL, a text set from outside, whoever sends the message) is
// recorded in the window procedure at the message that makes it: the command is built
// first, default processing runs, and the command is kept only when the EDIT control
// really changed the text (and is corrected to what it really inserted or deleted). A
// change that the control makes itself (undo, redo, the word-wise and edge deletions)
// writes the whole text back with WM_SETTEXT, which the control knows as its own write by
// its own state during that write.
#pragma once

#include <afxwin.h>

#include <deque>

#ifndef ID_EDIT_REDO
#define ID_EDIT_REDO 0xE12C
#endif

// Notifications that the control sends its parent as WM_COMMAND (the control's id and the code
// in wParam, its window in lParam), like the edit control's EN_ codes, whenever the state they
// name changes and only then:
#define PALIMPN_CANUNDOCHANGE 0x4101     // CanUndo() changed (undo became possible or not)
#define PALIMPN_CANREDOCHANGE 0x4102     // CanRedo() changed
#define PALIMPN_SAVEPOINTREACHED 0x4103  // the text is back at the save point
#define PALIMPN_SAVEPOINTLEFT 0x4104     // the text has left the save point
#define PALIMPN_STEPSDROPPED 0x4105      // oldest steps were dropped to keep a bound

// The command history: two stacks of owned command pointers whose backs are their tops.
// The undo stack's top is the latest change still applied, the redo stack's top the
// change undone most recently. Every command on either stack belongs to the history,
// which deletes it when it leaves; moving a command between the stacks moves the pointer.
template <class TCommand>
class CCommandHistoryT {
public:
    typedef std::deque<TCommand*> CStack;

    CCommandHistoryT() noexcept;
    ~CCommandHistoryT();

    CCommandHistoryT(const CCommandHistoryT&) = delete;
    CCommandHistoryT& operator=(const CCommandHistoryT&) = delete;

    // Reverts the change on top of the undo stack and moves it to the redo stack; false
    // when there is nothing to undo. If Unexecute throws, or memory runs out while the
    // command moves, the exception propagates and the command stays on top of its stack.
    bool Undo();
    // Re-applies the change on top of the redo stack and moves it back; false when there
    // is nothing to redo. Exceptions leave the history as Undo does.
    bool Redo();
    // Takes ownership of a freshly built command, pushes it on the undo stack and then
    // empties the redo stack. The command is not executed. If the push fails the command
    // is deleted and the history is unchanged. A null pointer is ignored.
    void RecordCommand(TCommand* pCommand);
    // Records a command and executes it at once (the deletions the control carries out
    // itself). If Execute throws, the command is dropped again and the history is as it
    // was, the redo stack included.
    void RecordAndExecute(TCommand* pCommand);
    // Records a command for a change that is about to be made: it goes on the undo stack
    // and the redo stack is set aside. EndPending then keeps it (the set-aside redo stack
    // is deleted) or drops it (the redo stack comes back, unless something else was
    // recorded or undone in between). Returns the command as recorded, or null when it was
    // refused because a command of the history is running (see below). If the push fails
    // the command is deleted and the history is unchanged.
    TCommand* RecordPending(TCommand* pCommand);
    void EndPending(TCommand* pCommand, bool bKeep) noexcept;
    // Replaces a recorded command by another one describing the same change better; the
    // old one is deleted. Nothing happens (and pNew is deleted) when pOld is not found.
    void ReplaceCommand(TCommand* pOld, TCommand* pNew) noexcept;
    // Empties both stacks. The text as it is becomes the start, which is the save point when
    // the text was at the save point.
    void Clear() noexcept;

    // Bounds: at most nSteps steps on the undo stack and nBytes held by the commands of both
    // stacks (0: no bound, the default). When a recording passes a bound, the oldest steps are
    // dropped until it holds again; the newest step is always kept. GetBytes is kept exact by
    // every change of the stacks (each command's own size and its texts' blocks).
    void SetLimits(size_t nSteps, size_t nBytes) noexcept;
    size_t GetBytes() const noexcept { return m_nBytes; }
    size_t GetDroppedCount() const noexcept { return m_nDropped; }
    // Removes a recorded command from the top of the undo stack and deletes it (a typing step
    // that was merged into the one below it).
    void DropTopCommand(TCommand* pCommand) noexcept;
    // Holds the bounds while a typed step may still merge into the one below it; releasing
    // them applies them.
    void HoldLimits(bool bHold) noexcept {
        m_bHoldLimits = bHold;
        if (!bHold && m_bEnforceWanted) {
            m_bEnforceWanted = false;
            EnforceLimits();
        }
    }
    // Counts the new size of a command that changed in place (from nOldBytes).
    void Reaccount(TCommand* pCommand, size_t nOldBytes) noexcept;

    // The save point: the state of the history that matches the saved text. It is lost (never
    // reached again) when the command it names leaves the history.
    void SetSavePoint() noexcept;
    void LoseSavePoint() noexcept { m_bSavePointValid = false; }
    bool IsAtSavePoint() const noexcept {
        return m_bSavePointValid &&
               (m_undoStack.empty() ? nullptr : m_undoStack.back()) == m_pSavePoint;
    }
    const TCommand* GetSavePoint() const noexcept {
        return m_bSavePointValid ? m_pSavePoint : nullptr;
    }
    // The undo-stack depth from which an open group's steps begin (SIZE_MAX: no group). An
    // undo below it lowers it, so that the group holds exactly the steps recorded in it.
    void SetGroupBase(size_t nBase) noexcept { m_nGroupBase = nBase; }
    size_t GetGroupBase() const noexcept { return m_nGroupBase; }
    // Puts pGroup, which has taken over the commands above nBase, in their place. Needs no
    // memory.
    void ReplaceTopCommands(size_t nBase, TCommand* pGroup) noexcept;
    // Deletes every command of one of the two stacks, from the top down.
    void ClearStack(CStack& stack) noexcept;

    bool CanUndo() const noexcept { return !m_undoStack.empty(); }
    bool CanRedo() const noexcept { return !m_redoStack.empty(); }
    // Counts every change of the stacks (recording, undo, redo, emptying); a caller that
    // compares two readings learns whether the history moved in between.
    unsigned long GetGeneration() const noexcept { return m_nGeneration; }

    // Read access to the stacks, for callers that show or inspect the history.
    const CStack& GetUndoStack() const noexcept { return m_undoStack; }
    const CStack& GetRedoStack() const noexcept { return m_redoStack; }

private:
    bool MoveTopCommand(CStack& from, CStack& to, bool bUndo);
    // A change recorded while one of the history's own commands runs (a parent that answers
    // the control's change notification by changing the text again) cannot be placed in
    // the order of the stacks; it is refused, and once the running command is done the
    // whole history is emptied, so that undo never rebuilds a text that did not exist.
    bool RefuseWhileRunning(TCommand* pCommand) noexcept;
    void EndRun() noexcept;

    CStack m_undoStack;
    CStack m_redoStack;
    CStack m_redoAside;                    // the redo stack while a pending change is open
    int m_nPending = 0;                    // open pending changes
    unsigned long m_nAsideGeneration = 0;  // the generation when the redo stack was set aside
    // Generations since then that pending changes made and took back (two each: recorded and
    // dropped), which leave the history as it was.
    unsigned long m_nAsideDropped = 0;
    unsigned long m_nGeneration = 0;
    bool m_bRunning = false;  // one of the history's commands is running
    bool m_bRefusedWhileRunning = false;
    const TCommand* m_pSavePoint = nullptr;  // the undo stack's top at the save point
    bool m_bSavePointValid = true;
    size_t m_nStepLimit = 0;
    size_t m_nByteLimit = 0;
    size_t m_nBytes = 0;
    size_t m_nDropped = 0;
    bool m_bHoldLimits = false;
    bool m_bEnforceWanted = false;
    void EnforceLimits() noexcept;
    // Deletes a command that leaves the history, losing the save point with it.
    void DeleteCommand(TCommand* pCommand) noexcept;
    size_t m_nGroupBase = static_cast<size_t>(-1);
};

class CPalimp : public CEdit {
    DECLARE_DYNAMIC(CPalimp)

public:
    // The commands: one abstract base, five changes and a group of them, defined in
    // PalimpCommands.h.
    class CPalimpCommand;
    class CInsertTextCommand;
    class CDeleteCharacterCommand;
    class CDeleteSelectionCommand;
    class CReplaceSelectionCommand;
    class CSetTextCommand;
    class CGroupCommand;

    // Where the caret or the selection goes when a deletion is undone.
    enum RestoreSelection {
        RestoreCaretAtStart = 0,  // forward deletions
        RestoreCaretAtEnd = 1,    // backward deletions
        RestoreSelected = 2       // cut, clear, deleting a selection, every replacement
    };

    // The classes of characters that the word-wise deletions tell apart.
    enum CharClass { CharClassSpace = 0, CharClassPunct = 1, CharClassWord = 2 };

    CPalimp();
    ~CPalimp() override;

    // ---- Bounds ----
    // SetUndoLimit bounds the steps the undo stack holds, SetUndoMemoryLimit the bytes that the
    // commands of both stacks hold (measured: each command's own size and its texts' blocks;
    // GetUndoMemoryUsed tells the current figure). 0 means no bound, the default. When a new
    // step passes a bound, the oldest steps are dropped (the newest one is always kept); the
    // parent is told with PALIMPN_STEPSDROPPED, and GetDroppedCount counts every dropped step.
    void SetUndoLimit(int nSteps);
    int GetUndoLimit() const { return m_nUndoLimit; }
    void SetUndoMemoryLimit(SIZE_T nBytes);
    SIZE_T GetUndoMemoryLimit() const { return m_nUndoMemoryLimit; }
    SIZE_T GetUndoMemoryUsed() const { return m_history.GetBytes(); }
    SIZE_T GetDroppedCount() const { return m_history.GetDroppedCount(); }

    // ---- Typing runs ----
    // With SetMergeTyping(TRUE), characters typed one after another at the advancing caret
    // form one step, until the caret moves, a character of another class than the last one is
    // typed (a space after a word, a word after punctuation), another change is made, the
    // history moves (undo, redo), the save point is set on the run, or the typing pauses for
    // longer than SetMergeTypingPause (milliseconds, 1000 by default). Backspaces one after
    // another form one step likewise. Off by default: one step per character (a character
    // typed as a surrogate pair, two WM_CHAR messages, is one step either way).
    void SetMergeTyping(BOOL bMerge);
    BOOL GetMergeTyping() const { return m_bMergeTyping ? TRUE : FALSE; }
    void SetMergeTypingPause(UINT nMilliseconds) { m_nMergePause = nMilliseconds; }
    UINT GetMergeTypingPause() const { return m_nMergePause; }

    // ---- Save point ----
    // SetSavePoint marks the text as it is as saved; IsAtSavePoint tells whether undo and redo
    // have brought it back there. EM_GETMODIFY answers from it (modified when not at the save
    // point), EM_SETMODIFY(FALSE) sets it and EM_SETMODIFY(TRUE) marks the text modified until
    // the next save point. The start is the save point, and a text set from outside sets it,
    // as WM_SETTEXT clears the edit control's modified flag.
    void SetSavePoint();
    BOOL IsAtSavePoint() const;

    // Sees every queued message for the control before translation. The shortcuts that the
    // control carries out itself (Ctrl+Z, Ctrl+Y, Ctrl+A, Ctrl+Backspace, Ctrl+Delete and
    // their Shift forms) go straight to the window procedure, which is where every key is
    // handled, and are consumed, so that no accelerator takes them and no character is
    // translated from them. Every other message goes on as usual.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Records the insertion of text at the current selection (a replacement when the
    // selection is not empty), for a caller that then makes exactly that change itself.
    void RecordTypedText(const CString& text);
    // Pastes the clipboard's Unicode text as one recorded step, as WM_PASTE does; TRUE when
    // the clipboard offered Unicode text.
    BOOL PasteFromClipboard();

    // ---- The history, for the program that owns the control ----
    // Undo and Redo revert or re-apply one step and return TRUE when there was one; they do
    // nothing and return FALSE in a read-only control, where CanUndo and CanRedo say FALSE
    // too, as EM_CANUNDO and the context menu do. The counts are those of the two stacks;
    // EmptyHistory empties both (the text as it is becomes the start).
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    int GetUndoCount() const;
    int GetRedoCount() const;
    void EmptyHistory();

    // What one step changed, for programs that show the history: at nPos of the text as it is
    // before the step, strRemoved was replaced by strInserted. A text set (bWholeText) keeps
    // only the text it brings back: the text before it (strRemoved) while it can be undone,
    // the text after it (strInserted) while it can be redone; the other one is empty. A group
    // of nParts steps reports the range from the first part's position to the end of what
    // the last one inserted, with the texts left empty when the parts are not one replacement.
    struct CStep {
        int nPos = 0;
        CString strRemoved;
        CString strInserted;
        BOOL bWholeText = FALSE;
        int nParts = 1;
    };
    // The step at nIndex from the top of the undo stack (0: the one Undo reverts) or of the
    // redo stack (0: the one Redo re-applies); FALSE when there is no such step.
    BOOL GetUndoStep(int nIndex, CStep& step) const;
    BOOL GetRedoStep(int nIndex, CStep& step) const;

    // Groups: every change recorded between BeginUndoGroup and the matching EndUndoGroup, by
    // any road, becomes one step; undoing it restores the text and the selection from before
    // the group. Groups nest (only the outermost one makes a step); a group in which nothing
    // was recorded records nothing. EndUndoGroup never throws: should there be no memory for
    // the group, its changes stay separate steps, each still undoable. CUndoGroup opens a
    // group for a scope, and closes it also when an exception leaves the scope.
    void BeginUndoGroup();
    void EndUndoGroup() noexcept;
    BOOL IsInUndoGroup() const { return m_nGroupDepth > 0 ? TRUE : FALSE; }
    class CUndoGroup {
    public:
        explicit CUndoGroup(CPalimp& control) : m_control(control) { m_control.BeginUndoGroup(); }
        ~CUndoGroup() { m_control.EndUndoGroup(); }
        CUndoGroup(const CUndoGroup&) = delete;
        CUndoGroup& operator=(const CUndoGroup&) = delete;

    private:
        CPalimp& m_control;
    };

    // The word-wise and edge deletions, each one undoable step carried out at once.
    void DeletePreviousWord();
    void DeleteNextWord();
    void DeleteToTextStart();
    void DeleteToTextEnd();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);

    // The context-menu extension: Undo by the history, an added Redo, shortcut labels.
    void ExtendContextMenu(CWnd* pMenuWnd);
    int FindUndoItem(CMenu* pMenu, UINT* pnID = NULL);
    void AppendShortcutText(CMenu* pMenu, UINT nID, LPCWSTR pszShortcut);

    CCommandHistoryT<CPalimpCommand> m_history;
    bool m_bContextMenuPending;

    DECLARE_MESSAGE_MAP()

private:
    // Units of the text read from nStart on: the row that a change lies in, as EM_GETLINE
    // gives it, or the whole text (nStart 0).
    struct CTextPiece {
        CString text;
        int nStart = 0;
        // Whether the units from nFrom up to nTo (excluded) were read.
        bool Holds(int nFrom, int nTo) const noexcept {
            return nFrom >= nStart &&
                   static_cast<LONGLONG>(nTo) <= static_cast<LONGLONG>(nStart) + text.GetLength();
        }
        WCHAR At(int nPos) const { return text[nPos - nStart]; }
    };
    // Reads the row that holds the units from nFirst up to nLast (excluded), when they lie in
    // one row of a multi-line control and that row fits one EM_GETLINE; false otherwise, and
    // then the piece is left as it was.
    bool ReadRow(int nFirst, int nLast, CTextPiece& piece);
    // That row, or else the whole text.
    void ReadTextAround(int nFirst, int nLast, CTextPiece& piece);
    void ReadWholeText(CTextPiece& piece);

    // What a message that changes the text is expected to do, built before default
    // processing and checked after it (see RunRecorded).
    struct CChange {
        enum Kind {
            Other,      // no change expected; one that happens unexplained empties the history
            Insertion,  // the selection replaced by a text
            Deletion    // a range next to or at the selection deleted
        };
        Kind kind = Other;
        CPalimpCommand* pCommand = nullptr;  // the expected change, or null
        int nStart = 0;                      // the selection before
        int nEnd = 0;
        int nLength = 0;         // the text length before
        int nLengthAfter = 0;    // and after default processing
        int nExpected = 0;       // units the command inserts (Insertion) or deletes (Deletion)
        bool bBackward = false;  // Deletion: a Backspace (the caret goes to the range's end)
        bool bReadBack = false;  // Insertion: read the inserted text back in every case
        int nExpectedStart = 0;  // Deletion: where the expected range starts
        // Deletion: the text before around the expected range (its row, or the whole text).
        CTextPiece before;
        CInsertTextCommand* pInsert = nullptr;  // Insertion: the command's inserting half
        // Set by changes that start while this one's default processing runs: whether the
        // text had already changed then (a parent answering the change notification) or not
        // (the EDIT control passing the message on as another one, which records instead).
        bool bChangedBeforeNested = false;
        bool bPassedOn = false;
        bool bTyped = false;  // a typed character or Backspace, which a typing run may take
        CChange* pOuter = nullptr;
    };
    // Runs default processing for a message whose expected change has been built, records
    // the change as the EDIT control really made it (once: a change that a message sent on
    // the way already recorded is not recorded again), or nothing when the text did not
    // change; an exception from default processing leaves the history as it was.
    LRESULT RunRecorded(UINT message, WPARAM wParam, LPARAM lParam, CChange& change);
    void FinishChange(CChange& change, bool bChanged, unsigned long nGeneration);
    void PrepareInsertion(CChange& change, CString& text, bool bReadBack);
    void PrepareDeletion(CChange& change, bool bBackward, bool bAlsoBefore = false);
    CPalimpCommand* BuildDeletion(const CTextPiece& before, int nStart, int nEnd,
                                  RestoreSelection restore);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT RunTextSet(UINT message, WPARAM wParam, LPARAM lParam);
    // Tells the change whose default processing is running, if any, that another one starts.
    void NoteNestedChange();
    BOOL IsTextModified();
    bool HasChanged(CChange& change);
    void CaptureSelection(CChange& change);
    LONGLONG RoomLeft(const CChange& change);
    bool HasCaseStyle() const;
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    // The clipboard's text as the EDIT control will paste it, read no further than the room
    // that the text limit leaves (and one unit more, to see a line end cut at the room's
    // edge); false when the clipboard cannot be opened or offers no Unicode text.
    bool ReadPasteText(CString& text, LONGLONG nRoom);
    // Removes the character that translating a key-down put ahead in the queue, when it is
    // the expected one (a shortcut handled at its key-down has no character).
    void DiscardTranslatedChar(WCHAR ch);
    // The Ctrl shortcuts that the window procedure carries out itself at their key-down.
    bool IsOwnShortcut(UINT nVirtKey) const;

    // The selected text, read from its row when the selection lies in one, else from the
    // whole text.
    CString GetSelectedText();
    // Text operations: each reads the whole window text and writes it back whole with
    // WM_SETTEXT, marked as the control's own write. None of them sets the selection.
    void InsertText(const CString& text, int nPos);
    void InsertChar(WCHAR ch, int nPos);
    void DeleteText(int nPos, int nCount);
    void WriteOwnText(const CString& text);

    // Typed characters: the text that the EDIT control inserts for a WM_CHAR, as far as it
    // can be told beforehand (empty for a character that inserts nothing).
    CString TypedText(WCHAR ch, const CChange& change, DWORD dwStyle);
    // Brings a text that the EDIT control is about to insert into the form it will have:
    // case conversion by the control's style, then the room the text limit leaves.
    // bCutToRoom false: a text that does not fit entirely is refused (empty result).
    CString AdjustInsertedText(const CString& text, bool bCutToRoom, LONGLONG nRoom);

    // Keys.
    void HandleOwnShortcut(UINT nVirtKey);
    void HandleAltBackspace();
    // Whether the Alt+Backspace key-down seen last has had its undo (the WM_UNDO a single-line
    // EDIT control sends itself for it); true when no such key-down is waiting for its character.
    bool m_bAltBackspaceDone = true;
    void DeleteSelectedRange(RestoreSelection restore, int nOldStart, int nOldEnd);

    // Word searches and character classes.
    void SelectToPreviousWordStart(int nPos, int nAnchor);
    void SelectToNextWordStart(int nPos, int nAnchor);
    // The searches themselves, over a piece of a text of nLength units; -1 when they would need a
    // unit the piece does not hold.
    static int PreviousWordStart(const CTextPiece& piece, int nPos, int nLength);
    static int NextWordStart(const CTextPiece& piece, int nPos, int nLength);
    using WordSearch = int (*)(const CTextPiece& piece, int nPos, int nLength);
    int SearchWord(WordSearch pSearch, int nUnit, int nPos, int nLength);
    static int GetCharClass(WCHAR ch);
    static bool IsSpaceChar(WCHAR ch);
    static bool IsPunctChar(WCHAR ch);
    static bool IsPrintableChar(WCHAR ch);

    // Selection and state helpers (one message or one style bit each).
    void GetSelection(int& nStart, int& nEnd);
    int TextLength();  // the text's length, asked of the EDIT control directly
    bool IsReadOnly() const;
    bool IsMultiLine() const;
    static bool IsKeyDown(int nVirtKey);

    // Merges a typed step just kept on top of the undo stack into the step below it (the run, or
    // the typed high surrogate that it completes), or starts a run with it; bNewStep tells that
    // this message recorded the top step.
    void MergeTypedStep(const CChange& change, bool bNewStep);
    bool m_bMergeTyping = false;
    UINT m_nMergePause = 1000;
    CPalimpCommand* m_pRun = nullptr;  // the open run or typed high surrogate, or stale
    unsigned long m_nRunGeneration = 0;
    DWORD m_dwRunTime = 0;

    // Sends the notifications for what changed since they were last sent.
    void NotifyHistoryState();
    int m_nWindowProcDepth = 0;
    bool m_bToldCanUndo = false;
    bool m_bToldCanRedo = false;
    bool m_bToldAtSavePoint = true;
    size_t m_nToldDropped = 0;
    int m_nUndoLimit = 0;
    SIZE_T m_nUndoMemoryLimit = 0;

    // The open groups: their depth and the selection before the outermost one.
    int m_nGroupDepth = 0;
    int m_nGroupSelStart = 0;
    int m_nGroupSelEnd = 0;

    // The text of the control's own WM_SETTEXT while it is being sent; null otherwise.
    LPCWSTR m_pszOwnText = nullptr;
    // The innermost change whose default processing is running.
    CChange* m_pOpenChange = nullptr;
};

typedef CCommandHistoryT<CPalimp::CPalimpCommand> CCommandHistory;

extern template class CCommandHistoryT<CPalimp::CPalimpCommand>;
