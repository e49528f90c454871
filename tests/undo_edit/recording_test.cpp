// What the control records for each message it intercepts, checked against what the EDIT control
// then does to the text: a change is one undoable step, a message that changes nothing records
// nothing.
#include <algorithm>

#include "palimp_fixture.h"

namespace {

// One typed character and the full text it must leave. A refused character is written with
// `expected` equal to `initial`, so the same table covers insertions, deletions and messages that
// must record nothing.
struct CharCase {
    const char* name;
    DWORD extraStyle;  // added to the single- or multi-line style
    bool multiLine;
    const WCHAR* initial;
    // Offsets count UTF-16 units, and equal offsets mean a caret. In "a\r\nb" offset 3 is just
    // before the b, because the line break takes two units.
    int selStart;
    int selEnd;
    WCHAR ch;
    // Zero is a case of its own: a letter with count 0 is still inserted once, just as one with
    // count 5 is.
    WORD repeat;
    const WCHAR* expected;
};

// Names the case in test listings and failure messages.
void PrintTo(const CharCase& c, std::ostream* os) {
    *os << c.name;
}

// A backspace at offset 3 in "a", surrogate pair, "b" takes both halves of the pair. At offset 2,
// between the halves, it takes the high half and leaves the low one. The literal holding \xD83D is
// split before "b" because a hex escape swallows the hex digits that follow it, and b is one.
const CharCase kCharCases[] = {
    {"letter", 0, false, _T("ab"), 1, 1, _T('x'), 1, _T("axb")},
    {"repeat count ignored", 0, false, _T("ab"), 2, 2, _T('x'), 5, _T("abx")},
    {"repeat count zero still inserts", 0, false, _T(""), 0, 0, _T('x'), 0, _T("x")},
    {"over a selection", 0, false, _T("hello"), 1, 4, _T('x'), 1, _T("hxo")},
    {"tab in single-line ignored", 0, false, _T("ab"), 1, 1, _T('\t'), 1, _T("ab")},
    {"tab in multi-line", 0, true, _T("ab"), 1, 1, _T('\t'), 1, _T("a\tb")},
    {"CR in single-line ignored", 0, false, _T("ab"), 1, 1, _T('\r'), 1, _T("ab")},
    {"LF in single-line ignored", 0, false, _T("ab"), 1, 1, _T('\n'), 1, _T("ab")},
    {"CR in multi-line is a line break", 0, true, _T("ab"), 1, 1, _T('\r'), 1, _T("a\r\nb")},
    {"LF in multi-line is a line break", 0, true, _T("ab"), 2, 2, _T('\n'), 1, _T("ab\r\n")},
    {"DEL is inserted", 0, false, _T("ab"), 2, 2, 0x7F, 1, _T("ab\x7F")},
    {"C1 control is inserted", 0, false, _T(""), 0, 0, 0x85, 1, _T("\x85")},
    {"high surrogate half", 0, false, _T("a"), 1, 1, 0xD83D, 1, _T("a\xD83D")},
    {"low surrogate half", 0, false, _T("a"), 1, 1, 0xDE00, 1, _T("a\xDE00")},
    {"unassigned unit", 0, false, _T(""), 0, 0, 0xFFFF, 1, _T("\xFFFF")},
    {"other C0 ignored", 0, false, _T("ab"), 1, 1, 2, 1, _T("ab")},
    {"other C0 with count zero ignored", 0, false, _T("ab"), 1, 1, 2, 0, _T("ab")},
    {"escape ignored", 0, true, _T("ab"), 1, 1, 27, 1, _T("ab")},
    {"read-only", ES_READONLY, false, _T("ab"), 1, 1, _T('x'), 1, _T("ab")},
    {"read-only line break", ES_READONLY, true, _T("ab"), 1, 1, _T('\r'), 1, _T("ab")},
    {"number: digit", ES_NUMBER, false, _T("12"), 2, 2, _T('3'), 1, _T("123")},
    {"number: letter refused", ES_NUMBER, false, _T("12"), 2, 2, _T('a'), 1, _T("12")},
    {"number: line break taken", ES_NUMBER, true, _T("12"), 2, 2, _T('\r'), 1, _T("12\r\n")},
    {"number: tab taken", ES_NUMBER, true, _T("12"), 0, 0, _T('\t'), 1, _T("\t12")},
    {"uppercase", ES_UPPERCASE, false, _T("AB"), 2, 2, _T('c'), 1, _T("ABC")},
    {"lowercase", ES_LOWERCASE, false, _T("ab"), 0, 0, _T('C'), 1, _T("cab")},
    {"backspace with count zero", 0, false, _T("abc"), 2, 2, 8, 0, _T("ac")},
    {"backspace with count zero at 0", 0, false, _T("abc"), 0, 0, 8, 0, _T("abc")},
    {"backspace with count zero, selection", 0, false, _T("abcd"), 1, 3, 8, 0, _T("ad")},
    {"backspace with count zero, CR LF pair", 0, true, _T("a\r\nb"), 3, 3, 8, 0, _T("ab")},
    {"backspace with count zero, read-only", ES_READONLY, false, _T("abc"), 2, 2, 8, 0, _T("abc")},
    {"backspace after a surrogate pair", 0, false, _T("a\U0001F600b"), 3, 3, 8, 1, _T("ab")},
    {"backspace after a lone high surrogate", 0, false,
     _T("a\xD83D")
     _T("b"),
     2, 2, 8, 1, _T("ab")},
    {"backspace between a pair's units", 0, false, _T("a\U0001F600"), 2, 2, 8, 1, _T("a\xDE00")},
};

// Deriving from both bases gives a test GetParam() next to the fixture's window helpers.
class TypedCharTest : public PalimpTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(TypedCharTest, RecordsWhatTheControlInserts) {
    const CharCase& c = GetParam();
    // The text given at creation is where the history starts and is not a step itself.
    Create((c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle, c.initial);
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { Char(c.ch, c.repeat); }, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Chars, TypedCharTest, ::testing::ValuesIn(kCharCases),
                         [](const ::testing::TestParamInfo<CharCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and needs the names to be unique, so the readable
                             // case names, which hold spaces and punctuation, can't be passed on
                             // as they are.
                             return test_support::CaseName(info.param.name);
                         });

// Without Ctrl the same message deletes the b and leaves "ac", as the "backspace with count zero"
// row shows. The key state is therefore part of the decision, and it has to be set before the
// message is sent.
TEST_F(PalimpTest, BackspaceWithCountZeroIsIgnoredWhileCtrlIsDown) {
    Create(kSingleLine, _T("abc"));
    SetSel(2, 2);
    HoldKeys({VK_CONTROL});
    ExpectStep([&] { Char(8, 0); }, _T("abc"));
}

TEST_F(PalimpTest, TextLimitRefusesATypedCharacterThatDoesNotFit) {
    Create(kMultiLine, _T("ab"));
    // The limit counts UTF-16 units, so with "ab" in place one unit is left: enough for a letter,
    // too little for a line break.
    Send(EM_LIMITTEXT, 3);
    SetSel(2, 2);
    ExpectStep([&] { Char(_T('\r')); }, _T("ab"));  // CR LF needs two
    ExpectStep([&] { Char(_T('c')); }, _T("abc"));
    ExpectStep([&] { Char(_T('d')); }, _T("abc"));
    SetSel(0, 1);
    ExpectStep([&] { Char(_T('x')); }, _T("xbc"));  // the selection makes room
}

// Typed characters are not merged into one step, so the undos pass through "ab" and "a" on the way
// to the empty text.
TEST_F(PalimpTest, TypingThreeCharactersGivesThreeSteps) {
    Create(kSingleLine);
    Type(_T("abc"));
    EXPECT_EQ(m_palimp.UndoDepth(), 3u);
    for (const WCHAR* expected : {_T("ab"), _T("a"), _T("")}) {
        EXPECT_EQ(Send(WM_UNDO), 1);
        EXPECT_EQ(Text(), expected);
    }
    RedoAll();
    EXPECT_EQ(Text(), _T("abc"));
    // Redo leaves the caret after the text it put back, where typing had left it.
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
}

TEST_F(PalimpTest, UndoingAReplacementSelectsTheOldTextAgain) {
    Create(kSingleLine, _T("hello"));
    SetSel(1, 4);
    Char(_T('x'));
    EXPECT_EQ(Text(), _T("hxo"));
    // The deletion of "ell" and the insertion of "x" must sit in one command. As two commands, a
    // single undo would stop at "ho" instead of reaching "hello".
    EXPECT_NE(dynamic_cast<CPalimp::CReplaceSelectionCommand*>(m_palimp.TopUndo()), nullptr);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("hello"));
    EXPECT_EQ(Sel(), std::make_pair(1, 4));
    Send(ID_EDIT_REDO);
    // Redo selects nothing: the caret goes behind the inserted x, at 1 + 1 = 2.
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
}

// The return value 1 does not tell whether anything was undone. A caller that needs to know has to
// ask the history.
TEST_F(PalimpTest, UndoAndRedoOnEmptyStacksChangeNothingAndReturnOne) {
    Create(kMultiLine, _T("text"));
    SetSel(1, 3);
    EXPECT_EQ(Send(WM_UNDO), 1);
    EXPECT_EQ(Send(ID_EDIT_REDO), 1);
    EXPECT_EQ(Text(), _T("text"));
    EXPECT_EQ(Sel(), std::make_pair(1, 3));
}

TEST_F(PalimpTest, ANewChangeAfterUndoEmptiesTheRedoStack) {
    Create(kSingleLine);
    Type(_T("abc"));
    Send(WM_UNDO);
    Send(WM_UNDO);
    // Two undos have left "a", with the steps for b and c waiting to be redone. Typing z must drop
    // both, since they were recorded against a text that no longer exists.
    EXPECT_EQ(m_palimp.RedoDepth(), 2u);
    Char(_T('z'));
    EXPECT_FALSE(m_palimp.m_history.CanRedo());
    EXPECT_EQ(Send(ID_EDIT_REDO), 1);
    EXPECT_EQ(Text(), _T("az"));
}

// One message serves both directions, chosen by the keys that are down when it arrives. The text
// goes "ab", "a" by undo, "ab" by redo, then "a" by undo again.
TEST_F(PalimpTest, WmUndoWithShiftAndBackspaceHeldRedoes) {
    Create(kSingleLine);
    Type(_T("ab"));
    Send(WM_UNDO);
    HoldKeys({VK_SHIFT, VK_BACK});
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("ab"));
    // Shift alone is not enough to turn the undo into a redo; Backspace must be down as well.
    HoldKeys({VK_SHIFT});
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("a"));
}

