// The Edit class's text model: text, selection, limit, modified flag, one-level undo and
// the line table (see edit_text_model.h).
//
// Every change is made so that a failed allocation leaves the model as it was: the new
// undo record is built first, then the text is changed (std::u16string's replace either
// succeeds or changes nothing), then the record is put in place without allocating.
#include "edit_text_model.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win32::internal {

namespace {

enum class CharKind { Space, Word, Punct };

bool IsSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}
bool IsHighSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The class of a unit for word moves, from the system's character types.
CharKind KindOf(char16_t c) noexcept {
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') return CharKind::Space;
    if (IsSurrogate(c)) return CharKind::Word;  // characters beyond the first plane
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &c, 1, &type)) return CharKind::Punct;
    if (type & (C1_SPACE | C1_BLANK)) return CharKind::Space;
    if (type & (C1_ALPHA | C1_DIGIT)) return CharKind::Word;
    return CharKind::Punct;
}

// The number of leading units that a and b share, of the first n; compared a block at a
// time, so that long equal runs go at the speed of memcmp.
size_t CommonPrefix(const char16_t* a, const char16_t* b, size_t n) noexcept {
    constexpr size_t kBlock = 256;
    size_t i = 0;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(char16_t)) == 0)
        i += kBlock;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The number of trailing units that a and b (each ending at its pointer) share, of the
// last n.
size_t CommonSuffix(const char16_t* aEnd, const char16_t* bEnd, size_t n) noexcept {
    constexpr size_t kBlock = 256;
    size_t i = 0;
    while (i + kBlock <= n &&
           std::memcmp(aEnd - i - kBlock, bEnd - i - kBlock, kBlock * sizeof(char16_t)) == 0)
        i += kBlock;
    while (i < n &&
           aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)])
        ++i;
    return i;
}

}  // namespace

size_t FindUnit(const char16_t* p, size_t n, char16_t c) noexcept {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted)))
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == c) return i;
    return n;
}

namespace {

// Appends to starts the start of the line after each CR LF pair whose LF lies in
// [from, to) of text (a pair needs its CR before the LF, also before from).
template <typename Out>
void FindLineStarts(const std::u16string& text, size_t from, size_t to, Out&& add) {
    size_t j = from;
    while (j < to) {
        j += FindUnit(text.data() + j, to - j, u'\n');
        if (j >= to) break;
        if (j > 0 && text[j - 1] == u'\r') add(j + 1);
        ++j;
    }
}

}  // namespace

