// What the control records for each message it intercepts, checked against what the EDIT control
// then does to the text: a change is one undoable step, a message that changes nothing records
// nothing.
#include <algorithm>

#include "palimp_fixture.h"

namespace {

struct CharCase {
    const char* name;
    DWORD extraStyle;  // added to the single- or multi-line style
    bool multiLine;
    const char16_t* initial;
    int selStart;
    int selEnd;
    WCHAR ch;
    WORD repeat;
    const char16_t* expected;
};

// Names the case in test listings and failure messages.
void PrintTo(const CharCase& c, std::ostream* os) {
    *os << c.name;
}

const CharCase kCharCases[] = {
    {"letter", 0, false, u"ab", 1, 1, u'x', 1, u"axb"},
    {"repeat count ignored", 0, false, u"ab", 2, 2, u'x', 5, u"abx"},
    {"repeat count zero still inserts", 0, false, u"", 0, 0, u'x', 0, u"x"},
    {"over a selection", 0, false, u"hello", 1, 4, u'x', 1, u"hxo"},
    {"tab in single-line ignored", 0, false, u"ab", 1, 1, u'\t', 1, u"ab"},
    {"tab in multi-line", 0, true, u"ab", 1, 1, u'\t', 1, u"a\tb"},
    {"CR in single-line ignored", 0, false, u"ab", 1, 1, u'\r', 1, u"ab"},
    {"LF in single-line ignored", 0, false, u"ab", 1, 1, u'\n', 1, u"ab"},
    {"CR in multi-line is a line break", 0, true, u"ab", 1, 1, u'\r', 1, u"a\r\nb"},
    {"LF in multi-line is a line break", 0, true, u"ab", 2, 2, u'\n', 1, u"ab\r\n"},
    {"DEL is inserted", 0, false, u"ab", 2, 2, 0x7F, 1, u"ab\x7F"},
    {"C1 control is inserted", 0, false, u"", 0, 0, 0x85, 1, u"\x85"},
    {"high surrogate half", 0, false, u"a", 1, 1, 0xD83D, 1, u"a\xD83D"},
    {"low surrogate half", 0, false, u"a", 1, 1, 0xDE00, 1, u"a\xDE00"},
    {"unassigned unit", 0, false, u"", 0, 0, 0xFFFF, 1, u"\xFFFF"},
    {"other C0 ignored", 0, false, u"ab", 1, 1, 2, 1, u"ab"},
    {"other C0 with count zero ignored", 0, false, u"ab", 1, 1, 2, 0, u"ab"},
    {"escape ignored", 0, true, u"ab", 1, 1, 27, 1, u"ab"},
    {"read-only", ES_READONLY, false, u"ab", 1, 1, u'x', 1, u"ab"},
    {"read-only line break", ES_READONLY, true, u"ab", 1, 1, u'\r', 1, u"ab"},
    {"number: digit", ES_NUMBER, false, u"12", 2, 2, u'3', 1, u"123"},
    {"number: letter refused", ES_NUMBER, false, u"12", 2, 2, u'a', 1, u"12"},
    {"number: line break taken", ES_NUMBER, true, u"12", 2, 2, u'\r', 1, u"12\r\n"},
    {"number: tab taken", ES_NUMBER, true, u"12", 0, 0, u'\t', 1, u"\t12"},
    {"uppercase", ES_UPPERCASE, false, u"AB", 2, 2, u'c', 1, u"ABC"},
    {"lowercase", ES_LOWERCASE, false, u"ab", 0, 0, u'C', 1, u"cab"},
    {"backspace with count zero", 0, false, u"abc", 2, 2, 8, 0, u"ac"},
    {"backspace with count zero at 0", 0, false, u"abc", 0, 0, 8, 0, u"abc"},
    {"backspace with count zero, selection", 0, false, u"abcd", 1, 3, 8, 0, u"ad"},
    {"backspace with count zero, CR LF pair", 0, true, u"a\r\nb", 3, 3, 8, 0, u"ab"},
    {"backspace with count zero, read-only", ES_READONLY, false, u"abc", 2, 2, 8, 0, u"abc"},
    {"backspace after a surrogate pair", 0, false, u"a\U0001F600b", 3, 3, 8, 1, u"ab"},
    {"backspace after a lone high surrogate", 0, false,
     u"a\xD83D"
     u"b",
     2, 2, 8, 1, u"ab"},
    {"backspace between a pair's units", 0, false, u"a\U0001F600", 2, 2, 8, 1, u"a\xDE00"},
};

class TypedCharTest : public PalimpTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(TypedCharTest, RecordsWhatTheControlInserts) {
    const CharCase& c = GetParam();
    Create((c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle, c.initial);
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { Char(c.ch, c.repeat); }, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Chars, TypedCharTest, ::testing::ValuesIn(kCharCases),
                         [](const ::testing::TestParamInfo<CharCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

TEST_F(PalimpTest, BackspaceWithCountZeroIsIgnoredWhileCtrlIsDown) {
    Create(kSingleLine, u"abc");
    SetSel(2, 2);
    HoldKeys({VK_CONTROL});
    ExpectStep([&] { Char(8, 0); }, u"abc");
}

TEST_F(PalimpTest, TextLimitRefusesATypedCharacterThatDoesNotFit) {
    Create(kMultiLine, u"ab");
    Send(EM_LIMITTEXT, 3);
    SetSel(2, 2);
    ExpectStep([&] { Char(u'\r'); }, u"ab");  // CR LF needs two
    ExpectStep([&] { Char(u'c'); }, u"abc");
    ExpectStep([&] { Char(u'd'); }, u"abc");
    SetSel(0, 1);
    ExpectStep([&] { Char(u'x'); }, u"xbc");  // the selection makes room
}

TEST_F(PalimpTest, TypingThreeCharactersGivesThreeSteps) {
    Create(kSingleLine);
    Type(u"abc");
    EXPECT_EQ(m_palimp.UndoDepth(), 3u);
    for (const char16_t* expected : {u"ab", u"a", u""}) {
        EXPECT_EQ(Send(WM_UNDO), 1);
        EXPECT_EQ(Text(), expected);
    }
    RedoAll();
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
}

TEST_F(PalimpTest, UndoingAReplacementSelectsTheOldTextAgain) {
    Create(kSingleLine, u"hello");
    SetSel(1, 4);
    Char(u'x');
    EXPECT_EQ(Text(), u"hxo");
    EXPECT_NE(dynamic_cast<CPalimp::CReplaceSelectionCommand*>(m_palimp.TopUndo()), nullptr);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(Sel(), std::make_pair(1, 4));
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
}

TEST_F(PalimpTest, UndoAndRedoOnEmptyStacksChangeNothingAndReturnOne) {
    Create(kMultiLine, u"text");
    SetSel(1, 3);
    EXPECT_EQ(Send(WM_UNDO), 1);
    EXPECT_EQ(Send(ID_EDIT_REDO), 1);
    EXPECT_EQ(Text(), u"text");
    EXPECT_EQ(Sel(), std::make_pair(1, 3));
}

TEST_F(PalimpTest, ANewChangeAfterUndoEmptiesTheRedoStack) {
    Create(kSingleLine);
    Type(u"abc");
    Send(WM_UNDO);
    Send(WM_UNDO);
    EXPECT_EQ(m_palimp.RedoDepth(), 2u);
    Char(u'z');
    EXPECT_FALSE(m_palimp.m_history.CanRedo());
    EXPECT_EQ(Send(ID_EDIT_REDO), 1);
    EXPECT_EQ(Text(), u"az");
}

TEST_F(PalimpTest, WmUndoWithShiftAndBackspaceHeldRedoes) {
    Create(kSingleLine);
    Type(u"ab");
    Send(WM_UNDO);
    HoldKeys({VK_SHIFT, VK_BACK});
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"ab");
    HoldKeys({VK_SHIFT});
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"a");
}

TEST_F(PalimpTest, TextSetFromOutsideIsOneStepWithEverythingSelected) {
    Create(kMultiLine, u"before");
    ::SetWindowTextW(m_hEdit, _T("after"));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"before");
    EXPECT_EQ(Sel(), std::make_pair(0, 6));
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Text(), u"after");
    EXPECT_EQ(Sel(), std::make_pair(0, 5));
    // Undo twice in a row on the same swap command goes back and forth.
    CPalimp::CPalimpCommand* pCommand = m_palimp.TopUndo();
    pCommand->Unexecute();
    pCommand->Unexecute();
    EXPECT_EQ(Text(), u"after");
}

