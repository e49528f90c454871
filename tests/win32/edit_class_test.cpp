// The Edit class's default processing through its messages: text and selection after a
// table of message sequences, notifications, the control's own undo, the clipboard, and
// defined answers to bad arguments.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "win32/edit_test_fixture.h"

namespace {

using edit_test::ClipboardText;
using edit_test::EditFixture;
using edit_test::Notifications;
using edit_test::Selection;
using edit_test::SelOf;
using edit_test::SetClipboardUnits;
using edit_test::TextOf;

// One message without its window handle, so the table can be built before any control exists. A
// pointer inside lParam is not owned and must stay valid until the message has been sent.
struct Msg {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Only the pointer is cast and no text is copied. String literals last for the whole program, so
// table rows may hold them; a local string has to outlive the SendMessageW call.
LPARAM Text(const char16_t* text) {
    return reinterpret_cast<LPARAM>(text);
}
// The low word of a WM_CHAR lParam is the repeat count, so the default means one key press. The
// table also passes 5 and 0 to show that one character is inserted either way.
Msg Char(char16_t c, LPARAM lParam = 1) {
    return {WM_CHAR, c, lParam};
}
// A negative start is sign-extended into the unsigned WPARAM, so -1 arrives as the all-ones value
// that the control can read back as -1. The end needs no cast because LPARAM is signed.
Msg SetSel(int start, int end) {
    return {EM_SETSEL, static_cast<WPARAM>(start), end};
}

// One table row: style, initial and clipboard set the scene, messages act on it, and text and sel
// are what must remain at the end. The name becomes part of the test name, so it must be unique
// and use only letters, digits and underscores.
struct MessageCase {
    const char* name;
    DWORD style;
    const char16_t* initial;
    const char16_t* clipboard;  // nullptr: leave the clipboard empty
    // Sent in order to one control, so later messages build on the state left by earlier ones. An
    // empty list checks the state straight after creation.
    std::vector<Msg> messages;
    std::u16string text;
    Selection sel;
};

// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be printed as a dump of the struct's bytes.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

// EditFixture already is a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base and make the class ambiguous.
class EditMessages : public EditFixture, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(EditMessages, GiveTextAndSelection) {
    const MessageCase& c = GetParam();
    // The clipboard outlives a control, so both branches put it in a known state and no row
    // depends on the one before. A null pointer and u"" are different inputs: the first leaves no
    // text at all, the second leaves a text of length zero.
    if (c.clipboard)
        SetClipboardUnits(c.clipboard);
    else
        edit_test::EmptyTheClipboard();
    HWND edit = MakeEdit(c.style, c.initial);
    // SendMessageW returns only when the message has been processed, so text and selection are
    // final after the loop. Return values are dropped here; other tests check them.
    for (const Msg& m : c.messages) SendMessageW(edit, m.msg, m.wParam, m.lParam);
    EXPECT_EQ(TextOf(edit), c.text);
    EXPECT_EQ(SelOf(edit), c.sel);
}

// Horizontal scrolling lets a single-line control take text wider than its window, so the expected
// texts do not depend on the font or the window width.
constexpr DWORD kSingle = ES_AUTOHSCROLL;
// In a multi-line control the same scroll style turns word wrap off, which leaves the line breaks
// in the text as the only ones.
constexpr DWORD kMulti = ES_MULTILINE | ES_AUTOHSCROLL;

// Positions count UTF-16 units, so U+1F600 takes two and the caret after it and one C1 character
// is 3. In the CR and LF row, "ab" with the caret at 1 becomes "a\r\nb" with the caret at 3 after
// character 13, and character 10 inserts a second pair and moves it to 5. In the paste row with
// limit 4, "ab" leaves room for two units, so "12345" is cut to "12". A Selection holds the lower
// position first, whatever order EM_SETSEL was given.
const MessageCase kMessageCases[] = {
    // Creation and WM_SETTEXT
    {"created_text_caret_at_0", kSingle, u"abc", nullptr, {}, u"abc", {0, 0}},
    {"settext_replaces_and_caret_0",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(1, 2), {WM_SETTEXT, 0, Text(u"xyz!")}},
     u"xyz!",
     {0, 0}},
    {"settext_null_is_empty", kSingle, u"abc", nullptr, {{WM_SETTEXT, 0, 0}}, u"", {0, 0}},
    {"settext_ignores_limit",
     kSingle,
     u"",
     nullptr,
     {{EM_LIMITTEXT, 2, 0}, {WM_SETTEXT, 0, Text(u"abcdef")}},
     u"abcdef",
     {0, 0}},
    // EM_SETSEL
    {"setsel_0_minus1_all", kSingle, u"abcd", nullptr, {SetSel(0, -1)}, u"abcd", {0, 4}},
    {"setsel_reversed_in_order", kSingle, u"abcd", nullptr, {SetSel(3, 1)}, u"abcd", {1, 3}},
    {"setsel_clamped", kSingle, u"abcd", nullptr, {SetSel(2, 100)}, u"abcd", {2, 4}},
    {"setsel_negative_end_means_end", kSingle, u"abcd", nullptr, {SetSel(1, -7)}, u"abcd", {1, 4}},
    {"setsel_negative_start_means_end",
     kSingle,
     u"abcd",
     nullptr,
     {SetSel(-2, 1)},
     u"abcd",
     {1, 4}},
    {"setsel_minus1_keeps_active_end",
     kSingle,
     u"abcd",
     nullptr,
     {SetSel(1, 3), SetSel(-1, 0)},
     u"abcd",
     {3, 3}},
    {"setsel_minus1_reversed_keeps_end",
     kSingle,
     u"abcd",
     nullptr,
     {SetSel(3, 1), SetSel(-1, 2)},
     u"abcd",
     {1, 1}},
    {"setsel_inside_crlf_accepted", kMulti, u"a\r\nb", nullptr, {SetSel(2, 2)}, u"a\r\nb", {2, 2}},
    // WM_CHAR
    {"char_replaces_selection",
     kSingle,
     u"abcd",
     nullptr,
     {SetSel(1, 3), Char(u'X')},
     u"aXd",
     {2, 2}},
    {"char_repeat_count_ignored",
     kSingle,
     u"",
     nullptr,
     {Char(u'x', 5), Char(u'y', 0)},
     u"xy",
     {2, 2}},
    {"char_0x7f_inserted", kSingle, u"ab", nullptr, {SetSel(2, 2), Char(0x7F)}, u"ab\x7F", {3, 3}},
    {"char_c1_and_surrogates_inserted",
     kSingle,
     u"",
     nullptr,
     {Char(0x85), Char(0xD83D), Char(0xDE00)},
     u"\x85\U0001F600",
     {3, 3}},
    {"char_other_controls_ignored",
     kSingle,
     u"ab",
     nullptr,
     {Char(2), Char(27), Char(31), Char(7)},
     u"ab",
     {0, 0}},
    {"char_cr_lf_tab_ignored_single",
     kSingle,
     u"ab",
     nullptr,
     {Char(13), Char(10), Char(9)},
     u"ab",
     {0, 0}},
    {"char_cr_and_lf_give_crlf_multi",
     kMulti,
     u"ab",
     nullptr,
     {SetSel(1, 1), Char(13), Char(10)},
     u"a\r\n\r\nb",
     {5, 5}},
    {"char_tab_multi", kMulti, u"ab", nullptr, {Char(9)}, u"\tab", {1, 1}},
    {"char_ctrl_a_selects_all", kSingle, u"abc", nullptr, {Char(1)}, u"abc", {0, 3}},
    {"backspace_unit", kSingle, u"abc", nullptr, {SetSel(2, 2), Char(8)}, u"ac", {1, 1}},
    {"backspace_at_0", kSingle, u"abc", nullptr, {Char(8)}, u"abc", {0, 0}},
    {"backspace_crlf_pair_multi",
     kMulti,
     u"a\r\nb",
     nullptr,
     {SetSel(3, 3), Char(8)},
     u"ab",
     {1, 1}},
    {"backspace_lf_only_single",
     kSingle,
     u"a\r\nb",
     nullptr,
     {SetSel(3, 3), Char(8)},
     u"a\rb",
     {2, 2}},
    {"backspace_selection", kMulti, u"a\r\nb", nullptr, {SetSel(0, 3), Char(8)}, u"b", {0, 0}},
    // Styles
    {"number_filters_typing",
     ES_NUMBER,
     u"",
     nullptr,
     {Char(u'a'), Char(u'5'), Char(u' '), Char(u'7')},
     u"57",
     {2, 2}},
    {"number_does_not_filter_paste", ES_NUMBER, u"", u"a1", {{WM_PASTE, 0, 0}}, u"a1", {2, 2}},
    {"uppercase_typed_and_pasted",
     ES_UPPERCASE,
     u"",
     u"mixed Case",
     {Char(u'a'), {WM_PASTE, 0, 0}},
     u"AMIXED CASE",
     {11, 11}},
    {"uppercase_settext",
     ES_UPPERCASE,
     u"",
     nullptr,
     {{WM_SETTEXT, 0, Text(u"abc")}},
     u"ABC",
     {0, 0}},
    {"lowercase_created_and_typed",
     ES_LOWERCASE,
     u"ABC",
     nullptr,
     {SetSel(3, 3), Char(u'D')},
     u"abcd",
     {4, 4}},
    {"readonly_typing_ignored",
     ES_READONLY,
     u"abc",
     nullptr,
     {SetSel(1, 2), Char(u'x'), Char(8), {WM_CLEAR, 0, 0}},
     u"abc",
     {1, 2}},
    {"readonly_paste_ignored", ES_READONLY, u"abc", u"zz", {{WM_PASTE, 0, 0}}, u"abc", {0, 0}},
    {"readonly_cut_keeps_text",
     ES_READONLY,
     u"abc",
     nullptr,
     {SetSel(0, 1), {WM_CUT, 0, 0}},
     u"abc",
     {0, 1}},
    {"readonly_replacesel_changes",
     ES_READONLY,
     u"abc",
     nullptr,
     {SetSel(0, 1), {EM_REPLACESEL, 0, Text(u"Z")}},
     u"Zbc",
     {1, 1}},
    {"readonly_settext_changes",
     ES_READONLY,
     u"abc",
     nullptr,
     {{WM_SETTEXT, 0, Text(u"new")}},
     u"new",
     {0, 0}},
    {"setreadonly_then_typing_ignored",
     kSingle,
     u"",
     nullptr,
     {{EM_SETREADONLY, TRUE, 0}, Char(u'x')},
     u"",
     {0, 0}},
    {"setreadonly_off_again",
     ES_READONLY,
     u"",
     nullptr,
     {{EM_SETREADONLY, FALSE, 0}, Char(u'x')},
     u"x",
     {1, 1}},
    {"password_cut_does_nothing",
     ES_PASSWORD,
     u"secret",
     nullptr,
     {SetSel(0, 3), {WM_CUT, 0, 0}},
     u"secret",
     {0, 3}},
    {"password_clear_deletes",
     ES_PASSWORD,
     u"secret",
     nullptr,
     {SetSel(0, 3), {WM_CLEAR, 0, 0}},
     u"ret",
     {0, 0}},
    // Limit
    {"limit_refuses_typing",
     kSingle,
     u"",
     nullptr,
     {{EM_LIMITTEXT, 3, 0}, Char(u'a'), Char(u'b'), Char(u'c'), Char(u'd')},
     u"abc",
     {3, 3}},
    {"limit_allows_replacing_selection",
     kSingle,
     u"abc",
     nullptr,
     {{EM_LIMITTEXT, 3, 0}, SetSel(0, 1), Char(u'Z')},
     u"Zbc",
     {1, 1}},
    {"limit_crlf_needs_two",
     kMulti,
     u"ab",
     nullptr,
     {{EM_LIMITTEXT, 3, 0}, Char(13)},
     u"ab",
     {0, 0}},
    {"limit_cuts_paste",
     kSingle,
     u"ab",
     u"12345",
     {{EM_LIMITTEXT, 4, 0}, SetSel(2, 2), {WM_PASTE, 0, 0}},
     u"ab12",
     {4, 4}},
    {"limit_full_paste_keeps_selection",
     kSingle,
     u"abcd",
     u"123",
     {{EM_LIMITTEXT, 4, 0}, SetSel(1, 1), {WM_PASTE, 0, 0}},
     u"abcd",
     {1, 1}},
    {"limit_cuts_replacesel",
     kSingle,
     u"ab",
     nullptr,
     {{EM_LIMITTEXT, 3, 0}, SetSel(2, 2), {EM_REPLACESEL, TRUE, Text(u"xyz")}},
     u"abx",
     {3, 3}},
    // Paste
    {"paste_single_cut_at_crlf", kSingle, u"", u"ab\r\ncd", {{WM_PASTE, 0, 0}}, u"ab", {2, 2}},
    {"paste_single_cut_at_lf", kSingle, u"", u"ab\ncd", {{WM_PASTE, 0, 0}}, u"ab", {2, 2}},
    {"paste_single_keeps_lone_cr", kSingle, u"", u"a\rb\ncd", {{WM_PASTE, 0, 0}}, u"a\rb", {3, 3}},
    {"paste_single_leading_lf_deletes_selection",
     kSingle,
     u"xyz",
     u"\nabc",
     {SetSel(0, 2), {WM_PASTE, 0, 0}},
     u"z",
     {0, 0}},
    {"paste_multi_verbatim",
     kMulti,
     u"[]",
     u"a\nb\r\nc\r",
     {SetSel(1, 1), {WM_PASTE, 0, 0}},
     u"[a\nb\r\nc\r]",
     {8, 8}},
    {"paste_no_text_deletes_selection",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(0, 2), {WM_PASTE, 0, 0}},
     u"c",
     {0, 0}},
    {"paste_empty_text_deletes_selection",
     kMulti,
     u"abc",
     u"",
     {SetSel(1, 3), {WM_PASTE, 0, 0}},
     u"a",
     {1, 1}},
    {"paste_no_text_without_selection_nothing",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(1, 1), {WM_PASTE, 0, 0}},
     u"abc",
     {1, 1}},
    {"paste_replaces_selection",
     kSingle,
     u"abc",
     u"XY",
     {SetSel(0, 2), {WM_PASTE, 0, 0}},
     u"XYc",
     {2, 2}},
    // Clear, cut and replace
    {"clear_empty_selection_nothing",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(1, 1), {WM_CLEAR, 0, 0}},
     u"abc",
     {1, 1}},
    {"cut_deletes", kSingle, u"abc", nullptr, {SetSel(1, 3), {WM_CUT, 0, 0}}, u"a", {1, 1}},
    {"replacesel_null_deletes",
     kSingle,
     u"abc",
     nullptr,
     {SetSel(1, 2), {EM_REPLACESEL, TRUE, 0}},
     u"ac",
     {1, 1}},
    // The control's own undo
    {"undo_typing_run",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), Char(u'b'), {EM_UNDO, 0, 0}},
     u"",
     {0, 0}},
    {"undo_twice_redoes",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), Char(u'b'), {EM_UNDO, 0, 0}, {WM_UNDO, 0, 0}},
     u"ab",
     {0, 2}},
    {"undo_typing_before_typed_joins",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), SetSel(0, 0), Char(u'b'), {EM_UNDO, 0, 0}},
     u"",
     {0, 0}},
    {"undo_typing_elsewhere_new_unit",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), Char(u'b'), SetSel(1, 1), Char(u'c'), {EM_UNDO, 0, 0}},
     u"ab",
     {1, 1}},
    {"undo_backspaces_selects",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), Char(u'b'), Char(u'c'), SetSel(3, 3), Char(8), Char(8), {EM_UNDO, 0, 0}},
     u"abc",
     {1, 3}},
    {"undo_clear_selects",
     kMulti,
     u"",
     nullptr,
     {{WM_SETTEXT, 0, Text(u"one\r\ntwo")}, SetSel(2, 6), {WM_CLEAR, 0, 0}, {EM_UNDO, 0, 0}},
     u"one\r\ntwo",
     {2, 6}},
    {"undo_paste_restores_selection",
     kSingle,
     u"abc",
     u"Z",
     {SetSel(1, 2), {WM_PASTE, 0, 0}, {EM_UNDO, 0, 0}},
     u"abc",
     {1, 2}},
    {"undo_nothing_after_settext",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), {WM_SETTEXT, 0, Text(u"b")}, {EM_UNDO, 0, 0}},
     u"b",
     {0, 0}},
    {"undo_replacesel_true",
     kSingle,
     u"ab",
     nullptr,
     {SetSel(2, 2), {EM_REPLACESEL, TRUE, Text(u"cd")}, {EM_UNDO, 0, 0}},
     u"ab",
     {2, 2}},
    {"undo_replacesel_false_empties",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), {EM_REPLACESEL, FALSE, Text(u"b")}, {EM_UNDO, 0, 0}},
     u"ab",
     {2, 2}},
    {"undo_readonly_nothing",
     kSingle,
     u"",
     nullptr,
     {Char(u'a'), {EM_SETREADONLY, TRUE, 0}, {EM_UNDO, 0, 0}},
     u"a",
     {1, 1}},
    {"ctrl_z_char_undoes", kSingle, u"", nullptr, {Char(u'a'), Char(26)}, u"", {0, 0}},
};