void EditTextModel::Select(size_t anchor, size_t caret) noexcept {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void EditTextModel::SetText(std::u16string_view text) {
    const size_t shorter = std::min(text_.size(), text.size());
    const size_t prefix = CommonPrefix(text_.data(), text.data(), shorter);
    const size_t suffix =
        CommonSuffix(text_.data() + text_.size(), text.data() + text.size(), shorter - prefix);
    const size_t removed = text_.size() - prefix - suffix;
    const size_t inserted = text.size() - prefix - suffix;
    text_.replace(prefix, removed, text.substr(prefix, inserted));
    anchor_ = caret_ = 0;
    modified_ = false;
    EmptyUndoBuffer();
    LinesChanged(prefix, removed, inserted);
}

bool EditTextModel::ReplaceSelection(std::u16string_view text, UndoMode mode) {
    return Replace(SelStart(), SelEnd(), text, mode);
}

bool EditTextModel::Replace(size_t start, size_t end, std::u16string_view text, UndoMode mode) {
    end = std::min(end, text_.size());
    start = std::min(start, end);
    if (start == end && text.empty()) return false;

    if (mode == UndoMode::None) {
        text_.replace(start, end - start, text);
        EmptyUndoBuffer();
    } else {
        // Whether the edit continues the buffer's change: a deletion next to the text the
        // change deleted (while it inserted nothing), or an insertion at the change's
        // position or right after what it inserted. After a deletion the change's position
        // is the edit's start, so the insertion that follows always joins it.
        bool joins = false;
        if (canUndo_) {
            if (end > start) {
                joins = undo_.inserted == 0 && !undo_.deleted.empty() &&
                        (start == undo_.pos || end == undo_.pos);
            } else {
                joins = start == undo_.pos ||
                        (undo_.inserted != 0 && start == undo_.pos + undo_.inserted);
            }
        }
        if (joins) {
            // Everything that may fail comes first; the change is then joined in place.
            std::u16string removed = text_.substr(start, end - start);
            undo_.deleted.reserve(undo_.deleted.size() + removed.size());
            text_.replace(start, end - start, text);
            if (!removed.empty()) {
                if (start == undo_.pos) {
                    undo_.deleted.append(removed);
                } else {
                    undo_.deleted.insert(0, removed);
                    undo_.pos = start;
                }
            }
            undo_.inserted += text.size();
        } else {
            UndoChange change;
            change.pos = start;
            change.inserted = text.size();
            change.deleted = text_.substr(start, end - start);
            text_.replace(start, end - start, text);
            undo_ = std::move(change);
            canUndo_ = true;
        }
    }
    anchor_ = caret_ = start + text.size();
    modified_ = true;
    LinesChanged(start, end - start, text.size());
    return true;
}

bool EditTextModel::DeleteRange(size_t start, size_t end) {
    return Replace(start, end, {}, UndoMode::Undoable);
}

bool EditTextModel::DeleteSelection() {
    if (!HasSelection()) return false;
    return DeleteRange(SelStart(), SelEnd());
}

bool EditTextModel::IsLineBreakAt(size_t pos) const noexcept {
    return multiline_ && pos + 1 < text_.size() && text_[pos] == u'\r' && text_[pos + 1] == u'\n';
}

bool EditTextModel::DeleteBackward() {
    if (HasSelection()) return DeleteSelection();
    if (caret_ == 0) return false;
    // A line break or a surrogate pair goes whole; a lone surrogate goes alone.
    return DeleteRange(PreviousPosition(caret_), caret_);
}

bool EditTextModel::DeleteForward() {
    if (HasSelection()) return DeleteSelection();
    if (caret_ >= text_.size()) return false;
    return DeleteRange(caret_, NextPosition(caret_));
}

bool EditTextModel::DeleteToLineEnd() {
    if (HasSelection()) return DeleteSelection();
    const size_t end = LineEnd(LineFromChar(caret_));
    return end > caret_ && DeleteRange(caret_, end);
}

bool EditTextModel::Undo() {
    if (!canUndo_) return false;
    const size_t pos = std::min(undo_.pos, text_.size());
    const size_t count = std::min(undo_.inserted, text_.size() - pos);

    // What goes now is what undoing again puts back.
    std::u16string taken = text_.substr(pos, count);
    text_.replace(pos, count, undo_.deleted);
    undo_.pos = pos;
    undo_.inserted = undo_.deleted.size();
    undo_.deleted = std::move(taken);

    // Restored text comes back selected; an insertion taken away leaves the caret where
    // it began.
    anchor_ = pos;
    caret_ = pos + undo_.inserted;
    modified_ = true;
    LinesChanged(pos, count, undo_.inserted);
    return true;
}

EditTextModel::Snapshot EditTextModel::Save() const {
    return Snapshot{text_,    anchor_,   caret_,         modified_,
                    canUndo_, undo_.pos, undo_.inserted, undo_.deleted};
}

void EditTextModel::Restore(Snapshot&& snapshot) {
    SetText(snapshot.text);  // writes only what differs, and keeps the lines in step
    anchor_ = std::min(snapshot.anchor, text_.size());
    caret_ = std::min(snapshot.caret, text_.size());
    modified_ = snapshot.modified;
    canUndo_ = snapshot.canUndo;
    undo_.pos = snapshot.undoPos;
    undo_.inserted = snapshot.undoInserted;
    undo_.deleted = std::move(snapshot.undoDeleted);
}

void EditTextModel::EmptyUndoBuffer() noexcept {
    canUndo_ = false;
    undo_.pos = 0;
    undo_.inserted = 0;
    undo_.deleted.clear();
}

void EditTextModel::SetLimit(size_t limit) noexcept {
    const size_t largest = multiline_ ? kMaxMultilineLimit : kMaxLimit;
    limit_ = limit == 0 || limit > largest ? largest : limit;
}

size_t EditTextModel::Room() const noexcept {
    const size_t kept = text_.size() - (SelEnd() - SelStart());
    return limit_ > kept ? limit_ - kept : 0;
}

void EditTextModel::LinesChanged(size_t pos, size_t removed, size_t inserted) noexcept {
    if (lineCacheValid_ && multiline_) {
        if (wrapper_) {
            try {
                UpdateRows(pos, removed, inserted);
            } catch (...) {
                lineCacheValid_ = false;  // built again on the next question
            }
        } else {
            UpdateLineStarts(pos, removed, inserted);
        }
    }
    if (listener_) listener_->TextChanged(pos, removed, inserted);
}

void EditTextModel::SetWrapper(LineWrapper* wrapper) noexcept {
    wrapper_ = multiline_ ? wrapper : nullptr;
    lineCacheValid_ = false;
}

std::pair<size_t, bool> EditTextModel::NextRow(size_t start) const {
    size_t end = std::min(wrapper_->RowEnd(text_, start), text_.size());
    if (end >= text_.size()) return {text_.size(), false};
    if (IsLineBreakAt(end)) return {end + 2, false};
    if (end <= start) end = NextPosition(start);  // a row holds one character at least
    return {end, true};
}

void EditTextModel::UpdateRows(size_t pos, size_t removed, size_t inserted) {
    std::vector<size_t>& starts = lineStarts_;
    std::vector<bool>& soft = softStarts_;
    // The row holding the change, and the one before when a wrap began it: the start of its
    // first word may now fit there.
    size_t row =
        static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) -
        1;
    if (row > 0 && soft[row]) --row;
    // Rows that began after the change keep their starts, moved by the change.
    size_t kept = row + 1;
    while (kept < starts.size() && starts[kept] <= pos + removed) ++kept;
    for (size_t k = kept; k < starts.size(); ++k) starts[k] = starts[k] - removed + inserted;

    std::vector<size_t> fresh;
    std::vector<bool> freshSoft;
    size_t start = starts[row];
    size_t match = kept;
    for (;;) {
        const auto [next, wrapped] = NextRow(start);
        if (next >= text_.size() && !(next == text_.size() && !wrapped && next > start &&
                                      next >= 2 && IsLineBreakAt(next - 2))) {
            match = starts.size();  // the rows run to the end of the text
            break;
        }
        if (next > pos + inserted) {
            while (match < starts.size() && starts[match] < next) ++match;
            if (match < starts.size() && starts[match] == next && soft[match] == wrapped) break;
        }
        fresh.push_back(next);
        freshSoft.push_back(wrapped);
        start = next;
    }
    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(row + 1),
                 starts.begin() + static_cast<std::ptrdiff_t>(match));
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(row + 1), fresh.begin(),
                  fresh.end());
    soft.erase(soft.begin() + static_cast<std::ptrdiff_t>(row + 1),
               soft.begin() + static_cast<std::ptrdiff_t>(match));
    soft.insert(soft.begin() + static_cast<std::ptrdiff_t>(row + 1), freshSoft.begin(),
                freshSoft.end());
}

