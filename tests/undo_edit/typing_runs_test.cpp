// Typing runs (opt-in): consecutive typed characters, or Backspaces, form one step until the caret
// moves, the class of character changes, another change is made, the history moves, the save
// point is set on the run or the typing pauses.
#include "palimp_fixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// One typing script and the number of steps it must leave. The test checks that nothing can be
// undone after the last text in undone, so the length of that list is also the exact number of
// steps: two entries fail if the typing made three.
struct MergeCase {
    const char* name;
    const WCHAR* initial;  // the caret at its end
    std::function<void(PalimpTest&)> typing;
    std::vector<std::basic_string<WCHAR>> undone;  // the texts after each undo, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MergeCase; a failure then shows the case's name instead of its raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

// Each list in undone runs from the newest step to the oldest and ends with the initial text.
// Typing "ab cd." gives the runs "ab", " ", "cd" and ".", so its four undos leave "ab cd", "ab ",
// "ab" and "".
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
         // The caret goes from 2 to 1, so the next run lands inside the first one and gives
         // "acdb".
         t.PressKey({{}, VK_LEFT});
         t.Type(_T("cd"));
     },
     {_T("ab"), _T("")}},
    {"a selection set by the program ends a run",
     _T("xy"),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         // "xyab" has four units, so this sets the caret where it already is. Setting the
         // selection ends the run even though the position stays the same.
         t.SetSel(4, 4);
         t.Type(_T("c"));
     },
     {_T("xyab"), _T("xy")}},
    {"backspaces are one step",
     _T("hello"),
     [](PalimpTest& t) {
         // Backspace comes both as a bare character (8) and as a key press; the two ways must join
         // into one run, which takes "hello" to "he".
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
         // The letter and the punctuation mark differ in class, so they are two steps on top of
         // the one for the Backspaces.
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
         // The undo has emptied the text again and this typing replaces the undone "ab", so "c" is
         // the only step left.
         t.Type(_T("c"));
     },
     {_T("")}},
    {"the save point ends a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         t.m_palimp.SetSavePoint();
         // Had "c" joined the run, no undo would stop at the saved "ab" any more.
         t.Type(_T("c"));
     },
     {_T("ab"), _T("")}},
    {"a group neither continues nor is continued by a run",
     _T(""),
     [](PalimpTest& t) {
         t.Type(_T("ab"));
         {
             // The inner braces matter: the group ends when this object is destroyed, which has to
             // happen before "ef" is typed.
             CPalimp::CUndoGroup group(t.m_palimp);
             t.Type(_T("cd"));
         }
         t.Type(_T("ef"));
     },
     {_T("abcd"), _T("ab"), _T("")}},
    {"a pause ends a run",
     _T(""),
     [](PalimpTest& t) {
         // A pause of 0 does not switch the limit off: a measurable gap is enough to end the run.
         // The sleep is longer than the usual 10 to 16 ms tick of the Windows timer, so the two
         // characters do not fall into the same tick.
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
    // Merging is off in a new control, so it has to be turned on before the script types anything.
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

// A character outside the basic plane comes as two WM_CHAR messages, its high surrogate and then
// its low one; the pair is one step, typing runs on or off, and only when nothing came between the
// two halves.
struct PairCase {
    const char* name;
    const WCHAR* initial;
    int nSelStart, nSelEnd;  // the selection the typing starts from
    std::function<void(PalimpTest&)> typing;
    std::vector<std::basic_string<WCHAR>> undone;  // the texts after each undo, in order
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

// The UTF-16 halves of U+1F600: 0x10000 + (0x3D << 10) + 0x200.
const WCHAR kHigh = 0xD83D;
const WCHAR kLow = 0xDE00;

const PairCase kPairCases[] = {
    {"a pair at the caret is one step",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) { t.Type(_T("\xD83D\xDE00")); },
     {_T("x")}},
    {"a pair over a selection is one step",
     _T("abc"),
     1,
     2,
     [](PalimpTest& t) { t.Type(_T("\xD83D\xDE00")); },
     {_T("abc")}},
    {"a pair typed as two input method characters is one step",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         // Each unit goes on as a character, sent or posted by the system.
         t.Send(WM_IME_CHAR, kHigh, 1);
         // Pumping after each half lets a posted character arrive before the next half is sent,
         // and before the test starts to undo.
         t.Pump();
         t.Send(WM_IME_CHAR, kLow, 1);
         t.Pump();
     },
     {_T("x")}},
    {"a lone high surrogate is its own step",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.Char(kHigh);
         // A line break is no low surrogate, so it does not complete the pair. It needs the
         // multi-line control that the test creates.
         t.Char('\r');
     },
     {_T("x\xD83D"), _T("x")}},
    {"a lone high surrogate and a Backspace are two steps",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.Char(kHigh);
         // The text is "x" again after this, yet both steps stay: the first undo brings the lone
         // surrogate back, the second removes it.
         t.Char(8);
     },
     {_T("x\xD83D"), _T("x")}},
    {"a low surrogate after a high one already in the text is its own step",
     _T("x\xD83D"),
     2,
     2,
     [](PalimpTest& t) { t.Char(kLow); },
     {_T("x\xD83D")}},
    {"a low surrogate after a pasted high one is its own step",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.SetClipboard(_T("\xD83D"));
         t.Send(WM_PASTE);
         t.Char(kLow);
     },
     {_T("x\xD83D"), _T("x")}},
    {"the caret moving between the halves keeps them apart",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.Char(kHigh);
         // Left and right bring the caret back to 2, so the halves end up side by side in the text
         // and still stay two steps.
         t.PressKey({{}, VK_LEFT});
         t.PressKey({{}, VK_RIGHT});
         t.Char(kLow);
     },
     {_T("x\xD83D"), _T("x")}},
    {"a selection set between the halves keeps them apart",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.Char(kHigh);
         t.SetSel(2, 2);
         t.Char(kLow);
     },
     {_T("x\xD83D"), _T("x")}},
    {"undo and redo between the halves keep them apart",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.Char(kHigh);
         t.Send(WM_UNDO);
         t.Send(ID_EDIT_REDO);
         t.Char(kLow);
     },
     {_T("x\xD83D"), _T("x")}},
    {"another change between the halves keeps them apart",
     _T("x"),
     1,
     1,
     [](PalimpTest& t) {
         t.Char(kHigh);
         t.SetClipboard(_T("P"));
         t.Send(WM_PASTE);
         // Puts the caret between the high surrogate and the pasted "P". The low one then
         // completes the pair in the text, but the paste in between keeps three separate steps.
         t.SetSel(2, 2);
         t.Char(kLow);
     },
     {_T("x\xD83DP"), _T("x\xD83D"), _T("x")}},
};