// ValuesIn copies the rows, and the lambda replaces GoogleTest's numeric suffixes with the row
// names. A row can then be run alone with a filter such as
// Table/EditMessages.GiveTextAndSelection/backspace_at_0.
INSTANTIATE_TEST_SUITE_P(Table, EditMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EditClass = EditFixture;

// One control goes through the whole list, so a step's expected codes depend on the text,
// selection and limit left by the steps before it. Inserting or reordering steps changes what the
// later ones should report.
TEST_F(EditClass, NotifiesTheParentOfChanges) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    struct Step {
        Msg msg;
        std::vector<WORD> codes;
    };
    // After the third step the text is "xbc" with the caret at 1, so a limit of 3 leaves no room
    // for 'y' or "zz". Selecting one unit frees one place, so "12" is cut to "1", which still
    // reports EN_MAXTEXT. The WM_CLEAR that follows is silent because the replacement left an
    // empty selection.
    const std::vector<Step> steps = {
        {{WM_SETTEXT, 0, Text(u"abc")}, {EN_UPDATE, EN_CHANGE}},
        {SetSel(0, 1), {}},
        {Char(u'x'), {EN_UPDATE, EN_CHANGE}},
        {Char(2), {}},
        {{EM_LIMITTEXT, 3, 0}, {}},
        // Refused or cut text: EN_MAXTEXT, then EN_UPDATE and EN_CHANGE all the same.
        {Char(u'y'), {EN_MAXTEXT, EN_UPDATE, EN_CHANGE}},
        {{EM_REPLACESEL, TRUE, Text(u"zz")}, {EN_MAXTEXT, EN_UPDATE, EN_CHANGE}},
        {SetSel(0, 1), {}},
        {{EM_REPLACESEL, TRUE, Text(u"12")}, {EN_MAXTEXT, EN_UPDATE, EN_CHANGE}},
        {{WM_CLEAR, 0, 0}, {}},
        {{EM_UNDO, 0, 0}, {EN_UPDATE, EN_CHANGE, EN_CHANGE}},
        {Char(8), {EN_UPDATE, EN_CHANGE}},  // Backspace never hits the limit
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Each comparison must see the codes of one message alone. In the first round this also
        // drops whatever creating the control may have recorded.
        Notifications().clear();
        SendMessageW(edit, steps[i].msg.msg, steps[i].msg.wParam, steps[i].msg.lParam);
        EXPECT_EQ(Notifications(), steps[i].codes) << "step " << i;
    }
}

