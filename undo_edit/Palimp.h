// CPalimp: an edit control with an unlimited, multi-level undo and redo history.
//
// The control subclasses a standard EDIT window. Every change to the text becomes a
// command, built from the text and selection as they are before the change and kept on
// the undo stack of the control's history; undo and redo move commands between the two
// stacks. A change that the EDIT control makes itself (typing, Backspace and Delete, cut,
// clear, paste, a text set from outside) is recorded first and then left to the EDIT
// control; a change that the control makes itself (undo, redo, the word-wise and edge
// deletions) writes the whole text back with WM_SETTEXT carrying the control's own window
// handle in wParam, which the control lets pass without recording.
#pragma once

#include <afxwin.h>

#include <deque>

#ifndef ID_EDIT_REDO
#define ID_EDIT_REDO 0xE12C
#endif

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
    // Deletes every command of one of the two stacks, from the top down.
    void ClearStack(CStack& stack) noexcept;

    bool CanUndo() const noexcept { return !m_undoStack.empty(); }
    bool CanRedo() const noexcept { return !m_redoStack.empty(); }

    // Read access to the stacks, for callers that show or inspect the history.
    const CStack& GetUndoStack() const noexcept { return m_undoStack; }
    const CStack& GetRedoStack() const noexcept { return m_redoStack; }

private:
    CStack m_undoStack;
    CStack m_redoStack;
};

class CPalimp : public CEdit {
    DECLARE_DYNAMIC(CPalimp)

public:
    // The commands: one abstract base and five changes, defined in PalimpCommands.h.
    class CPalimpCommand;
    class CInsertTextCommand;
    class CDeleteCharacterCommand;
    class CDeleteSelectionCommand;
    class CReplaceSelectionCommand;
    class CSetTextCommand;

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

    // Sees every queued message for the control before translation: the shortcuts and
    // the plain Backspace and Delete keys. TRUE consumes the message.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Records the insertion of text at the current selection (a replacement when the
    // selection is not empty). The EDIT control is left to make the change.
    void RecordTypedText(const CString& text);
    // Records the clipboard's Unicode text as the EDIT control will paste it; TRUE when
    // the clipboard could be opened and offered Unicode text.
    BOOL PasteFromClipboard();

    // The word-wise and edge deletions, each one undoable step carried out at once.
    void DeletePreviousWord();
    void DeleteNextWord();
    void DeleteToTextStart();
    void DeleteToTextEnd();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);

    // The context-menu extension: Undo by the history, an added Redo, shortcut labels.
    void ExtendContextMenu(CWnd* pMenuWnd);
    int FindUndoItem(CMenu* pMenu);
    void AppendShortcutText(CMenu* pMenu, UINT nID, LPCWSTR pszShortcut);

    CCommandHistoryT<CPalimpCommand> m_history;
    bool m_bContextMenuPending;

    DECLARE_MESSAGE_MAP()

private:
    // Text operations: each reads the whole window text and writes it back whole with
    // WM_SETTEXT carrying the control's own handle. None of them sets the selection.
    CString GetSelectedText();
    void InsertText(const CString& text, int nPos);
    void InsertChar(WCHAR ch, int nPos);
    void DeleteText(int nPos, int nCount);
    void WriteOwnText(const CString& text);

    // Typed characters: what the EDIT control makes of a WM_CHAR, recorded before it.
    void RecordTypedChar(WCHAR ch);
    // Brings a text that the EDIT control is about to insert into the form it will have:
    // case conversion by the control's style, then the room the text limit leaves.
    // bCutToRoom false: a text that does not fit entirely is refused (empty result).
    CString AdjustInsertedText(const CString& text, bool bCutToRoom);

    // Keys.
    BOOL HandleKeyDown(UINT nVirtKey);
    BOOL HandleBackspaceKey();
    BOOL HandleDeleteKey();
    void HandleAltBackspace();
    // Records the deletion that the EDIT control makes for a Backspace (bBackspace) or
    // a Delete: the selection, a CR LF pair next to the caret in a multi-line control,
    // or one unit; nothing at the edge of the text.
    void RecordCaretDeletion(bool bBackspace);
    void DeleteSelectedRange(RestoreSelection restore, int nOldStart, int nOldEnd);

    // Word searches and character classes.
    void SelectToPreviousWordStart(int nPos, int nAnchor);
    void SelectToNextWordStart(int nPos, int nAnchor);
    static int GetCharClass(WCHAR ch);
    static bool IsSpaceChar(WCHAR ch);
    static bool IsPunctChar(WCHAR ch);
    static bool IsPrintableChar(WCHAR ch);

    // Selection and state helpers (one message or one style bit each).
    void GetSelection(int& nStart, int& nEnd);
    bool IsReadOnly() const;
    bool IsMultiLine() const;
    static bool IsKeyDown(int nVirtKey);
};

typedef CCommandHistoryT<CPalimp::CPalimpCommand> CCommandHistory;

extern template class CCommandHistoryT<CPalimp::CPalimpCommand>;
