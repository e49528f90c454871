// The history as a program that embeds the control sees it: Undo, Redo, the counts, emptying, and
// the read-only view of what each step changed.
#include "palimp_fixture.h"

namespace {

struct StepView {
    int nPos;
    const char16_t* removed;
    const char16_t* inserted;
    bool bWholeText;
};

void ExpectView(const CPalimp::CStep& step, const StepView& expected, const std::string& where) {
    EXPECT_EQ(step.nPos, expected.nPos) << where;
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(step.strRemoved)), expected.removed) << where;
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(step.strInserted)), expected.inserted) << where;
    EXPECT_EQ(step.bWholeText != FALSE, expected.bWholeText) << where;
}

// Every kind of step, seen from the undo stack and, once undone, from the redo stack.
TEST_F(PalimpTest, TheViewShowsWhatEachStepChanged) {
    Create(kMultiLine, u"abc");
    SetSel(3, 3);
    Char('d');  // insertion at 3
    SetSel(0, 1);
    Char('X');  // replacement of "a" at 0
    SetSel(2, 2);
    Char(8, 1);  // Backspace of "b" at 1
    SetSel(1, 3);
    Send(WM_CLEAR);   // deletion of "cd" at 1
    SetText(u"new");  // a text set over "X"
    const StepView kUndo[] = {
        {0, u"X", u"", true},   {1, u"cd", u"", false}, {1, u"b", u"", false},
        {0, u"a", u"X", false}, {3, u"", u"d", false},
    };
    ASSERT_EQ(m_palimp.GetUndoCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CPalimp::CStep step;
        ASSERT_TRUE(m_palimp.GetUndoStep(i, step));
        ExpectView(step, kUndo[i], "undo step " + std::to_string(i));
    }
    CPalimp::CStep step;
    EXPECT_FALSE(m_palimp.GetUndoStep(5, step));
    EXPECT_FALSE(m_palimp.GetUndoStep(-1, step));

    // Undone, a text set shows the text it brings back on redo.
    EXPECT_TRUE(m_palimp.Undo());
    EXPECT_TRUE(m_palimp.Undo());
    EXPECT_EQ(m_palimp.GetUndoCount(), 3);
    EXPECT_EQ(m_palimp.GetRedoCount(), 2);
    ASSERT_TRUE(m_palimp.GetRedoStep(0, step));
    ExpectView(step, {1, u"cd", u"", false}, "redo step 0");
    ASSERT_TRUE(m_palimp.GetRedoStep(1, step));
    ExpectView(step, {0, u"", u"new", true}, "redo step 1");
    EXPECT_FALSE(m_palimp.GetRedoStep(2, step));
}

TEST_F(PalimpTest, UndoRedoAndTheCountsFollowTheStacks) {
    Create(kSingleLine, u"");
    EXPECT_FALSE(m_palimp.CanUndo());
    EXPECT_FALSE(m_palimp.Undo());
    Type(u"ab");
    EXPECT_TRUE(m_palimp.CanUndo());
    EXPECT_FALSE(m_palimp.CanRedo());
    EXPECT_TRUE(m_palimp.Undo());
    EXPECT_EQ(Text(), u"a");
    EXPECT_TRUE(m_palimp.CanRedo());
    EXPECT_EQ(m_palimp.GetUndoCount(), 1);
    EXPECT_EQ(m_palimp.GetRedoCount(), 1);
    EXPECT_TRUE(m_palimp.Redo());
    EXPECT_EQ(Text(), u"ab");
    EXPECT_FALSE(m_palimp.Redo());

    // A read-only control offers nothing and changes nothing, and says so everywhere.
    Send(EM_SETREADONLY, TRUE);
    EXPECT_FALSE(m_palimp.CanUndo());
    EXPECT_EQ(Send(EM_CANUNDO), FALSE);
    EXPECT_FALSE(m_palimp.Undo());
    EXPECT_EQ(Text(), u"ab");
    Send(EM_SETREADONLY, FALSE);

    m_palimp.EmptyHistory();
    EXPECT_EQ(m_palimp.GetUndoCount(), 0);
    EXPECT_EQ(m_palimp.GetRedoCount(), 0);
    EXPECT_FALSE(m_palimp.Undo());
    EXPECT_EQ(Text(), u"ab");
}

}  // namespace
