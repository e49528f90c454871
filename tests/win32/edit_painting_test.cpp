// The Edit class on screen: pixels where a fault would show (the selection highlight under
// the selected characters, the background of read-only and disabled controls), the caret
// where EM_GETSEL says, scrolling that keeps the caret in view, and the mouse.
#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "win32/edit_test_fixture.h"
#include "support/messages.h"

namespace {

using edit_test::EditFixture;
using edit_test::Selection;
using edit_test::SelOf;
using edit_test::SetModifiers;
using edit_test::TextOf;

// Declared ahead because PosOf needs both helpers for the end of the text, while WidthOf and
// LineHeightOf are defined below it.
int LineHeightOf(HWND edit);
int WidthOf(HWND edit, char16_t c);

// The client position of a unit; at the end of the text, where EM_POSFROMCHAR has none,
// the position right after the last unit.
POINT PosOf(HWND edit, size_t pos) {
    const std::u16string text = TextOf(edit);
    // An empty text also goes to the message; otherwise text.size() - 1 below would wrap around.
    // The recursive calls pass a position below text.size(), so they end in this branch and the
    // recursion is one level deep.
    if (pos < text.size() || text.empty()) {
        const LRESULT packed = SendMessageW(edit, EM_POSFROMCHAR, pos, 0);
        return POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)};
    }
    if (text.size() >= 2 && text.ends_with(u"\r\n")) {  // the start of an empty last line
        // The last line has no unit to ask about, so x comes from position 0, which starts a line
        // too, and y from the CR one line above. For "wide Wm\r\n\tiii\r\n" (15 units) that CR is
        // at 13 on the second line, so the result is the top of the third.
        return POINT{PosOf(edit, 0).x, PosOf(edit, text.size() - 2).y + LineHeightOf(edit)};
    }
    POINT last = PosOf(edit, text.size() - 1);
    // A password control draws its password character in place of the text, so that character's
    // width has to be added, not the width of the unit stored there.
    const char16_t shown = SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0)
                               ? static_cast<char16_t>(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0))
                               : text.back();
    last.x += WidthOf(edit, shown);
    return last;
}

int WidthOf(HWND edit, char16_t c) {
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    // WM_GETFONT answers null while a control uses the system font, so the same font is selected
    // here to measure with what the control draws with.
    if (!SendMessageW(edit, WM_GETFONT, 0, 0)) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, &c, 1, &size);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return size.cx;
}

// The height leaves out external leading; the tests rely on line n starting n times this height
// below the first visible line.
int LineHeightOf(HWND edit) {
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    if (!SendMessageW(edit, WM_GETFONT, 0, 0)) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return tm.tmHeight;
}

// Counts the pixels of one colour in [x0, x1) × [y0, y1) of a control's client area.
int CountColour(HWND edit, int x0, int x1, int y0, int y1, COLORREF colour) {
    // Painting is deferred until WM_PAINT is handled. Without forcing it here, GetPixel would read
    // the picture from before the last message that changed the control.
    UpdateWindow(edit);
    HDC dc = GetDC(edit);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (GetPixel(dc, x, y) == colour) ++count;
    ReleaseDC(edit, dc);
    return count;
}

// Tests here compare what is drawn with where PosOf says a unit lies, so a control gets its font
// before anything is measured; a later font change would make stored positions stale.
class EditPainting : public EditFixture {
protected:
    HWND MakeShownEdit(DWORD style, const char16_t* text, int width = 200, int height = 60) {
        HWND edit = MakeEdit(style, text, width, height);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     TRUE);
        return edit;
    }
};

