// The Edit class message by message as the EDIT control behaves: a table of message and
// key sequences → text, selection, caret and the notifications the parent hears, and
// tests of what a table cannot show (the lines and width a control has, a dialog, an
// owner, the text's memory block, the word-break procedure, the cue banner).
#include <gtest/gtest.h>
#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win32/edit_test_fixture.h"

namespace {

using edit_test::EditFixture;
using edit_test::Notifications;
using edit_test::Selection;
using edit_test::SelOf;
using edit_test::SetClipboardUnits;
using edit_test::SetModifiers;
using edit_test::TextOf;

constexpr BYTE kShift = 1;
constexpr BYTE kCtrl = 2;

struct Step {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    BYTE modifiers = 0;
};

Step Char(char16_t c) {
    return {WM_CHAR, c, 1};
}
Step Key(UINT vk, BYTE modifiers = 0) {
    return {WM_KEYDOWN, vk, 1, modifiers};
}
Step SetSel(int start, int end) {
    return {EM_SETSEL, static_cast<WPARAM>(start), end};
}
Step Msg(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return {msg, wParam, lParam};
}
LPARAM Text(const char16_t* text) {
    return reinterpret_cast<LPARAM>(text);
}

constexpr WORD U = EN_UPDATE;
constexpr WORD C = EN_CHANGE;
constexpr WORD MAX = EN_MAXTEXT;

struct BehaviourCase {
    const char* name;
    DWORD style;
    const char16_t* initial;
    const char16_t* clipboard;  // nullptr: no text on the clipboard
    std::vector<Step> steps;
    std::u16string text;
    Selection sel;
    DWORD caret;                 // the active end
    std::vector<WORD> notified;  // from the first step on
};

void PrintTo(const BehaviourCase& c, std::ostream* os) {
    *os << c.name;
}

// The active end: EM_SETSEL(-1) keeps only it (done last, as it changes the selection).
DWORD CaretOf(HWND edit) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    return SelOf(edit).start;
}

class EditBehaviour : public EditFixture, public ::testing::WithParamInterface<BehaviourCase> {};

TEST_P(EditBehaviour, GivesTextSelectionCaretAndNotifications) {
    const BehaviourCase& c = GetParam();
    if (c.clipboard)
        SetClipboardUnits(c.clipboard);
    else
        edit_test::EmptyTheClipboard();
    HWND edit = MakeEdit(c.style, c.initial);
    for (const Step& s : c.steps) {
        SetModifiers((s.modifiers & kShift) != 0, (s.modifiers & kCtrl) != 0);
        SendMessageW(edit, s.msg, s.wParam, s.lParam);
    }
    SetModifiers(false, false);
    EXPECT_EQ(TextOf(edit), c.text);
    EXPECT_EQ(SelOf(edit), c.sel);
    EXPECT_EQ(Notifications(), c.notified);
    EXPECT_EQ(CaretOf(edit), c.caret);
}

constexpr DWORD kSingle = ES_AUTOHSCROLL;
constexpr DWORD kMulti = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL;

