// The control's keys through real input: SendInput, then the framework's loop, so that
// PreTranslateMessage, TranslateMessage and the EDIT control all take part.
#include "palimp_fixture.h"

namespace {

// The modifiers held down while a case's key is pressed. The case tables copy these vectors during
// static initialization, which runs in order of definition within a file, so they must stay above
// the tables.
const std::vector<WORD> kNone;
const std::vector<WORD> kCtrl = {VK_CONTROL};
const std::vector<WORD> kShift = {VK_SHIFT};
const std::vector<WORD> kCtrlShift = {VK_CONTROL, VK_SHIFT};
const std::vector<WORD> kAlt = {VK_MENU};
const std::vector<WORD> kAltShift = {VK_MENU, VK_SHIFT};

using test_support::CaseName;

// One key press on a prepared control. Where expected equals initial, the key must leave the text
// alone.
struct KeyCase {
    const char* name;
    // Combined with kSingleLine or kMultiLine when the control is created, for example
    // ES_READONLY.
    DWORD extraStyle;
    bool multiLine;
    const WCHAR* initial;
    int selStart;
    int selEnd;
    std::vector<WORD> modifiers;
    WORD vk;
    const WCHAR* expected;
    // The selection once the check of the step is over: after a redo if the text changed,
    // otherwise as the key left it.
    std::pair<int, int> selAfter;
};

// Names the case in test listings and failure messages.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Positions count UTF-16 units, and a CR LF or surrogate pair goes as a whole. In "a\r\nb"
// Backspace at 3 removes both units and gives "ab", but at 2, between them, it removes only the CR
// and gives "a\nb". A lone low surrogate is deleted as a single unit. Ctrl+Shift with Backspace or
// Delete reaches to the start or end of the text, not of the line: Ctrl+Shift+Delete at 3 in
// "one\r\ntwo" leaves "one". The read-only rows repeat the deleting keys and expect both text and
// selection unchanged.
const KeyCase kKeyCases[] = {
    {"backspace", 0, false, _T("one two"), 3, 3, kNone, VK_BACK, _T("on two"), {2, 2}},
    {"backspace multi", 0, true, _T("one two"), 3, 3, kNone, VK_BACK, _T("on two"), {2, 2}},
    {"shift backspace is plain",
     0,
     false,
     _T("one two"),
     3,
     3,
     kShift,
     VK_BACK,
     _T("on two"),
     {2, 2}},
    {"backspace at 0", 0, false, _T("one"), 0, 0, kNone, VK_BACK, _T("one"), {0, 0}},
    {"backspace selection", 0, false, _T("one two"), 1, 5, kNone, VK_BACK, _T("owo"), {1, 1}},
    {"backspace CR LF pair", 0, true, _T("a\r\nb"), 3, 3, kNone, VK_BACK, _T("ab"), {1, 1}},
    {"backspace inside CR LF", 0, true, _T("a\r\nb"), 2, 2, kNone, VK_BACK, _T("a\nb"), {1, 1}},
    {"delete", 0, false, _T("one two"), 3, 3, kNone, VK_DELETE, _T("onetwo"), {3, 3}},
    {"delete at end", 0, false, _T("one"), 3, 3, kNone, VK_DELETE, _T("one"), {3, 3}},
    {"delete CR LF pair", 0, true, _T("a\r\nb"), 1, 1, kNone, VK_DELETE, _T("ab"), {1, 1}},
    {"delete surrogate pair",
     0,
     false,
     _T("a\U0001F600b"),
     1,
     1,
     kNone,
     VK_DELETE,
     _T("ab"),
     {1, 1}},
    {"delete lone low surrogate",
     0,
     false,
     _T("a\xDE00\xDE00"),
     1,
     1,
     kNone,
     VK_DELETE,
     _T("a\xDE00"),
     {1, 1}},
    {"shift delete no selection", 0, false, _T("one"), 1, 1, kShift, VK_DELETE, _T("oe"), {1, 1}},
    {"shift delete cuts", 0, false, _T("one two"), 1, 3, kShift, VK_DELETE, _T("o two"), {1, 1}},
    {"ctrl backspace", 0, false, _T("one two"), 3, 3, kCtrl, VK_BACK, _T(" two"), {0, 0}},
    {"ctrl delete", 0, true, _T("one two"), 4, 4, kCtrl, VK_DELETE, _T("one "), {4, 4}},
    {"ctrl shift backspace", 0, false, _T("one two"), 4, 4, kCtrlShift, VK_BACK, _T("two"), {0, 0}},
    {"ctrl shift delete",
     0,
     true,
     _T("one\r\ntwo"),
     3,
     3,
     kCtrlShift,
     VK_DELETE,
     _T("one"),
     {3, 3}},
    {"ctrl A", 0, false, _T("one two"), 3, 3, kCtrl, 'A', _T("one two"), {0, 7}},
    {"ctrl shift A", 0, true, _T("one two"), 3, 3, kCtrlShift, 'A', _T("one two"), {0, 7}},
    {"A alone types", 0, false, _T("one"), 3, 3, kNone, 'A', _T("onea"), {4, 4}},
    {"Z alone types", 0, false, _T("one"), 3, 3, kShift, 'Z', _T("oneZ"), {4, 4}},
    {"enter multi", 0, true, _T("ab"), 1, 1, kNone, VK_RETURN, _T("a\r\nb"), {3, 3}},
    {"ctrl enter multi", 0, true, _T("ab"), 1, 1, kCtrl, VK_RETURN, _T("a\r\nb"), {3, 3}},
    {"enter single", 0, false, _T("ab"), 1, 1, kNone, VK_RETURN, _T("ab"), {1, 1}},
    {"tab single", 0, false, _T("ab"), 1, 1, kNone, VK_TAB, _T("ab"), {1, 1}},
    {"insert alone", 0, false, _T("ab"), 1, 1, kNone, VK_INSERT, _T("ab"), {1, 1}},
    {"ctrl X cuts", 0, false, _T("abcd"), 1, 3, kCtrl, 'X', _T("ad"), {1, 1}},
    {"ctrl V pastes", 0, false, _T("ab"), 1, 1, kCtrl, 'V', _T("aclipb"), {5, 5}},
    {"shift insert pastes", 0, true, _T("ab"), 2, 2, kShift, VK_INSERT, _T("abclip"), {6, 6}},
    {"read-only backspace", ES_READONLY, false, _T("one"), 3, 3, kNone, VK_BACK, _T("one"), {3, 3}},
    {"read-only delete",
     ES_READONLY,
     true,
     _T("a\r\nb"),
     1,
     1,
     kNone,
     VK_DELETE,
     _T("a\r\nb"),
     {1, 1}},
    {"read-only ctrl backspace",
     ES_READONLY,
     false,
     _T("one"),
     3,
     3,
     kCtrl,
     VK_BACK,
     _T("one"),
     {3, 3}},
    {"read-only ctrl delete",
     ES_READONLY,
     false,
     _T("one"),
     0,
     0,
     kCtrl,
     VK_DELETE,
     _T("one"),
     {0, 0}},
    {"read-only ctrl shift backspace",
     ES_READONLY,
     true,
     _T("one"),
     3,
     3,
     kCtrlShift,
     VK_BACK,
     _T("one"),
     {3, 3}},
    {"read-only shift delete",
     ES_READONLY,
     false,
     _T("one"),
     0,
     2,
     kShift,
     VK_DELETE,
     _T("one"),
     {0, 2}},
};

class KeyTableTest : public PalimpTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, KeyChangesTheTextAsOneStep) {
    const KeyCase& c = GetParam();
    Create((c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle, c.initial);
    // Filled for every case, so that the pasting keys have a known text to insert; a cut
    // overwrites it.
    SetClipboard(_T("clip"));
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { PressKey({c.modifiers, c.vk}); }, c.expected);
    // Both branches compare the same values. They differ only in the message, because a case that
    // changes the text has been undone and redone by the time the selection is read.
    if (std::basic_string<WCHAR>(c.expected) == c.initial)
        EXPECT_EQ(Sel(), c.selAfter);
    else
        EXPECT_EQ(Sel(), c.selAfter) << "after the redo";
}

