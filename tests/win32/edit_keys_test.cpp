// The Edit class's keys: a table of key × Shift × Ctrl × single/multi-line → text and
// selection, Alt+Backspace seen through a subclass, and keys arriving as real input
// through the queue and TranslateMessage.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/dialog_template_builder.h"
#include "win32/edit_test_fixture.h"
#include "support/messages.h"

namespace {

using edit_test::ClipboardText;
using edit_test::EditFixture;
using edit_test::Selection;
using edit_test::SelOf;
using edit_test::SetClipboardUnits;
using edit_test::SetModifiers;
using edit_test::TextOf;

// One row of the key table: the starting selection, the key with its modifiers, and the text and
// selection expected afterwards. The selection is given as start and end in ascending order,
// whichever end the caret is on.
struct KeyCase {
    const char* name;
    bool multiline;
    DWORD selStart;  // EM_SETSEL before the key: the caret stands at the second
    DWORD selEnd;
    UINT vk;
    bool shift;
    bool ctrl;
    std::u16string text;
    Selection sel;
    const char16_t* clipboard = nullptr;  // what the clipboard holds afterwards, if checked
};

// Makes GoogleTest print the row's name instead of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char16_t* kSingleText = u"one two three";   // 13 units
constexpr const char16_t* kMultiText = u"ab\r\ncdef\r\ng";  // lines at 0, 4, 10; 11 units

// Joins the edit fixture to the table, so each row runs as a test of its own with a fresh fixture.
class EditKeys : public EditFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, GiveTextAndSelection) {
    const KeyCase& c = GetParam();
    // Gives Shift+Insert something to paste, and lets rows that expect "XY" afterwards prove that
    // a deletion left the clipboard alone.
    SetClipboardUnits(u"XY");
    HWND edit = c.multiline ? MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, kMultiText)
                            : MakeEdit(ES_AUTOHSCROLL, kSingleText);
    SendMessageW(edit, EM_SETSEL, c.selStart, c.selEnd);
    // The modifier state has to be in place before the key message is handled, and is cleared
    // straight after so that it does not affect the checks.
    SetModifiers(c.shift, c.ctrl);
    SendMessageW(edit, WM_KEYDOWN, c.vk, 1);
    SetModifiers(false, false);
    EXPECT_EQ(TextOf(edit), c.text);
    EXPECT_EQ(SelOf(edit), c.sel);
    if (c.clipboard) {
        EXPECT_EQ(ClipboardText(), c.clipboard);
    }
}