const BehaviourCase kCases[] = {
    // A reversed selection: start is the anchor, the caret goes to end.
    {"reversed_setsel_then_shift_right",
     kSingle,
     u"abcdefghij",
     nullptr,
     {SetSel(6, 2), Key(VK_RIGHT, kShift)},
     u"abcdefghij",
     {3, 6},
     3,
     {}},
    {"reversed_setsel_then_minus_one",
     kSingle,
     u"abcdefghij",
     nullptr,
     {SetSel(8, 3), SetSel(-1, -1)},
     u"abcdefghij",
     {3, 3},
     3,
     {}},
    {"setsel_caret_at_end", kSingle, u"abcdef", nullptr, {SetSel(1, 4)}, u"abcdef", {1, 4}, 4, {}},

    // Text sets: a multi-line control tells its parent nothing.
    {"settext_single_notifies",
     kSingle,
     u"abc",
     nullptr,
     {Msg(WM_SETTEXT, 0, Text(u"xy"))},
     u"xy",
     {0, 0},
     0,
     {U, C}},
    {"settext_multi_silent",
     kMulti,
     u"abc",
     nullptr,
     {Msg(WM_SETTEXT, 0, Text(u"x\r\ny"))},
     u"x\r\ny",
     {0, 0},
     0,
     {}},

    // The control's own undo: an edit that continues the last one joins its unit.
    {"undo_delete_then_type",
     kSingle,
     u"hello",
     nullptr,
     {SetSel(0, 2), Key(VK_DELETE), Char(u'X'), Msg(EM_UNDO)},
     u"hello",
     {0, 2},
     2,
     {U, C, U, C, U, C, C}},
    {"undo_type_over_selection",
     kSingle,
     u"hello",
     nullptr,
     {SetSel(0, 2), Char(u'X'), Char(u'Y'), Msg(EM_UNDO)},
     u"hello",
     {0, 2},
     2,
     {U, C, U, C, U, C, C}},
    {"undo_cut_then_paste",
     kSingle,
     u"abcd",
     u"zz",
     {SetSel(1, 3), Msg(WM_CUT), Msg(WM_PASTE), Msg(EM_UNDO)},
     u"abcd",
     {1, 3},
     3,
     {U, C, U, C, U, C, C}},
    {"undo_clear_then_backspace",
     kSingle,
     u"abcd",
     nullptr,
     {SetSel(1, 3), Msg(WM_CLEAR), Char(8), Msg(EM_UNDO)},
     u"abcd",
     {0, 3},
     3,
     {U, C, U, C, U, C, C}},
    {"undo_paste_twice",
     kSingle,
     u"ab",
     u"zz",
     {SetSel(1, 1), Msg(WM_PASTE), Msg(WM_PASTE), Msg(EM_UNDO)},
     u"ab",
     {1, 1},
     1,
     {U, C, U, C, U, C, C}},
    {"undo_replacesel_twice",
     kSingle,
     u"ab",
     nullptr,
     {Msg(EM_REPLACESEL, TRUE, Text(u"x")), Msg(EM_REPLACESEL, TRUE, Text(u"y")), Msg(EM_UNDO)},
     u"ab",
     {0, 0},
     0,
     {U, C, U, C, U, C, C}},
    {"undo_backspace_then_type",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(3, 3), Char(8), Char(u'x'), Msg(EM_UNDO)},
     u"abc",
     {2, 3},
     3,
     {U, C, U, C, U, C, C}},
    {"undo_type_then_backspace_is_new",
     kSingle,
     u"abc",
     nullptr,
     {Char(u'x'), Char(8), Msg(EM_UNDO)},
     u"xabc",
     {0, 1},
     1,
     {U, C, U, C, U, C, C}},
    {"undo_delete_then_backspace",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(1, 1), Key(VK_DELETE), Char(8), Msg(EM_UNDO)},
     u"abc",
     {0, 2},
     2,
     {U, C, U, C, U, C, C}},
    {"undo_then_type_joins_the_undone",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(1, 1), Char(u'x'), Msg(EM_UNDO), Char(u'y'), Msg(EM_UNDO)},
     u"axbc",
     {1, 2},
     2,
     {U, C, U, C, C, U, C, U, C, C}},

    // Refusals: EN_MAXTEXT, then EN_UPDATE and EN_CHANGE as after an edit.
    {"limit_refuses_char",
     kSingle,
     u"abc",
     nullptr,
     {Msg(EM_LIMITTEXT, 3), Char(u'x')},
     u"abc",
     {0, 0},
     0,
     {MAX, U, C}},
    {"limit_refuses_paste_without_room",
     kSingle,
     u"abc",
     u"zz",
     {Msg(EM_LIMITTEXT, 3), Msg(WM_PASTE)},
     u"abc",
     {0, 0},
     0,
     {MAX, U, C}},
    {"limit_cuts_paste",
     kSingle,
     u"abc",
     u"zz",
     {Msg(EM_LIMITTEXT, 4), Msg(WM_PASTE)},
     u"zabc",
     {1, 1},
     1,
     {MAX, U, C}},
    {"limit_without_room_keeps_the_selection",
     kSingle,
     u"abcd",
     u"zz",
     {Msg(EM_LIMITTEXT, 2), SetSel(0, 1), Msg(WM_PASTE)},
     u"abcd",
     {0, 1},
     1,
     {MAX, U, C}},
    {"limit_refuses_line_break",
     kMulti,
     u"abc",
     nullptr,
     {Msg(EM_LIMITTEXT, 4), Char(13)},
     u"abc",
     {0, 0},
     0,
     {MAX, U, C}},
    {"backspace_over_limit_no_maxtext",
     kSingle,
     u"abc",
     nullptr,
     {Msg(EM_LIMITTEXT, 2), SetSel(3, 3), Char(8)},
     u"ab",
     {2, 2},
     2,
     {U, C}},

    // Paste with no text replaces the selection by nothing.
    {"paste_no_text_deletes",
     kSingle,
     u"abcd",
     nullptr,
     {SetSel(1, 3), Msg(WM_PASTE)},
     u"ad",
     {1, 1},
     1,
     {U, C}},
    {"paste_empty_text_deletes",
     kMulti,
     u"abcd",
     u"",
     {SetSel(3, 1), Msg(WM_PASTE), Msg(EM_UNDO)},
     u"abcd",
     {1, 3},
     3,
     {U, C, U, C, C}},

    // Word moves: words end only at white space, and each ideograph is one; a multi-line
    // control stops at each line's end and start.
    {"ctrl_right_over_punctuation",
     kSingle,
     u"foo.bar baz",
     nullptr,
     {Key(VK_RIGHT, kCtrl)},
     u"foo.bar baz",
     {8, 8},
     8,
     {}},
    {"ctrl_right_twice_to_the_end",
     kSingle,
     u"foo.bar baz",
     nullptr,
     {Key(VK_RIGHT, kCtrl), Key(VK_RIGHT, kCtrl)},
     u"foo.bar baz",
     {11, 11},
     11,
     {}},
    {"ctrl_left_over_punctuation",
     kSingle,
     u"a, b;c",
     nullptr,
     {SetSel(6, 6), Key(VK_LEFT, kCtrl)},
     u"a, b;c",
     {3, 3},
     3,
     {}},
    {"ctrl_right_stops_at_line_ends",
     kMulti,
     u"ab  \r\ncd",
     nullptr,
     {Key(VK_RIGHT, kCtrl), Key(VK_RIGHT, kCtrl), Key(VK_RIGHT, kCtrl)},
     u"ab  \r\ncd",
     {8, 8},
     8,
     {}},
    {"ctrl_right_stops_at_an_empty_line",
     kMulti,
     u"ab\r\n\r\ncd",
     nullptr,
     {Key(VK_RIGHT, kCtrl), Key(VK_RIGHT, kCtrl)},
     u"ab\r\n\r\ncd",
     {4, 4},
     4,
     {}},
    {"ctrl_left_stops_at_line_ends",
     kMulti,
     u"ab  \r\ncd",
     nullptr,
     {SetSel(8, 8), Key(VK_LEFT, kCtrl), Key(VK_LEFT, kCtrl)},
     u"ab  \r\ncd",
     {4, 4},
     4,
     {}},
    {"ctrl_right_each_ideograph",
     kSingle,
     u"\u4e2d\u6587\u5b57 ab",
     nullptr,
     {Key(VK_RIGHT, kCtrl), Key(VK_RIGHT, kCtrl), Key(VK_RIGHT, kCtrl)},
     u"\u4e2d\u6587\u5b57 ab",
     {4, 4},
     4,
     {}},
    {"ctrl_left_each_ideograph",
     kSingle,
     u"\u4e2d\u6587\u5b57 ab",
     nullptr,
     {SetSel(4, 4), Key(VK_LEFT, kCtrl), Key(VK_LEFT, kCtrl)},
     u"\u4e2d\u6587\u5b57 ab",
     {1, 1},
     1,
     {}},

    // Styles
    {"number_multi_takes_enter",
     kMulti | ES_NUMBER,
     u"12",
     nullptr,
     {Char(13), Char(u'x'), Char(u'3')},
     u"\r\n312",
     {3, 3},
     3,
     {U, C, U, C}},
    {"readonly_multi_enter_goes_to_next_line",
     kMulti | ES_READONLY,
     u"abc\r\ndef\r\nghi",
     nullptr,
     {SetSel(1, 1), Char(13), Char(13), Char(13)},
     u"abc\r\ndef\r\nghi",
     {10, 10},
     10,
     {}},
    {"uppercase_replacesel_keeps_dotless_i",
     kSingle | ES_UPPERCASE,
     u"",
     nullptr,
     {Msg(EM_REPLACESEL, FALSE, Text(u"ab\u0131\u0130z"))},
     u"AB\u0131\u0130Z",
     {5, 5},
     5,
     {U, C}},
    {"lowercase_typed_keeps_dotted_i",
     kSingle | ES_LOWERCASE,
     u"",
     nullptr,
     {Char(u'A'), Char(u'\u0130'), Char(u'\u0131')},
     u"a\u0130\u0131",
     {3, 3},
     3,
     {U, C, U, C, U, C}},

    // Keys of the plain control
    {"ctrl_shift_delete_nothing",
     kSingle,
     u"abc def",
     nullptr,
     {SetSel(1, 1), Key(VK_DELETE, kCtrl | kShift)},
     u"abc def",
     {1, 1},
     1,
     {}},
    {"ctrl_delete_to_line_end",
     kMulti,
     u"abc def\r\nxy",
     nullptr,
     {SetSel(1, 1), Key(VK_DELETE, kCtrl)},
     u"a\r\nxy",
     {1, 1},
     1,
     {U, C}},
};