// GoogleTest does not accept spaces in test names, so the readable case names go through CaseName
// first.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return CaseName(info.param.name);
                         });

// The control turns Shift+Delete over a selection into a WM_CUT to itself, so one key press passes
// through CPalimp twice, as key-down and as cut. A depth of 2 would mean that both were recorded.
// The clipboard shows that the text was cut and not merely deleted.
TEST_F(PalimpTest, ShiftDeleteCutIsRecordedOnce) {
    Create(kSingleLine, _T("one two"));
    SetSel(4, 7);
    PressKey({kShift, VK_DELETE});
    EXPECT_EQ(Text(), _T("one "));
    EXPECT_EQ(ClipboardText(), _T("two"));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
}

// An EDIT control that works some keys as other systems' controls do: it carries out Shift+Insert
// and Shift+Delete over a selection within the key-down itself instead of sending itself WM_PASTE
// and WM_CUT (the clipboard message goes straight to the control below CPalimp, which sees only the
// key-down), and a single-line one sends itself no WM_UNDO for Alt+Backspace.
class OtherEditTest : public PalimpTest {
public:
    // Create must come first, since the replacement procedure is put beneath a control that
    // already exists. PutBelowPalimp fills s_pfnEditProc with the procedure it displaces, and
    // InKeyDownProc forwards to that.
    void CreateControl(DWORD style, const std::basic_string<WCHAR>& text) {
        Create(style, text);
        PutBelowPalimp(&InKeyDownProc, s_pfnEditProc);
    }

private:
    // Stands between CPalimp and the EDIT control. It is static because a window procedure has no
    // object to work on, which is why the procedure it forwards to is static as well.
    static LRESULT CALLBACK InKeyDownProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The high bit of GetKeyState means that the key is down. Ctrl is ruled out so that
        // Ctrl+Shift+Delete and Ctrl+Shift+Insert still go to the EDIT control as usual.
        const bool bShiftOnly =
            (::GetKeyState(VK_SHIFT) & 0x8000) != 0 && (::GetKeyState(VK_CONTROL) & 0x8000) == 0;
        if (message == WM_KEYDOWN && bShiftOnly && wParam == VK_INSERT) {
            ::CallWindowProcW(s_pfnEditProc, hWnd, WM_PASTE, 0, 0);
            // The key is finished here; passing it on as well would let the EDIT control paste a
            // second time.
            return 0;
        }
        // Alt+Backspace arrives as a system key-down. Dropping it keeps the EDIT control from
        // sending itself WM_UNDO, while the character message made from the same key by
        // TranslateMessage still arrives.
        if (message == WM_SYSKEYDOWN && wParam == VK_BACK) return 0;
        if (message == WM_KEYDOWN && bShiftOnly && wParam == VK_DELETE) {
            DWORD dwStart = 0;
            DWORD dwEnd = 0;
            ::CallWindowProcW(s_pfnEditProc, hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                              reinterpret_cast<LPARAM>(&dwEnd));
            // With an empty selection there is nothing to cut, and the key falls through to the
            // EDIT control as a plain deletion.
            if (dwStart != dwEnd) {
                ::CallWindowProcW(s_pfnEditProc, hWnd, WM_CUT, 0, 0);
                return 0;
            }
        }
        return ::CallWindowProcW(s_pfnEditProc, hWnd, message, wParam, lParam);
    }

    // Shared by all controls of this class and set anew by each CreateControl, so a test can work
    // with only one such control at a time.
    static WNDPROC s_pfnEditProc;
};

