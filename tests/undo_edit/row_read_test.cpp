// The deleting keys, cutting, clearing, typing over a selection and reading back what a
// case-converting control inserted read only the row the change lies in (EM_GETLINE) and fall back
// to the whole text where what they need lies outside that row: at a hard line break, a selection
// over several rows, a word that reaches past its row, a row longer than one EM_GETLINE read, a
// single-line control. Each case checks the recorded step through undo and redo (text and
// selection) and how often the whole text was read (WM_GETTEXT reaching the EDIT control), so that
// a common case that starts reading the whole text again, or a fallback that is missed, shows. An
// EDIT control below CPalimp that deletes something other than expected is recorded as it happened
// when the range lies in what was read, and empties the history otherwise.
#include "palimp_fixture.h"

#include <vector>

namespace {

using String = std::basic_string<WCHAR>;

const std::vector<WORD> kNone;
const std::vector<WORD> kCtrl = {VK_CONTROL};
const std::vector<WORD> kShift = {VK_SHIFT};

// What the EDIT control below CPalimp does besides counting the whole-text reads.
enum class Oddity {
    None,
    BackspaceDeletesRange,   // Backspace deletes s_nOddStart to s_nOddEnd instead
    ShiftDeleteAsBackspace,  // Shift+Delete with nothing selected deletes as Backspace does
};

class RowReadFixture : public PalimpTest {
public:
    void CreateCounted(DWORD style, const String& text) {
        Create(style, text);
        PutBelowPalimp(&BelowProc, s_pfnEditProc);
        s_nWholeReads = 0;
        s_oddity = Oddity::None;
    }

    // The position nOffset units into the row nRow.
    int RowPos(int nRow, int nOffset) {
        return static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(nRow))) + nOffset;
    }

    static int s_nWholeReads;
    static Oddity s_oddity;
    static int s_nOddStart;
    static int s_nOddEnd;

private:
    static LRESULT CALLBACK BelowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_GETTEXT) ++s_nWholeReads;
        if (message == WM_CHAR && wParam == VK_BACK && s_oddity == Oddity::BackspaceDeletesRange) {
            ::CallWindowProcW(s_pfnEditProc, hWnd, EM_SETSEL, static_cast<WPARAM>(s_nOddStart),
                              static_cast<LPARAM>(s_nOddEnd));
            ::CallWindowProcW(s_pfnEditProc, hWnd, EM_REPLACESEL, FALSE,
                              reinterpret_cast<LPARAM>(_T("")));
            return 0;
        }
        if (message == WM_KEYDOWN && wParam == VK_DELETE &&
            s_oddity == Oddity::ShiftDeleteAsBackspace && (::GetKeyState(VK_SHIFT) & 0x8000) != 0) {
            ::CallWindowProcW(s_pfnEditProc, hWnd, WM_CHAR, VK_BACK, 1);
            return 0;
        }
        return ::CallWindowProcW(s_pfnEditProc, hWnd, message, wParam, lParam);
    }

    static WNDPROC s_pfnEditProc;
};

WNDPROC RowReadFixture::s_pfnEditProc = nullptr;
int RowReadFixture::s_nWholeReads = 0;
Oddity RowReadFixture::s_oddity = Oddity::None;
int RowReadFixture::s_nOddStart = 0;
int RowReadFixture::s_nOddEnd = 0;

enum class Action {
    Backspace,
    Delete,
    CtrlBackspace,
    CtrlDelete,
    TypeX,
    TypeLineBreak,
    Cut,
    Clear
};