INSTANTIATE_TEST_SUITE_P(Table, EditBehaviour, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

int SystemFontHeight(HWND edit) {
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

using EditFidelity = EditFixture;

// Without ES_AUTOVSCROLL a multi-line control takes no more lines than it shows: a line
// break, a paste or EM_REPLACESEL that would need another is refused whole.
TEST_F(EditFidelity, WithoutAutoVScrollTheVisibleLinesLimitTheText) {
    HWND probe = MakeEdit(ES_MULTILINE);
    const int h = SystemFontHeight(probe);
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, u"a", 200, 2 * h + h / 2);
    SendMessageW(edit, EM_SETSEL, 1, 1);
    SendMessageW(edit, WM_CHAR, 13, 1);  // the second line: it fits
    EXPECT_EQ(TextOf(edit), u"a\r\n");
    Notifications().clear();
    SendMessageW(edit, WM_CHAR, 13, 1);  // a third: refused
    EXPECT_EQ(TextOf(edit), u"a\r\n");
    EXPECT_EQ(Notifications(), (std::vector<WORD>{MAX, U, C}));
    SendMessageW(edit, WM_CHAR, u'b', 1);  // more on a line that is there: taken
    EXPECT_EQ(TextOf(edit), u"a\r\nb");

    SetClipboardUnits(u"1\r\n2");
    SendMessageW(edit, WM_PASTE, 0, 0);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x\r\ny"));
    EXPECT_EQ(TextOf(edit), u"a\r\nb");
    // A line break in place of one that goes keeps the count.
    SendMessageW(edit, EM_SETSEL, 1, 3);
    SetClipboardUnits(u"1\r\n2");
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u"a1\r\n2b");

    // With ES_AUTOVSCROLL, or once the control is taller, the lines are taken.
    HWND scrolling = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, u"a\r\nb", 200, 2 * h + h / 2);
    SendMessageW(scrolling, EM_SETSEL, 4, 4);
    SendMessageW(scrolling, WM_CHAR, 13, 1);
    EXPECT_EQ(TextOf(scrolling), u"a\r\nb\r\n");
    SetWindowPos(edit, nullptr, 0, 0, 200, 4 * h, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(edit, EM_SETSEL, 6, 6);
    SendMessageW(edit, WM_CHAR, 13, 1);
    EXPECT_EQ(TextOf(edit), u"a1\r\n2b\r\n");
}