WNDPROC OtherEditTest::s_pfnEditProc = nullptr;

// Reuses KeyCase, but on a control whose paste and cut never reach CPalimp as messages.
class InKeyDownEditTest : public OtherEditTest, public ::testing::WithParamInterface<KeyCase> {};

// Each case runs with "clip" on the clipboard.
const KeyCase kInKeyDownCases[] = {
    {"shift insert pastes", 0, false, _T("ab"), 1, 1, kShift, VK_INSERT, _T("aclipb"), {5, 5}},
    {"shift insert replaces the selection",
     0,
     true,
     _T("abcd"),
     1,
     3,
     kShift,
     VK_INSERT,
     _T("aclipd"),
     {5, 5}},
    {"shift insert uppercase",
     ES_UPPERCASE,
     false,
     _T("AB"),
     2,
     2,
     kShift,
     VK_INSERT,
     _T("ABCLIP"),
     {6, 6}},
    {"shift insert read-only",
     ES_READONLY,
     false,
     _T("ab"),
     0,
     2,
     kShift,
     VK_INSERT,
     _T("ab"),
     {0, 2}},
    {"shift delete cuts", 0, false, _T("one two"), 1, 3, kShift, VK_DELETE, _T("o two"), {1, 1}},
};

// CPalimp sees only the key-down here, so the change has to be noticed from the text itself. In
// the uppercase case the control inserts "CLIP" although the clipboard holds "clip", so the
// clipboard's text cannot stand in for what was inserted.
TEST_P(InKeyDownEditTest, KeyChangesTheTextAsOneStep) {
    const KeyCase& c = GetParam();
    CreateControl((c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle, c.initial);
    SetClipboard(_T("clip"));
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { PressKey({c.modifiers, c.vk}); }, c.expected);
    EXPECT_EQ(Sel(), c.selAfter);
}

