// The Edit class as the program's dialog uses it: multi-line controls without
// ES_AUTOHSCROLL, as both multi-line controls of the dialog are.
#include "edit_test_fixture.h"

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

}  // namespace