bool EditTextModel::EndsWithBreak(size_t line) const {
    BuildLineCache();
    if (line + 1 >= lineStarts_.size()) return false;
    return !(wrapper_ && softStarts_[line + 1]);
}

void EditTextModel::UpdateLineStarts(size_t pos, size_t removed, size_t inserted) noexcept {
    try {
        std::vector<size_t>& starts = lineStarts_;
        // A line starts two units after each CR LF. The pairs that began from pos - 1 to
        // the last removed unit may be broken; they start lines in [pos + 1, pos + removed + 1].
        auto first = std::lower_bound(starts.begin() + 1, starts.end(), pos + 1);
        auto last = std::upper_bound(first, starts.end(), pos + removed + 1);
        for (auto it = last; it != starts.end(); ++it) *it = *it - removed + inserted;
        // Pairs that may have formed: beginning from pos - 1 to the last inserted unit, so
        // their LF lies from pos to the unit after the insertion.
        std::vector<size_t> found;
        FindLineStarts(text_, pos, std::min(pos + inserted + 1, text_.size()),
                       [&](size_t start) { found.push_back(start); });
        first = starts.erase(first, last);
        starts.insert(first, found.begin(), found.end());
    } catch (...) {
        lineCacheValid_ = false;  // built again on the next question
    }
}

