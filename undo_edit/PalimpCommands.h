// The commands of CPalimp's history. A command is built while the text and selection are
// still as they were before its change and captures from them what it needs; Execute
// brings the text from the state before the change into the state after it, Unexecute
// brings it back, and each then places the caret or the selection and scrolls it into
// view. Commands apply their change at the stored positions, clamped to the current text.
// A command is owned by the history (or by the replacement it is half of) and never
// copied.
#pragma once

#include <utility>
#include <vector>

#include "Palimp.h"

class CPalimp::CPalimpCommand {
public:
    explicit CPalimpCommand(CPalimp* pEdit) noexcept : m_pEdit(pEdit) {}
    virtual ~CPalimpCommand();
    // Reverts the change.
    virtual void Unexecute() = 0;
    // Performs the change.
    virtual void Execute() = 0;
    // What the change is, for the read-only view of the history; bUndone: the command is
    // on the redo stack.
    virtual void Describe(CStep& step, bool bUndone) const = 0;
    // The bytes the command holds: its own size and the blocks of its texts and parts.
    virtual size_t GetHeapBytes() const noexcept = 0;
    // The inserting half of an insertion (itself) or of a replacement; null for any other
    // command. Asked once per typed character, so a virtual call rather than a cast.
    virtual CInsertTextCommand* GetInsertedPart() noexcept { return nullptr; }
    static size_t TextBytes(const CString& text) noexcept {
        const int nAlloc = text.GetAllocLength();
        return nAlloc > 0 ? (static_cast<size_t>(nAlloc) + 1) * sizeof(WCHAR) : 0;
    }

    CPalimpCommand(const CPalimpCommand&) = delete;
    CPalimpCommand& operator=(const CPalimpCommand&) = delete;

    // The control whose text the command changes.
    CPalimp* GetEdit() const noexcept { return m_pEdit; }

private:
    CPalimp* m_pEdit;  // not owned
};

// The insertion of a text at the caret.
class CPalimp::CInsertTextCommand : public CPalimp::CPalimpCommand {
public:
    // Captures the selection's start as the position where the text begins.
    CInsertTextCommand(CPalimp* pEdit, const CString& text);
    // The insertion of a text at a given position.
    CInsertTextCommand(CPalimp* pEdit, const CString& text, int nPos);
    ~CInsertTextCommand() override;
    void Unexecute() override;
    void Execute() override;
    void Describe(CStep& step, bool bUndone) const override;
    size_t GetHeapBytes() const noexcept override;
    CInsertTextCommand* GetInsertedPart() noexcept override { return this; }

    const CString& GetText() const noexcept { return m_text; }
    int GetPos() const noexcept { return m_nPos; }
    // The text the control inserted in the end, when it differs from the one asked for.
    void SetText(const CString& text) { m_text = text; }
    void SetText(CString&& text) { m_text = std::move(text); }
    // A typed continuation of the text, merged into this step.
    void AppendText(const CString& text) { m_text += text; }

private:
    CString m_text;  // the inserted text
    int m_nPos;      // where it begins
};

// The deletion of the selected range.
class CPalimp::CDeleteSelectionCommand : public CPalimp::CPalimpCommand {
public:
    // Captures the selected text and the selection's range.
    CDeleteSelectionCommand(CPalimp* pEdit, RestoreSelection restore);
    // The deletion of a given range that held the text.
    CDeleteSelectionCommand(CPalimp* pEdit, int nStart, int nEnd, const CString& text,
                            RestoreSelection restore);
    ~CDeleteSelectionCommand() override;
    void Unexecute() override;
    void Execute() override;
    void Describe(CStep& step, bool bUndone) const override;
    size_t GetHeapBytes() const noexcept override;

    int GetStart() const noexcept { return m_nStart; }
    int GetEnd() const noexcept { return m_nEnd; }
    const CString& GetText() const noexcept { return m_text; }
    RestoreSelection GetRestore() const noexcept { return m_restore; }

private:
    int m_nStart;  // the deleted range
    int m_nEnd;
    CString m_text;              // the text that was in it
    RestoreSelection m_restore;  // caret or selection after Unexecute
};

// The deletion of one UTF-16 unit before (Backspace) or after (Delete) the caret.
class CPalimp::CDeleteCharacterCommand : public CPalimp::CPalimpCommand {
public:
    // Captures the unit next to the caret; throws the invalid-argument exception when no
    // position of the text lies there.
    CDeleteCharacterCommand(CPalimp* pEdit, bool bBackspace);
    // The deletion of a given unit at a given position.
    CDeleteCharacterCommand(CPalimp* pEdit, WCHAR ch, int nPos, bool bBackspace) noexcept;
    ~CDeleteCharacterCommand() override;
    void Unexecute() override;
    void Execute() override;
    void Describe(CStep& step, bool bUndone) const override;
    size_t GetHeapBytes() const noexcept override;

    WCHAR GetChar() const noexcept { return m_ch; }
    int GetPos() const noexcept { return m_nPos; }
    bool IsBackspace() const noexcept { return m_bBackspace; }

private:
    WCHAR m_ch;         // the deleted unit
    int m_nPos;         // its position
    bool m_bBackspace;  // true: it lay before the caret
};

// The replacement of the selection by a text: a deletion and an insertion, both owned.
class CPalimp::CReplaceSelectionCommand : public CPalimp::CPalimpCommand {
public:
    // Builds both halves or fails as a whole.
    CReplaceSelectionCommand(CPalimp* pEdit, const CString& text);
    ~CReplaceSelectionCommand() override;
    void Unexecute() override;
    void Execute() override;
    void Describe(CStep& step, bool bUndone) const override;
    size_t GetHeapBytes() const noexcept override;

    CInsertTextCommand* GetInsertedPart() noexcept override { return m_pInsert; }

    // The insertion half, whose text the control's result may still change.
    CInsertTextCommand* GetInsertion() const noexcept { return m_pInsert; }

private:
    CDeleteSelectionCommand* m_pDelete;
    CInsertTextCommand* m_pInsert;
};

// Several changes made as one step: the parts in the order they happened, and the selection
// from before the first, which undoing the group restores.
class CPalimp::CGroupCommand : public CPalimp::CPalimpCommand {
public:
    CGroupCommand(CPalimp* pEdit, int nSelStart, int nSelEnd) noexcept;
    ~CGroupCommand() override;
    void Unexecute() override;
    void Execute() override;
    void Describe(CStep& step, bool bUndone) const override;
    size_t GetHeapBytes() const noexcept override;

    // Takes the commands of [first, last) as its parts, in that order; may throw, and then
    // owns none of them.
    template <class TIterator>
    void AdoptParts(TIterator first, TIterator last) {
        m_parts.assign(first, last);
    }
    // Gives the parts back to the caller unowned (the group is then empty).
    void ReleaseParts() noexcept { m_parts.clear(); }

private:
    std::vector<CPalimpCommand*> m_parts;  // owned
    int m_nSelStart;
    int m_nSelEnd;
};

// The replacement of the whole text, kept as a swap with the text of the other state.
class CPalimp::CSetTextCommand : public CPalimp::CPalimpCommand {
public:
    // Captures the whole current text (the text before the change).
    explicit CSetTextCommand(CPalimp* pEdit);
    ~CSetTextCommand() override;
    void Unexecute() override;
    void Execute() override;
    void Describe(CStep& step, bool bUndone) const override;
    size_t GetHeapBytes() const noexcept override;

private:
    CString m_text;  // the whole text of the other state
};