// A wrapping control without ES_AUTOVSCROLL also counts the rows its lines wrap into:
// typing that would wrap onto a row it cannot show is refused, and the text, selection
// and the control's own undo stay as they were.
TEST_F(EditFidelity, WrappedRowsCountAgainstTheVisibleLines) {
    HWND probe = MakeEdit(ES_MULTILINE);
    const int h = SystemFontHeight(probe);
    HWND edit = MakeEdit(ES_MULTILINE, u"", 80, 2 * h + h / 2);  // two rows
    size_t typed = 0;
    for (; typed < 200; ++typed) {
        Notifications().clear();
        SendMessageW(edit, WM_CHAR, u'w', 1);
        if (Notifications() == std::vector<WORD>{MAX, U, C}) break;
    }
    ASSERT_LT(typed, 200u);  // refused once the two rows were full
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(TextOf(edit), std::u16string(typed, u'w'));
    EXPECT_EQ(SelOf(edit), (Selection{static_cast<DWORD>(typed), static_cast<DWORD>(typed)}));
    SendMessageW(edit, EM_UNDO, 0, 0);  // the typing before is still one unit
    EXPECT_EQ(TextOf(edit), u"");
}

// Without ES_AUTOHSCROLL a single-line control takes no text wider than itself: typing
// beyond is refused, a paste or a replacement is cut to what fits.
TEST_F(EditFidelity, WithoutAutoHScrollTheWidthLimitsASingleLine) {
    HWND edit = MakeEdit(0, u"", 60, 20);
    for (int i = 0; i < 40; ++i) SendMessageW(edit, WM_CHAR, u'w', 1);
    const size_t kept = TextOf(edit).size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 40u);
    Notifications().clear();
    SendMessageW(edit, WM_CHAR, u'w', 1);
    EXPECT_EQ(TextOf(edit).size(), kept);
    EXPECT_EQ(Notifications(), (std::vector<WORD>{MAX, U, C}));
    SendMessageW(edit, WM_CHAR, 8, 1);  // room again for one
    SendMessageW(edit, WM_CHAR, u'w', 1);
    EXPECT_EQ(TextOf(edit).size(), kept);

    // A paste or EM_REPLACESEL is cut to the width.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    SetClipboardUnits(std::u16string(40, u'w'));
    Notifications().clear();
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), std::u16string(kept, u'w'));
    EXPECT_EQ(Notifications(), (std::vector<WORD>{MAX, U, C}));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(u"iiiiiiiiiiiiiiiiiiiiiiiiii"));
    const std::u16string narrow = TextOf(edit);
    EXPECT_GT(narrow.size(), kept);  // narrower letters: more of them
    EXPECT_LT(narrow.size(), 26u);
    EXPECT_EQ(narrow, std::u16string(narrow.size(), u'i'));

    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, u"", 60, 20);
    for (int i = 0; i < 40; ++i) SendMessageW(scrolling, WM_CHAR, u'w', 1);
    EXPECT_EQ(TextOf(scrolling).size(), 40u);
}