TEST_F(PalimpTest, TextSetFromOutsideIsOneStepWithEverythingSelected) {
    Create(kMultiLine, _T("before"));
    ::SetWindowTextW(m_hEdit, _T("after"));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("before"));
    // The whole restored text is selected, 0 to 6 for "before" and 0 to 5 for "after", because a
    // text set replaces everything and has no narrower range to mark.
    EXPECT_EQ(Sel(), std::make_pair(0, 6));
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Text(), _T("after"));
    EXPECT_EQ(Sel(), std::make_pair(0, 5));
    // Undo twice in a row on the same swap command goes back and forth.
    CPalimp::CPalimpCommand* pCommand = m_palimp.TopUndo();
    // These calls go straight to the command instead of through WM_UNDO. The first brings back
    // "before" and the second must find "after" again, so the command has to keep the text it
    // replaces.
    pCommand->Unexecute();
    pCommand->Unexecute();
    EXPECT_EQ(Text(), _T("after"));
}

// A text set is recorded for being one, without comparing old and new text. Typed characters
// differ: there an unchanged text means no step.
TEST_F(PalimpTest, TextSetAgainUnchangedStillRecords) {
    Create(kSingleLine, _T("same"));
    SetText(_T("same"));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
}

// Over an empty history a text set while the control or its parent is hidden is the text the
// control starts with. A WM_SETTEXT from outside that carries the control's own handle is still a
// text set from outside.
TEST_F(PalimpTest, TextSetIsNotRecordedWhileHiddenOverAnEmptyHistory) {
    Create(kSingleLine, _T("a"));
    ::ShowWindow(m_hEdit, SW_HIDE);
    SetText(_T("hidden control"));
    ::ShowWindow(m_hEdit, SW_SHOW);
    ::ShowWindow(m_hParent, SW_HIDE);
    // The control has its own visible style again here, so asking for that style alone would miss
    // this case; the hidden parent has to count too.
    SetText(_T("hidden parent"));
    ::ShowWindow(m_hParent, SW_SHOW);
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
    // Both windows are shown again, so this text set is recorded although the history is still
    // empty.
    ExpectStep(
        [&] {
            Send(WM_SETTEXT, reinterpret_cast<WPARAM>(m_hEdit),
                 reinterpret_cast<LPARAM>(_T("own")));
        },
        _T("own"));
}

