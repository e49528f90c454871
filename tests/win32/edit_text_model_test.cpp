// The Edit class's text model on its own: edits, the one-level undo, lines, caret moves
// and the limit, each as a table of cases.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../../platform/win32/src/edit_text_model.h"

using win32::internal::EditTextModel;
using UndoMode = EditTextModel::UndoMode;

namespace {

// The tables' texts are literals, so a view holds them; a table of cases that owns no strings is
// also one that GCC's optimiser follows without false uninitialised-use warnings.
struct State {
    std::u16string_view text;
    // The offsets count UTF-16 units. The anchor may lie behind the caret, as in {4, 1}, which
    // selects units 1 to 3 backwards; equal values mean a bare caret with nothing selected.
    size_t anchor;
    size_t caret;
};

// SetText has to come before Select: it puts the caret at 0, and Select clamps both ends to the
// text present, so the reverse order would lose the selection. The model comes back unmodified and
// with nothing to undo, which the tables below rely on.
EditTextModel Make(bool multiline, std::u16string_view text, size_t anchor, size_t caret) {
    EditTextModel model(multiline);
    model.SetText(text);
    model.Select(anchor, caret);
    return model;
}

// EXPECT rather than ASSERT, so that a failing case reports text, anchor and caret together and
// the table goes on to its next case. `where` names the case in the output.
void ExpectState(const EditTextModel& model, const State& expected, const std::string& where) {
    EXPECT_EQ(model.Text(), expected.text) << where;
    EXPECT_EQ(model.Anchor(), expected.anchor) << where;
    EXPECT_EQ(model.Caret(), expected.caret) << where;
}

// Sends one recorded replacement per UTF-16 unit, so a run such as "abc" reaches the model as
// three edits, and it is the model that has to merge them into one undo step.
void Type(EditTextModel& model, std::u16string_view text) {
    for (char16_t c : text) model.ReplaceSelection(std::u16string(1, c), UndoMode::Undoable);
}

struct EditCase {
    const char* name;
    bool multiline;
    State before;
    // Returns whether the text changed; the loop compares that answer with `changes`.
    std::function<bool(EditTextModel&)> op;
    // Checked twice: against what the operation returns and against Modified() afterwards, so an
    // edit that does nothing must not mark the text as modified.
    bool changes;
    State after;
};

TEST(EditTextModel, EditsChangeTextAndSelection) {
    // The inner lambda holds its own copy of the string, because it is stored in the case's
    // std::function and runs long after the argument has gone.
    auto replace = [](std::u16string t) {
        return [t](EditTextModel& m) { return m.ReplaceSelection(t, UndoMode::Undoable); };
    };
    auto backspace = [](EditTextModel& m) { return m.DeleteBackward(); };
    auto del = [](EditTextModel& m) { return m.DeleteForward(); };
    auto toLineEnd = [](EditTextModel& m) { return m.DeleteToLineEnd(); };
    auto clear = [](EditTextModel& m) { return m.DeleteSelection(); };

    // The same text gives different results by mode. In "a\r\nb" with the caret at 3, a multiline
    // backspace removes both units of the break and leaves "ab" with the caret at 1, while a
    // single-line one removes just the LF and leaves "a\rb" with the caret at 2. U+1F600 takes two
    // units, so in "a\U0001F600b" position 3 is right behind the pair and position 2 lies inside
    // it.
    const std::vector<EditCase> cases = {
        {"insert at caret", false, {u"abc", 1, 1}, replace(u"XY"), true, {u"aXYbc", 3, 3}},
        {"replace reversed selection",
         false,
         {u"abcde", 4, 1},
         replace(u"Z"),
         true,
         {u"aZe", 2, 2}},
        {"empty text over empty selection",
         false,
         {u"abc", 2, 2},
         replace(u""),
         false,
         {u"abc", 2, 2}},
        {"empty text deletes selection", false, {u"abc", 0, 2}, replace(u""), true, {u"c", 0, 0}},
        {"backspace one unit", false, {u"abc", 2, 2}, backspace, true, {u"ac", 1, 1}},
        {"backspace at 0", false, {u"abc", 0, 0}, backspace, false, {u"abc", 0, 0}},
        {"backspace selection", false, {u"abcd", 3, 1}, backspace, true, {u"ad", 1, 1}},
        {"backspace CR LF pair multi", true, {u"a\r\nb", 3, 3}, backspace, true, {u"ab", 1, 1}},
        {"backspace CR LF single: LF only",
         false,
         {u"a\r\nb", 3, 3},
         backspace,
         true,
         {u"a\rb", 2, 2}},
        {"backspace inside pair: CR only",
         true,
         {u"a\r\nb", 2, 2},
         backspace,
         true,
         {u"a\nb", 1, 1}},
        {"backspace surrogate pair: both units",
         false,
         {u"a\U0001F600b", 3, 3},
         backspace,
         true,
         {u"ab", 1, 1}},
        {"backspace lone high surrogate",
         false,
         {u"a\xD83D"
          u"b",
          2, 2},
         backspace,
         true,
         {u"ab", 1, 1}},
        {"backspace lone low surrogate",
         false,
         {u"a\xDE00"
          u"b",
          2, 2},
         backspace,
         true,
         {u"ab", 1, 1}},
        {"backspace between a pair's units: the high one",
         false,
         {u"a\U0001F600", 2, 2},
         backspace,
         true,
         {u"a\xDE00", 1, 1}},
        {"delete surrogate pair: both units",
         false,
         {u"a\U0001F600b", 1, 1},
         del,
         true,
         {u"ab", 1, 1}},
        {"delete lone low surrogate",
         false,
         {u"a\xDE00\xDE00", 1, 1},
         del,
         true,
         {u"a\xDE00", 1, 1}},
        {"delete one unit", false, {u"abc", 1, 1}, del, true, {u"ac", 1, 1}},
        {"delete at end", false, {u"abc", 3, 3}, del, false, {u"abc", 3, 3}},
        {"delete CR LF pair multi", true, {u"a\r\nb", 1, 1}, del, true, {u"ab", 1, 1}},
        {"delete CR LF single: CR only", false, {u"a\r\nb", 1, 1}, del, true, {u"a\nb", 1, 1}},
        {"delete inside pair: LF only", true, {u"a\r\nb", 2, 2}, del, true, {u"a\rb", 2, 2}},
        {"delete selection", false, {u"abcd", 1, 3}, del, true, {u"ad", 1, 1}},
        {"ctrl+delete to line end",
         true,
         {u"ab cd\r\nef", 1, 1},
         toLineEnd,
         true,
         {u"a\r\nef", 1, 1}},
        {"ctrl+delete at line end",
         true,
         {u"ab\r\nef", 2, 2},
         toLineEnd,
         false,
         {u"ab\r\nef", 2, 2}},
        {"ctrl+delete single-line to end",
         false,
         {u"ab\r\nef", 1, 1},
         toLineEnd,
         true,
         {u"a", 1, 1}},
        {"ctrl+delete selection", true, {u"abc\r\nd", 3, 5}, toLineEnd, true, {u"abcd", 3, 3}},
        {"clear selection", false, {u"abcd", 1, 3}, clear, true, {u"ad", 1, 1}},
        {"clear without selection", false, {u"abcd", 2, 2}, clear, false, {u"abcd", 2, 2}},
    };
    for (const auto& c : cases) {
        EditTextModel m = Make(c.multiline, c.before.text, c.before.anchor, c.before.caret);
        EXPECT_EQ(c.op(m), c.changes) << c.name;
        ExpectState(m, c.after, c.name);
        // Make leaves the flag clear, so its value here comes from the one operation under test.
        EXPECT_EQ(m.Modified(), c.changes) << c.name;
    }
}

struct UndoCase {
    const char* name;
    bool multiline;
    State before;
    // May run several edits. They must all end up in one undo step unless the case is about a step
    // being broken off, in which `undone` shows just the last one taken back.
    std::function<void(EditTextModel&)> edits;
    State edited;
    State undone;  // after one undo; a second undo must give `edited` again
};

TEST(EditTextModel, UndoRevertsOneUnitAndUndoingAgainRedoes) {
    // Text that an undo brings back stands selected, with the anchor at its start and the caret at
    // its end, even if there was no selection before. Three backspaces from the end of "abcd"
    // therefore come back as {1, 4} and not as the original {4, 4}. Undoing pure typing leaves a
    // bare caret where the typing began.
    const std::vector<UndoCase> cases = {
        {"typing run is one unit",
         false,
         {u"", 0, 0},
         [](auto& m) { Type(m, u"abc"); },
         {u"abc", 3, 3},
         {u"", 0, 0}},
        {"a caret put back where typing stopped continues the unit",
         false,
         {u"", 0, 0},
         [](auto& m) {
             Type(m, u"ab");
             // What counts is where the caret stands at the next edit, not whether it moved in
             // between: it is back at 2, the end of "ab", so "c" still joins the run.
             m.SetCaret(0);
             m.SetCaret(2);
             Type(m, u"c");
         },
         {u"abc", 3, 3},
         {u"", 0, 0}},
        {"typing over a selection restores it selected",
         false,
         {u"hello", 1, 4},
         [](auto& m) { Type(m, u"XY"); },
         {u"hXYo", 3, 3},
         {u"hello", 1, 4}},
        {"backspaces merge and come back selected",
         false,
         {u"abcd", 4, 4},
         [](auto& m) {
             // The units go in the order d, c, b, so each one must be put in front of those
             // already recorded for the undo to restore "bcd".
             m.DeleteBackward();
             m.DeleteBackward();
             m.DeleteBackward();
         },
         {u"a", 1, 1},
         {u"abcd", 1, 4}},
        {"deletes merge",
         false,
         {u"abcd", 1, 1},
         [](auto& m) {
             // The caret stays at 1 while b and then c go, so here the later unit is recorded
             // behind the earlier one.
             m.DeleteForward();
             m.DeleteForward();
         },
         {u"ad", 1, 1},
         {u"abcd", 1, 3}},
        {"backspace and delete merge",
         false,
         {u"abcd", 2, 2},
         [](auto& m) {
             // Backspace takes b and leaves the caret at 1, where delete then takes c. The two
             // removed ranges touch, so they form the single range 1 to 3 of the old text.
             m.DeleteBackward();
             m.DeleteForward();
         },
         {u"ad", 1, 1},
         {u"abcd", 1, 3}},
        {"backspace over a selection joins the run",
         false,
         {u"abcdef", 3, 5},
         [](auto& m) {
             // The first call removes the selected "de", the second the c before it; the undo
             // restores "cde" as 2 to 5.
             m.DeleteBackward();
             m.DeleteBackward();
         },
         {u"abf", 2, 2},
         {u"abcdef", 2, 5}},
        {"CR LF pairs merge as pairs",
         true,
         {u"a\r\n\r\n", 5, 5},
         [](auto& m) {
             m.DeleteBackward();
             m.DeleteBackward();
         },
         {u"a", 1, 1},
         {u"a\r\n\r\n", 1, 5}},
        {"backspace after typing is a unit of its own",
         false,
         {u"", 0, 0},
         [](auto& m) {
             Type(m, u"abc");
             // A deletion does not join an insertion before it. The undo brings back just the c,
             // selected as 2 to 3, and the typed "ab" stays.
             m.DeleteBackward();
         },
         {u"ab", 2, 2},
         {u"abc", 2, 3}},
        {"a moved caret breaks a deletion run",
         false,
         {u"abcd", 4, 4},
         [](auto& m) {
             m.DeleteBackward();
             // The d went at 3 and the next backspace takes the a at 0, so the ranges do not
             // touch. A new step replaces the old one, and the undo restores the a but no longer
             // the d.
             m.SetCaret(1);
             m.DeleteBackward();
         },
         {u"bc", 0, 0},
         {u"abc", 0, 1}},
        {"replacements in a row are one unit",
         false,
         {u"", 0, 0},
         [](auto& m) {
             m.ReplaceSelection(u"ab", UndoMode::Undoable);
             m.ReplaceSelection(u"cd", UndoMode::Undoable);
         },
         {u"abcd", 4, 4},
         {u"", 0, 0}},
        {"typing over a selection is one unit",
         false,
         {u"hello", 0, 2},
         [](auto& m) {
             // In this order the two do merge: the insertion starts where the deletion left the
             // caret, so one undo takes out "XY" and puts "he" back.
             m.DeleteForward();
             Type(m, u"XY");
         },
         {u"XYllo", 2, 2},
         {u"hello", 0, 2}},
        {"typing elsewhere is a unit of its own",
         false,
         {u"", 0, 0},
         [](auto& m) {
             Type(m, u"ab");
             // The run ended at 2, so typing at 1 starts a new step, and the undo removes the c
             // alone.
             m.SetCaret(1);
             Type(m, u"c");
         },
         {u"acb", 2, 2},
         {u"ab", 1, 1}},
        {"delete then backspace join",
         false,
         {u"abc", 1, 1},
         [](auto& m) {
             m.DeleteForward();
             m.DeleteBackward();
         },
         {u"c", 0, 0},
         {u"abc", 0, 2}},
        {"clear then typing",
         false,
         {u"abcd", 0, 4},
         [](auto& m) {
             m.DeleteSelection();
             Type(m, u"x");
         },
         {u"x", 1, 1},
         {u"abcd", 0, 4}},
    };
    for (const auto& c : cases) {
        EditTextModel m = Make(c.multiline, c.before.text, c.before.anchor, c.before.caret);
        EXPECT_FALSE(m.CanUndo()) << c.name;
        c.edits(m);
        ExpectState(m, c.edited, c.name);
        // ASSERT, since the checks after it mean nothing without a recorded step.
        ASSERT_TRUE(m.CanUndo()) << c.name;
        EXPECT_TRUE(m.Undo()) << c.name;
        ExpectState(m, c.undone, std::string(c.name) + " (undone)");
        // An undo records its own reverse, so the one-level buffer is still full and the next call
        // works as a redo.
        EXPECT_TRUE(m.CanUndo()) << c.name;
        EXPECT_TRUE(m.Undo()) << c.name;
        // Redo brings back the text; restored text stands selected, as any undo leaves it.
        EXPECT_EQ(m.Text(), c.edited.text) << c.name << " (redone)";
        // The anchor is left out because a redo may leave the text it restores selected, where the
        // edit itself left a bare caret. The end of the selection is the same in both.
        EXPECT_EQ(m.SelEnd(), c.edited.caret) << c.name << " (redone)";
    }
}

TEST(EditTextModel, UndoBufferIsEmptiedBySetTextAndUnrecordedChanges) {
    EditTextModel m(false);
    EXPECT_FALSE(m.Undo());
    Type(m, u"abc");
    EXPECT_TRUE(m.Modified());
    // Setting the text drops the undo step, clears the modified flag and moves the caret to 0,
    // which is why the x typed next lands in front of "new".
    m.SetText(u"new");
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.Modified());
    EXPECT_EQ(m.Caret(), 0u);