TEST_F(EditPainting, SelectionIsHighlightedUnderTheSelectedCharactersOnlyWhenFocused) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    HWND edit = MakeShownEdit(ES_AUTOHSCROLL, u"one two three");
    // Units 4 to 7 are "two", with text on both sides, so a highlight that is too wide shows up
    // left or right of it.
    SendMessageW(edit, EM_SETSEL, 4, 7);
    const POINT from = PosOf(edit, 4);
    const POINT to = PosOf(edit, 7);
    const POINT end = PosOf(edit, 13);
    const int height = LineHeightOf(edit);
    // With equal edges the counted area would be empty, and the checks for zero pixels would pass
    // without proving anything.
    ASSERT_LT(from.x, to.x);

    // Not focused: the selection is hidden.
    EXPECT_EQ(CountColour(edit, 0, 200, 0, height, highlight), 0);

    SetFocus(edit);
    // The letters are drawn over the highlight in another colour, so the band cannot be full; more
    // than half of its pixels is enough to tell a filled background from stray ones.
    const int band = (to.x - from.x) * height;
    EXPECT_GT(CountColour(edit, from.x, to.x, 0, height, highlight), band / 2);
    EXPECT_EQ(CountColour(edit, 0, from.x, 0, height, highlight), 0);
    EXPECT_EQ(CountColour(edit, to.x, end.x + 5, 0, height, highlight), 0);
    EXPECT_EQ(CountColour(edit, from.x, to.x, height, 2 * height, highlight), 0);

    // A new selection moves the highlight.
    SendMessageW(edit, EM_SETSEL, 0, 3);
    // The new selection ends at 3 and the old one began at 4, so the old band must be repainted
    // without any highlight.
    EXPECT_EQ(CountColour(edit, from.x, to.x, 0, height, highlight), 0);
    EXPECT_GT(CountColour(edit, PosOf(edit, 0).x, PosOf(edit, 3).x, 0, height, highlight), 0);
}

TEST_F(EditPainting, NoHideSelShowsTheSelectionWithoutFocus) {
    // The control is never given the focus in this test, so the style alone has to keep the
    // highlight visible.
    HWND edit = MakeShownEdit(ES_AUTOHSCROLL | ES_NOHIDESEL, u"one two");
    SendMessageW(edit, EM_SETSEL, 0, 3);
    EXPECT_GT(CountColour(edit, PosOf(edit, 0).x, PosOf(edit, 3).x, 0, LineHeightOf(edit),
                          GetSysColor(COLOR_HIGHLIGHT)),
              0);
}

TEST_F(EditPainting, HighlightFollowsALongLineScrolledToItsEnd) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const std::u16string text(600, u'w');
    HWND edit = MakeShownEdit(ES_AUTOHSCROLL, text.c_str(), 120, 20);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 597, 600);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    const POINT from = PosOf(edit, 597);
    const POINT to = PosOf(edit, 600);
    // Both ends must lie inside the 120 pixel wide control; otherwise the band counted below would
    // be partly out of view and its pixels could not be read.
    ASSERT_GT(from.x, 0);
    ASSERT_LE(to.x, 120);
    const int h = LineHeightOf(edit);
    EXPECT_GT(CountColour(edit, from.x, to.x, 0, h, highlight), (to.x - from.x) * h / 2);
    EXPECT_EQ(CountColour(edit, 0, from.x, 0, h, highlight), 0);
}

TEST_F(EditPainting, PasswordControlLaysOutItsCharacter) {
    // Narrow and wide letters alternate, so equal steps can come only from laying out the one
    // password character. The last step, from 3 to 4, uses the width that PosOf adds at the end of
    // the text.
    HWND edit = MakeShownEdit(ES_PASSWORD, u"iWiW");
    const int step = PosOf(edit, 1).x - PosOf(edit, 0).x;
    EXPECT_GT(step, 0);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(PosOf(edit, i + 1).x - PosOf(edit, i).x, step) << i;
}

TEST_F(EditPainting, MultiLineSelectionCoversEachLinesPart) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    HWND edit = MakeShownEdit(ES_MULTILINE | ES_AUTOHSCROLL, u"first line\r\nsecond line\r\nthird",
                              200, 80);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 6, 18);  // "line" of the first, "second" of the second line
    const int h = LineHeightOf(edit);
    // The first line has 10 units, then CR at 10 and LF at 11, so 12 is the first unit of the
    // second line.
    EXPECT_EQ(PosOf(edit, 12).y, h);
    EXPECT_GT(CountColour(edit, PosOf(edit, 6).x, PosOf(edit, 10).x, 0, h, highlight), 0);
    EXPECT_EQ(CountColour(edit, 0, PosOf(edit, 6).x, 0, h, highlight), 0);
    EXPECT_GT(CountColour(edit, PosOf(edit, 12).x, PosOf(edit, 18).x, h, 2 * h, highlight), 0);
    EXPECT_EQ(CountColour(edit, PosOf(edit, 18).x + 1, 200, h, 2 * h, highlight), 0);
    EXPECT_EQ(CountColour(edit, 0, 200, 2 * h, 3 * h, highlight), 0);
}

