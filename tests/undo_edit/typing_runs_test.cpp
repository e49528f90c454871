// Typing runs (opt-in): consecutive typed characters, or Backspaces, form one step until the caret
// moves, the class of character changes, another change is made, the history moves, the save
// point is set on the run or the typing pauses.
#include "palimp_fixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

struct MergeCase {
    const char* name;
    const WCHAR* initial;  // the caret at its end
    std::function<void(PalimpTest&)> typing;
    std::vector<std::basic_string<WCHAR>> undone;  // the texts after each undo, in order
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

const MergeCase kMergeCases[] = {
    {"a word is one step", _T(""), [](PalimpTest& t) { t.Type(_T("word")); }, {_T("")}},
    {"a space after a word starts a step",
     _T(""),
     [](PalimpTest& t) { t.Type(_T("ab cd.")); },
     {_T("ab cd"), _T("ab "), _T("ab"), _T("")}},
    {"the caret moving ends a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         t.PressKey({{}, VK_LEFT});
         t.Type(_T("cd"));
     },
     {_T("ab"), _T("")}},
    {"a selection set by the program ends a run",
     _T("xy"),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         t.SetSel(4, 4);
         t.Type(_T("c"));
     },
     {_T("xyab"), _T("xy")}},
    {"backspaces are one step",
     _T("hello"),
     [](PalimpTest& t) {
         t.Char(8);
         t.PressKey({{}, VK_BACK});
         t.Char(8);
     },
     {_T("hello")}},
    {"typing after backspaces is a new step",
     _T("hello"),
     [](PalimpTest& t) {
         t.Char(8);
         t.Char(8);
         t.Type(_T("p!"));
     },
     {_T("help"), _T("hel"), _T("hello")}},
    {"another change ends a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         t.SetClipboard(_T("P"));
         t.Send(WM_PASTE);
         t.Type(_T("c"));
     },
     {_T("abP"), _T("ab"), _T("")}},
    {"undo ends a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         t.Send(WM_UNDO);
         t.Type(_T("c"));
     },
     {_T("")}},
    {"the save point ends a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         t.m_palimp.SetSavePoint();
         t.Type(_T("c"));
     },
     {_T("ab"), _T("")}},
    {"a group neither continues nor is continued by a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         {
             CPalimp::CUndoGroup group(t.m_palimp);
             t.Type(_T("cd"));
         }
         t.Type(_T("ef"));
     },
     {_T("abcd"), _T("ab"), _T("")}},
    {"a pause ends a run",
     _T(""),
     [](PalimpTest& t) {
         t.m_palimp.SetMergeTypingPause(0);
         t.Char('a');
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         t.Char('b');
     },
     {_T("a"), _T("")}},
};

class MergeTest : public PalimpTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, UndoGoesBackRunByRun) {
    const MergeCase& c = GetParam();
    Create(kMultiLine, c.initial);
    const int nEnd = static_cast<int>(std::basic_string<WCHAR>(c.initial).size());
    SetSel(nEnd, nEnd);
    m_palimp.SetMergeTyping(TRUE);
    c.typing(*this);
    const std::basic_string<WCHAR> latest = Text();
    for (const std::basic_string<WCHAR>& expected : c.undone) {
        ASSERT_TRUE(m_palimp.Undo());
        EXPECT_EQ(Text(), expected);
    }
    EXPECT_FALSE(m_palimp.CanUndo()) << "more steps than runs";
    RedoAll();
    EXPECT_EQ(Text(), latest);
}

INSTANTIATE_TEST_SUITE_P(Runs, MergeTest, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

TEST_F(PalimpTest, WithoutMergingEveryCharacterIsAStep) {
    Create(kSingleLine, _T(""));
    EXPECT_FALSE(m_palimp.GetMergeTyping());
    Type(_T("word"));
    EXPECT_EQ(m_palimp.GetUndoCount(), 4);
}

}  // namespace