    Type(m, u"x");
    // An unrecorded change also discards the step recorded for the x before it, so the Undo below
    // fails and both units stay in the text.
    m.ReplaceSelection(u"y", UndoMode::None);
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.Undo());
    EXPECT_EQ(m.Text(), u"xynew");

    Type(m, u"z");
    m.EmptyUndoBuffer();
    EXPECT_FALSE(m.CanUndo());
    // A typing run does not continue into a buffer that was emptied.
    Type(m, u"w");
    // The text is "xyzwnew" at this point. Had the w joined the emptied run, the z would go with
    // it; only the w may.
    m.Undo();
    EXPECT_EQ(m.Text(), u"xyznew");
}

TEST(EditTextModel, SelectionIsClampedToTheText) {
    EditTextModel m = Make(false, u"abc", 100, 7);
    EXPECT_EQ(m.Anchor(), 3u);
    EXPECT_EQ(m.Caret(), 3u);
    // The caret is before the anchor here, yet SelStart and SelEnd give the range in ascending
    // order.
    m.Select(3, 1);
    EXPECT_EQ(m.SelStart(), 1u);
    EXPECT_EQ(m.SelEnd(), 3u);
    EXPECT_EQ(m.SelectedText(), u"bc");
}

TEST(EditTextModel, LineTable) {
    struct LineCase {
        bool multiline;
        std::u16string text;
        std::vector<std::pair<size_t, size_t>> lines;  // start, length
    };
    const std::vector<LineCase> cases = {
        {true, u"", {{0, 0}}},
        {true, u"abc", {{0, 3}}},
        {true, u"ab\r\ncde\r\n", {{0, 2}, {4, 3}, {9, 0}}},
        {true, u"\r\n\r\n", {{0, 0}, {2, 0}, {4, 0}}},
        {true, u"a\rb\nc", {{0, 5}}},  // a lone CR or LF breaks no line
        {true, u"a\r\r\nb", {{0, 2}, {4, 1}}},
        {false, u"ab\r\ncd", {{0, 6}}},
    };
    for (const auto& c : cases) {
        EditTextModel m(c.multiline);
        m.SetText(c.text);
        // ASSERT, because the loop below asks for each expected line by its index.
        ASSERT_EQ(m.LineCount(), c.lines.size()) << testing::PrintToString(c.text);
        for (size_t line = 0; line < c.lines.size(); ++line) {
            const auto [start, length] = c.lines[line];
            EXPECT_EQ(m.LineStart(line), start) << line;
            EXPECT_EQ(m.LineLength(line), length) << line;
            EXPECT_EQ(m.LineFromChar(start), line);
            // The position just before a line's break still belongs to that line.
            EXPECT_EQ(m.LineFromChar(start + length), line);
        }
        // One line past the last is a valid question: it starts at the text's end and has length
        // 0. A position beyond the text counts as the last line.
        EXPECT_EQ(m.LineStart(c.lines.size()), c.text.size());
        EXPECT_EQ(m.LineLength(c.lines.size()), 0u);
        EXPECT_EQ(m.LineFromChar(c.text.size() + 10), c.lines.size() - 1);
    }
}