// Once the history holds a step, a hidden text set is recorded too: undo never rebuilds a text
// from the old history over the new one.
TEST_F(PalimpTest, HiddenTextSetOverAHistoryIsOneStep) {
    Create(kSingleLine, _T("ab"));
    SetSel(2, 2);
    Type(_T("cd"));
    Send(WM_UNDO);  // "abc", a pending redo
    ::ShowWindow(m_hParent, SW_HIDE);
    // At this point the history holds the step for c to undo and the step for d to redo. The
    // hidden text set must go on top of the first and discard the second.
    ExpectStep([&] { SetText(_T("new")); }, _T("new"));
    ::ShowWindow(m_hParent, SW_SHOW);
    EXPECT_FALSE(m_palimp.m_history.CanRedo());
    // The first undo takes "new" back to "abc", the second takes "abc" back to "ab". Had the
    // hidden set gone unrecorded, the step for c would have been undone against "new".
    Send(WM_UNDO);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("ab"));
    RedoAll();
    EXPECT_EQ(Text(), _T("new"));
}

// One message sent to a control holding "abcdef". `expected` also decides whether the test goes on
// to undo the step.
struct ClipboardMessageCase {
    const char* name;
    DWORD extraStyle;
    UINT message;
    int selStart;
    int selEnd;
    const WCHAR* expected;  // from "abcdef"
};