// SendMessageW does not return until the control's procedure does, so here the window dies while
// its own handler is still running. After each notification the control has to notice that and
// stop, without touching its state or notifying again.
TEST_F(EditClass, AParentMayDestroyTheControlWhileBeingNotified) {
    struct DestroyCase {
        WORD code;
        Msg msg;
        std::vector<WORD> heard;
    };
    // The heard lists end at the code that triggered the destruction: when EN_UPDATE kills the
    // control, no EN_CHANGE may follow. In the EN_MAXTEXT case the text is "!abc", four units
    // under a limit of 5, so the twelve units of the replacement cannot fit.
    const std::vector<DestroyCase> cases = {
        {EN_UPDATE, Char(u'x'), {EN_UPDATE}},
        {EN_CHANGE, Char(u'x'), {EN_UPDATE, EN_CHANGE}},
        {EN_MAXTEXT, {EM_REPLACESEL, TRUE, Text(u"far too long")}, {EN_MAXTEXT}},
        {EN_CHANGE, {WM_SETTEXT, 0, Text(u"new")}, {EN_UPDATE, EN_CHANGE}},
        {EN_CHANGE, {WM_UNDO, 0, 0}, {EN_UPDATE, EN_CHANGE}},
        {EN_SETFOCUS, {WM_SETFOCUS, 0, 0}, {EN_SETFOCUS}},
    };
    for (const DestroyCase& c : cases) {
        // Each case destroys its control, so the next one needs a new window with the same text,
        // limit and undo state.
        HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abc");
        SendMessageW(edit, EM_LIMITTEXT, 5, 0);
        SendMessageW(edit, WM_CHAR, u'!', 1);  // something to undo
        Notifications().clear();
        // Armed only after the setup, because typing '!' sends EN_UPDATE and EN_CHANGE itself and
        // would destroy the control too early.
        edit_test::DestroyOn() = c.code;
        SendMessageW(edit, c.msg.msg, c.msg.wParam, c.msg.lParam);
        // Disarmed before the next round, whose setup would otherwise trigger the destruction.
        // Zero matches none of the edit notification codes.
        edit_test::DestroyOn() = 0;
        EXPECT_FALSE(IsWindow(edit)) << c.code;
        EXPECT_EQ(Notifications(), c.heard) << c.code;
    }
}