INSTANTIATE_TEST_SUITE_P(Keys, InKeyDownEditTest, ::testing::ValuesIn(kInKeyDownCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return CaseName(info.param.name);
                         });

// Without the control's own WM_UNDO, Alt+Backspace's character undoes and Alt+Shift+Backspace's
// redoes, one step each.
TEST_F(OtherEditTest, AltBackspaceWithoutTheControlsUndoMovesOneStep) {
    // This covers the character's path alone: "abc" goes to "ab", to "a" and back to "ab". The
    // final depths of 2 and 1 add up to the three typed characters, so none of the keys was
    // recorded as an edit.
    CreateControl(kSingleLine, _T(""));
    Type(_T("abc"));
    PressKey({kAlt, VK_BACK});
    EXPECT_EQ(Text(), _T("ab"));
    PressKey({kAlt, VK_BACK});
    EXPECT_EQ(Text(), _T("a"));
    PressKey({kAltShift, VK_BACK});
    EXPECT_EQ(Text(), _T("ab"));
    EXPECT_EQ(m_palimp.UndoDepth(), 2u);
    EXPECT_EQ(m_palimp.RedoDepth(), 1u);
}

// Backspace at 3 removes the first CR LF and Delete at 2 the second. Undo puts the caret back
// where each key was pressed: at 2, in front of the pair, for Delete, and at 3, behind the pair,
// for Backspace, not at the start of the restored range.
TEST_F(PalimpTest, UndoingAPairDeletionRestoresTheCaret) {
    Create(kMultiLine, _T("a\r\nb\r\nc"));
    SetSel(3, 3);
    PressKey({kNone, VK_BACK});
    SetSel(2, 2);
    PressKey({kNone, VK_DELETE});
    EXPECT_EQ(Text(), _T("abc"));
    PressKey({kCtrl, 'Z'});
    EXPECT_EQ(Text(), _T("ab\r\nc"));
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
    PressKey({kCtrl, 'Z'});
    EXPECT_EQ(Text(), _T("a\r\nb\r\nc"));
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
}

// A key that should undo or redo, pressed when both directions are possible.
struct UndoKeyCase {
    const char* name;
    bool multiLine;
    std::vector<WORD> modifiers;
    WORD vk;
    const WCHAR* expected;  // after typing "abc" and one undo
};

// Names the case in test listings and failure messages.
void PrintTo(const UndoKeyCase& c, std::ostream* os) {
    *os << c.name;
}

