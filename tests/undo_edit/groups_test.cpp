// Groups: what a program changes between BeginUndoGroup and EndUndoGroup, by any road, is one step
// that restores the text and the selection from before the group.
#include "palimp_fixture.h"

#include <functional>
#include <stdexcept>

namespace {

// One scenario for GroupTest. The body gets the fixture as an argument because the table is built
// before a test object exists.
struct GroupCase {
    const char* name;
    std::function<void(PalimpTest&)> body;  // run inside the group, on "one two" with 4..7 selected
    const WCHAR* expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

const GroupCase kGroupCases[] = {
    {"typing", [](PalimpTest& t) { t.Type(_T("2!")); }, _T("one 2!")},
    {"replacesel and text set",
     [](PalimpTest& t) {
         t.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(_T("TWO")));
         t.SetText(_T("whole"));
         t.SetSel(5, 5);
         t.Char('s');
     },
     _T("wholes")},
    {"keys through the loop",
     [](PalimpTest& t) {
         // Delete takes the selected "two" and leaves "one "; Ctrl+Backspace then takes the word
         // with its space, so the x lands in an empty control.
         t.PressKey({{}, VK_DELETE});
         t.PressKey({{VK_CONTROL}, VK_BACK});
         t.Char('x');
     },
     _T("x")},
    {"paste and cut",
     [](PalimpTest& t) {
         t.SetClipboard(_T("[]"));
         t.Send(WM_PASTE);
         t.SetSel(0, 1);
         t.Send(WM_CUT);
     },
     _T("ne []")},
    {"nested groups",
     [](PalimpTest& t) {
         auto& control = static_cast<CPalimp&>(t.m_palimp);
         // Lives to the end of the body, so with the test's own BeginUndoGroup three levels are
         // open at the innermost. Closing that one must leave the outer two in force.
         CPalimp::CUndoGroup inner(control);
         t.Char('A');
         {
             CPalimp::CUndoGroup innermost(control);
             t.Char('B');
         }
         EXPECT_TRUE(t.m_palimp.IsInUndoGroup());
     },
     _T("one AB")},
    {"undo inside the group",
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         // Takes back only the b, giving "one a": inside an open group the edits can still be
         // undone one by one.
         t.Send(WM_UNDO);
         t.Char('c');
     },
     _T("one ac")},
};

class GroupTest : public PalimpTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, EverythingInTheGroupIsOneStep) {
    const GroupCase& c = GetParam();
    Create(kMultiLine, _T("one"));
    SetSel(3, 3);
    Type(_T(" two"));
    SetSel(4, 7);
    // The reference point: however many edits the body makes, closing the group must add exactly
    // one step to this depth.
    const size_t nUndo = m_palimp.UndoDepth();
    m_palimp.BeginUndoGroup();
    c.body(*this);
    m_palimp.EndUndoGroup();
    EXPECT_EQ(Text(), c.expected);
    ASSERT_EQ(m_palimp.UndoDepth(), nUndo + 1);
    EXPECT_EQ(m_palimp.RedoDepth(), 0u);
    EXPECT_TRUE(m_palimp.Undo());
    EXPECT_EQ(Text(), _T("one two"));
    EXPECT_EQ(Sel(), std::make_pair(4, 7)) << "the selection from before the group";
    EXPECT_TRUE(m_palimp.Redo());
    EXPECT_EQ(Text(), c.expected);
    UndoAll();
    EXPECT_EQ(Text(), _T("one"));
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTest, ::testing::ValuesIn(kGroupCases),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

TEST_F(PalimpTest, AnEmptyGroupRecordsNothingAndKeepsThePendingRedo) {
    Create(kSingleLine, _T(""));
    Type(_T("ab"));
    Send(WM_UNDO);
    {
        CPalimp::CUndoGroup group(m_palimp);
        Char('x', 1);
        Send(EM_SETREADONLY, TRUE);
        Send(EM_SETREADONLY, FALSE);
        Send(WM_UNDO);  // undoes the 'x'
    }
    // Typing the x dropped the redo of b, so the one redo step left is the x. With its only edit
    // undone, the group adds no undo step.
    EXPECT_EQ(Text(), _T("a"));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    EXPECT_EQ(m_palimp.RedoDepth(), 1u) << "the undone 'x'";
    {
        CPalimp::CUndoGroup group(m_palimp);
        Char(2);  // inserts nothing
    }
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    EXPECT_FALSE(m_palimp.IsInUndoGroup());
}

// An exception thrown inside a group closes it through the helper; what was recorded is one step
// and the history still walks.
TEST_F(PalimpTest, AnExceptionInsideAGroupLeavesAConsistentHistory) {
    Create(kSingleLine, _T("abc"));
    SetSel(3, 3);
    // Unwinding destroys the group object before the handler runs, so the group is already closed
    // at the checks below.
    try {
        CPalimp::CUndoGroup group(m_palimp);
        Type(_T("de"));
        throw std::runtime_error("the program's own failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(m_palimp.IsInUndoGroup());
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    Type(_T("f"));
    EXPECT_EQ(Text(), _T("abcdef"));
    // The first undo takes the f, the second the whole of "de", since the group made those two
    // characters one step.
    Send(WM_UNDO);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("abc"));
    RedoAll();
    EXPECT_EQ(Text(), _T("abcdef"));
}

}  // namespace