TEST_F(EditPainting, BackgroundOfReadOnlyAndDisabledControlsIsTheFaceColour) {
    struct BackgroundCase {
        DWORD style;
        COLORREF colour;
    };
    const std::vector<BackgroundCase> cases = {
        {ES_AUTOHSCROLL, GetSysColor(COLOR_WINDOW)},
        {ES_READONLY, GetSysColor(COLOR_BTNFACE)},
        {WS_DISABLED, GetSysColor(COLOR_BTNFACE)},
    };
    for (const auto& c : cases) {
        // The counted area is 10 pixels wide and 20 high, hence exactly 200 matches when nothing
        // else is drawn there.
        HWND edit = MakeShownEdit(c.style, u"x");
        // Right of the text the whole height is background.
        EXPECT_EQ(CountColour(edit, 100, 110, 0, 20, c.colour), 200) << std::hex << c.style;
        DestroyWindow(edit);
    }
}

TEST_F(EditPainting, DisabledTextIsGrey) {
    auto darkest = [](HWND edit) {
        UpdateWindow(edit);
        HDC dc = GetDC(edit);
        // Brightness is the sum of the three channels, from 0 for black to 765 for white. Starting
        // at white, the minimum ends up as the darkest pixel, which belongs to the letters.
        int least = 255 * 3;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 60; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                least = std::min(least, GetRValue(c) + GetGValue(c) + GetBValue(c));
            }
        ReleaseDC(edit, dc);
        return least;
    };
    // The two controls stand at the same place, so each is measured while it is the only one.
    HWND enabled = MakeShownEdit(ES_AUTOHSCROLL, u"MMMM");
    const int nEnabled = darkest(enabled);
    DestroyWindow(enabled);
    HWND disabled = MakeShownEdit(WS_DISABLED, u"MMMM");
    const int nDisabled = darkest(disabled);
    // This bound shows that the enabled text was really drawn dark; without it, two blank controls
    // would not be told apart from a faint difference in the next check.
    EXPECT_LT(nEnabled, 250);
    EXPECT_GT(nDisabled, nEnabled + 100) << nEnabled << " " << nDisabled;
}

TEST_F(EditPainting, CaretStandsWhereTheSelectionsActiveEndIs) {
    HWND edit = MakeShownEdit(ES_MULTILINE | ES_AUTOHSCROLL, u"ab\r\ncdef");
    SetFocus(edit);
    // The positions are the start and end of the first line, the start, middle and end of the
    // second. 3 is left out because it lies between CR and LF.
    for (DWORD pos : {0u, 2u, 4u, 6u, 8u}) {
        SendMessageW(edit, EM_SETSEL, pos, pos);
        POINT caret{};
        ASSERT_TRUE(GetCaretPos(&caret));
        const POINT expected = PosOf(edit, SelOf(edit).end);
        EXPECT_EQ(caret.x, expected.x) << pos;
        EXPECT_EQ(caret.y, expected.y) << pos;
    }
    // The anchor is at 1 on the first line and the active end at 6 on the second, so a caret left
    // at the anchor would differ in both x and y.
    SendMessageW(edit, EM_SETSEL, 1, 6);
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, PosOf(edit, 6).x);
    EXPECT_EQ(caret.y, PosOf(edit, 6).y);
}