TEST_F(PalimpTest, TextSetAgainUnchangedStillRecords) {
    Create(kSingleLine, u"same");
    SetText(u"same");
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
}

// Over an empty history a text set while the control or its parent is hidden is the text the
// control starts with. A WM_SETTEXT from outside that carries the control's own handle is still a
// text set from outside.
TEST_F(PalimpTest, TextSetIsNotRecordedWhileHiddenOverAnEmptyHistory) {
    Create(kSingleLine, u"a");
    ::ShowWindow(m_hEdit, SW_HIDE);
    SetText(u"hidden control");
    ::ShowWindow(m_hEdit, SW_SHOW);
    ::ShowWindow(m_hParent, SW_HIDE);
    SetText(u"hidden parent");
    ::ShowWindow(m_hParent, SW_SHOW);
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
    ExpectStep(
        [&] {
            Send(WM_SETTEXT, reinterpret_cast<WPARAM>(m_hEdit), reinterpret_cast<LPARAM>(u"own"));
        },
        u"own");
}

// Once the history holds a step, a hidden text set is recorded too: undo never rebuilds a text
// from the old history over the new one.
TEST_F(PalimpTest, HiddenTextSetOverAHistoryIsOneStep) {
    Create(kSingleLine, u"ab");
    SetSel(2, 2);
    Type(u"cd");
    Send(WM_UNDO);  // "abc", a pending redo
    ::ShowWindow(m_hParent, SW_HIDE);
    ExpectStep([&] { SetText(u"new"); }, u"new");
    ::ShowWindow(m_hParent, SW_SHOW);
    EXPECT_FALSE(m_palimp.m_history.CanRedo());
    Send(WM_UNDO);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"ab");
    RedoAll();
    EXPECT_EQ(Text(), u"new");
}