// In the single-line text the words start at 0, 4 and 8, so Ctrl+Right from 4 gives 8. Setting 5,
// 2 and pressing Shift+Left gives 1 to 5: the anchor stays at 5 and the caret goes from 2 to 1. In
// the multi-line text, Up from 8 (column 4) lands on 2, because the first line has only two units.
// Left from 4 also gives 2, as the line break is passed as a whole, yet Delete at 3, inside the
// pair, removes only the line feed.
const KeyCase kKeyCases[] = {
    // Moves in a single-line control
    {"left", false, 4, 4, VK_LEFT, false, false, kSingleText, {3, 3}},
    {"left_at_0", false, 0, 0, VK_LEFT, false, false, kSingleText, {0, 0}},
    {"right", false, 4, 4, VK_RIGHT, false, false, kSingleText, {5, 5}},
    {"right_at_end", false, 13, 13, VK_RIGHT, false, false, kSingleText, {13, 13}},
    {"left_collapses_from_caret", false, 2, 5, VK_LEFT, false, false, kSingleText, {4, 4}},
    {"shift_left_extends", false, 4, 4, VK_LEFT, true, false, kSingleText, {3, 4}},
    {"shift_left_shrinks_from_anchor", false, 2, 5, VK_LEFT, true, false, kSingleText, {2, 4}},
    {"reversed_setsel_puts_caret_at_end", false, 5, 2, VK_LEFT, true, false, kSingleText, {1, 5}},
    {"shift_left_passes_anchor", false, 4, 5, VK_HOME, true, false, kSingleText, {0, 4}},
    {"shift_right_extends", false, 4, 4, VK_RIGHT, true, false, kSingleText, {4, 5}},
    {"ctrl_left_word", false, 5, 5, VK_LEFT, false, true, kSingleText, {4, 4}},
    {"ctrl_left_over_space", false, 4, 4, VK_LEFT, false, true, kSingleText, {0, 0}},
    {"ctrl_right_word", false, 4, 4, VK_RIGHT, false, true, kSingleText, {8, 8}},
    {"ctrl_right_last_word", false, 9, 9, VK_RIGHT, false, true, kSingleText, {13, 13}},
    {"ctrl_shift_right", false, 0, 0, VK_RIGHT, true, true, kSingleText, {0, 4}},
    {"home", false, 5, 5, VK_HOME, false, false, kSingleText, {0, 0}},
    {"end", false, 5, 5, VK_END, false, false, kSingleText, {13, 13}},
    {"shift_home", false, 5, 5, VK_HOME, true, false, kSingleText, {0, 5}},
    {"shift_end", false, 5, 5, VK_END, true, false, kSingleText, {5, 13}},
    {"up_single_steps_left", false, 4, 4, VK_UP, false, false, kSingleText, {3, 3}},
    {"down_single_steps_right", false, 4, 4, VK_DOWN, false, false, kSingleText, {5, 5}},
    {"page_down_single_nothing", false, 4, 4, VK_NEXT, false, false, kSingleText, {4, 4}},
    // Deleting and the clipboard in a single-line control
    {"delete", false, 4, 4, VK_DELETE, false, false, u"one wo three", {4, 4}},
    {"delete_at_end", false, 13, 13, VK_DELETE, false, false, kSingleText, {13, 13}},
    {"delete_selection", false, 3, 8, VK_DELETE, false, false, u"onethree", {3, 3}},
    {"shift_delete_without_selection_deletes",
     false,
     0,
     0,
     VK_DELETE,
     true,
     false,
     u"ne two three",
     {0, 0},
     u"XY"},
    {"shift_delete_cuts_selection",
     false,
     0,
     4,
     VK_DELETE,
     true,
     false,
     u"two three",
     {0, 0},
     u"one "},
    {"ctrl_delete_to_end", false, 4, 4, VK_DELETE, false, true, u"one ", {4, 4}},
    {"ctrl_delete_selection", false, 0, 4, VK_DELETE, false, true, u"two three", {0, 0}, u"XY"},
    {"shift_insert_pastes", false, 4, 4, VK_INSERT, true, false, u"one XYtwo three", {6, 6}},
    {"ctrl_insert_copies", false, 4, 7, VK_INSERT, false, true, kSingleText, {4, 7}, u"two"},
    {"other_key_nothing", false, 4, 4, VK_F5, false, false, kSingleText, {4, 4}},
    // Moves in a multi-line control
    {"left_over_crlf", true, 4, 4, VK_LEFT, false, false, kMultiText, {2, 2}},
    {"right_over_crlf", true, 2, 2, VK_RIGHT, false, false, kMultiText, {4, 4}},
    {"home_of_line", true, 6, 6, VK_HOME, false, false, kMultiText, {4, 4}},
    {"end_of_line", true, 5, 5, VK_END, false, false, kMultiText, {8, 8}},
    {"ctrl_home", true, 6, 6, VK_HOME, false, true, kMultiText, {0, 0}},
    {"ctrl_end", true, 6, 6, VK_END, false, true, kMultiText, {11, 11}},
    {"ctrl_shift_end", true, 6, 6, VK_END, true, true, kMultiText, {6, 11}},
    {"down", true, 0, 0, VK_DOWN, false, false, kMultiText, {4, 4}},
    {"down_again", true, 4, 4, VK_DOWN, false, false, kMultiText, {10, 10}},
    {"down_on_last_line", true, 10, 10, VK_DOWN, false, false, kMultiText, {10, 10}},
    {"up", true, 4, 4, VK_UP, false, false, kMultiText, {0, 0}},
    {"up_to_shorter_line_end", true, 8, 8, VK_UP, false, false, kMultiText, {2, 2}},
    {"up_on_first_line", true, 1, 1, VK_UP, false, false, kMultiText, {1, 1}},
    {"shift_down", true, 0, 0, VK_DOWN, true, false, kMultiText, {0, 4}},
    {"page_down", true, 0, 0, VK_NEXT, false, false, kMultiText, {10, 10}},
    {"page_up", true, 10, 10, VK_PRIOR, false, false, kMultiText, {0, 0}},
    {"ctrl_right_stops_at_line_end", true, 0, 0, VK_RIGHT, false, true, kMultiText, {2, 2}},
    {"ctrl_right_from_line_end", true, 2, 2, VK_RIGHT, false, true, kMultiText, {4, 4}},
    {"ctrl_left_from_line_start", true, 4, 4, VK_LEFT, false, true, kMultiText, {2, 2}},
    // Deleting in a multi-line control
    {"delete_crlf_pair", true, 2, 2, VK_DELETE, false, false, u"abcdef\r\ng", {2, 2}},
    {"delete_inside_pair_lf_only", true, 3, 3, VK_DELETE, false, false, u"ab\rcdef\r\ng", {3, 3}},
    {"ctrl_delete_to_line_end", true, 5, 5, VK_DELETE, false, true, u"ab\r\nc\r\ng", {5, 5}},
    {"ctrl_delete_at_line_end", true, 8, 8, VK_DELETE, false, true, kMultiText, {8, 8}},
};