TEST_F(EditClass, FocusNotifications) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SetFocus(edit);
    // The list is not cleared after MakeEdit, so this also requires that creating the control
    // notifies nothing.
    EXPECT_EQ(Notifications(), std::vector<WORD>{EN_SETFOCUS});
    // Without this the second comparison would still see EN_SETFOCUS in front of EN_KILLFOCUS.
    Notifications().clear();
    SetFocus(parent_);
    EXPECT_EQ(Notifications(), std::vector<WORD>{EN_KILLFOCUS});
}

// Follows the undo buffer through being filled, undone, emptied and discarded. Both kinds of
// control run the same sequence because they differ only in what an undo with an empty buffer
// returns.
TEST_F(EditClass, CanUndoAndUndoResults) {
    for (DWORD style : {DWORD{ES_AUTOHSCROLL}, DWORD{ES_MULTILINE}}) {
        const bool multi = (style & ES_MULTILINE) != 0;
        HWND edit = MakeEdit(style, u"start");
        EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        // With nothing to undo a single-line control answers TRUE, a multi-line FALSE.
        EXPECT_EQ(SendMessageW(edit, EM_UNDO, 0, 0), multi ? FALSE : TRUE);
        EXPECT_EQ(SendMessageW(edit, WM_UNDO, 0, 0), multi ? FALSE : TRUE);
        // Typing creates the first undo record, so from here both styles must give the same
        // answers.
        SendMessageW(edit, WM_CHAR, u'x', 1);
        EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        EXPECT_TRUE(SendMessageW(edit, EM_UNDO, 0, 0));
        EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));  // an undo can be undone
        // The undo has just left a record that could redo the typing, so there is something for
        // this message to remove.
        SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
        EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        SendMessageW(edit, EM_REPLACESEL, TRUE, Text(u"y"));
        EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        // A replacement with FALSE is not recorded, and it also throws away the record of "y".
        // Keeping that record would leave positions that no longer match the changed text.
        SendMessageW(edit, EM_REPLACESEL, FALSE, Text(u"z"));
        EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        // Typed first so that a record exists; otherwise the FALSE after WM_SETTEXT would prove
        // nothing.
        SendMessageW(edit, WM_CHAR, u'x', 1);
        SendMessageW(edit, WM_SETTEXT, 0, Text(u"fresh"));
        EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        DestroyWindow(edit);
    }
}