// The view scrolling in a multi-line control is told with EN_VSCROLL: a text set that
// brings it back to the top, Ctrl+End, Enter at the bottom.
TEST_F(EditFidelity, ScrollingTheViewSendsEnVScroll) {
    HWND probe = MakeEdit(ES_MULTILINE);
    const int h = SystemFontHeight(probe);
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, u"1\r\n2\r\n3\r\n4\r\n5",
                         200, 2 * h + h / 2);
    auto heard = [](WORD code) {
        return std::count(Notifications().begin(), Notifications().end(), code);
    };
    SetModifiers(false, true);
    SendMessageW(edit, WM_KEYDOWN, VK_END, 1);
    SetModifiers(false, false);
    EXPECT_EQ(heard(EN_VSCROLL), 1);
    EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    Notifications().clear();
    SendMessageW(edit, WM_CHAR, 13, 1);  // a new last line: the view follows
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_VSCROLL, U, C}));
    Notifications().clear();
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"new"));
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_VSCROLL}));
    Notifications().clear();
    SendMessageW(edit, WM_CHAR, u'x', 1);  // no scrolling: no EN_VSCROLL
    EXPECT_EQ(heard(EN_VSCROLL), 0);
}

// Up and Down go to the point nearest below or above the caret, line after line.
TEST_F(EditFidelity, UpAndDownGoFromWhereTheCaretStands) {
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, u"long line one\r\nab\r\nthird line");
    SendMessageW(edit, EM_SETSEL, 9, 9);
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(SelOf(edit), (Selection{17, 17}));  // the end of the short line
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
    // Below the end of "ab", not below where the caret started.
    const LRESULT x = LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 16, 0)) +
                      (LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 16, 0)) -
                       LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 15, 0)));
    const LRESULT y = HIWORD(SendMessageW(edit, EM_POSFROMCHAR, 19, 0));
    const LRESULT below = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(x, y));
    EXPECT_EQ(SelOf(edit), (Selection{LOWORD(below), LOWORD(below)}));
    EXPECT_LT(SelOf(edit).start, 24u);
    SendMessageW(edit, WM_KEYDOWN, VK_UP, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_UP, 1);
    EXPECT_LT(SelOf(edit).start, 9u);
}

