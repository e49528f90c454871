// Horizontal layout of the Edit class's lines (see edit_layout.h).
#include "edit_layout.h"

#include <algorithm>
#include <climits>

namespace win32::internal {

namespace {

// Where a row that overflows at unit i (counted from the row's start) breaks by a word-break
// procedure: the start of the word that holds i (WB_LEFT), asked on a copy of the row up to
// and including i; at i itself when the word is the whole row.
size_t ProcedureBreak(EDITWORDBREAKPROCW procedure, const std::u16string& text, size_t start,
                      size_t i) {
    std::u16string row = text.substr(start, i + 1 - start);
    row.push_back(0);
    const int current = static_cast<int>(std::min<size_t>(i - start, 0x7FFFFFFE));
    const int at = procedure(row.data(), current, current + 1, WB_LEFT);
    return at > 0 && at <= current ? static_cast<size_t>(at) : i - start;
}

constexpr size_t kShortLine = 256;  // lines up to this long are measured unit by unit
constexpr size_t kChunkUnits = 16;
constexpr size_t kKeptLines = 16;

bool IsHighSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

void EditLayout::Reset() noexcept {
    for (auto& page : advances_) page.reset();
    lines_.clear();
    pointValid_ = false;
}

void EditLayout::Prepare(const EditMeasure& m) noexcept {
    if (unmeasured_) {
        lines_.clear();
        pointValid_ = false;
        unmeasured_ = false;
    }
    const bool withDc = m.display;
    if (withDc == withDc_ && m.passwordChar == passwordChar_ && m.tabWidth == tabWidth_) return;
    lines_.clear();
    pointValid_ = false;
    if (withDc != withDc_) {
        for (auto& page : advances_) page.reset();
    }
    withDc_ = withDc;
    passwordChar_ = m.passwordChar;
    tabWidth_ = m.tabWidth;
}

int EditLayout::CharAdvance(const EditMeasure& m, char16_t c) {
    if (!m.display) return kFallbackAdvance;
    auto& page = advances_[c >> 8];
    if (!page) {
        page = std::make_unique<std::array<int32_t, 256>>();
        page->fill(-1);
    }
    int32_t& advance = (*page)[c & 0xFF];
    if (advance < 0) {
        INT width = 0;
        HDC dc = m.Dc();
        // Not kept: asked again once a context is had, or once memory suffices.
        if (!dc || !GetCharWidth32W(dc, c, c, &width)) {
            unmeasured_ = true;
            return kFallbackAdvance;
        }
        advance = std::max<INT>(0, width);
    }
    return advance;
}

int EditLayout::Advance(const EditMeasure& m, size_t i) {
    const std::u16string& text = model_.Text();
    if (m.passwordChar) return CharAdvance(m, m.passwordChar);
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        // A pair is one glyph, its advance at the first unit.
        HDC dc = m.display ? m.Dc() : nullptr;
        if (!dc) {
            if (m.display) unmeasured_ = true;
            return kFallbackAdvance;
        }
        INT dx[2] = {};
        SIZE size{};
        return GetTextExtentExPointW(dc, text.data() + i, 2, INT_MAX, nullptr, dx, &size) ? dx[0]
                                                                                          : 0;
    }
    if (IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1])) {
        if (!m.display) return kFallbackAdvance;  // without a display every unit has its cell
        return 0;
    }
    return CharAdvance(m, c);
}

int EditLayout::Step(const EditMeasure& m, size_t i, int x) {
    if (m.tabWidth > 0 && model_.Text()[i] == u'\t') return (x / m.tabWidth + 1) * m.tabWidth;
    return x + Advance(m, i);
}

void EditLayout::Chunk_(const EditMeasure& m, size_t from, size_t to, std::vector<Chunk>& out) {
    const std::u16string& text = model_.Text();
    size_t i = from;
    while (i < to) {
        Chunk chunk;
        if (m.tabWidth > 0 && text[i] == u'\t') {
            chunk.units = 1;
            chunk.tab = true;
            ++i;
        } else {
            size_t end = std::min(to, i + kChunkUnits);
            if (end < to && IsHighSurrogate(text[end - 1])) ++end;  // a pair stays whole
            int width = 0;
            size_t k = i;
            for (; k < end && !(m.tabWidth > 0 && text[k] == u'\t'); ++k) width += Advance(m, k);
            chunk.units = static_cast<uint32_t>(k - i);
            chunk.width = width;
            i = k;
        }
        out.push_back(chunk);
    }
}