TEST_F(EditClass, ModifiedFlag) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abc");
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    SendMessageW(edit, WM_CHAR, u'x', 1);
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    // Set by hand because the flag is already FALSE at this point. Only then does the last check
    // show that WM_SETTEXT clears it.
    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
    SendMessageW(edit, WM_SETTEXT, 0, Text(u"new"));
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
}

// Zero asks for the largest limit, which differs between the two kinds of control. Both start at
// 30000.
TEST_F(EditClass, LimitValues) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    HWND multi = MakeEdit(ES_MULTILINE);
    EXPECT_EQ(SendMessageW(multi, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageW(multi, EM_SETLIMITTEXT, 0, 0);
    // Where LRESULT has 64 bits, the unsigned literal is compared as 4294967295, so an answer
    // sign-extended to -1 would fail.
    EXPECT_EQ(SendMessageW(multi, EM_GETLIMITTEXT, 0, 0), 0xFFFFFFFF);
    SendMessageW(edit, EM_LIMITTEXT, 10, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 10);
    // As a WPARAM, -1 is the largest unsigned value. A single-line control has to bring it down to
    // its own maximum instead of storing it or reading it as negative.
    SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditClass, LineMessages) {
    // The lines start at 0, 5, 16 and 18: "one" fills 0 to 2 with its CR LF at 3 and 4, "two
    // three" fills 5 to 13, the third line is empty, and "z" at 18 ends the text at 19.
    HWND edit = MakeEdit(ES_MULTILINE, u"one\r\ntwo three\r\n\r\nz");
    struct Query {
        UINT msg;
        WPARAM wParam;
        LRESULT expected;
    };
    SendMessageW(edit, EM_SETSEL, 7, 14);  // "o three": from 'o' to the end of its line
    // EM_LINEINDEX takes a line number, while EM_LINELENGTH and EM_LINEFROMCHAR take a character
    // position. For EM_LINELENGTH, -1 asks for the unselected units on the selection's lines: nine
    // on the second line less the seven selected gives 2. Position 19 is the end of the text and
    // still belongs to the last line; 20 does not.
    const std::vector<Query> queries = {
        {EM_GETLINECOUNT, 0, 4},
        {EM_LINEINDEX, 0, 0},
        {EM_LINEINDEX, 1, 5},
        {EM_LINEINDEX, 3, 18},
        {EM_LINEINDEX, 4, -1},
        {EM_LINEINDEX, static_cast<WPARAM>(-1), 5},  // the caret's line
        {EM_LINEINDEX, static_cast<WPARAM>(-5), -1},
        {EM_LINELENGTH, 0, 3},
        {EM_LINELENGTH, 9, 9},
        {EM_LINELENGTH, 16, 0},
        {EM_LINELENGTH, 19, 1},
        {EM_LINELENGTH, 20, 0},                       // past the end
        {EM_LINELENGTH, static_cast<WPARAM>(-1), 2},  // "tw" before the selection
        {EM_LINEFROMCHAR, 0, 0},
        {EM_LINEFROMCHAR, 5, 1},
        {EM_LINEFROMCHAR, 4, 0},  // between CR and LF: the line before
        {EM_LINEFROMCHAR, 18, 3},
        {EM_LINEFROMCHAR, 100, 3},
        {EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 1},
    };
    for (const Query& q : queries)
        EXPECT_EQ(SendMessageW(edit, q.msg, q.wParam, 0), q.expected)
            << std::hex << q.msg << " " << std::dec << static_cast<INT>(q.wParam);

    // In a single-line control CR and LF are ordinary characters, so this text is one line of six
    // units and position 3, the LF, lies within it.
    HWND single = MakeEdit(ES_AUTOHSCROLL, u"ab\r\ncd");
    EXPECT_EQ(SendMessageW(single, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(single, EM_LINEINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessageW(single, EM_LINEINDEX, 1, 0), 0);  // its one line, whatever is asked
    EXPECT_EQ(SendMessageW(single, EM_LINEINDEX, 7, 0), 0);
    EXPECT_EQ(SendMessageW(single, EM_LINELENGTH, 3, 0), 6);
    EXPECT_EQ(SendMessageW(single, EM_LINEFROMCHAR, 5, 0), 0);
}

// EM_GETLINE has no size parameter: the caller stores the capacity in the first unit of the
// buffer, and the control overwrites it with text. The helper therefore has to set it again before
// each call.
TEST_F(EditClass, GetLineHonoursTheBufferSize) {
    HWND edit = MakeEdit(ES_MULTILINE, u"first\r\nsecond");
    WCHAR buffer[16];
    auto getLine = [&](WPARAM line, WORD size) {
        // The filler shows how far the control wrote. After "second" the seventh unit must still
        // be '#', so not even a terminating NUL is added.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        buffer[0] = static_cast<WCHAR>(size);
        return SendMessageW(edit, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer));
    };
    EXPECT_EQ(getLine(1, 10), 6);
    EXPECT_EQ(std::u16string(buffer, 7), u"second#");
    EXPECT_EQ(getLine(0, 3), 3);  // cut to the buffer, nothing written past it
    EXPECT_EQ(std::u16string(buffer, 4), u"fir#");
    EXPECT_EQ(getLine(2, 10), 0);
    // Here -1 is just a line that does not exist, unlike in EM_LINEINDEX where it means the
    // caret's line.
    EXPECT_EQ(getLine(static_cast<WPARAM>(-1), 10), 0);
    EXPECT_EQ(getLine(0, 0), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 0, 0), 0);

    HWND single = MakeEdit(ES_AUTOHSCROLL, u"only");
    EXPECT_EQ(getLine(0, 10), 5);  // the multi-line control still answers
    // The call above left 'f' in the first unit, which would be read as a capacity far larger than
    // these 16 units.
    buffer[0] = 10;
    EXPECT_EQ(SendMessageW(single, EM_GETLINE, 7, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer, 4), u"only");
}

// Null pointers and tiny buffers must give a fixed answer and leave memory alone. The selection
// from 1 to 3 set at the start survives the read-only queries and is what the null replacement
// later deletes.
TEST_F(EditClass, BadArgumentsGetDefinedAnswers) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"hello");
    SendMessageW(edit, EM_SETSEL, 1, 3);
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELRESULT(1, 3));
    DWORD end = 0;
    // Either output pointer may be null on its own; the packed return value stays complete.
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end)), MAKELRESULT(1, 3));
    EXPECT_EQ(end, 3u);

    WCHAR buffer[4] = {u'#', u'#', u'#', u'#'};
    // With a capacity of zero there is no room even for the NUL, so the buffer stays untouched. A
    // capacity of 1 below stores just the NUL and still returns 0.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 10, 0), 0);
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], 0);
    // The capacity includes the NUL but the result does not: 3 gives "he" and a NUL, and returns
    // 2.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
    // The length is given explicitly because a string built from the literal alone would stop at
    // the NUL and leave out the unit being checked.
    EXPECT_EQ(std::u16string(buffer, 3), std::u16string(u"he\0", 3));
    EXPECT_EQ(buffer[3], u'#');

    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 0, 0), 0);
    // A null text counts as empty, so the selected "el" is deleted and "hlo" remains.
    SendMessageW(edit, EM_REPLACESEL, TRUE, 0);
    EXPECT_EQ(TextOf(edit), u"hlo");
    EXPECT_TRUE(SendMessageW(edit, WM_SETTEXT, 0, 0));
    EXPECT_EQ(TextOf(edit), u"");
}