// The row's name becomes the end of the test's name, so names must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, EditKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EditKeyBehaviour = EditFixture;

// Each round tries one key from the list, then Ctrl+Delete, then Backspace, and the text is
// checked once after both rounds, since any single change would still show.
TEST_F(EditKeyBehaviour, ReadOnlyKeysChangeNothing) {
    SetClipboardUnits(u"XY");
    HWND edit = MakeEdit(ES_READONLY, u"fixed text");
    const std::vector<std::pair<UINT, bool>> keys = {{VK_DELETE, false},
                                                     {VK_INSERT, true}};  // Delete; Shift+Insert
    for (const auto& [vk, shift] : keys) {
        SendMessageW(edit, EM_SETSEL, 2, 2);
        SetModifiers(shift, false);
        SendMessageW(edit, WM_KEYDOWN, vk, 1);
        SetModifiers(false, true);
        SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);  // Ctrl+Delete
        SetModifiers(false, false);
        // Character 8 is Backspace. It is sent with the modifiers cleared, because with Ctrl down
        // it would be ignored for another reason than being read-only.
        SendMessageW(edit, WM_CHAR, 8, 1);
    }
    EXPECT_EQ(TextOf(edit), u"fixed text");
    // Selects "fixed", which must reach the clipboard in place of "XY" while the text stays whole.
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SetModifiers(true, false);
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);  // Shift+Delete only copies
    EXPECT_EQ(TextOf(edit), u"fixed text");
    EXPECT_EQ(ClipboardText(), u"fixed");
}

TEST_F(EditKeyBehaviour, KeysItDoesNotHandleGoOnToTheDefaultProcessing) {
    HWND edit = MakeEdit(ES_MULTILINE, u"abc");
    SendMessageW(edit, WM_KEYDOWN, VK_F1, 1);  // F1 asks for help, which a child passes up
    // Exactly one help request shows that the control passed the key on instead of swallowing it.
    EXPECT_EQ(edit_test::HelpRequests(), 1);
    EXPECT_EQ(TextOf(edit), u"abc");
}

TEST_F(EditKeyBehaviour, BackspaceIsIgnoredWhileCtrlIsDown) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abc");
    SendMessageW(edit, EM_SETSEL, 3, 3);
    // The same message is sent twice and only the Ctrl state differs, so the second half proves
    // that Backspace would otherwise have worked here.
    SetModifiers(false, true);
    SendMessageW(edit, WM_CHAR, 8, 1);
    EXPECT_EQ(TextOf(edit), u"abc");
    SetModifiers(false, false);
    SendMessageW(edit, WM_CHAR, 8, 1);
    EXPECT_EQ(TextOf(edit), u"ab");
}

