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
    const char16_t* initial;  // the caret at its end
    std::function<void(PalimpTest&)> typing;
    std::vector<std::u16string> undone;  // the texts after each undo, in order
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

const MergeCase kMergeCases[] = {
    {"a word is one step", u"", [](PalimpTest& t) { t.Type(u"word"); }, {u""}},
    {"a space after a word starts a step",
     u"",
     [](PalimpTest& t) { t.Type(u"ab cd."); },
     {u"ab cd", u"ab ", u"ab", u""}},
    {"the caret moving ends a run",
     u"",
     [](PalimpTest& t) {
         t.Type(u"ab");
         t.PressKey({{}, VK_LEFT});
         t.Type(u"cd");
     },
     {u"ab", u""}},
    {"a selection set by the program ends a run",
     u"xy",
     [](PalimpTest& t) {
         t.Type(u"ab");
         t.SetSel(4, 4);
         t.Type(u"c");
     },
     {u"xyab", u"xy"}},
    {"backspaces are one step",
     u"hello",
     [](PalimpTest& t) {
         t.Char(8);
         t.PressKey({{}, VK_BACK});
         t.Char(8);
     },
     {u"hello"}},
    {"typing after backspaces is a new step",
     u"hello",
     [](PalimpTest& t) {
         t.Char(8);
         t.Char(8);
         t.Type(u"p!");
     },
     {u"help", u"hel", u"hello"}},
    {"another change ends a run",
     u"",
     [](PalimpTest& t) {
         t.Type(u"ab");
         t.SetClipboard(u"P");
         t.Send(WM_PASTE);
         t.Type(u"c");
     },
     {u"abP", u"ab", u""}},
    {"undo ends a run",
     u"",
     [](PalimpTest& t) {
         t.Type(u"ab");
         t.Send(WM_UNDO);
         t.Type(u"c");
     },
     {u""}},
    {"the save point ends a run",
     u"",
     [](PalimpTest& t) {
         t.Type(u"ab");
         t.m_palimp.SetSavePoint();
         t.Type(u"c");
     },
     {u"ab", u""}},
    {"a group neither continues nor is continued by a run",
     u"",
     [](PalimpTest& t) {
         t.Type(u"ab");
         {
             CPalimp::CUndoGroup group(t.m_palimp);
             t.Type(u"cd");
         }
         t.Type(u"ef");
     },
     {u"abcd", u"ab", u""}},
    {"a pause ends a run",
     u"",
     [](PalimpTest& t) {
         t.m_palimp.SetMergeTypingPause(0);
         t.Char('a');
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         t.Char('b');
     },
     {u"a", u""}},
};

class MergeTest : public PalimpTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, UndoGoesBackRunByRun) {
    const MergeCase& c = GetParam();
    Create(kMultiLine, c.initial);
    const int nEnd = static_cast<int>(std::u16string(c.initial).size());
    SetSel(nEnd, nEnd);
    m_palimp.SetMergeTyping(TRUE);
    c.typing(*this);
    const std::u16string latest = Text();
    for (const std::u16string& expected : c.undone) {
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
    Create(kSingleLine, u"");
    EXPECT_FALSE(m_palimp.GetMergeTyping());
    Type(u"word");
    EXPECT_EQ(m_palimp.GetUndoCount(), 4);
}

}  // namespace