struct ClipboardMessageCase {
    const char* name;
    DWORD extraStyle;
    UINT message;
    int selStart;
    int selEnd;
    const char16_t* expected;  // from "abcdef"
};

// Names the case in test listings and failure messages.
void PrintTo(const ClipboardMessageCase& c, std::ostream* os) {
    *os << c.name;
}

const ClipboardMessageCase kClipboardMessageCases[] = {
    {"cut", 0, WM_CUT, 1, 3, u"adef"},
    {"cut nothing selected", 0, WM_CUT, 2, 2, u"abcdef"},
    {"clear", 0, WM_CLEAR, 0, 6, u""},
    {"clear nothing selected", 0, WM_CLEAR, 6, 6, u"abcdef"},
    {"copy", 0, WM_COPY, 1, 3, u"abcdef"},
    {"cut read-only", ES_READONLY, WM_CUT, 1, 3, u"abcdef"},
    {"clear read-only", ES_READONLY, WM_CLEAR, 1, 3, u"abcdef"},
    {"cut password", ES_PASSWORD, WM_CUT, 1, 3, u"abcdef"},
    {"clear password", ES_PASSWORD, WM_CLEAR, 1, 3, u"adef"},
};

class ClipboardMessageTest : public PalimpTest,
                             public ::testing::WithParamInterface<ClipboardMessageCase> {};