TEST_F(EditPainting, PositionsAndCharactersRoundTrip) {
    HWND edit = MakeShownEdit(ES_MULTILINE | ES_AUTOHSCROLL, u"wide Wm\r\n\tiii\r\n");
    const std::u16string text = TextOf(edit);
    for (size_t pos = 0; pos <= text.size(); ++pos) {
        if (pos > 0 && text[pos - 1] == u'\r') continue;  // between CR and LF
        const POINT pt = PosOf(edit, pos);
        // The answer packs the position in the low word and the line number in the high word, so
        // one message checks both.
        const LRESULT hit = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(LOWORD(hit), pos) << pos;
        EXPECT_EQ(HIWORD(hit), SendMessageW(edit, EM_LINEFROMCHAR, pos, 0)) << pos;
    }
    EXPECT_EQ(SendMessageW(edit, EM_POSFROMCHAR, text.size(), 0), -1);
    EXPECT_EQ(SendMessageW(edit, EM_POSFROMCHAR, text.size() + 1, 0), -1);
    // Positions increase along a line, and the tab advances to a stop.
    EXPECT_LT(PosOf(edit, 1).x, PosOf(edit, 2).x);
    // Unit 9 is the tab and 10 the first "i", so this compares the width of the tab with the width
    // of one "i".
    EXPECT_GT(PosOf(edit, 10).x - PosOf(edit, 9).x, PosOf(edit, 11).x - PosOf(edit, 10).x);
}

TEST_F(EditPainting, TypingScrollsASingleLineToKeepTheCaretInView) {
    HWND edit = MakeShownEdit(ES_AUTOHSCROLL, u"", 60, 20);
    SetFocus(edit);
    for (int i = 0; i < 40; ++i) SendMessageW(edit, WM_CHAR, u'a' + i % 26, 1);
    RECT client{};
    GetClientRect(edit, &client);
    const POINT caret = PosOf(edit, 40);
    EXPECT_GE(caret.x, 0);
    EXPECT_LT(caret.x, client.right);
    EXPECT_LT(PosOf(edit, 0).x, 0);  // the start has scrolled out on the left
    // For a single-line control this message gives the index of the first visible character, not a
    // line, so it grows as the text scrolls left.
    EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    SendMessageW(edit, EM_SETSEL, 0, 0);  // scrolls the caret into view
    // Back at the start, the first letter stands right after the left margin, which is the low
    // word of EM_GETMARGINS.
    EXPECT_EQ(PosOf(edit, 0).x, LOWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0)));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(edit, EM_SETSEL, 40, 40);
    EXPECT_LT(PosOf(edit, 0).x, 0);
    SendMessageW(edit, EM_LINESCROLL, -100, 0);  // only a multi-line control scrolls so
    EXPECT_LT(PosOf(edit, 0).x, 0);
}

TEST_F(EditPainting, MultiLineScrollsVerticallyAndBack) {
    std::u16string text;
    for (int i = 0; i < 30; ++i) text += u"line\r\n";
    HWND edit = MakeShownEdit(ES_MULTILINE | ES_AUTOHSCROLL, text.c_str(), 100, 60);
    SetFocus(edit);
    const int h = LineHeightOf(edit);
    // With this modifier End and Home go to the ends of the whole text. It is reset after each key
    // so that the Page Up in between arrives unmodified.
    SetModifiers(false, true);
    SendMessageW(edit, WM_KEYDOWN, VK_END, 1);
    SetModifiers(false, false);
    const LRESULT first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 20);
    // The text ends in a line break, so this is the start of the empty 31st line, and the whole of
    // that line must fit in the 60 pixels.
    const POINT caret = PosOf(edit, text.size());
    EXPECT_GE(caret.y, 0);
    EXPECT_LE(caret.y + h, 60);
    SendMessageW(edit, WM_KEYDOWN, VK_PRIOR, 1);
    EXPECT_LT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first);
    SetModifiers(false, true);
    SendMessageW(edit, WM_KEYDOWN, VK_HOME, 1);
    SetModifiers(false, false);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(PosOf(edit, 0).y, 0);
}

TEST_F(EditPainting, LineScrollAndTheWheelMoveTheView) {
    std::u16string text;
    for (int i = 0; i < 20; ++i) text += u"a long enough line\r\n";
    HWND edit = MakeShownEdit(ES_MULTILINE | ES_AUTOHSCROLL, text.c_str(), 60, 60);
    const int x0 = PosOf(edit, 0).x;
    // The first argument scrolls by characters to the side, the second by lines.
    EXPECT_TRUE(SendMessageW(edit, EM_LINESCROLL, 2, 5));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
    EXPECT_LT(PosOf(edit, 0).x, x0);
    EXPECT_TRUE(SendMessageW(edit, EM_LINESCROLL, -10, -100));  // stops at the start
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(PosOf(edit, 0).x, x0);
    // Earlier steps may have left notifications in the shared list; clearing it lets the check
    // below see just what the wheel caused.
    edit_test::Notifications().clear();
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
    EXPECT_EQ(edit_test::Notifications(), std::vector<WORD>{EN_VSCROLL});
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3);

    HWND single = MakeShownEdit(ES_AUTOHSCROLL, u"single");
    EXPECT_FALSE(SendMessageW(single, EM_LINESCROLL, 1, 1));
}