// Extreme arguments to the messages that scroll, place or measure: the text never changes,
// the selection stays inside the text, the first visible line is a line of the text, and
// the sanitizer build sees no overflow or read out of bounds.
TEST_F(EditClass, ExtremeArgumentsKeepTheControlConsistent) {
    // Sign-extended to the full width of LPARAM. Adding either value to a scroll position or a
    // line number overflows an int unless the control limits it first.
    constexpr LPARAM kMin = static_cast<LPARAM>(INT_MIN);
    constexpr LPARAM kMax = static_cast<LPARAM>(INT_MAX);
    // The calls share one control, so each starts from the state left by the one before, and the
    // order matters. Button down, move and up form a drag between opposite corners, since 0x8000
    // is -32768 as a signed 16-bit coordinate. The last EM_SCROLLCARET comes after a WM_SIZE that
    // reports an empty client area.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } calls[] = {
        {EM_LINESCROLL, static_cast<WPARAM>(kMin), kMin},
        {EM_LINESCROLL, static_cast<WPARAM>(kMax), kMax},
        {EM_LINESCROLL, 0, -1},
        {EM_SETSEL, static_cast<WPARAM>(kMax), kMin},
        {EM_SETSEL, static_cast<WPARAM>(-2), -3},
        {EM_CHARFROMPOS, 0, MAKELPARAM(0x8000, 0x8000)},
        {EM_CHARFROMPOS, 0, MAKELPARAM(0x7FFF, 0x7FFF)},
        {EM_POSFROMCHAR, static_cast<WPARAM>(-1), 0},
        {EM_LINEINDEX, static_cast<WPARAM>(kMax), 0},
        {EM_LINELENGTH, static_cast<WPARAM>(kMax), 0},
        {EM_LINEFROMCHAR, static_cast<WPARAM>(kMax), 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 0x8000), MAKELPARAM(20, 20)},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 0x7FFF), MAKELPARAM(20, 20)},
        {WM_LBUTTONDOWN, 0, MAKELPARAM(0x8000, 0x8000)},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0x7FFF, 0x7FFF)},
        {WM_LBUTTONUP, 0, MAKELPARAM(0x7FFF, 0x7FFF)},
        {WM_LBUTTONDBLCLK, 0, MAKELPARAM(0x8000, 0x7FFF)},
        {EM_SCROLLCARET, 0, 0},
        {EM_LIMITTEXT, static_cast<WPARAM>(-1), 0},
        {WM_SIZE, 0, MAKELPARAM(0, 0)},
        {EM_SCROLLCARET, 0, 0},
    };
    const char16_t* text = u"one two\r\nthree\r\n\r\nfour five six seven eight nine ten";
    // The three styles cover different layouts: a single line, multi-line text with word wrap, and
    // multi-line text that scrolls both ways without wrapping.
    for (DWORD style : {DWORD{ES_AUTOHSCROLL}, DWORD{ES_MULTILINE},
                        DWORD{ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL}}) {
        SCOPED_TRACE(style);
        HWND edit = MakeEdit(style, text, 80, 30);
        for (const auto& call : calls) {
            SCOPED_TRACE(call.message);
            SendMessageW(edit, call.message, call.wParam, call.lParam);
            EXPECT_EQ(TextOf(edit), text);
            const Selection sel = SelOf(edit);
            EXPECT_LE(sel.start, sel.end);
            EXPECT_LE(sel.end, std::u16string(text).size());
            // A single-line control answers EM_GETFIRSTVISIBLELINE with a character index, so
            // comparing it with the line count makes sense only for multi-line styles.
            if (style & ES_MULTILINE) {
                const LRESULT first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
                EXPECT_GE(first, 0);
                EXPECT_LT(first, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
            }
        }
        DestroyWindow(edit);
    }
}