const UndoKeyCase kUndoKeyCases[] = {
    {"ctrl Z undoes", false, kCtrl, 'Z', _T("a")},
    {"ctrl shift Z undoes", true, kCtrlShift, 'Z', _T("a")},
    {"ctrl Y redoes", false, kCtrl, 'Y', _T("abc")},
    {"ctrl shift Y redoes", true, kCtrlShift, 'Y', _T("abc")},
    {"alt backspace undoes multi", true, kAlt, VK_BACK, _T("a")},
    {"alt shift backspace redoes multi", true, kAltShift, VK_BACK, _T("abc")},
    {"alt backspace undoes single", false, kAlt, VK_BACK, _T("a")},
    {"alt shift backspace redoes single", false, kAltShift, VK_BACK, _T("abc")},
};

class UndoKeyTest : public PalimpTest, public ::testing::WithParamInterface<UndoKeyCase> {};

// After the undo the text is "ab" with the c waiting to be redone. One step back gives "a", one
// forward "abc", and an ignored key would leave "ab". In the Alt+Backspace cases the control's own
// WM_UNDO and the key's character must together count as one step; two would empty the text.
TEST_P(UndoKeyTest, KeyMovesOneStep) {
    const UndoKeyCase& c = GetParam();
    Create(c.multiLine ? kMultiLine : kSingleLine);
    Type(_T("abc"));
    Send(WM_UNDO);
    PressKey({c.modifiers, c.vk});
    EXPECT_EQ(Text(), c.expected);
    // Either 1 to undo and 2 to redo, or 3 and 0: steps only move between the stacks.
    EXPECT_EQ(m_palimp.UndoDepth() + m_palimp.RedoDepth(), 3u) << "nothing was recorded";
}

INSTANTIATE_TEST_SUITE_P(Keys, UndoKeyTest, ::testing::ValuesIn(kUndoKeyCases),
                         [](const ::testing::TestParamInfo<UndoKeyCase>& info) {
                             return CaseName(info.param.name);
                         });

TEST_F(PalimpTest, CtrlZWithNothingToUndoIsConsumed) {
    // The text given at creation is not a step, so both keys find nothing to do.
    Create(kSingleLine, _T("text"));
    SetSel(2, 2);
    PressKey({kCtrl, 'Z'});
    PressKey({kCtrl, 'Y'});
    EXPECT_EQ(Text(), _T("text")) << "neither a character nor the control's own undo";
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
}

TEST_F(PalimpTest, ReadOnlyControlIgnoresUndoKeys) {
    Create(kMultiLine | ES_READONLY, _T("old"));
    // Setting the text works on a read-only control too, so a key that did undo would show by
    // bringing back "old".
    SetText(_T("new"));
    PressKey({kCtrl, 'Z'});
    PressKey({kAlt, VK_BACK});
    EXPECT_EQ(Text(), _T("new"));
}

// The text is "a" with the b waiting to be redone. Backspace at 0 and Delete at 1 have nothing to
// remove, so they must not count as edits, which would discard the redo.
TEST_F(PalimpTest, PlainBackspaceAtTheEdgesKeepsThePendingRedo) {
    Create(kSingleLine);
    Type(_T("ab"));
    Send(WM_UNDO);
    SetSel(0, 0);
    PressKey({kNone, VK_BACK});
    SetSel(1, 1);
    PressKey({kNone, VK_DELETE});
    EXPECT_EQ(m_palimp.RedoDepth(), 1u);
    // Shows that the surviving step can still be carried out, not just that it is counted.
    PressKey({kCtrl, 'Y'});
    EXPECT_EQ(Text(), _T("ab"));
}

// The word-wise and edge deletions: range, result and the caret after undo.
struct WordCase {
    const char* name;
    bool multiLine;
    std::vector<WORD> modifiers;
    WORD vk;
    const WCHAR* initial;
    int selStart;
    int selEnd;
    const WCHAR* expected;
    // -1 marks a case in which the key must delete nothing.
    int caretAfterUndo;
};

// Names the case in test listings and failure messages.
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