TEST(EditTextModel, LineTableFollowsEdits) {
    EditTextModel m(true);
    m.SetText(u"ab");
    EXPECT_EQ(m.LineCount(), 1u);
    m.SetCaret(1);
    m.ReplaceSelection(u"\r\n", UndoMode::Undoable);
    EXPECT_EQ(m.LineCount(), 2u);
    EXPECT_EQ(m.LineStart(1), 3u);
    m.DeleteBackward();
    EXPECT_EQ(m.LineCount(), 1u);
    // Removing the break was a step of its own, apart from the insertion, so the undo brings back
    // the break and with it the second line.
    m.Undo();
    EXPECT_EQ(m.LineCount(), 2u);
}

// The line table is kept up to date edit by edit; after any sequence it must equal the
// table built afresh from the text.
TEST(EditTextModel, LineTableKeptAcrossEditsEqualsAFreshOne) {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(7);
    // The upper bound is included, so pick(m.Length()) can give the end of the text and pick(5)
    // can reach all six pieces.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    // Lone CRs and LFs are there on purpose: an LF inserted behind a CR already in the text makes
    // a new break across the edge of the edit, and an insertion between the two splits one.
    const std::u16string pieces[] = {u"\r", u"\n", u"\r\n", u"a", u"\r\n\r", u"bc\n"};
    auto piece = [&] {
        std::u16string text;
        for (size_t n = pick(3); n > 0; --n) text += pieces[pick(5)];
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        EditTextModel m(true);
        m.SetText(piece() + piece() + piece());
        m.LineCount();  // build the table, so that the edits below keep it
        for (int step = 0; step < 12; ++step) {
            // The ends are drawn independently, so reversed and empty selections both occur.
            m.Select(pick(m.Length()), pick(m.Length()));
            switch (pick(5)) {
                case 0:
                case 1: {
                    // The line count foreseen for a replacement is the one it gives.
                    const std::u16string text = piece();
                    // Has to be asked before the replacement, while the selection it depends on is
                    // still in place.
                    const size_t foreseen = m.LineCountAfterReplacing(text);
                    m.ReplaceSelection(text, UndoMode::Undoable);
                    ASSERT_EQ(m.LineCount(), foreseen) << testing::PrintToString(m.Text());
                    break;
                }
                case 2:
                    m.DeleteBackward();
                    break;
                case 3:
                    m.DeleteForward();
                    break;
                case 4:
                    // There may be nothing to undo; the result is ignored because the table must
                    // be right either way.
                    m.Undo();
                    break;
                default: {
                    // A text near the current one, as a history writes it back.
                    std::u16string text = m.Text();
                    text.insert(pick(text.size()), piece());
                    m.SetText(text);
                }
            }
            EditTextModel fresh(true);
            fresh.SetText(m.Text());
            // The counts are compared first, so the loop asks both models for lines that exist.
            // ASSERT ends the test at the first difference, before later steps build on a wrong
            // table.
            ASSERT_EQ(m.LineCount(), fresh.LineCount()) << testing::PrintToString(m.Text());
            for (size_t line = 0; line < fresh.LineCount(); ++line) {
                ASSERT_EQ(m.LineStart(line), fresh.LineStart(line))
                    << testing::PrintToString(m.Text());
                ASSERT_EQ(m.LineLength(line), fresh.LineLength(line));
            }
        }
    }
}