// Covers a length scan that reads several units at once: the text starts at different alignments
// and its NUL falls at different places within a block.
TEST_F(EditClass, SetTextFindsTheEndWhereverTheTextStartsAndEnds) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    // With two-byte units, offsets 0 to 8 pass through each position in a 16-byte block and return
    // to an aligned one. The highest index written is 8 + 39 + 1 = 48, well inside the 64 units.
    alignas(16) WCHAR buffer[64];
    for (size_t offset = 0; offset < 9; ++offset) {
        for (size_t length = 0; length < 40; ++length) {
            // The units behind the terminator are not zero, so a scan that misses the NUL reports
            // too great a length.
            std::fill(std::begin(buffer), std::end(buffer), u'x');
            buffer[offset + length] = 0;
            buffer[offset + length + 1] = 0;
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer + offset));
            ASSERT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(length))
                << "offset " << offset;
            // Selecting everything first makes the replacement the whole content, so its length
            // must again equal the text's. This checks that EM_REPLACESEL finds the end as
            // WM_SETTEXT does.
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(buffer + offset));
            ASSERT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(length));
        }
    }
}

// A caller's text may end where its memory does: the messages that take a NUL-terminated text read
// nothing after the NUL. Each text stands in a heap block of exactly its size (which the address
// sanitizer guards) and again with its NUL as the last unit before a page that cannot be read
// (which faults in every build).
TEST_F(EditClass, TextsAreReadNoFurtherThanTheirNul) {
    const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pPages =
        mmap(nullptr, 2 * nPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pPages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pPages) + nPage, nPage, PROT_NONE), 0);
    // Points just past the readable page. It is never dereferenced and only serves to count back
    // from.
    auto* pPageEnd = reinterpret_cast<WCHAR*>(static_cast<char*>(pPages) + nPage);
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    for (size_t length = 0; length < 40; ++length) {
        std::vector<WCHAR> heap(length + 1, u'x');
        heap[length] = 0;
        // The extra unit is the NUL: for length 0 it alone fills the last two bytes of the page,
        // and for 39 the text starts 40 units before the end.
        WCHAR* pAtPageEnd = pPageEnd - (length + 1);
        std::copy(heap.begin(), heap.end(), pAtPageEnd);
        for (const WCHAR* text :
             {static_cast<const WCHAR*>(heap.data()), static_cast<const WCHAR*>(pAtPageEnd)}) {
            const auto lParam = reinterpret_cast<LPARAM>(text);
            SendMessageW(edit, WM_SETTEXT, 0, lParam);
            ASSERT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(length));
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SendMessageW(edit, EM_REPLACESEL, FALSE, lParam);
            ASSERT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(length));
            // The window text given at creation is a separate way into the control, so it gets the
            // same two placements as the messages.
            HWND created = CreateWindowExW(0, u"Edit", text, WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100,
                                           20, parent_, nullptr, nullptr, nullptr);
            ASSERT_NE(created, nullptr);
            EXPECT_EQ(SendMessageW(created, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(length));
            DestroyWindow(created);
        }
    }
    munmap(pPages, 2 * nPage);
}

TEST_F(EditClass, GetSelAnswersMinusOneBeyond16Bits) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    // The end must exceed 65535, because the return value of EM_GETSEL has only 16 bits for each
    // position. Packed there, 69999 would come out as 4463, so the answer is -1 and the full
    // values arrive through the pointers.
    const std::u16string big(70000, u'x');
    SendMessageW(edit, WM_SETTEXT, 0, Text(big.c_str()));
    SendMessageW(edit, EM_SETSEL, 10, 69999);
    DWORD start = 0, end = 0;
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end)),
              -1);
    EXPECT_EQ(start, 10u);
    EXPECT_EQ(end, 69999u);
}