// Names the case in test listings and failure messages.
void PrintTo(const ClipboardMessageCase& c, std::ostream* os) {
    *os << c.name;
}

// A password control refuses WM_CUT, which would put its text on the clipboard, but still obeys
// WM_CLEAR. The two messages therefore can't share one rule for what is deleted.
const ClipboardMessageCase kClipboardMessageCases[] = {
    {"cut", 0, WM_CUT, 1, 3, _T("adef")},
    {"cut nothing selected", 0, WM_CUT, 2, 2, _T("abcdef")},
    {"clear", 0, WM_CLEAR, 0, 6, _T("")},
    {"clear nothing selected", 0, WM_CLEAR, 6, 6, _T("abcdef")},
    {"copy", 0, WM_COPY, 1, 3, _T("abcdef")},
    {"cut read-only", ES_READONLY, WM_CUT, 1, 3, _T("abcdef")},
    {"clear read-only", ES_READONLY, WM_CLEAR, 1, 3, _T("abcdef")},
    {"cut password", ES_PASSWORD, WM_CUT, 1, 3, _T("abcdef")},
    {"clear password", ES_PASSWORD, WM_CLEAR, 1, 3, _T("adef")},
};

class ClipboardMessageTest : public PalimpTest,
                             public ::testing::WithParamInterface<ClipboardMessageCase> {};

