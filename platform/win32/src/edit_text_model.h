// The text model of the Edit class, apart from its window procedure.
//
// The model keeps the UTF-16 text, the selection as an anchor and an active end (the
// caret), the text limit, the modified flag and the control's own one-level undo. In a
// multi-line model the text is cut into lines at each CR LF pair; a single-line model
// has one line whatever it holds. Positions count UTF-16 units and always lie within
// the text; every operation clamps what it is given, so no call reads outside the text.
//
// The undo buffer holds one change: the text that the change put at a position and the
// text that it took away there. Undoing swaps the two, so that undoing again redoes.
// An edit that continues the buffer's change joins it, whatever its kind: a deletion
// that ends or begins where the change's deleted text was (while the change inserted
// nothing), and an insertion at the change's position or right after the text it
// inserted. So typing over a selection, Delete then typing, cut then paste, or two
// pastes in a row each form one change; an edit elsewhere starts a new one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win32::internal {

// The first c in [p, p + n), or n; eight units are compared at a time where the processor
// can, every read inside the range.
size_t FindUnit(const char16_t* p, size_t n, char16_t c) noexcept;

// Told of every change of a model's text, once the text has changed: [pos, pos + removed)
// of the old text became [pos, pos + inserted) of the new one.
class TextChangeListener {
public:
    virtual void TextChanged(size_t pos, size_t removed, size_t inserted) noexcept = 0;

protected:
    ~TextChangeListener() = default;
};

// Cuts a model's lines into rows no wider than the view, for word wrap.
class LineWrapper {
public:
    // Where the row that begins at start ends: the position of the CR of a CR LF pair or the
    // text's end when the rest of the line fits, else the first unit of the next row
    // (greater than start).
    virtual size_t RowEnd(const std::u16string& text, size_t start) = 0;

protected:
    ~LineWrapper() = default;
};

class EditTextModel {
public:
    static constexpr size_t kDefaultLimit = 30000;
    static constexpr size_t kMaxLimit = 0x7FFFFFFE;           // single-line
    static constexpr size_t kMaxMultilineLimit = 0xFFFFFFFF;  // multi-line

    // How a change enters the undo buffer.
    enum class UndoMode {
        Undoable,  // the change joins the buffer's change when it continues it
        None,      // the change cannot be undone: the buffer is emptied
    };

    explicit EditTextModel(bool multiline = false) noexcept : multiline_(multiline) {}

    bool Multiline() const noexcept { return multiline_; }

    // The one listener to the model's changes (null: none).
    void SetListener(TextChangeListener* listener) noexcept { listener_ = listener; }

    // Word wrap of a multi-line model: with a wrapper, the lines below are the rows it cuts
    // (a row that a wrap begins has no line break before it); null turns wrap off. After
    // each change only the rows from the one before the change on are cut again, until a
    // row begins where one began before.
    void SetWrapper(LineWrapper* wrapper) noexcept;
    bool Wrapping() const noexcept { return wrapper_ != nullptr; }
    // Every row is cut again on next use (the view's width or font changed).
    void Rewrap() noexcept { lineCacheValid_ = false; }
    // Whether a line (row) ends with a line break (rather than a wrap or the text's end).
    bool EndsWithBreak(size_t line) const;

    // Text
    const std::u16string& Text() const noexcept { return text_; }
    size_t Length() const noexcept { return text_.size(); }