struct RowCase {
    const char* name;
    DWORD style;
    String initial;
    int row;  // the selection starts nOffset units into this row
    int offset;
    int length;  // units selected (0: the caret)
    Action action;
    // The units removed, from the selection's start: [removeFrom, removeTo), none when equal.
    int removeFrom;
    int removeTo;
    int wholeReads;  // whole-text reads the action makes (the word deletions write the text back
                     // whole, which reads it once)
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr DWORD kMulti = PalimpTest::kMultiLine;  // wraps at the control's width
constexpr DWORD kMultiNoWrap = PalimpTest::kMultiLine | ES_AUTOHSCROLL;
constexpr DWORD kSingle = PalimpTest::kSingleLine;

std::vector<RowCase> RowCases() {
    const String lines = _T("ab\r\ncd\r\nef");
    const String pairs = _T("ab\r\n\xD83D\xDE00y\r\nz");
    const String pairAtEnd = _T("x\xD83D\xDE00\r\ny");
    const String words = _T("one two\r\nthree four\r\nfive");
    const String upperWords = _T("ONE TWO\r\nTHREE FOUR\r\nFIVE");
    const String wrapped =
        _T("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron ")
        _T("pi rho sigma tau upsilon phi chi psi omega");
    const String longest = String(65535, _T('a')) + _T("\r\nb");
    const String tooLong = String(65536, _T('a')) + _T("\r\nb");
    return {
        // Hard line breaks.
        {"backspace inside a row", kMulti, lines, 1, 1, 0, Action::Backspace, -1, 0, 0},
        {"backspace at a row's end", kMulti, lines, 1, 2, 0, Action::Backspace, -1, 0, 0},
        {"backspace at a row's start takes the line break", kMulti, lines, 1, 0, 0,
         Action::Backspace, -2, 0, 1},
        {"backspace at the text's start", kMulti, lines, 0, 0, 0, Action::Backspace, 0, 0, 0},
        {"delete at a row's start", kMulti, lines, 1, 0, 0, Action::Delete, 0, 1, 0},
        {"delete at a row's end takes the line break", kMulti, lines, 1, 2, 0, Action::Delete, 0, 2,
         1},
        {"delete at the text's end", kMulti, lines, 2, 2, 0, Action::Delete, 0, 0, 0},
        // Surrogate pairs next to and across the caret.
        {"backspace after a pair at a row's start", kMulti, pairs, 1, 2, 0, Action::Backspace, -2,
         0, 0},
        {"delete before a pair at a row's start", kMulti, pairs, 1, 0, 0, Action::Delete, 0, 2, 0},
        {"backspace inside a pair", kMulti, pairs, 1, 1, 0, Action::Backspace, -1, 0, 0},
        {"delete inside a pair", kMulti, pairs, 1, 1, 0, Action::Delete, 0, 1, 0},
        {"backspace after a pair at a row's end", kMulti, pairAtEnd, 0, 3, 0, Action::Backspace, -2,
         0, 0},
        {"delete before a pair at a row's end", kMulti, pairAtEnd, 0, 1, 0, Action::Delete, 0, 2,
         0},
        // Rows of a wrapped paragraph: nothing lies between them.
        {"backspace at a wrapped row's start", kMulti, wrapped, 1, 0, 0, Action::Backspace, -1, 0,
         0},
        {"delete at a wrapped row's start", kMulti, wrapped, 1, 0, 0, Action::Delete, 0, 1, 0},
        {"backspace inside a wrapped row", kMulti, wrapped, 1, 3, 0, Action::Backspace, -1, 0, 0},
        // Selections.
        {"typing over a selection inside a row", kMulti, words, 1, 1, 3, Action::TypeX, 0, 3, 0},
        {"typing over a selection over two rows", kMulti, words, 0, 4, 6, Action::TypeX, 0, 6, 1},
        {"delete of a selection inside a row", kMulti, words, 1, 0, 5, Action::Delete, 0, 5, 0},
        {"backspace of a selection that is a whole row", kMulti, words, 1, 0, 10, Action::Backspace,
         0, 10, 0},
        {"cut inside a row", kMulti, words, 1, 6, 4, Action::Cut, 0, 4, 0},
        {"clear over two rows", kMulti, words, 1, 6, 8, Action::Clear, 0, 8, 1},
        // Typing in a control that converts case, whose inserted text is read back.
        {"typing in an uppercase control", kMulti | ES_UPPERCASE, upperWords, 1, 2, 0,
         Action::TypeX, 0, 0, 0},
        {"typing over a selection in an uppercase control", kMulti | ES_UPPERCASE, upperWords, 1, 2,
         3, Action::TypeX, 0, 3, 0},
        {"typing a line break in an uppercase control", kMulti | ES_UPPERCASE, upperWords, 1, 2, 0,
         Action::TypeLineBreak, 0, 0, 1},
        {"typing in an uppercase single-line control", kSingle | ES_UPPERCASE, _T("ONE TWO"), 0, 3,
         0, Action::TypeX, 0, 0, 1},
        // Word-wise deletions.
        {"ctrl backspace inside a row", kMulti, words, 1, 10, 0, Action::CtrlBackspace, -4, 0, 1},
        {"ctrl backspace of a row's first word", kMulti, words, 1, 6, 0, Action::CtrlBackspace, -6,
         0, 2},
        {"ctrl delete inside a row", kMulti, words, 1, 0, 0, Action::CtrlDelete, 0, 6, 1},
        {"ctrl delete of a row's last word", kMulti, words, 1, 6, 0, Action::CtrlDelete, 0, 6, 3},
        // Rows longer than one read, and a single-line control.
        {"backspace in a row of 65535 units", kMultiNoWrap, longest, 0, 30000, 0, Action::Backspace,
         -1, 0, 0},
        {"backspace in a row of 65536 units", kMultiNoWrap, tooLong, 0, 30000, 0, Action::Backspace,
         -1, 0, 1},
        {"typing over a selection in a row of 65536 units", kMultiNoWrap, tooLong, 0, 10, 5,
         Action::TypeX, 0, 5, 1},
        {"backspace in a single-line control", kSingle, _T("one two"), 0, 3, 0, Action::Backspace,
         -1, 0, 1},
        {"typing over a selection in a single-line control", kSingle, _T("one two"), 0, 1, 2,
         Action::TypeX, 0, 2, 1},
    };
}

class RowReadTest : public RowReadFixture, public ::testing::WithParamInterface<RowCase> {
public:
    void Take(Action action) {
        switch (action) {
            case Action::Backspace:
                PressKey({kNone, VK_BACK});
                break;
            case Action::Delete:
                PressKey({kNone, VK_DELETE});
                break;
            case Action::CtrlBackspace:
                PressKey({kCtrl, VK_BACK});
                break;
            case Action::CtrlDelete:
                PressKey({kCtrl, VK_DELETE});
                break;
            case Action::TypeX:
                Char(_T('x'));
                break;
            case Action::TypeLineBreak:
                Char(_T('\r'));
                break;
            case Action::Cut:
                Send(WM_CUT);
                break;
            case Action::Clear:
                Send(WM_CLEAR);
                break;
        }
    }
};

TEST_P(RowReadTest, RecordsTheStepReadingOnlyWhatItNeeds) {
    const RowCase& c = GetParam();
    CreateCounted(c.style, c.initial);
    ASSERT_GT(Send(EM_GETLINECOUNT), c.row);
    Send(EM_LIMITTEXT, 0);  // no limit: the long rows pass the default one
    const int nStart = RowPos(c.row, c.offset);
    SetSel(nStart, nStart + c.length);
    const std::pair<int, int> selBefore = Sel();
    String expected = c.initial;
    expected.erase(static_cast<size_t>(nStart + c.removeFrom),
                   static_cast<size_t>(c.removeTo - c.removeFrom));
    int nCaretAfter = nStart + c.removeFrom;
    if (c.action == Action::TypeX) {
        expected.insert(static_cast<size_t>(nCaretAfter), 1,
                        (c.style & ES_UPPERCASE) != 0 ? _T('X') : _T('x'));
        ++nCaretAfter;
    } else if (c.action == Action::TypeLineBreak) {
        expected.insert(static_cast<size_t>(nCaretAfter), _T("\r\n"));
        nCaretAfter += 2;
    }
    s_nWholeReads = 0;
    Take(c.action);
    const int nWholeReads = s_nWholeReads;
    ASSERT_EQ(Printable(Text()), Printable(expected));
    EXPECT_EQ(Sel(), std::make_pair(nCaretAfter, nCaretAfter));
    EXPECT_EQ(nWholeReads, c.wholeReads);
    if (expected == c.initial) {
        EXPECT_EQ(m_palimp.UndoDepth(), 0u);
        return;
    }
    ASSERT_EQ(m_palimp.UndoDepth(), 1u);
    Send(WM_UNDO);
    EXPECT_EQ(Printable(Text()), Printable(c.initial));
    EXPECT_EQ(Sel(), selBefore) << "after the undo";
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Printable(Text()), Printable(expected));
    EXPECT_EQ(Sel(), std::make_pair(nCaretAfter, nCaretAfter)) << "after the redo";
}