TEST_P(ClipboardMessageTest, RecordsOnlyWhatTheControlDeletes) {
    const ClipboardMessageCase& c = GetParam();
    Create(kSingleLine | c.extraStyle, _T("abcdef"));
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { Send(c.message); }, c.expected);
    // Rows that leave the text alone have no step to undo. The string object makes this a
    // comparison of contents; two bare pointers would be compared by address.
    if (std::basic_string<WCHAR>(c.expected) != _T("abcdef")) {
        Send(WM_UNDO);
        EXPECT_EQ(Sel(), std::make_pair(c.selStart, c.selEnd)) << "the restored text is selected";
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, ClipboardMessageTest,
                         ::testing::ValuesIn(kClipboardMessageCases),
                         [](const ::testing::TestParamInfo<ClipboardMessageCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

// The read-only style stops the deletion but not the copy, so the message must still reach the
// control even when there is nothing to record.
TEST_F(PalimpTest, CutInAReadOnlyControlStillCopies) {
    Create(kSingleLine | ES_READONLY, _T("abcdef"));
    SetSel(1, 3);
    Send(WM_CUT);
    EXPECT_EQ(ClipboardText(), _T("bc"));
    EXPECT_EQ(Text(), _T("abcdef"));
}

// Describes the clipboard data as well as its text, because the recorded text must match what the
// control reads even when the data block is badly formed.
struct PasteCase {
    const char* name;
    DWORD extraStyle;
    bool multiLine;
    int limit;  // 0: the default
    const WCHAR* clipboard;
    // When false, the text ends where the data block ends, and a reader must not look beyond that
    // for a NUL.
    bool terminated;
    // Bytes added to the data block. One extra byte after an unterminated "xyz" gives 7 bytes, and
    // the half unit at the end must not show up in the text.
    size_t extraBytes;
    const WCHAR* expected;  // pasted at the end of "ab"
};

// Names the case in test listings and failure messages.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

// A single-line control stops at LF or CR LF but keeps a lone CR. A limit of 4 leaves two units
// after "ab", so "xyz" becomes "xy". In the uppercase row the starting "ab" is converted as well,
// hence "ABXYZ".
const PasteCase kPasteCases[] = {
    {"plain", 0, false, 0, _T("xyz"), true, 0, _T("abxyz")},
    {"single-line cut at CR LF", 0, false, 0, _T("x\r\ny"), true, 0, _T("abx")},
    {"single-line cut at lone LF", 0, false, 0, _T("x\ny"), true, 0, _T("abx")},
    {"single-line keeps lone CR", 0, false, 0, _T("x\ry"), true, 0, _T("abx\ry")},
    {"single-line line break first", 0, false, 0, _T("\r\nxy"), true, 0, _T("ab")},
    {"multi-line verbatim", 0, true, 0, _T("x\r\ny\nz"), true, 0, _T("abx\r\ny\nz")},
    {"no terminating NUL", 0, false, 0, _T("xyz"), false, 0, _T("abxyz")},
    {"odd byte count", 0, false, 0, _T("xyz"), false, 1, _T("abxyz")},
    {"empty text", 0, false, 0, _T(""), true, 0, _T("ab")},
    {"cut to the limit", 0, false, 4, _T("xyz"), true, 0, _T("abxy")},
    {"no room left", 0, false, 2, _T("xyz"), true, 0, _T("ab")},
    {"uppercase", ES_UPPERCASE, false, 0, _T("xYz"), true, 0, _T("ABXYZ")},
    {"number style does not filter", ES_NUMBER, false, 0, _T("x1"), true, 0, _T("abx1")},
    {"read-only", ES_READONLY, false, 0, _T("xyz"), true, 0, _T("ab")},
};

class PasteTest : public PalimpTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, RecordsTheTextAsTheControlPastesIt) {
    const PasteCase& c = GetParam();
    Create((c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle, _T("ab"));
    // The limit must be in force before the paste, since it decides how much of the clipboard text
    // is taken.
    if (c.limit != 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(c.limit));
    SetClipboard(c.clipboard, c.terminated, c.extraBytes);
    SetSel(2, 2);
    ExpectStep([&] { Send(WM_PASTE); }, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PasteTest, ::testing::ValuesIn(kPasteCases),
                         [](const ::testing::TestParamInfo<PasteCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

// With no text on the clipboard the EDIT control replaces the selection by nothing: that
// deletion is one step like any other.
TEST_F(PalimpTest, PasteWithoutUnicodeTextDeletesTheSelectionAsOneStep) {
    Create(kSingleLine, _T("abc"));
    EmptyTheClipboard();
    SetSel(1, 2);
    ExpectStep([&] { Send(WM_PASTE); }, _T("ac"));
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
    // An empty text on the clipboard must act like no text at all: the selected a goes, and "ac"
    // becomes "c" in one step.
    SetClipboard(_T(""));
    SetSel(0, 1);
    ExpectStep([&] { Send(WM_PASTE); }, _T("c"));
    SetSel(0, 0);
    EmptyTheClipboard();
    ExpectStep([&] { Send(WM_PASTE); }, _T("c"));  // nothing selected: nothing happens
    // The clipboard is free again afterwards.
    EXPECT_TRUE(::OpenClipboard(NULL));
    ::CloseClipboard();
}

// EM_SETHANDLE gives a multi-line control a new text buffer: a text set like WM_SETTEXT,
// one step.
TEST_F(PalimpTest, SettingTheTextBufferIsOneTextSet) {
    Create(kMultiLine, _T("old"));
    const std::basic_string<WCHAR> units = _T("new\r\ntext");
    // Nine units and a terminating NUL make 20 bytes. The memory is movable because an EDIT
    // control works with its buffer through a handle that it locks itself.
    HLOCAL buffer = ::LocalAlloc(LMEM_MOVEABLE, (units.size() + 1) * sizeof(WCHAR));
    ASSERT_NE(buffer, nullptr);
    auto* p = static_cast<WCHAR*>(::LocalLock(buffer));
    std::copy(units.begin(), units.end(), p);
    p[units.size()] = 0;
    ::LocalUnlock(buffer);
    // The old handle has to be fetched before the new one is set. EM_SETHANDLE does not free the
    // previous buffer, so that is left to the test.
    HLOCAL old = reinterpret_cast<HLOCAL>(Send(EM_GETHANDLE));
    ExpectStep([&] { Send(EM_SETHANDLE, reinterpret_cast<WPARAM>(buffer)); }, _T("new\r\ntext"));
    ::LocalFree(old);
    // The control must go on using the very buffer it was given, which is also why the test does
    // not free it.
    EXPECT_EQ(reinterpret_cast<HLOCAL>(Send(EM_GETHANDLE)), buffer);
}

// Without ES_AUTOHSCROLL a single-line control takes only what fits its width: a paste is
// recorded as what the control kept, and refused typing as nothing.
TEST_F(PalimpTest, ANarrowSingleLineKeepsWhatFitsAndRecordsThat) {
    Create(WS_CHILD | WS_VISIBLE, _T(""));
    ::SetWindowPos(m_hEdit, NULL, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
    SetClipboard(_T("wwwwwwwwwwwwwwwwwwww"));
    Send(WM_PASTE);
    // How many letters fit depends on the font, so the kept text is read back instead of being
    // written out here.
    const std::basic_string<WCHAR> kept = Text();
    // If nothing or all 20 letters had been kept, the test would not show that a shortened paste
    // is recorded as shortened.
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), 20u);
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    ExpectStep([&] { Char(_T('w')); }, kept);  // no room: nothing, and no record
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T(""));
    Send(ID_EDIT_REDO);
    // Redo must bring back the kept letters, not the longer text that is still on the clipboard.
    EXPECT_EQ(Text(), kept);
}

// Without ES_AUTOVSCROLL a multi-line control takes no line it cannot show: the Enter, the
// paste or the replacement it refuses is recorded as nothing.
TEST_F(PalimpTest, LinesTheControlCannotShowAreNotRecorded) {
    Create(kMultiLine & ~ES_AUTOVSCROLL, _T(""));
    ::SetWindowPos(m_hEdit, NULL, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER);
    // Counts the line breaks accepted. The loop leaves before the increment when one is refused,
    // so the refused one is not counted.
    int taken = 0;
    for (; taken < 20; ++taken) {
        const std::basic_string<WCHAR> before = Text();
        Char(_T('\r'));
        if (Text() == before) break;
    }
    // Reaching 20 would mean that no line break was refused, and the checks below would then prove
    // nothing.
    ASSERT_LT(taken, 20);
    ASSERT_GT(taken, 0);
    // The refused line break that ended the loop must not have added a step.
    EXPECT_EQ(m_palimp.UndoDepth(), static_cast<size_t>(taken));
    const std::basic_string<WCHAR> full = Text();
    ExpectStep([&] { Char(_T('\r')); }, full);
    SetClipboard(_T("a\r\nb"));
    ExpectStep([&] { Send(WM_PASTE); }, full);
    ExpectStep([&] { Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(_T("x\r\ny"))); }, full);
    Send(WM_UNDO);  // the last line break taken is the step on top
    // A line break is CR LF, so one undo shortens the text by two units. If a refused message
    // above had left a record, this undo would have met that record instead.
    EXPECT_EQ(Text().size(), full.size() - 2);
}

// The selected h and the pasted J belong to one step, so a single undo has to bring back "hello".
TEST_F(PalimpTest, PasteOverASelectionIsOneReplacement) {
    Create(kSingleLine, _T("hello"));
    SetClipboard(_T("J"));
    SetSel(0, 1);
    ExpectStep([&] { Send(WM_PASTE); }, _T("Jello"));
    EXPECT_TRUE(::OpenClipboard(NULL)) << "the clipboard was closed after recording";
    ::CloseClipboard();
}

TEST_F(PalimpTest, UndoAndRedoChangeNothingInAReadOnlyControl) {
    Create(kSingleLine | ES_READONLY, _T("old"));
    SetText(_T("new"));  // a text set from outside still changes a read-only control
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    // The refused undo must leave its step on the stack: the same message works below once the
    // read-only style is off. The redo is then refused in the same way.
    EXPECT_EQ(Send(WM_UNDO), 1);
    EXPECT_EQ(Text(), _T("new"));
    Send(EM_SETREADONLY, FALSE);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("old"));
    Send(EM_SETREADONLY, TRUE);
    EXPECT_EQ(Send(ID_EDIT_REDO), 1);
    EXPECT_EQ(Text(), _T("old"));
}

TEST_F(PalimpTest, MessagesThatAreNotInterceptedRecordNothing) {
    Create(kSingleLine, _T("abc"));
    SetSel(0, 1);
    Send(WM_COPY);
    // EM_UNDO addresses the control's own undo, which is separate from the recorded history,
    // unlike WM_UNDO.
    Send(EM_UNDO);
    Send(EM_CANUNDO);
    Send(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
}

TEST_F(PalimpTest, TenThousandCharactersAreTenThousandSteps) {
    Create(kMultiLine);
    std::basic_string<WCHAR> typed;  // lines of 39 letters; each line break is one CR and one step
    std::basic_string<WCHAR> expected;
    for (int i = 0; i < 10000; ++i) {
        // Every fortieth character is a line break, first at i = 39. That makes 250 breaks and
        // 9,750 letters, so the text grows to 10,250 units while the history grows by 10,000
        // steps.
        const WCHAR ch = i % 40 == 39 ? _T('\r') : static_cast<WCHAR>(_T('a') + i % 26);
        typed.push_back(ch);
        expected +=
            ch == _T('\r') ? std::basic_string<WCHAR>(_T("\r\n")) : std::basic_string<WCHAR>(1, ch);
    }
    Type(typed);
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(m_palimp.UndoDepth(), 10000u);
    UndoAll();
    EXPECT_EQ(Text(), _T(""));
    // Undoing moves the steps to the redo stack, and none may be lost or merged on the way.
    EXPECT_EQ(m_palimp.RedoDepth(), 10000u);
}

}  // namespace

namespace {

TEST_F(PalimpTest, RunTimeClassIsCPalimpOnCEditWithoutDynamicCreation) {
    // RUNTIME_CLASS yields the address of the one static record for the class, so comparing
    // pointers is enough below.
    const CRuntimeClass* pClass = RUNTIME_CLASS(CPalimp);
    EXPECT_STREQ(pClass->m_lpszClassName, "CPalimp");
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CEdit));
    // MFC fills in this pointer only for classes declared for dynamic creation. Without it
    // CreateObject() has nothing to call and returns null.
    EXPECT_EQ(pClass->m_pfnCreateObject, nullptr);
    EXPECT_EQ(pClass->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CPalimp"), pClass);
    EXPECT_TRUE(m_palimp.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_EQ(m_palimp.GetRuntimeClass(), pClass);
}

TEST_F(PalimpTest, HistoryOutlivesTheWindow) {
    Create(kSingleLine, _T("a"));
    Char(_T('b'));
    ::DestroyWindow(m_hParent);
    // Destroying the parent destroys the child window too, and MFC then clears the handle in the
    // C++ object. The history belongs to that object and stays.
    EXPECT_EQ(m_palimp.m_hWnd, nullptr);
    EXPECT_TRUE(m_palimp.m_history.CanUndo());
    // Undo without a window fails as an invalid argument and loses nothing.
    CInvalidArgException* pCaught = nullptr;
    try {
        m_palimp.m_history.Undo();
    } catch (CInvalidArgException* e) {
        // The pointer is kept and checked after the block, so an undo that throws nothing fails
        // the test as well.
        pCaught = e;
    }
    ASSERT_NE(pCaught, nullptr);
    // MFC throws its exceptions by pointer, and whoever catches one without rethrowing it has to
    // call Delete().
    pCaught->Delete();
    // The step may leave the undo stack only once its undo has succeeded. Here it stays, and
    // nothing reaches the redo stack.
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    EXPECT_EQ(m_palimp.RedoDepth(), 0u);
}

}  // namespace