TEST(EditTextModel, SetTextWritesTheNewTextWhateverItShares) {
    // The pairs share beginnings and ends, some of them overlapping: "abc" and "abcabc" have three
    // units in common at the front and three at the back, more than the shorter text holds. The
    // last pair has equal lengths and differs only at unit 600.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"abcdef", u"abXdef"},
        {u"abc", u"abcabc"},
        {u"abcabc", u"abc"},
        {u"aaaa", u"aa"},
        {u"", u"x"},
        {u"x", u""},
        {std::u16string(1000, u'a'), std::u16string(999, u'a') + u"b"},
        {std::u16string(600, u'q') + u"1" + std::u16string(600, u'q'), std::u16string(1201, u'q')},
    };
    for (const auto& [before, after] : cases) {
        EditTextModel m(true);
        m.SetText(before);
        m.SetText(after);
        EXPECT_EQ(m.Text(), after);
    }
}

TEST(EditTextModel, StepsSkipLineBreakPairsAndSurrogatePairs) {
    struct StepCase {
        bool multiline;
        std::u16string text;
        size_t pos;
        size_t previous;
        size_t next;
    };
    // A position past the end is treated as the end, so 99 in "abc" steps back to 2 and forward to
    // 3. CR LF is stepped over as one in multiline mode only, a surrogate pair in single-line mode
    // too.
    const std::vector<StepCase> cases = {
        {false, u"abc", 0, 0, 1},          {false, u"abc", 3, 2, 3},
        {false, u"abc", 99, 2, 3},         {true, u"a\r\nb", 1, 0, 3},
        {true, u"a\r\nb", 3, 1, 4},        {false, u"a\r\nb", 1, 0, 2},
        {false, u"a\U0001F600b", 1, 0, 3}, {false, u"a\U0001F600b", 3, 1, 4},
        {false, u"\xDC00\xD800", 1, 0, 2},  // reversed halves are two units
    };
    for (const auto& c : cases) {
        EditTextModel m(c.multiline);
        m.SetText(c.text);
        EXPECT_EQ(m.PreviousPosition(c.pos), c.previous) << c.pos;
        EXPECT_EQ(m.NextPosition(c.pos), c.next) << c.pos;
    }
}