// Each case runs with typing runs off and on, and expects the same steps both times.
class PairTest : public PalimpTest,
                 public ::testing::WithParamInterface<std::tuple<PairCase, bool>> {};

// Undo goes back step by step; redo then brings each step back whole, in order.
TEST_P(PairTest, UndoAndRedoTakeThePairWhole) {
    const PairCase& c = std::get<0>(GetParam());
    Create(kMultiLine, c.initial);
    SetSel(c.nSelStart, c.nSelEnd);
    m_palimp.SetMergeTyping(std::get<1>(GetParam()) ? TRUE : FALSE);
    c.typing(*this);
    // texts[i] is the text after i undos, with the latest text at index 0.
    std::vector<std::basic_string<WCHAR>> texts = {Text()};
    for (const std::basic_string<WCHAR>& expected : c.undone) {
        ASSERT_TRUE(m_palimp.Undo());
        EXPECT_EQ(Printable(Text()), Printable(expected));
        texts.push_back(Text());
    }
    EXPECT_FALSE(m_palimp.CanUndo()) << "more steps than expected";
    // Starts at the oldest text and expects the next newer one after each redo. With two entries,
    // the single redo must give texts[0].
    for (size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(m_palimp.Redo());
        EXPECT_EQ(Printable(Text()), Printable(texts[i - 1]));
    }
    EXPECT_FALSE(m_palimp.CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairTest,
                         ::testing::Combine(::testing::ValuesIn(kPairCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PairCase, bool>>& info) {
                             // Every case appears twice, and test names must be unique, so the
                             // suffix tells the two apart.
                             return test_support::CaseName(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_runs" : "_single");
                         });

TEST_F(PalimpTest, WithoutMergingEveryCharacterIsAStep) {
    Create(kSingleLine, _T(""));
    EXPECT_FALSE(m_palimp.GetMergeTyping());
    Type(_T("word"));
    EXPECT_EQ(m_palimp.GetUndoCount(), 4);
}

// Without typing runs each character is a step, and each pair one: a pair neither joins the
// character before it nor the pair after it.
TEST_F(PalimpTest, WithoutMergingEveryPairIsAStep) {
    Create(kSingleLine, _T(""));
    Type(_T("a\xD83D\xDE00\xD83D\xDE01z"));
    // Six units make four steps: "a", two pairs and "z". The two undos below take away "z" and
    // then the whole second pair.
    EXPECT_EQ(m_palimp.GetUndoCount(), 4);
    ASSERT_TRUE(m_palimp.Undo());
    ASSERT_TRUE(m_palimp.Undo());
    EXPECT_EQ(Printable(Text()), Printable(_T("a\xD83D\xDE00")));
}

}  // namespace