void EditTextModel::BuildLineCache() const {
    if (lineCacheValid_) return;
    std::vector<size_t> starts{0};
    if (wrapper_) {
        std::vector<bool> soft{false};
        size_t start = 0;
        for (;;) {
            const auto [next, wrapped] = NextRow(start);
            if (next >= text_.size() && !(next == text_.size() && !wrapped && next > start &&
                                          next >= 2 && IsLineBreakAt(next - 2)))
                break;
            starts.push_back(next);
            soft.push_back(wrapped);
            start = next;
        }
        lineStarts_.swap(starts);
        softStarts_.swap(soft);
        lineCacheValid_ = true;
        return;
    }
    if (multiline_)
        FindLineStarts(text_, 0, text_.size(), [&](size_t start) { starts.push_back(start); });
    lineStarts_.swap(starts);
    lineCacheValid_ = true;
}

size_t EditTextModel::LineCountAfterReplacing(std::u16string_view text) const {
    if (!multiline_) return 1;
    const size_t start = SelStart();
    const size_t end = SelEnd();
    const size_t length = text_.size();
    // Breaks wholly before the selection, wholly after it, in the new text, and those that
    // the new text forms with its neighbours.
    const size_t before = LineFromChar(start);
    const size_t after = LineCount() - 1 - LineFromChar(std::min(end + 1, length));
    size_t inside = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n') ++inside;
    const char16_t left = start > 0 ? text_[start - 1] : 0;
    const char16_t right = end < length ? text_[end] : 0;
    size_t joined = 0;
    if (text.empty()) {
        joined = left == u'\r' && right == u'\n';
    } else {
        joined =
            (left == u'\r' && text.front() == u'\n') + (text.back() == u'\r' && right == u'\n');
    }
    return 1 + before + after + inside + joined;
}

size_t EditTextModel::LineCount() const {
    BuildLineCache();
    return lineStarts_.size();
}

size_t EditTextModel::LineFromChar(size_t pos) const {
    BuildLineCache();
    pos = std::min(pos, text_.size());
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
    return static_cast<size_t>(it - lineStarts_.begin()) - 1;
}

size_t EditTextModel::LineStart(size_t line) const {
    BuildLineCache();
    return line < lineStarts_.size() ? lineStarts_[line] : text_.size();
}

size_t EditTextModel::LineLength(size_t line) const {
    BuildLineCache();
    if (line >= lineStarts_.size()) return 0;
    if (line + 1 >= lineStarts_.size()) return text_.size() - lineStarts_[line];
    const bool wrapped = wrapper_ && softStarts_[line + 1];
    return lineStarts_[line + 1] - (wrapped ? 0 : 2) - lineStarts_[line];
}

size_t EditTextModel::PreviousPosition(size_t pos) const noexcept {
    pos = std::min(pos, text_.size());
    if (pos == 0) return 0;
    if (pos >= 2 && IsLineBreakAt(pos - 2)) return pos - 2;
    if (pos >= 2 && IsLowSurrogate(text_[pos - 1]) && IsHighSurrogate(text_[pos - 2]))
        return pos - 2;
    return pos - 1;
}

size_t EditTextModel::NextPosition(size_t pos) const noexcept {
    pos = std::min(pos, text_.size());
    if (pos == text_.size()) return pos;
    if (IsLineBreakAt(pos)) return pos + 2;
    if (pos + 1 < text_.size() && IsHighSurrogate(text_[pos]) && IsLowSurrogate(text_[pos + 1]))
        return pos + 2;
    return pos + 1;
}

std::pair<size_t, size_t> EditTextModel::WordAt(size_t pos) const noexcept {
    if (text_.empty()) return {0, 0};
    pos = std::min(pos, text_.size() - 1);
    const CharKind kind = KindOf(text_[pos]);
    size_t first = pos;
    size_t last = pos + 1;
    while (first > 0 && KindOf(text_[first - 1]) == kind) --first;
    while (last < text_.size() && KindOf(text_[last]) == kind) ++last;
    return {first, last};
}

}  // namespace win32::internal