INSTANTIATE_TEST_SUITE_P(Rows, RowReadTest, ::testing::ValuesIn(RowCases()),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

// An EDIT control that deletes another range than the one expected: within what was read before
// the change, the step records that range; outside it, nothing can describe the change, and the
// history goes (the text keeps the change).
struct OddCase {
    const char* name;
    Oddity oddity;
    int caret;
    int oddStart;  // BackspaceDeletesRange: the range the control deletes instead
    int oddEnd;
    const WCHAR* expected;
    bool recorded;       // false: the history is emptied
    int caretAfterUndo;  // where undoing the recorded deletion puts the caret
};

void PrintTo(const OddCase& c, std::ostream* os) {
    *os << c.name;
}

// The text is "ab\r\ncdef\r\ng": the second row runs from 4 to 8.
const OddCase kOddCases[] = {
    {"backspace deletes two units inside the row", Oddity::BackspaceDeletesRange, 7, 5, 7,
     _T("ab\r\ncf\r\ng"), true, 7},
    {"backspace deletes a unit of another row", Oddity::BackspaceDeletesRange, 7, 0, 1,
     _T("b\r\ncdef\r\ng"), false, 0},
    {"backspace at a row's start reads the whole text", Oddity::BackspaceDeletesRange, 4, 0, 1,
     _T("b\r\ncdef\r\ng"), true, 1},
    {"shift delete as backspace inside a row", Oddity::ShiftDeleteAsBackspace, 7, 0, 0,
     _T("ab\r\ncdf\r\ng"), true, 6},
    {"shift delete as backspace at a row's start", Oddity::ShiftDeleteAsBackspace, 4, 0, 0,
     _T("abcdef\r\ng"), true, 2},
    {"shift delete as backspace at the text's end", Oddity::ShiftDeleteAsBackspace, 11, 0, 0,
     _T("ab\r\ncdef\r\n"), true, 10},
};

class OddDeletionTest : public RowReadFixture, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddDeletionTest, IsRecordedWhenItLiesInWhatWasRead) {
    const OddCase& c = GetParam();
    const String initial = _T("ab\r\ncdef\r\ng");
    CreateCounted(kMulti, _T("ab\r\ncdef\r\nxg"));
    // One step before, so that an emptied history shows.
    SetSel(10, 11);
    Send(WM_CLEAR);
    ASSERT_EQ(Text(), initial);
    ASSERT_EQ(m_palimp.UndoDepth(), 1u);
    s_oddity = c.oddity;
    s_nOddStart = c.oddStart;
    s_nOddEnd = c.oddEnd;
    SetSel(c.caret, c.caret);
    if (c.oddity == Oddity::ShiftDeleteAsBackspace)
        PressKey({kShift, VK_DELETE});
    else
        PressKey({kNone, VK_BACK});
    s_oddity = Oddity::None;
    ASSERT_EQ(Printable(Text()), Printable(c.expected));
    if (!c.recorded) {
        EXPECT_EQ(m_palimp.UndoDepth(), 0u);
        EXPECT_EQ(m_palimp.RedoDepth(), 0u);
        Send(WM_UNDO);
        EXPECT_EQ(Printable(Text()), Printable(c.expected));
        return;
    }
    ASSERT_EQ(m_palimp.UndoDepth(), 2u);
    const std::pair<int, int> selAfter = Sel();
    Send(WM_UNDO);
    EXPECT_EQ(Printable(Text()), Printable(initial));
    EXPECT_EQ(Sel(), std::make_pair(c.caretAfterUndo, c.caretAfterUndo)) << "after the undo";
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Printable(Text()), Printable(c.expected));
    EXPECT_EQ(Sel(), selAfter) << "after the redo";
}

INSTANTIATE_TEST_SUITE_P(Rows, OddDeletionTest, ::testing::ValuesIn(kOddCases),
                         [](const ::testing::TestParamInfo<OddCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

}  // namespace