TEST_F(EditClass, CopyAndCutPutTheSelectionOnTheClipboard) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"hello world");
    // A marker that must survive: copying or cutting an empty selection may not even empty the
    // clipboard.
    SetClipboardUnits(u"before");
    SendMessageW(edit, EM_SETSEL, 3, 3);
    EXPECT_EQ(SendMessageW(edit, WM_COPY, 0, 0), 0);
    EXPECT_EQ(SendMessageW(edit, WM_CUT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(edit, WM_CLEAR, 0, 0), 0);
    EXPECT_EQ(ClipboardText(), u"before");  // nothing selected: nothing copied

    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), u"hello");
    EXPECT_EQ(TextOf(edit), u"hello world");
    SendMessageW(edit, EM_SETSEL, 5, 11);
    SendMessageW(edit, WM_CUT, 0, 0);
    EXPECT_EQ(ClipboardText(), u" world");
    EXPECT_EQ(TextOf(edit), u"hello");

    // Cut on a read-only control does half its work: the text reaches the clipboard but is not
    // deleted.
    HWND readOnly = MakeEdit(ES_READONLY, u"fixed");
    SendMessageW(readOnly, EM_SETSEL, 0, 3);
    SendMessageW(readOnly, WM_CUT, 0, 0);
    EXPECT_EQ(ClipboardText(), u"fix");  // cut still copies
    EXPECT_EQ(TextOf(readOnly), u"fixed");

    // The clipboard still holds "fix" from the read-only control, and that is what shows that
    // neither copy nor cut gives out password text. This part therefore depends on running after
    // the one above.
    HWND password = MakeEdit(ES_PASSWORD, u"secret");
    SendMessageW(password, EM_SETSEL, 0, -1);
    SendMessageW(password, WM_COPY, 0, 0);
    SendMessageW(password, WM_CUT, 0, 0);
    EXPECT_EQ(ClipboardText(), u"fix");
    EXPECT_EQ(TextOf(password), u"secret");
}

TEST_F(EditClass, PasteReadsOnlyWithinTheBlock) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    // With no NUL in the block, the control has to stop at the block's size.
    SetClipboardUnits(u"abc", /*terminated=*/false);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u"abc");
    // The length of 5 keeps the units after the NUL in the block. The paste must stop at the NUL,
    // so only "ab" is added at the caret behind "abc".
    SetClipboardUnits(std::u16string(u"ab\0cd", 5));
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u"abcab");
}

TEST_F(EditClass, PasswordCharacter) {
    HWND edit = MakeEdit(ES_PASSWORD, u"pw");
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), u'*');
    // The password character and the ES_PASSWORD style bit move together: zero clears the bit, and
    // a nonzero character sets it again.
    SendMessageW(edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
    SendMessageW(edit, EM_SETPASSWORDCHAR, u'#', 0);
    EXPECT_NE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), u'#');
}

// The read-only state can be read from the window style, so the message has to update the style
// bit and not just a private flag.
TEST_F(EditClass, ReadOnlyStyleFollowsSetReadOnly) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    EXPECT_TRUE(SendMessageW(edit, EM_SETREADONLY, TRUE, 0));
    EXPECT_NE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY, 0);
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(EditClass, DialogCodes) {
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // ES_WANTRETURN appears with both kinds of control to show that it does not change the answer;
    // only ES_MULTILINE adds DLGC_WANTALLKEYS.
    const std::vector<std::pair<DWORD, LRESULT>> cases = {
        {ES_AUTOHSCROLL, base},
        {ES_AUTOHSCROLL | ES_WANTRETURN, base},
        {ES_MULTILINE, base | DLGC_WANTALLKEYS},
        {ES_MULTILINE | ES_WANTRETURN, base | DLGC_WANTALLKEYS},
    };
    for (const auto& [style, code] : cases)
        EXPECT_EQ(SendMessageW(MakeEdit(style), WM_GETDLGCODE, 0, 0), code) << std::hex << style;
}

TEST_F(EditClass, FontIsKept) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), 0);
    // A stock object needs no deletion, so the test has nothing to release. Until a font is set,
    // WM_GETFONT answers 0.
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

// The messages that the control sends to itself pass through a subclass.
std::vector<UINT> g_seen;
// A window procedure is a plain function pointer and cannot capture anything, so the replaced
// procedure and the recorded messages live in globals.
WNDPROC g_original = nullptr;
// Notes the four editing messages and passes each message on unchanged. Without that forwarding
// the control would do nothing, and the text check would fail along with the order check.
LRESULT CALLBACK Observer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPY || msg == WM_CUT || msg == WM_PASTE || msg == WM_UNDO) g_seen.push_back(msg);
    return CallWindowProcW(g_original, hwnd, msg, wParam, lParam);
}

TEST_F(EditClass, ControlCharactersSendMessagesToItself) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"text");
    g_seen.clear();
    g_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Observer)));
    SendMessageW(edit, EM_SETSEL, 0, 2);
    // These are the characters of Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z. With "te" selected, the cut
    // leaves "xt", the paste brings back "text" with the caret at 2, and the undo takes back both.
    for (WCHAR c : {u'\x03', u'\x18', u'\x16', u'\x1A'}) SendMessageW(edit, WM_CHAR, c, 1);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_COPY, WM_CUT, WM_PASTE, WM_UNDO}));
    // Copy, cut, paste of the cut text, then undo of the cut and paste, one unit.
    EXPECT_EQ(TextOf(edit), u"text");
    // The text is "text" after the paste as well, so the selection is what proves the undo: a
    // paste alone would leave the caret at 2 with nothing selected.
    EXPECT_EQ(edit_test::SelOf(edit), (Selection{0, 2}));
}

TEST_F(EditClass, DestroyingFreesTheStateAndStaleHandlesFail) {
    HWND edit = MakeEdit(ES_MULTILINE, u"abc");
    EXPECT_TRUE(DestroyWindow(edit));
    // The control held three units, so 0 shows that the old handle no longer reaches its text.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
}

}  // namespace
