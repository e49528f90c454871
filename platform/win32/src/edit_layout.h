// Horizontal layout of the Edit class's lines: the x of every unit of a line, kept so that
// an edit costs work in proportion to the change and to what is shown, not to the line.
//
// Widths are additive (a unit's advance does not depend on what is drawn around it, except
// that a surrogate pair's advance lies at its first unit), so a line's x positions are sums
// of advances. Advances of characters of the first plane are kept per font in pages of 256,
// filled one character at a time as they are met. A long line is also cut into chunks of at
// most a few hundred units, each with its width: the x of a column is the sum of the chunks
// before it and of the units before it in its chunk. An edit inside such a line measures
// again only the chunks that it touches; the others keep their widths. A tab (in a
// multi-line control) is a chunk of its own, as its width depends on where it stands.
// Short lines are measured unit by unit whenever they are asked about.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edit_text_model.h"

namespace win32::internal {

// Gives the device context (with the control's font) for measuring; asked only when a
// width is not known yet. Null: there is no display.
class EditDcSource {
public:
    virtual HDC Dc() noexcept = 0;

protected:
    ~EditDcSource() = default;
};

// How the units of a line are measured: where the device context comes from, whether there
// is a display at all (without one a fixed advance stands in), the password character that
// stands for every unit (0: the units themselves), and the tab stop width (0: tabs are
// glyphs).
struct EditMeasure {
    EditDcSource* source = nullptr;
    bool display = false;
    WCHAR passwordChar = 0;
    int tabWidth = 0;
    EDITWORDBREAKPROCW wordBreak = nullptr;  // EM_SETWORDBREAKPROC: where rows may break

    HDC Dc() const noexcept { return source ? source->Dc() : nullptr; }
};

// A piece of a line laid out for drawing: units [first, first + text.size()) of the line,
// the units drawn (password characters in a password control) and the x of each boundary
// from the line's start (offsets has one entry more than text).
struct EditLineLayout {
    size_t first = 0;
    std::u16string text;
    std::vector<int> offsets;
};

class EditLayout final : public TextChangeListener {
public:
    static constexpr int kFallbackAdvance = 8;

    explicit EditLayout(const EditTextModel& model) noexcept : model_(model) {}

    // Forgets every measured width: the font, the password character or the style changed.
    void Reset() noexcept;

    // Keeps the kept lines in step with the text (called by the model after each change).
    void TextChanged(size_t pos, size_t removed, size_t inserted) noexcept override;

    // The x of a column of a line from the line's start.
    int XOfColumn(const EditMeasure& m, size_t line, size_t column);

    // The column whose boundary lies nearest to x (from the line's start): a point left of
    // the middle of a unit gives the boundary before it.
    size_t ColumnNearX(const EditMeasure& m, size_t line, int x);

    // The units of a line that lie between fromX and toX (from the line's start), with one
    // unit more on each side, for drawing.
    EditLineLayout LayOutSpan(const EditMeasure& m, size_t line, int fromX, int toX);

    // The width of a whole line.
    int LineWidth(const EditMeasure& m, size_t line);

    // Word wrap: where the row that begins at start ends when rows are width wide (see
    // LineWrapper::RowEnd). A row breaks after the last space or tab that comes before the
    // first unit that passes the width; spaces may hang past the width; a word wider than a
    // row breaks before the unit that passes it. Without a width (0 or less) rows end only
    // at line breaks.
    size_t WrapRow(const EditMeasure& m, size_t start, int width);

private:
    struct Chunk {
        uint32_t units = 0;
        int width = 0;  // for a tab: unused, the tab stop decides
        bool tab = false;
    };
    struct LongLine {
        size_t start = 0;   // the line's first unit in the text
        size_t length = 0;  // its units, without the line break
        std::vector<Chunk> chunks;
        uint64_t used = 0;  // for dropping the least recently used
        // Where the last search ended: chunk index, its first column and its x. The chunks
        // before it are measured, so a search for a later place starts there.
        size_t memoChunk = 0;
        size_t memoColumn = 0;
        int memoX = 0;
    };
    struct Boundary {
        size_t column = 0;
        int x = 0;
    };

    // Drops what was measured in another way than m asks for.
    void Prepare(const EditMeasure& m) noexcept;
    // The advance of unit i of the text (not a tab that expands).
    int Advance(const EditMeasure& m, size_t i);
    int CharAdvance(const EditMeasure& m, char16_t c);
    // x after the unit at text position i, which starts at x.
    int Step(const EditMeasure& m, size_t i, int x);
    // The kept chunks of a long line, measured now when they are not kept; null for a
    // line short enough to measure unit by unit.
    LongLine* Long(const EditMeasure& m, size_t line);
    void Chunk_(const EditMeasure& m, size_t from, size_t to, std::vector<Chunk>& out);
    // The last chunk boundary at or before a column (byColumn) or an x, from the line start.
    Boundary Seek(const EditMeasure& m, size_t line, bool byColumn, size_t column, int x);

    const EditTextModel& model_;
    std::array<std::unique_ptr<std::array<int32_t, 256>>, 256> advances_{};
    std::vector<LongLine> lines_;
    uint64_t clock_ = 0;
    // The last position asked about, so that the next one on its line (the caret moved on
    // by a typed character) costs the units between: text position, its column, its x.
    // Kept while the text before it stays as it was.
    bool pointValid_ = false;
    size_t pointPos_ = 0;
    size_t pointColumn_ = 0;
    int pointX_ = 0;
    // How the kept widths were measured.
    bool withDc_ = false;
    // A width was given as the fixed cell though there is a display (no context could be had,
    // memory ran out): what was kept from then on is dropped at the next question.
    bool unmeasured_ = false;
    WCHAR passwordChar_ = 0;
    int tabWidth_ = 0;
};

}  // namespace win32::internal