// Results: WM_CHAR and WM_KEYDOWN answer 1, so do EM_SETSEL and WM_SIZE; EM_POSFROMCHAR
// has no position at or past the end; EM_CHARFROMPOS gives the nearer side.
TEST_F(EditFidelity, ResultValues) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abc");
    EXPECT_EQ(SendMessageW(edit, WM_CHAR, u'x', 1), 1);
    EXPECT_EQ(SendMessageW(edit, WM_CHAR, 27, 1), 1);
    EXPECT_EQ(SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 1), 1);
    EXPECT_EQ(SendMessageW(edit, WM_KEYDOWN, VK_F5, 1), 1);
    EXPECT_EQ(SendMessageW(edit, EM_SETSEL, 0, 1), 1);
    EXPECT_EQ(SendMessageW(edit, WM_SIZE, 0, 0), 1);
    EXPECT_NE(SendMessageW(edit, EM_POSFROMCHAR, 3, 0), -1);  // "xabc": the last unit
    EXPECT_EQ(SendMessageW(edit, EM_POSFROMCHAR, 4, 0), -1);
    EXPECT_EQ(SendMessageW(edit, EM_POSFROMCHAR, 5, 0), -1);
    EXPECT_EQ(SendMessageW(MakeEdit(ES_MULTILINE), EM_POSFROMCHAR, 0, 0), -1);

    HWND wide = MakeEdit(ES_AUTOHSCROLL, u"WWW");
    const int left = LOWORD(SendMessageW(wide, EM_POSFROMCHAR, 1, 0));
    const int right = LOWORD(SendMessageW(wide, EM_POSFROMCHAR, 2, 0));
    const int half = (right - left + 1) / 2;
    EXPECT_EQ(LOWORD(SendMessageW(wide, EM_CHARFROMPOS, 0, MAKELPARAM(left + half - 1, 2))), 1);
    EXPECT_EQ(LOWORD(SendMessageW(wide, EM_CHARFROMPOS, 0, MAKELPARAM(left + half, 2))), 2);

    HWND readOnly = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, u"abc");
    EXPECT_EQ(SendMessageW(readOnly, EM_UNDO, 0, 0), 1);
    SendMessageW(readOnly, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x"));
    EXPECT_EQ(SendMessageW(readOnly, EM_UNDO, 0, 0), 1);
    EXPECT_EQ(TextOf(readOnly), u"xabc");
    HWND readOnlyMulti = MakeEdit(ES_MULTILINE | ES_READONLY, u"abc");
    SendMessageW(readOnlyMulti, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x"));
    EXPECT_EQ(SendMessageW(readOnlyMulti, EM_UNDO, 0, 0), 0);
}

// Hiding a focused control takes the focus from it: its parent hears EN_KILLFOCUS.
TEST_F(EditFidelity, HidingTheFocusedControlKillsItsFocus) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abc");
    SetFocus(edit);
    Notifications().clear();
    ShowWindow(edit, SW_HIDE);
    EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_KILLFOCUS}));
    EXPECT_NE(GetFocus(), edit);
    EXPECT_EQ(GetFocus(), parent_);
}

// An Edit that is not a child (a pop-up with an owner) tells its owner of its changes.
std::vector<WORD> g_ownerHeard;
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && lParam) g_ownerHeard.push_back(HIWORD(wParam));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(EditFidelity, AnEditWithoutWsChildNotifiesItsOwner) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"EditTestOwner";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND owner = CreateWindowExW(0, u"EditTestOwner", u"owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100,
                                20, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    g_ownerHeard.clear();
    SendMessageW(edit, WM_CHAR, u'a', 1);
    SendMessageW(edit, EM_LIMITTEXT, 1, 0);
    SendMessageW(edit, WM_CHAR, u'b', 1);
    EXPECT_EQ(g_ownerHeard, (std::vector<WORD>{U, C, MAX, U, C}));
    // The parent given at creation stays the one told, whatever SetParent does later.
    SetParent(edit, parent_);
    g_ownerHeard.clear();
    SendMessageW(edit, WM_CHAR, 8, 1);
    EXPECT_EQ(g_ownerHeard, (std::vector<WORD>{U, C}));
    DestroyWindow(edit);
    DestroyWindow(owner);
}