using test_support::PumpMessages;

LPARAM At(POINT pt) {
    // Two pixels down puts the point inside the line instead of on its top edge.
    return MAKELPARAM(pt.x, pt.y + 2);
}

TEST_F(EditPainting, MouseClickDragShiftClickAndDoubleClick) {
    HWND edit = MakeShownEdit(ES_AUTOHSCROLL, u"alpha beta gamma");
    ASSERT_NE(GetFocus(), edit);

    // Messages are posted and then pumped, so they pass through the message loop as real mouse
    // messages do.
    PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(PosOf(edit, 3)));
    PumpMessages();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SelOf(edit), (Selection{3, 3}));
    EXPECT_EQ(GetCapture(), edit);

    PostMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, At(PosOf(edit, 8)));
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{3, 8}));
    // The anchor stays at 3 while the active end moves to 1; EM_GETSEL reports the smaller
    // position first, hence {1, 3}.
    PostMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, At(PosOf(edit, 1)));  // back past the anchor
    PostMessageW(edit, WM_LBUTTONUP, 0, At(PosOf(edit, 1)));
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{1, 3}));
    EXPECT_EQ(GetCapture(), nullptr);

    PostMessageW(edit, WM_MOUSEMOVE, 0, At(PosOf(edit, 12)));  // no button: no selecting
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{1, 3}));

    // The selection is {1, 3} with its anchor at 3, so extending gives {3, 10}; extending from the
    // lower end would give {1, 10}.
    PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(PosOf(edit, 10)));
    PostMessageW(edit, WM_LBUTTONUP, MK_SHIFT, At(PosOf(edit, 10)));
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{3, 10}));  // extended from the anchor

    PostMessageW(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, At(PosOf(edit, 7)));
    PostMessageW(edit, WM_LBUTTONUP, 0, At(PosOf(edit, 7)));
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{6, 10}));

    // On the right half of a word's last letter: still that word.
    POINT lastHalf = PosOf(edit, 9);
    // Three quarters across unit 9 the nearest position is already 10, the space after "beta", so
    // the word must be found from the letter under the mouse and not from the nearest gap.
    lastHalf.x += (PosOf(edit, 10).x - lastHalf.x) * 3 / 4;
    // The previous double click left {6, 10} selected, which would satisfy the check below even if
    // this one did nothing.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    PostMessageW(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, At(lastHalf));
    PostMessageW(edit, WM_LBUTTONUP, 0, At(lastHalf));
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{6, 10}));
}

TEST_F(EditPainting, RealMouseInputPlacesTheCaretAndDragsASelection) {
    HWND edit = MakeShownEdit(ES_AUTOHSCROLL, u"alpha beta gamma");
    auto screenOf = [edit](size_t pos) {
        POINT pt = PosOf(edit, pos);
        pt.y += 2;
        ClientToScreen(edit, &pt);
        return pt;
    };
    // The input carries no position of its own, so the button acts where SetCursorPos last put the
    // cursor.
    auto button = [](DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof in);
    };
    POINT at = screenOf(6);
    SetCursorPos(at.x, at.y);
    button(MOUSEEVENTF_LEFTDOWN);
    // The press is handled before the cursor moves on, so that the anchor is set at 6 and the
    // control has the capture for the drag.
    PumpMessages();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SelOf(edit), (Selection{6, 6}));
    at = screenOf(10);
    SetCursorPos(at.x, at.y);
    INPUT move{};
    move.type = INPUT_MOUSE;
    // With dx and dy left at zero the cursor stays where it is; the event puts a move into the
    // input stream ahead of the button release, so the drag reaches 10 before it ends.
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &move, sizeof move);
    button(MOUSEEVENTF_LEFTUP);
    PumpMessages();
    EXPECT_EQ(SelOf(edit), (Selection{6, 10}));
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
