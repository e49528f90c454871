// The Edit class as the program's dialog uses it (multi-line controls without
// ES_AUTOHSCROLL, as both multi-line controls of the dialog are), and under extreme
// arguments.
#include "edit_test_fixture.h"

#include <climits>

namespace {

using namespace edit_test;

class ReviewEdit : public EditFixture {};

// Without ES_AUTOHSCROLL a multi-line control breaks a line that is wider than the
// control at a word boundary, so the whole text stays in view; with it, the line stays
// one line and scrolls sideways.
TEST_F(ReviewEdit, MultiLineWithoutAutoHScrollWrapsLongLines) {
    const char16_t* text =
        u"the quick brown fox jumps over the lazy dog and keeps running far away from here";
    const struct {
        DWORD style;
        bool wraps;
    } cases[] = {
        {ES_MULTILINE, true},
        {ES_MULTILINE | ES_AUTOHSCROLL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        HWND edit = MakeEdit(c.style, text, 120, 100);
        const LRESULT lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
        if (c.wraps) {
            EXPECT_GT(lines, 1);
            // A wrapped line starts at a word: the character before it is a space.
            const LRESULT second = SendMessageW(edit, EM_LINEINDEX, 1, 0);
            ASSERT_GT(second, 0);
            EXPECT_EQ(text[second - 1], u' ');
            EXPECT_EQ(TextOf(edit), text);  // wrapping changes the view, not the text
        } else {
            EXPECT_EQ(lines, 1);
        }
        DestroyWindow(edit);
    }
}

// Extreme arguments to the messages that scroll, place or measure: the text never changes,
// the selection stays inside the text, the first visible line is a line of the text, and
// the sanitizer build sees no overflow or read out of bounds.
TEST_F(ReviewEdit, ExtremeArgumentsKeepTheControlConsistent) {
    constexpr LPARAM kMin = static_cast<LPARAM>(INT_MIN);
    constexpr LPARAM kMax = static_cast<LPARAM>(INT_MAX);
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
            if (style & ES_MULTILINE) {
                const LRESULT first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
                EXPECT_GE(first, 0);
                EXPECT_LT(first, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
            }
        }
        DestroyWindow(edit);
    }
}

}  // namespace