TEST_F(EditKeyBehaviour, DeletesMergeIntoOneUndo) {
    HWND edit = MakeEdit(ES_MULTILINE, u"a\r\nbcd");
    SendMessageW(edit, EM_SETSEL, 1, 1);
    // From position 1 the three deletes take the CR LF pair, then "b", then "c", leaving "ad".
    for (int i = 0; i < 3; ++i) SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(TextOf(edit), u"ad");
    SendMessageW(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(edit), u"a\r\nbcd");
    // The undo puts back four units in one go and selects them: CR, LF, "b" and "c", from 1 to 5.
    EXPECT_EQ(SelOf(edit), (Selection{1, 5}));
}

// Alt+Backspace: a single-line control sends WM_UNDO to itself, seen by a subclass.
int g_undoSeen = 0;
// The procedure that CountUndo replaced, stored anew for each control under test.
WNDPROC g_original = nullptr;
// Counts WM_UNDO and still forwards it, so the undo takes place and the text can be checked as
// well.
LRESULT CALLBACK CountUndo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_UNDO) ++g_undoSeen;
    return CallWindowProcW(g_original, hwnd, msg, wParam, lParam);
}

TEST_F(EditKeyBehaviour, AltBackspaceUndoesOnlyInASingleLineControl) {
    struct AltCase {
        DWORD style;
        LPARAM lParam;
        int undos;
        std::u16string text;
    };
    // Bit 29 of a key message's lParam says that Alt was down; the 1 in the low word is the repeat
    // count.
    const LPARAM alt = 1 | (1 << 29);
    // Each row types "x" after "abc", so "abc" means the undo ran and "abcx" that it did not.
    const std::vector<AltCase> cases = {
        {ES_AUTOHSCROLL, alt, 1, u"abc"},
        {ES_MULTILINE, alt, 0, u"abcx"},
        {ES_AUTOHSCROLL, 1, 0, u"abcx"},  // no Alt bit: not Alt+Backspace
    };
    for (const AltCase& c : cases) {
        HWND edit = MakeEdit(c.style, u"abc");
        SendMessageW(edit, EM_SETSEL, 3, 3);
        // Gives the control something to undo; without it, an undo that ran would leave no trace
        // in the text.
        SendMessageW(edit, WM_CHAR, u'x', 1);
        g_undoSeen = 0;
        g_original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountUndo)));
        // Keeps the simulated Alt key in step with the Alt bit in the message, so the two never
        // disagree within a row.
        SetModifiers(false, false, c.lParam == alt);
        SendMessageW(edit, WM_SYSKEYDOWN, VK_BACK, c.lParam);
        SetModifiers(false, false);
        EXPECT_EQ(g_undoSeen, c.undos) << std::hex << c.style;
        EXPECT_EQ(TextOf(edit), c.text) << std::hex << c.style;
        DestroyWindow(edit);
    }
}

// Real input: keys queued with SendInput reach the focused control through the queue,
// TranslateMessage and DispatchMessageW.
void Press(std::vector<INPUT>& inputs, WORD vk, bool up) {
    // Only adds to the list. The caller sends the whole sequence at once, which keeps a modifier
    // held around the keys between its press and its release.
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
}

using test_support::PumpMessages;

TEST_F(EditKeyBehaviour, RealInputTypesSelectsAndLeavesTheBoxOfCtrlBackspace) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    // Queued keys go to the window with the focus, not to a window named in the call.
    SetFocus(edit);
    std::vector<INPUT> inputs;
    // The virtual key of a letter is its capital's character code. With no Shift held, the two
    // keys type "hi" in lower case.
    for (WORD vk : {WORD{'H'}, WORD{'I'}}) {
        Press(inputs, vk, false);
        Press(inputs, vk, true);
    }
    Press(inputs, VK_CONTROL, false);
    Press(inputs, VK_BACK, false);  // Ctrl+Backspace translates to 0x7F, a box
    Press(inputs, VK_BACK, true);
    Press(inputs, VK_CONTROL, true);
    Press(inputs, VK_SHIFT, false);
    Press(inputs, VK_HOME, false);
    Press(inputs, VK_HOME, true);
    Press(inputs, VK_SHIFT, true);
    // SendInput returns how many events it queued. If some were refused, the checks below would
    // fail for an unrelated reason, so the test stops here.
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    PumpMessages();
    EXPECT_EQ(TextOf(edit), u"hi\x7F");
    // "h", "i" and the box make three units, and Shift+Home from the end selects them all.
    EXPECT_EQ(SelOf(edit), (Selection{0, 3}));

    inputs.clear();
    Press(inputs, VK_DELETE, false);
    Press(inputs, VK_DELETE, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    PumpMessages();
    EXPECT_EQ(TextOf(edit), u"");
}