EditLayout::LongLine* EditLayout::Long(const EditMeasure& m, size_t line) {
    const size_t length = model_.LineLength(line);
    if (length <= kShortLine) return nullptr;
    const size_t start = model_.LineStart(line);
    for (LongLine& kept : lines_) {
        if (kept.start == start && kept.length == length) {
            kept.used = ++clock_;
            return &kept;
        }
    }
    LongLine fresh;
    fresh.start = start;
    fresh.length = length;
    fresh.used = ++clock_;
    fresh.chunks.reserve(length / kChunkUnits + 2);
    Chunk_(m, start, start + length, fresh.chunks);
    // A kept line that no longer matches the text is dropped with the least used.
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                [&](const LongLine& kept) {
                                    return kept.start < start + length + 2 &&
                                           start < kept.start + kept.length + 2;
                                }),
                 lines_.end());
    if (lines_.size() >= kKeptLines) {
        auto oldest =
            std::min_element(lines_.begin(), lines_.end(),
                             [](const LongLine& a, const LongLine& b) { return a.used < b.used; });
        lines_.erase(oldest);
    }
    lines_.push_back(std::move(fresh));
    return &lines_.back();
}

void EditLayout::TextChanged(size_t pos, size_t removed, size_t inserted) noexcept {
    const size_t oldEnd = pos + removed;
    if (pointValid_) {
        // The kept point stays when the change lies after it (at it, unless the unit before
        // it is a surrogate that the change may pair).
        const std::u16string& text = model_.Text();
        const size_t lineStart = pointPos_ - pointColumn_;
        if (pos > pointPos_ || (pos == pointPos_ && !(pos > 0 && IsHighSurrogate(text[pos - 1])) &&
                                !(pos < text.size() && IsLowSurrogate(text[pos])))) {
        } else if (lineStart >= 2 && oldEnd + 2 <= lineStart) {
            pointPos_ = pointPos_ - removed + inserted;
        } else {
            pointValid_ = false;
        }
    }
    for (size_t n = 0; n < lines_.size();) {
        LongLine& kept = lines_[n];
        const size_t lineEnd = kept.start + kept.length;  // where its line break starts
        bool keep = true;
        if (kept.start >= 2 && oldEnd + 2 <= kept.start) {
            // Before the line and the break that precedes it: the line only moves.
            kept.start = kept.start - removed + inserted;
        } else if (pos >= lineEnd + 2) {
            // After the line's break: nothing of it changed.
        } else if (pos >= kept.start && oldEnd <= lineEnd && !kept.chunks.empty()) {
            // Inside the line: the chunks from the unit before the change to the unit after
            // it (whose advances may depend on the change) become one chunk to be measured
            // on next use. A line break that the change made shows as a length that no
            // longer matches the text, and the line is then measured again whole.
            const size_t column = pos - kept.start;
            const size_t from = column > 0 ? column - 1 : 0;
            const size_t to = std::min(column + removed + 1, kept.length);
            size_t first = 0;
            size_t firstStart = 0;
            if (kept.memoColumn <= from && kept.memoChunk < kept.chunks.size()) {
                first = kept.memoChunk;
                firstStart = kept.memoColumn;
            }
            while (first + 1 < kept.chunks.size() &&
                   firstStart + kept.chunks[first].units <= from) {
                firstStart += kept.chunks[first].units;
                ++first;
            }
            size_t last = first;
            size_t lastEnd = firstStart + kept.chunks[first].units;
            while (lastEnd < to && last + 1 < kept.chunks.size()) {
                ++last;
                lastEnd += kept.chunks[last].units;
            }
            const size_t units = lastEnd - firstStart - removed + inserted;
            if (kept.memoChunk > first) {  // the chunks from first on change
                kept.memoChunk = 0;
                kept.memoColumn = 0;
                kept.memoX = 0;
            }
            auto begin = kept.chunks.begin() + static_cast<std::ptrdiff_t>(first);
            kept.chunks.erase(begin + 1, begin + static_cast<std::ptrdiff_t>(last - first + 1));
            if (units == 0 || units > UINT32_MAX) {
                kept.chunks.erase(begin);
                if (units != 0) keep = false;
            } else {
                *begin = Chunk{static_cast<uint32_t>(units), -1, false};
            }
            kept.length = kept.length - removed + inserted;
            if (kept.chunks.empty()) keep = false;
        } else {
            keep = false;
        }
        if (keep)
            ++n;
        else
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

EditLayout::Boundary EditLayout::Seek(const EditMeasure& m, size_t line, bool byColumn,
                                      size_t column, int x) {
    LongLine* kept = Long(m, line);
    if (!kept) return {};
    std::vector<Chunk>& chunks = kept->chunks;
    Boundary at;
    size_t k = 0;
    if (byColumn ? kept->memoColumn <= column : kept->memoX <= x) {
        k = kept->memoChunk;
        at = Boundary{kept->memoColumn, kept->memoX};
    }
    Boundary before = at;  // the start of the last chunk walked
    size_t beforeChunk = k;
    for (; k < chunks.size(); ++k) {
        if (chunks[k].width < 0) {
            // Measured again after an edit: cut anew, so that tabs stand alone again.
            std::vector<Chunk> fresh;
            const size_t from = kept->start + at.column;
            Chunk_(m, from, from + chunks[k].units, fresh);
            chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(k));
            chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(k), fresh.begin(),
                          fresh.end());
            if (k >= chunks.size()) break;
        }
        const Chunk& chunk = chunks[k];
        const int next = chunk.tab ? Step(m, kept->start + at.column, at.x) : at.x + chunk.width;
        const size_t nextColumn = at.column + chunk.units;
        if (byColumn ? nextColumn > column : next > x) break;
        before = at;
        beforeChunk = k;
        at.column = nextColumn;
        at.x = next;
    }
    // The memo is a chunk's start: the last one walked when the search ran off the end,
    // so that an edit of the line's last chunk keeps it.
    if (k < chunks.size()) {
        kept->memoChunk = k;
        kept->memoColumn = at.column;
        kept->memoX = at.x;
    } else {
        kept->memoChunk = beforeChunk;
        kept->memoColumn = before.column;
        kept->memoX = before.x;
    }
    return at;
}