TEST_P(ClipboardMessageTest, RecordsOnlyWhatTheControlDeletes) {
    const ClipboardMessageCase& c = GetParam();
    Create(kSingleLine | c.extraStyle, u"abcdef");
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { Send(c.message); }, c.expected);
    if (std::u16string(c.expected) != u"abcdef") {
        Send(WM_UNDO);
        EXPECT_EQ(Sel(), std::make_pair(c.selStart, c.selEnd)) << "the restored text is selected";
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, ClipboardMessageTest,
                         ::testing::ValuesIn(kClipboardMessageCases),
                         [](const ::testing::TestParamInfo<ClipboardMessageCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

TEST_F(PalimpTest, CutInAReadOnlyControlStillCopies) {
    Create(kSingleLine | ES_READONLY, u"abcdef");
    SetSel(1, 3);
    Send(WM_CUT);
    EXPECT_EQ(ClipboardText(), u"bc");
    EXPECT_EQ(Text(), u"abcdef");
}

struct PasteCase {
    const char* name;
    DWORD extraStyle;
    bool multiLine;
    int limit;  // 0: the default
    const char16_t* clipboard;
    bool terminated;
    size_t extraBytes;
    const char16_t* expected;  // pasted at the end of "ab"
};

// Names the case in test listings and failure messages.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

const PasteCase kPasteCases[] = {
    {"plain", 0, false, 0, u"xyz", true, 0, u"abxyz"},
    {"single-line cut at CR LF", 0, false, 0, u"x\r\ny", true, 0, u"abx"},
    {"single-line cut at lone LF", 0, false, 0, u"x\ny", true, 0, u"abx"},
    {"single-line keeps lone CR", 0, false, 0, u"x\ry", true, 0, u"abx\ry"},
    {"single-line line break first", 0, false, 0, u"\r\nxy", true, 0, u"ab"},
    {"multi-line verbatim", 0, true, 0, u"x\r\ny\nz", true, 0, u"abx\r\ny\nz"},
    {"no terminating NUL", 0, false, 0, u"xyz", false, 0, u"abxyz"},
    {"odd byte count", 0, false, 0, u"xyz", false, 1, u"abxyz"},
    {"empty text", 0, false, 0, u"", true, 0, u"ab"},
    {"cut to the limit", 0, false, 4, u"xyz", true, 0, u"abxy"},
    {"no room left", 0, false, 2, u"xyz", true, 0, u"ab"},
    {"uppercase", ES_UPPERCASE, false, 0, u"xYz", true, 0, u"ABXYZ"},
    {"number style does not filter", ES_NUMBER, false, 0, u"x1", true, 0, u"abx1"},
    {"read-only", ES_READONLY, false, 0, u"xyz", true, 0, u"ab"},
};

class PasteTest : public PalimpTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, RecordsTheTextAsTheControlPastesIt) {
    const PasteCase& c = GetParam();
    Create((c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle, u"ab");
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
    Create(kSingleLine, u"abc");
    EmptyTheClipboard();
    SetSel(1, 2);
    ExpectStep([&] { Send(WM_PASTE); }, u"ac");
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
    SetClipboard(u"");
    SetSel(0, 1);
    ExpectStep([&] { Send(WM_PASTE); }, u"c");
    SetSel(0, 0);
    EmptyTheClipboard();
    ExpectStep([&] { Send(WM_PASTE); }, u"c");  // nothing selected: nothing happens
    // The clipboard is free again afterwards.
    EXPECT_TRUE(::OpenClipboard(NULL));
    ::CloseClipboard();
}

// EM_SETHANDLE gives a multi-line control a new text buffer: a text set like WM_SETTEXT,
// one step.
TEST_F(PalimpTest, SettingTheTextBufferIsOneTextSet) {
    Create(kMultiLine, u"old");
    const std::u16string units = u"new\r\ntext";
    HLOCAL buffer = ::LocalAlloc(LMEM_MOVEABLE, (units.size() + 1) * sizeof(WCHAR));
    ASSERT_NE(buffer, nullptr);
    auto* p = static_cast<WCHAR*>(::LocalLock(buffer));
    std::copy(units.begin(), units.end(), p);
    p[units.size()] = 0;
    ::LocalUnlock(buffer);
    HLOCAL old = reinterpret_cast<HLOCAL>(Send(EM_GETHANDLE));
    ExpectStep([&] { Send(EM_SETHANDLE, reinterpret_cast<WPARAM>(buffer)); }, u"new\r\ntext");
    ::LocalFree(old);
    EXPECT_EQ(reinterpret_cast<HLOCAL>(Send(EM_GETHANDLE)), buffer);
}

// Without ES_AUTOHSCROLL a single-line control takes only what fits its width: a paste is
// recorded as what the control kept, and refused typing as nothing.
TEST_F(PalimpTest, ANarrowSingleLineKeepsWhatFitsAndRecordsThat) {
    Create(WS_CHILD | WS_VISIBLE, u"");
    ::SetWindowPos(m_hEdit, NULL, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
    SetClipboard(u"wwwwwwwwwwwwwwwwwwww");
    Send(WM_PASTE);
    const std::u16string kept = Text();
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), 20u);
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    ExpectStep([&] { Char(u'w'); }, kept);  // no room: nothing, and no record
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"");
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Text(), kept);
}