// EM_GETHANDLE gives a multi-line control's text as a local block the caller may read and
// write; EM_SETHANDLE gives the control a block whose text becomes its own.
TEST_F(EditFidelity, TextHandles) {
    HWND edit = MakeEdit(ES_MULTILINE, u"abc");
    auto handle = reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0));
    ASSERT_NE(handle, nullptr);
    ASSERT_GE(LocalSize(handle), 4 * sizeof(WCHAR));
    auto* units = static_cast<WCHAR*>(LocalLock(handle));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(std::u16string(units), u"abc");
    units[0] = u'X';  // writing through it is safe
    LocalUnlock(handle);
    // After a change the same block holds the new text, grown as needed.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"a longer text than before"));
    handle = reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0));
    units = static_cast<WCHAR*>(LocalLock(handle));
    EXPECT_EQ(std::u16string(units), u"a longer text than before");
    LocalUnlock(handle);

    HLOCAL given = LocalAlloc(LMEM_MOVEABLE, 32 * sizeof(WCHAR));
    auto* text = static_cast<WCHAR*>(LocalLock(given));
    std::memcpy(text, u"given\r\ntext", 12 * sizeof(WCHAR));
    LocalUnlock(given);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x"));
    SendMessageW(edit, EM_SETHANDLE, reinterpret_cast<WPARAM>(given), 0);
    LocalFree(handle);  // the block the control had is the caller's to free
    EXPECT_EQ(TextOf(edit), u"given\r\ntext");
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0)), given);

    // A block without a NUL is read within its size; a single-line control has none.
    HLOCAL unterminated = LocalAlloc(LMEM_MOVEABLE, 3 * sizeof(WCHAR));
    std::memcpy(LocalLock(unterminated), u"xyz", 3 * sizeof(WCHAR));
    LocalUnlock(unterminated);
    SendMessageW(edit, EM_SETHANDLE, reinterpret_cast<WPARAM>(unterminated), 0);
    EXPECT_EQ(TextOf(edit), u"xyz");
    LocalFree(given);
    EXPECT_EQ(SendMessageW(MakeEdit(ES_AUTOHSCROLL, u"abc"), EM_GETHANDLE, 0, 0), 0);
    DestroyWindow(edit);  // frees the block it holds
}

// A word-break procedure replaces the rule of Ctrl+Left and Ctrl+Right.
int g_breakCalls = 0;
int CALLBACK EveryUnitIsAWord(LPWSTR, int current, int length, int code) {
    ++g_breakCalls;
    if (code == WB_ISDELIMITER) return FALSE;
    if (code == WB_LEFT) return current > 0 ? current - 1 : 0;
    return current < length ? current + 1 : length;
}

TEST_F(EditFidelity, WordBreakProcedure) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abc def");
    EXPECT_EQ(SendMessageW(edit, EM_GETWORDBREAKPROC, 0, 0), 0);
    SendMessageW(edit, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&EveryUnitIsAWord));
    EXPECT_EQ(SendMessageW(edit, EM_GETWORDBREAKPROC, 0, 0),
              reinterpret_cast<LRESULT>(&EveryUnitIsAWord));
    g_breakCalls = 0;
    SetModifiers(false, true);
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(SelOf(edit), (Selection{2, 2}));
    SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 1);
    SetModifiers(false, false);
    EXPECT_EQ(SelOf(edit), (Selection{1, 1}));
    EXPECT_EQ(g_breakCalls, 3);
    SendMessageW(edit, EM_SETWORDBREAKPROC, 0, 0);  // the control's own rule again
    SetModifiers(false, true);
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 1);
    SetModifiers(false, false);
    EXPECT_EQ(SelOf(edit), (Selection{4, 4}));
}

// Word wrap breaks rows where the word-break procedure says.
int CALLBACK BreakAnywhere(LPWSTR, int current, int, int code) {
    return code == WB_ISDELIMITER ? FALSE : current;
}

TEST_F(EditFidelity, WordWrapFollowsTheWordBreakProcedure) {
    HWND edit = MakeEdit(ES_MULTILINE, u"", 90, 100);  // no ES_AUTOHSCROLL: it wraps
    const std::u16string text = u"aaaa bbbbbbbbbbbbbbbbbbbb cc";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const LRESULT wordRow = SendMessageW(edit, EM_LINEINDEX, 1, 0);
    EXPECT_EQ(wordRow, 5);  // the long word starts a row of its own
    SendMessageW(edit, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&BreakAnywhere));
    EXPECT_GT(SendMessageW(edit, EM_LINEINDEX, 1, 0), wordRow);  // rows filled to the width
    EXPECT_EQ(TextOf(edit), text);
    SendMessageW(edit, EM_SETWORDBREAKPROC, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 1, 0), wordRow);
}