int EditLayout::XOfColumn(const EditMeasure& m, size_t line, size_t column) {
    Prepare(m);
    column = std::min(column, model_.LineLength(line));
    const size_t start = model_.LineStart(line);
    // A column a few units after the kept point (the caret moved on by typing) is reached
    // from the point, without measuring again the chunks that the typing changed.
    const bool nearPoint = pointValid_ && pointPos_ - pointColumn_ == start &&
                           pointColumn_ <= column && column - pointColumn_ <= kChunkUnits;
    Boundary at = nearPoint ? Boundary{pointColumn_, pointX_} : Seek(m, line, true, column, 0);
    if (!nearPoint && pointValid_ && pointPos_ - pointColumn_ == start && pointColumn_ <= column &&
        pointColumn_ >= at.column)
        at = Boundary{pointColumn_, pointX_};
    int x = at.x;
    for (size_t i = at.column; i < column; ++i) x = Step(m, start + i, x);
    pointValid_ = true;
    pointPos_ = start + column;
    pointColumn_ = column;
    pointX_ = x;
    return x;
}

size_t EditLayout::ColumnNearX(const EditMeasure& m, size_t line, int x) {
    Prepare(m);
    const size_t length = model_.LineLength(line);
    const size_t start = model_.LineStart(line);
    const Boundary at = Seek(m, line, false, 0, x);
    size_t column = at.column;
    int left = at.x;
    const std::u16string& text = model_.Text();
    while (column < length) {
        // A surrogate pair is one character: the point falls before or after it, never
        // between its units.
        const size_t units = IsHighSurrogate(text[start + column]) && column + 1 < length &&
                                     IsLowSurrogate(text[start + column + 1])
                                 ? 2
                                 : 1;
        int right = Step(m, start + column, left);
        if (units == 2) right = Step(m, start + column + 1, right);
        // The point belongs to the character's left side up to its middle, the odd pixel
        // of an odd width included.
        if (x < left + (right - left + 1) / 2) break;
        left = right;
        column += units;
    }
    return column;
}

EditLineLayout EditLayout::LayOutSpan(const EditMeasure& m, size_t line, int fromX, int toX) {
    Prepare(m);
    const size_t length = model_.LineLength(line);
    const size_t start = model_.LineStart(line);
    const std::u16string& text = model_.Text();
    const Boundary at = Seek(m, line, false, 0, fromX);
    EditLineLayout layout;
    layout.first = at.column;
    layout.offsets.push_back(at.x);
    int x = at.x;
    for (size_t column = at.column; column < length && x <= toX; ++column) {
        x = Step(m, start + column, x);
        layout.text.push_back(m.passwordChar ? m.passwordChar : text[start + column]);
        layout.offsets.push_back(x);
    }
    return layout;
}

size_t EditLayout::WrapRow(const EditMeasure& m, size_t start, int width) {
    Prepare(m);
    const std::u16string& text = model_.Text();
    const size_t n = text.size();
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t breakAt = kNone;  // just after the last space or tab of the row
    int x = 0;
    for (size_t i = start; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') return i;
        if (width <= 0) continue;
        if (c == u' ' || c == u'\t') {
            x = Step(m, i, x);
            breakAt = i + 1;
            continue;
        }
        if (IsLowSurrogate(c) && i > start && IsHighSurrogate(text[i - 1])) continue;
        const int next = x + Advance(m, i);
        if (next > width && i > start) {
            if (m.wordBreak) return start + ProcedureBreak(m.wordBreak, text, start, i);
            return breakAt != kNone ? breakAt : i;
        }
        x = next;
    }
    return n;
}

int EditLayout::LineWidth(const EditMeasure& m, size_t line) {
    return XOfColumn(m, line, model_.LineLength(line));
}

}  // namespace win32::internal