// Without ES_AUTOVSCROLL a multi-line control takes no line it cannot show: the Enter, the
// paste or the replacement it refuses is recorded as nothing.
TEST_F(PalimpTest, LinesTheControlCannotShowAreNotRecorded) {
    Create(kMultiLine & ~ES_AUTOVSCROLL, u"");
    ::SetWindowPos(m_hEdit, NULL, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER);
    int taken = 0;
    for (; taken < 20; ++taken) {
        const std::u16string before = Text();
        Char(u'\r');
        if (Text() == before) break;
    }
    ASSERT_LT(taken, 20);
    ASSERT_GT(taken, 0);
    EXPECT_EQ(m_palimp.UndoDepth(), static_cast<size_t>(taken));
    const std::u16string full = Text();
    ExpectStep([&] { Char(u'\r'); }, full);
    SetClipboard(u"a\r\nb");
    ExpectStep([&] { Send(WM_PASTE); }, full);
    ExpectStep([&] { Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x\r\ny")); }, full);
    Send(WM_UNDO);  // the last line break taken is the step on top
    EXPECT_EQ(Text().size(), full.size() - 2);
}

TEST_F(PalimpTest, PasteOverASelectionIsOneReplacement) {
    Create(kSingleLine, u"hello");
    SetClipboard(u"J");
    SetSel(0, 1);
    ExpectStep([&] { Send(WM_PASTE); }, u"Jello");
    EXPECT_TRUE(::OpenClipboard(NULL)) << "the clipboard was closed after recording";
    ::CloseClipboard();
}

TEST_F(PalimpTest, UndoAndRedoChangeNothingInAReadOnlyControl) {
    Create(kSingleLine | ES_READONLY, u"old");
    SetText(u"new");  // a text set from outside still changes a read-only control
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    EXPECT_EQ(Send(WM_UNDO), 1);
    EXPECT_EQ(Text(), u"new");
    Send(EM_SETREADONLY, FALSE);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), u"old");
    Send(EM_SETREADONLY, TRUE);
    EXPECT_EQ(Send(ID_EDIT_REDO), 1);
    EXPECT_EQ(Text(), u"old");
}

TEST_F(PalimpTest, MessagesThatAreNotInterceptedRecordNothing) {
    Create(kSingleLine, u"abc");
    SetSel(0, 1);
    Send(WM_COPY);
    Send(EM_UNDO);
    Send(EM_CANUNDO);
    Send(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
}

TEST_F(PalimpTest, TenThousandCharactersAreTenThousandSteps) {
    Create(kMultiLine);
    std::u16string typed;  // lines of 39 letters; each line break is one CR and one step
    std::u16string expected;
    for (int i = 0; i < 10000; ++i) {
        const char16_t ch = i % 40 == 39 ? u'\r' : static_cast<char16_t>(u'a' + i % 26);
        typed.push_back(ch);
        expected += ch == u'\r' ? std::u16string(u"\r\n") : std::u16string(1, ch);
    }
    Type(typed);
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(m_palimp.UndoDepth(), 10000u);
    UndoAll();
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(m_palimp.RedoDepth(), 10000u);
}

}  // namespace

namespace {

TEST_F(PalimpTest, RunTimeClassIsCPalimpOnCEditWithoutDynamicCreation) {
    const CRuntimeClass* pClass = RUNTIME_CLASS(CPalimp);
    EXPECT_STREQ(pClass->m_lpszClassName, "CPalimp");
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CEdit));
    EXPECT_EQ(pClass->m_pfnCreateObject, nullptr);
    EXPECT_EQ(pClass->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CPalimp"), pClass);
    EXPECT_TRUE(m_palimp.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_EQ(m_palimp.GetRuntimeClass(), pClass);
}

TEST_F(PalimpTest, HistoryOutlivesTheWindow) {
    Create(kSingleLine, u"a");
    Char(u'b');
    ::DestroyWindow(m_hParent);
    EXPECT_EQ(m_palimp.m_hWnd, nullptr);
    EXPECT_TRUE(m_palimp.m_history.CanUndo());
    // Undo without a window fails as an invalid argument and loses nothing.
    CInvalidArgException* pCaught = nullptr;
    try {
        m_palimp.m_history.Undo();
    } catch (CInvalidArgException* e) {
        pCaught = e;
    }
    ASSERT_NE(pCaught, nullptr);
    pCaught->Delete();
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    EXPECT_EQ(m_palimp.RedoDepth(), 0u);
}

}  // namespace
