// The history as a program that embeds the control sees it: Undo, Redo, the counts, emptying, and
// the read-only view of what each step changed.
#include "palimp_fixture.h"

namespace {

struct StepView {
    int nPos;
    const WCHAR* removed;
    const WCHAR* inserted;
    bool bWholeText;
};

void ExpectView(const CPalimp::CStep& step, const StepView& expected, const std::string& where) {
    EXPECT_EQ(step.nPos, expected.nPos) << where;
    EXPECT_EQ(std::basic_string<WCHAR>(static_cast<LPCWSTR>(step.strRemoved)), expected.removed)
        << where;
    EXPECT_EQ(std::basic_string<WCHAR>(static_cast<LPCWSTR>(step.strInserted)), expected.inserted)
        << where;
    EXPECT_EQ(step.bWholeText != FALSE, expected.bWholeText) << where;
}

// Every kind of step, seen from the undo stack and, once undone, from the redo stack.
TEST_F(PalimpTest, TheViewShowsWhatEachStepChanged) {
    Create(kMultiLine, _T("abc"));
    SetSel(3, 3);
    Char('d');  // insertion at 3
    SetSel(0, 1);
    Char('X');  // replacement of "a" at 0
    SetSel(2, 2);
    Char(8, 1);  // Backspace of "b" at 1
    SetSel(1, 3);
    Send(WM_CLEAR);      // deletion of "cd" at 1
    SetText(_T("new"));  // a text set over "X"
    const StepView kUndo[] = {
        {0, _T("X"), _T(""), true},   {1, _T("cd"), _T(""), false}, {1, _T("b"), _T(""), false},
        {0, _T("a"), _T("X"), false}, {3, _T(""), _T("d"), false},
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
    ExpectView(step, {1, _T("cd"), _T(""), false}, "redo step 0");
    ASSERT_TRUE(m_palimp.GetRedoStep(1, step));
    ExpectView(step, {0, _T(""), _T("new"), true}, "redo step 1");
    EXPECT_FALSE(m_palimp.GetRedoStep(2, step));
}

TEST_F(PalimpTest, UndoRedoAndTheCountsFollowTheStacks) {
    Create(kSingleLine, _T(""));
    EXPECT_FALSE(m_palimp.CanUndo());
    EXPECT_FALSE(m_palimp.Undo());
    Type(_T("ab"));
    EXPECT_TRUE(m_palimp.CanUndo());
    EXPECT_FALSE(m_palimp.CanRedo());
    EXPECT_TRUE(m_palimp.Undo());
    EXPECT_EQ(Text(), _T("a"));
    EXPECT_TRUE(m_palimp.CanRedo());
    EXPECT_EQ(m_palimp.GetUndoCount(), 1);
    EXPECT_EQ(m_palimp.GetRedoCount(), 1);
    EXPECT_TRUE(m_palimp.Redo());
    EXPECT_EQ(Text(), _T("ab"));
    EXPECT_FALSE(m_palimp.Redo());

    // A read-only control offers nothing and changes nothing, and says so everywhere.
    Send(EM_SETREADONLY, TRUE);
    EXPECT_FALSE(m_palimp.CanUndo());
    EXPECT_EQ(Send(EM_CANUNDO), FALSE);
    EXPECT_FALSE(m_palimp.Undo());
    EXPECT_EQ(Text(), _T("ab"));
    Send(EM_SETREADONLY, FALSE);

    m_palimp.EmptyHistory();
    EXPECT_EQ(m_palimp.GetUndoCount(), 0);
    EXPECT_EQ(m_palimp.GetRedoCount(), 0);
    EXPECT_FALSE(m_palimp.Undo());
    EXPECT_EQ(Text(), _T("ab"));
}

}  // namespace