// The formatting rectangle holds the text (until the size changes); the input method's
// status is kept and given back.
TEST_F(EditFidelity, FormattingRectangleAndImeStatus) {
    HWND edit = MakeEdit(ES_MULTILINE, u"", 200, 100);
    RECT rect{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_GE(rect.left, 0);
    EXPECT_LE(rect.right, 200);
    EXPECT_GT(rect.right, rect.left);
    EXPECT_GT(rect.bottom, rect.top);
    const RECT wanted{10, 5, 150, 80};
    SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wanted));
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(std::memcmp(&rect, &wanted, sizeof rect), 0);
    // The text stands in the rectangle, and rows wrap to its width.
    const std::u16string words = u"one two three four five six seven eight nine ten";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(words.c_str()));
    const LRESULT first = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    EXPECT_EQ(LOWORD(first), 10);
    EXPECT_EQ(HIWORD(first), 5);
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(11, 6))), 0);
    const LRESULT rows = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    const RECT narrow{10, 5, 60, 80};
    SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_GT(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), rows);
    SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wanted));
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), rows);
    const RECT moved{1, 1, -1, -1};
    SendMessageW(edit, EM_SETRECTNP, 1, reinterpret_cast<LPARAM>(&moved));
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, 11);
    EXPECT_EQ(rect.bottom, 79);
    SendMessageW(edit, EM_SETRECT, 0, 0);  // back to the default
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_LT(rect.left, 10);
    SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wanted));
    SetWindowPos(edit, nullptr, 0, 0, 220, 100, SWP_NOMOVE | SWP_NOZORDER);  // a new size:
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));      // the default
    EXPECT_LT(rect.left, 10);
    SendMessageW(edit, EM_GETRECT, 0, 0);  // no rectangle: nothing happens

    EXPECT_EQ(SendMessageW(edit, EM_GETIMESTATUS, EMSIS_COMPOSITIONSTRING, 0), 0);
    EXPECT_EQ(SendMessageW(edit, EM_SETIMESTATUS, EMSIS_COMPOSITIONSTRING, EIMES_GETCOMPSTRATONCE),
              0);
    EXPECT_EQ(
        SendMessageW(edit, EM_SETIMESTATUS, EMSIS_COMPOSITIONSTRING, EIMES_CANCELCOMPSTRINFOCUS),
        EIMES_GETCOMPSTRATONCE);
    EXPECT_EQ(SendMessageW(edit, EM_GETIMESTATUS, EMSIS_COMPOSITIONSTRING, 0),
              EIMES_CANCELCOMPSTRINFOCUS);
    EXPECT_EQ(SendMessageW(edit, EM_GETIMESTATUS, 7, 0), 0);
}

int CountGrey(HWND edit) {
    UpdateWindow(edit);
    RECT client{};
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (GetPixel(dc, x, y) == grey) ++count;
    ReleaseDC(edit, dc);
    return count;
}

// Text shows only inside the formatting rectangle.
TEST_F(EditFidelity, TextIsClippedToTheFormattingRectangle) {
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWW", 200, 40);
    const RECT area{10, 0, 60, 40};
    SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&area));
    UpdateWindow(edit);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    auto inkIn = [&](int x0, int x1) {
        HDC dc = GetDC(edit);
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x1; ++x)
                if (GetPixel(dc, x, y) == ink) ++count;
        ReleaseDC(edit, dc);
        return count;
    };
    EXPECT_GT(inkIn(10, 60), 0);
    EXPECT_EQ(inkIn(0, 10), 0);
    EXPECT_EQ(inkIn(60, 200), 0);
}

// The cue banner: grey text in an empty single-line control, hidden while it has the
// focus unless asked for, and never over text.
TEST_F(EditFidelity, CueBanner) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"", 150, 24);
    HWND other = MakeEdit(ES_AUTOHSCROLL, u"", 50, 24);
    WCHAR buffer[16] = {u'?'};
    EXPECT_TRUE(SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 16));
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_EQ(CountGrey(edit), 0);
    EXPECT_TRUE(SendMessageW(edit, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(u"Search")));
    EXPECT_TRUE(SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 16));
    EXPECT_EQ(std::u16string(buffer), u"Search");
    EXPECT_TRUE(SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 4));
    EXPECT_EQ(std::u16string(buffer), u"Sea");
    EXPECT_FALSE(SendMessageW(edit, EM_GETCUEBANNER, 0, 16));
    EXPECT_GT(CountGrey(edit), 0);

    SetFocus(edit);
    EXPECT_EQ(CountGrey(edit), 0);
    SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(u"Search"));
    EXPECT_GT(CountGrey(edit), 0);
    SendMessageW(edit, WM_CHAR, u'a', 1);
    EXPECT_EQ(CountGrey(edit), 0);
    SetFocus(other);

    HWND multi = MakeEdit(ES_MULTILINE, u"");
    EXPECT_FALSE(SendMessageW(multi, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(u"x")));
    EXPECT_EQ(CountGrey(multi), 0);
}

}  // namespace