    // Selection. Start and end are in order; the caret is the active end.
    size_t Anchor() const noexcept { return anchor_; }
    size_t Caret() const noexcept { return caret_; }
    size_t SelStart() const noexcept { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelEnd() const noexcept { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const noexcept { return anchor_ != caret_; }
    std::u16string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

    // Sets the selection from an anchor to an active end, each clamped to the length.
    void Select(size_t anchor, size_t caret) noexcept;
    void SetCaret(size_t pos) noexcept { Select(pos, pos); }
    void SelectAll() noexcept { Select(0, text_.size()); }

    // Replaces the whole text: caret at 0, nothing selected, the undo buffer emptied and
    // the modified flag cleared. Ignores the limit. Only the part between the unchanged
    // start and end is written, so that setting a text that differs a little from the
    // current one costs little more than comparing the two.
    void SetText(std::u16string_view text);

    // Replaces the selection by text; the caret ends after it. Returns false (and
    // changes nothing) when the selection is empty and text is empty.
    bool ReplaceSelection(std::u16string_view text, UndoMode mode);

    // Deletes the selection as a change of its own; false when nothing is selected.
    bool DeleteSelection();

    // Backspace: the selection, else the unit before the caret (a CR LF pair lying wholly
    // before the caret as a pair in a multi-line model). False when nothing went.
    bool DeleteBackward();

    // Delete: the selection, else the unit after the caret (a CR LF pair lying wholly
    // after it as a pair in a multi-line model). False when nothing went.
    bool DeleteForward();

    // Ctrl+Delete: the selection, else from the caret to the end of its line, the line
    // break excluded. False when nothing went.
    bool DeleteToLineEnd();

    // The control's own undo.
    bool CanUndo() const noexcept { return canUndo_; }
    // Swaps the buffer's change with what it replaced; false when there is nothing to undo.
    bool Undo();
    void EmptyUndoBuffer() noexcept;

    // The whole state of the text, the selection, the modified flag and the undo buffer,
    // to be put back when an edit turns out to need more room than the control has.
    struct Snapshot {
        std::u16string text;
        size_t anchor = 0;
        size_t caret = 0;
        bool modified = false;
        bool canUndo = false;
        size_t undoPos = 0;
        size_t undoInserted = 0;  // the length of what the change inserted
        std::u16string undoDeleted;
    };
    Snapshot Save() const;
    void Restore(Snapshot&& snapshot);

    // Limit on the length that typing and pasting may reach; 0 means the largest
    // (0x7FFFFFFE in a single-line model, 0xFFFFFFFF in a multi-line one).
    size_t Limit() const noexcept { return limit_; }
    void SetLimit(size_t limit) noexcept;
    // How many units may replace the selection without passing the limit.
    size_t Room() const noexcept;

    // The number of lines the text would have once text replaced the selection.
    size_t LineCountAfterReplacing(std::u16string_view text) const;

    bool Modified() const noexcept { return modified_; }
    void SetModified(bool modified) noexcept { modified_ = modified; }

    // Lines: a multi-line model breaks at each CR LF; a single-line model has one line.
    // The line table is built on first use after a change, so these may allocate.
    size_t LineCount() const;
    size_t LineFromChar(size_t pos) const;  // a position past the end: the last line
    size_t LineStart(size_t line) const;    // a line past the last: the length
    size_t LineLength(size_t line) const;   // without its line break
    size_t LineEnd(size_t line) const { return LineStart(line) + LineLength(line); }

    // Caret moves: one step left or right (a CR LF pair in a multi-line model and a
    // surrogate pair count as one step).
    size_t PreviousPosition(size_t pos) const noexcept;
    size_t NextPosition(size_t pos) const noexcept;

    // The bounds of the word (or run of spaces or punctuation) at a position, for a
    // double click: [first, second).
    std::pair<size_t, size_t> WordAt(size_t pos) const noexcept;

private:
    struct UndoChange {
        size_t pos = 0;
        // What the change put at pos is the text's [pos, pos + inserted): it is not copied, so
        // that a large paste is not held twice.
        size_t inserted = 0;
        std::u16string deleted;  // what the change took away at pos
    };

    // Removes [start, end) and enters it in the undo buffer, joining the buffer's change
    // when it continues it.
    bool DeleteRange(size_t start, size_t end);
    // Replaces [start, end) by text as one edit (see ReplaceSelection).
    bool Replace(size_t start, size_t end, std::u16string_view text, UndoMode mode);
    bool IsLineBreakAt(size_t pos) const noexcept;
    // Brings the line table up to date after [pos, pos + removed) of the old text became
    // [pos, pos + inserted) of the new one: only the break pairs near the change are
    // looked at again, the later ones move. (A table not yet built stays unbuilt.)
    // Then tells the listener.
    void LinesChanged(size_t pos, size_t removed, size_t inserted) noexcept;
    void UpdateLineStarts(size_t pos, size_t removed, size_t inserted) noexcept;
    void UpdateRows(size_t pos, size_t removed, size_t inserted);
    // The start of the row after the one that begins at start, and whether a wrap (rather
    // than a line break) begins it; the text's length when it is the last.
    std::pair<size_t, bool> NextRow(size_t start) const;
    void BuildLineCache() const;

    bool multiline_ = false;
    std::u16string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = kDefaultLimit;
    bool modified_ = false;

    bool canUndo_ = false;
    UndoChange undo_;

    TextChangeListener* listener_ = nullptr;
    LineWrapper* wrapper_ = nullptr;
    mutable std::vector<size_t> lineStarts_;  // start of each line, cached
    mutable std::vector<bool> softStarts_;    // with wrap: whether a wrap begins each line
    mutable bool lineCacheValid_ = false;
};

}  // namespace win32::internal