// In a dialog, Enter in an edit control presses OK, Tab moves the focus on and Esc
// cancels; Ctrl+Enter gives a multi-line control a line break instead, and Ctrl+Tab a tab.
std::vector<WPARAM> g_dialogCommands;
// Records button commands by id and leaves the dialog open after IDOK and IDCANCEL, so one dialog
// can serve every row of the test.
INT_PTR CALLBACK RecordingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    // Edit controls notify their parent through WM_COMMAND as well, for instance when their text
    // changes. Their codes differ from BN_CLICKED, which is 0, so those messages are not recorded.
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        g_dialogCommands.push_back(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

TEST_F(EditKeyBehaviour, EnterTabAndTheirCtrlFormsInADialog) {
    using namespace testing_dialogs;
    // Control 10 is multi-line and control 11 single-line. They are the only tab stops, so Tab
    // from either one leads to the other.
    const std::vector<BYTE> bytes =
        DialogTemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 120, 80)
            .Item(Control(Ord(kEdit), Str(u""), 10,
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL, 5, 5,
                          100, 30))
            .Item(Control(Ord(kEdit), Str(u""), 11, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 40, 100,
                          12))
            .BuildEx();
    // A modeless dialog, because a modal one would run its own message loop and the test could not
    // queue keys and check results between rows.
    HWND dlg = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                          nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    auto pump = [dlg] { test_support::PumpDialogMessages(dlg); };
    // Ctrl goes down before the key and up after it, all within one batch.
    auto press = [](WORD key, bool ctrl) {
        std::vector<INPUT> inputs;
        if (ctrl) Press(inputs, VK_CONTROL, false);
        Press(inputs, key, false);
        Press(inputs, key, true);
        if (ctrl) Press(inputs, VK_CONTROL, true);
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    };
    // Hides the table's KeyCase inside this test. Here the expected results include the dialog's
    // commands and the id of the control that has the focus afterwards.
    struct KeyCase {
        int id;
        WORD key;
        bool ctrl;
        std::u16string text;
        std::vector<WPARAM> commands;
        int focusAfter;
    };
    // Only the multi-line control makes use of Ctrl: Ctrl+Enter and Ctrl+Tab give it text and keep
    // the focus there. In the single-line control both act like the plain key, so Ctrl+Enter still
    // gives IDOK and Ctrl+Tab still moves to 10.
    const std::vector<KeyCase> cases = {
        {10, VK_RETURN, true, u"\r\n", {}, 10},
        {10, VK_RETURN, false, u"", {IDOK}, 10},
        {11, VK_RETURN, true, u"", {IDOK}, 11},
        {11, VK_RETURN, false, u"", {IDOK}, 11},
        {10, VK_TAB, true, u"\t", {}, 10},
        {10, VK_TAB, false, u"", {}, 11},
        {11, VK_TAB, true, u"", {}, 10},
        {11, VK_TAB, false, u"", {}, 10},
        // Esc closes the dialog: the multi-line control sends it WM_CLOSE itself.
        {10, VK_ESCAPE, false, u"", {IDCANCEL}, 10},
        {11, VK_ESCAPE, false, u"", {IDCANCEL}, 11},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.ctrl ? " Ctrl+" : " ") << c.key);
        HWND edit = GetDlgItem(dlg, c.id);
        SetWindowTextW(edit, u"");
        // Each row sets its own focus, since a Tab row before it may have left the focus on the
        // other control.
        SetFocus(edit);
        // Cleared after the text and focus are set, so only what the keys cause is compared.
        g_dialogCommands.clear();
        press(c.key, c.ctrl);
        pump();
        EXPECT_EQ(TextOf(edit), c.text);
        EXPECT_EQ(g_dialogCommands, c.commands);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, c.focusAfter));
    }
    DestroyWindow(dlg);
}

}  // namespace