TEST(EditTextModel, WordAtGivesTheRunUnderAPosition) {
    using Range = std::pair<size_t, size_t>;
    EditTextModel m(false);
    m.SetText(u"one, two");
    EXPECT_EQ(m.WordAt(1), Range(0, 3));
    // Position 3 is the comma, which forms a run of its own and does not join "one".
    EXPECT_EQ(m.WordAt(3), Range(3, 4));
    EXPECT_EQ(m.WordAt(6), Range(5, 8));
    EXPECT_EQ(m.WordAt(8), Range(5, 8));  // the end: the last word
    m.SetText(u"");
    EXPECT_EQ(m.WordAt(0), Range(0, 0));
}

TEST(EditTextModel, LimitAndRoom) {
    EditTextModel m(false);
    EXPECT_EQ(m.Limit(), EditTextModel::kDefaultLimit);
    // Zero asks for the largest limit, and which one that is depends on the mode.
    m.SetLimit(0);
    EXPECT_EQ(m.Limit(), EditTextModel::kMaxLimit);
    EditTextModel multi(true);
    multi.SetLimit(0);
    EXPECT_EQ(multi.Limit(), EditTextModel::kMaxMultilineLimit);
    m.SetLimit(5);
    m.SetText(u"abc");
    m.SetCaret(3);
    EXPECT_EQ(m.Room(), 2u);
    m.Select(0, 2);
    // Selected text will be replaced, so it counts as free: 5 - (3 - 2) = 4.
    EXPECT_EQ(m.Room(), 4u);
    m.SetText(u"abcdefgh");  // set text ignores the limit
    m.SetCaret(1);
    // Eight units exceed the limit of 5; the unsigned result must stop at 0 and not wrap round.
    EXPECT_EQ(m.Room(), 0u);
}

}  // namespace