// Ctrl+Backspace removes the spaces before the caret and the word before them: "one two  " at 9
// becomes "one ". Ctrl+Delete removes a word with the spaces after it, or only the spaces if it
// starts on them. Line breaks count as space, and punctuation, underscore and apostrophe included,
// ends a word. A selection is widened, not just deleted: 3..8 in "hello world" going back removes
// 0..8 and leaves "rld". If there is nothing beyond the selection on that side, Ctrl+Backspace and
// Ctrl+Delete do nothing, whereas Ctrl+Shift+Delete still removes the selection.
const WordCase kWordCases[] = {
    {"last word", false, kCtrl, VK_BACK, _T("one two  three"), 14, 14, _T("one two  "), 14},
    {"word with its spaces", false, kCtrl, VK_BACK, _T("one two  "), 9, 9, _T("one "), 9},
    {"next word and space", false, kCtrl, VK_DELETE, _T("one two"), 0, 0, _T("two"), 0},
    {"leading spaces alone", false, kCtrl, VK_DELETE, _T("   abc"), 0, 0, _T("abc"), 0},
    {"after full stop", false, kCtrl, VK_BACK, _T("foo.bar"), 7, 7, _T("foo."), 7},
    {"full stop alone", false, kCtrl, VK_BACK, _T("foo."), 4, 4, _T("foo"), 4},
    {"underscore splits", false, kCtrl, VK_BACK, _T("foo_bar"), 7, 7, _T("foo_"), 7},
    {"apostrophe splits", false, kCtrl, VK_BACK, _T("it's"), 4, 4, _T("it'"), 4},
    {"letters and digits one word", false, kCtrl, VK_BACK, _T("x abc123"), 8, 8, _T("x "), 8},
    {"spaces back", false, kCtrl, VK_BACK, _T("    "), 3, 3, _T(" "), 3},
    {"spaces forward", false, kCtrl, VK_DELETE, _T("    "), 1, 1, _T(" "), 1},
    {"line break with last word", true, kCtrl, VK_BACK, _T("one\r\ntwo"), 5, 5, _T("two"), 5},
    {"line break forward", true, kCtrl, VK_DELETE, _T("one\r\n\r\ntwo"), 3, 3, _T("onetwo"), 3},
    {"selection back", false, kCtrl, VK_BACK, _T("hello world"), 3, 8, _T("rld"), 8},
    {"selection at 0 back", false, kCtrl, VK_BACK, _T("hello world"), 0, 3, _T("hello world"), -1},
    {"selection at 0 forward", false, kCtrl, VK_DELETE, _T("hello world"), 0, 3, _T("world"), 0},
    {"selection at end forward", false, kCtrl, VK_DELETE, _T("hello world"), 6, 11,
     _T("hello world"), -1},
    {"to end with selection", false, kCtrlShift, VK_DELETE, _T("hello world"), 6, 11, _T("hello "),
     6},
    {"to start", false, kCtrlShift, VK_BACK, _T("hello world"), 5, 5, _T(" world"), 5},
    {"to start at 0", false, kCtrlShift, VK_BACK, _T("hello"), 0, 0, _T("hello"), -1},
    {"to end at end", false, kCtrlShift, VK_DELETE, _T("hello"), 5, 5, _T("hello"), -1},
    {"empty back", false, kCtrl, VK_BACK, _T(""), 0, 0, _T(""), -1},
    {"empty forward", true, kCtrl, VK_DELETE, _T(""), 0, 0, _T(""), -1},
    {"empty to start", false, kCtrlShift, VK_BACK, _T(""), 0, 0, _T(""), -1},
    {"empty to end", true, kCtrlShift, VK_DELETE, _T(""), 0, 0, _T(""), -1},
    {"em dash is punctuation", false, kCtrl, VK_BACK, _T("na\u00EFve\u2014word"), 10, 10,
     _T("na\u00EFve\u2014"), 10},
    {"ideographic space", false, kCtrl, VK_BACK, _T("abc\u3000def"), 7, 7, _T("abc\u3000"), 7},
    {"no-break space", false, kCtrl, VK_DELETE, _T("abc\u00A0def"), 0, 0, _T("def"), 0},
    {"Greek word", false, kCtrl, VK_BACK, _T("\u03B1\u03B2\u03B3 \u03B4\u03B5"), 6, 6,
     _T("\u03B1\u03B2\u03B3 "), 6},
};