// A surrogate pair (an emoji) is one character for the arrows, Backspace, Delete and the
// mouse: nothing stops or deletes between its units; lone surrogates go one unit at a time.
TEST_F(EditKeyBehaviour, ASurrogatePairIsOneCharacter) {
    // The emoji takes two UTF-16 units, so the string has four: "a" at 0, the pair at 1 and 2, and
    // "b" at 3. Position 2 lies inside the pair and must never be a caret position here.
    const std::u16string text = u"a\U0001F600b";  // a, the pair at 1..3, b
    HWND edit = MakeEdit(ES_AUTOHSCROLL, text.c_str());
    struct Case {
        const char* what;
        DWORD selStart, selEnd;
        UINT vk;  // a key, or 8 for Backspace as a character
        bool shift;
        std::u16string text;
        Selection sel;
    };
    const Case cases[] = {
        {"Right over the pair", 1, 1, VK_RIGHT, false, text, {3, 3}},
        {"Left over the pair", 3, 3, VK_LEFT, false, text, {1, 1}},
        {"Shift+Right selects it whole", 1, 1, VK_RIGHT, true, text, {1, 3}},
        {"Shift+Left selects it whole", 3, 3, VK_LEFT, true, text, {1, 3}},
        {"Backspace after it", 3, 3, 8, false, u"ab", {1, 1}},
        {"Delete before it", 1, 1, VK_DELETE, false, u"ab", {1, 1}},
    };
    for (const Case& c : cases) {
        // Starts each row from the full text, whatever the row before it deleted.
        SetWindowTextW(edit, text.c_str());
        SendMessageW(edit, EM_SETSEL, c.selStart, c.selEnd);
        SetModifiers(c.shift, false);
        // Backspace acts as a character and the other keys as key presses, so the two need
        // different messages.
        if (c.vk == 8)
            SendMessageW(edit, WM_CHAR, 8, 1);
        else
            SendMessageW(edit, WM_KEYDOWN, c.vk, 1);
        SetModifiers(false, false);
        EXPECT_EQ(TextOf(edit), c.text) << c.what;
        EXPECT_EQ(SelOf(edit), c.sel) << c.what;
        // Rows that only move or select have nothing to undo, so this check is for the two
        // deleting rows.
        if (c.text != text) {
            SendMessageW(edit, EM_UNDO, 0, 0);  // the edit's own undo brings the pair back
            EXPECT_EQ(TextOf(edit), text) << c.what;
        }
    }

    // A click on either half of the emoji puts the caret beside it, never inside.
    SetWindowTextW(edit, text.c_str());
    const LRESULT before = SendMessageW(edit, EM_POSFROMCHAR, 1, 0);
    const LRESULT after = SendMessageW(edit, EM_POSFROMCHAR, 3, 0);
    // The casts to short keep the sign of each packed coordinate, which a plain LOWORD would lose.
    const int left = static_cast<short>(LOWORD(before)), right = static_cast<short>(LOWORD(after));
    // Two pixels down from the top of the character, so that the clicks fall on the line of text.
    const int y = static_cast<short>(HIWORD(before)) + 2;
    // Makes sure that the loop has pixels to click on in both halves; with a very narrow glyph it
    // could pass without testing much.
    ASSERT_GT(right - left, 3);
    for (int x = left + 1; x < right; ++x) {
        SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        // Pressed and released at the same point, so the click sets the caret and drags no
        // selection.
        SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        // The middle of the glyph decides the side. With edges at 10 and 26 the middle is 18, so a
        // click at 17 gives position 1 and one at 18 gives position 3.
        const Selection want = x < (left + right) / 2 ? Selection{1, 1} : Selection{3, 3};
        EXPECT_EQ(SelOf(edit), want) << "clicked at " << x;
    }

    // Lone surrogates, one unit at a time.
    SetWindowTextW(edit, u"\xD83D\xD83Dx");
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(SelOf(edit), (Selection{1, 1}));
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(TextOf(edit), u"\xD83Dx");
}