class WordDeletionTest : public PalimpTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordDeletionTest, DeletesTheRangeAsOneStep) {
    const WordCase& c = GetParam();
    Create(c.multiLine ? kMultiLine : kSingleLine, c.initial);
    SetSel(c.selStart, c.selEnd);
    ExpectStep([&] { PressKey({c.modifiers, c.vk}); }, c.expected);
    if (c.caretAfterUndo >= 0) {
        const std::pair<int, int> afterRedo = Sel();
        EXPECT_EQ(afterRedo.first, afterRedo.second) << "the caret at the range's start";
        // The step has been redone by now, so it is undone once more to look at the caret.
        PressKey({kCtrl, 'Z'});
        EXPECT_EQ(Text(), c.initial);
        // Undo brings back a caret and not the earlier selection: at the end of the removed range
        // after a backward deletion, at its start after a forward one. The case with 3..8 selected
        // comes back with the caret at 8.
        EXPECT_EQ(Sel(), std::make_pair(c.caretAfterUndo, c.caretAfterUndo));
    } else {
        EXPECT_EQ(Sel(), std::make_pair(c.selStart, c.selEnd)) << "nothing was selected";
    }
}

INSTANTIATE_TEST_SUITE_P(Words, WordDeletionTest, ::testing::ValuesIn(kWordCases),
                         [](const ::testing::TestParamInfo<WordCase>& info) {
                             return CaseName(info.param.name);
                         });

// The text is "a" with the b waiting to be redone. At 0 Ctrl+Backspace finds nothing and the redo
// stays; at 1 it deletes the a, and that new edit discards the redo.
TEST_F(PalimpTest, DeletionsClearTheRedoStackOnlyWhenTheyDelete) {
    Create(kSingleLine);
    Type(_T("ab"));
    Send(WM_UNDO);
    SetSel(0, 0);
    PressKey({kCtrl, VK_BACK});
    EXPECT_EQ(m_palimp.RedoDepth(), 1u);
    SetSel(1, 1);
    PressKey({kCtrl, VK_BACK});
    EXPECT_EQ(Text(), _T(""));
    EXPECT_EQ(m_palimp.RedoDepth(), 0u);
}

// A plain EDIT control beside it keeps its own behaviour: Ctrl+Backspace leaves a box character,
// and its undo has one level that undoes itself.
TEST_F(PalimpTest, PlainEditControlKeepsItsOwnBehaviour) {
    Create(kSingleLine, _T("palimp"));
    // A sibling under the same parent that is not attached to CPalimp. For a child window the menu
    // argument carries the control's identifier, here 1002. It needs the focus, because keys from
    // real input go to the focused window.
    HWND hPlain = ::CreateWindowExW(0, _T("Edit"), _T("one"), kSingleLine, 5, 60, 300, 20,
                                    m_hParent, reinterpret_cast<HMENU>(1002), NULL, NULL);
    ::SetFocus(hPlain);
    ::SendMessageW(hPlain, EM_SETSEL, 3, 3);
    PressKey({kCtrl, VK_BACK});
    std::basic_string<WCHAR> text(16, _T('\0'));
    // GetWindowTextW returns the length without the terminating null, so the resize cuts the
    // buffer down to the text itself. The buffer is filled again before each later read for the
    // same reason.
    text.resize(static_cast<size_t>(::GetWindowTextW(hPlain, text.data(), 16)));
    EXPECT_EQ(text, _T("one\x7F"));
    PressKey({kCtrl, 'Z'});
    text.assign(16, _T('\0'));
    text.resize(static_cast<size_t>(::GetWindowTextW(hPlain, text.data(), 16)));
    EXPECT_EQ(text, _T("one"));
    PressKey({kCtrl, 'Z'});
    text.assign(16, _T('\0'));
    text.resize(static_cast<size_t>(::GetWindowTextW(hPlain, text.data(), 16)));
    EXPECT_EQ(text, _T("one\x7F")) << "undoing again redoes";
    EXPECT_EQ(Text(), _T("palimp"));
    // The keys pressed in the neighbouring control must leave no trace in this one's history.
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
}

}  // namespace
