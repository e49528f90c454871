// The Edit class's layout kept from edit to edit: after every kind of change, the positions
// that a control reports for its lines are those of a control given the same text afresh.
// The lines are long, with tabs and surrogate pairs, so that the kept widths of their parts
// (rather than a measure of the whole line) answer.
#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "win32/edit_test_fixture.h"

namespace {

using edit_test::Edit;
using edit_test::EditFixture;
using edit_test::Replace;
using edit_test::Select;
using edit_test::TextOf;
using edit_test::Type;

POINT PosOf(HWND edit, size_t pos) {
    const LRESULT packed = SendMessageW(edit, EM_POSFROMCHAR, pos, 0);
    return POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)};
}

// x of each position of a line from the line's start (so that the scroll position does not
// count), read through EM_POSFROMCHAR.
std::vector<int> LineOffsets(HWND edit, int line) {
    const auto start = static_cast<size_t>(SendMessageW(edit, EM_LINEINDEX, line, 0));
    const auto length = static_cast<size_t>(SendMessageW(edit, EM_LINELENGTH, start, 0));
    std::vector<int> offsets;
    const int x0 = PosOf(edit, start).x;
    for (size_t column = 0; column < length; ++column)
        offsets.push_back(PosOf(edit, start + column).x - x0);
    return offsets;
}

// A long line: words, tabs now and then, and a surrogate pair (U+1F600) now and then.
std::u16string LongLine(size_t units, char16_t letter) {
    std::u16string line;
    while (line.size() < units) {
        const size_t n = line.size();
        if (n % 97 == 50)
            line += u"\t";
        else if (n % 131 == 127)
            line += u"\U0001F600";
        else if (n % 9 == 8)
            line += u" ";
        else
            line += static_cast<char16_t>(letter + n % 20);
    }
    return line;
}

class EditLayoutTest : public EditFixture {
protected:
    HWND Make(DWORD style, const std::u16string& text) {
        HWND edit = MakeEdit(style, text.c_str(), 300, 100);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        return edit;
    }

    // Every line's positions in the edited control against a control made with its text;
    // first the caret's and one past it, asked before anything else of its line, so that
    // what the edit left kept (rather than a walk from the line's start) answers.
    void ExpectLikeAFreshControl(HWND edited, DWORD style, const std::string& step) {
        const std::u16string text = TextOf(edited);
        HWND fresh = Make(style, text);
        DWORD caret = 0;
        SendMessageW(edited, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        for (size_t pos : {size_t{caret}, size_t{caret} + 1}) {
            if (pos >= text.size()) continue;
            const auto line = SendMessageW(edited, EM_LINEFROMCHAR, pos, 0);
            const auto start = static_cast<size_t>(SendMessageW(edited, EM_LINEINDEX, line, 0));
            const int x = PosOf(edited, pos).x;
            const int edgeX = PosOf(edited, start).x;
            EXPECT_EQ(x - edgeX, PosOf(fresh, pos).x - PosOf(fresh, start).x)
                << step << ", at " << pos;
        }
        const auto lines = SendMessageW(edited, EM_GETLINECOUNT, 0, 0);
        ASSERT_EQ(lines, SendMessageW(fresh, EM_GETLINECOUNT, 0, 0)) << step;
        for (int line = 0; line < lines; ++line)
            EXPECT_EQ(LineOffsets(edited, line), LineOffsets(fresh, line))
                << step << ", line " << line;
        DestroyWindow(fresh);
    }
};

void Key(HWND edit, UINT vk) {
    SendMessageW(edit, WM_KEYDOWN, vk, 1);
}

// The edits, each asked about (so that the layout is kept) before the next one comes.
const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"typing at the end of the first line",
         [](HWND e) {
             Select(e, 900, 900);
             Type(e, u"abc def");
         }},
        {"typing in the middle of a chunk",
         [](HWND e) {
             Select(e, 300, 300);
             Type(e, u"wide WWW");
         }},
        {"a tab typed before other tabs",
         [](HWND e) {
             Select(e, 10, 10);
             Type(e, u"\t");
         }},
        {"Backspace across a surrogate pair",
         [](HWND e) {
             Select(e, 129, 129);
             Key(e, VK_BACK);
             SendMessageW(e, WM_CHAR, VK_BACK, 1);
         }},
        {"Delete of a tab",
         [](HWND e) {
             Select(e, 50, 50);
             Key(e, VK_DELETE);
         }},
        {"a selection across chunks replaced by a pair",
         [](HWND e) {
             Select(e, 100, 600);
             Replace(e, u"\U0001F600");
         }},
        {"half of a pair typed next to its other half",
         [](HWND e) {
             Select(e, 40, 40);
             Type(e, u"\xD83D");
             Select(e, 41, 41);
             Type(e, u"\xDE00");
         }},
        {"a line break typed into the long line",
         [](HWND e) {
             Select(e, 200, 200);
             Type(e, u"\r");
         }},
        {"the break taken out again",
         [](HWND e) {
             Select(e, 200, 202);
             Key(e, VK_DELETE);
         }},
        {"an edit in the second long line moves nothing before it",
         [](HWND e) {
             const auto second = SendMessageW(e, EM_LINEINDEX, 1, 0);
             Select(e, static_cast<size_t>(second) + 500, static_cast<size_t>(second) + 500);
             Type(e, u"xyz");
         }},
        {"a line inserted above the long lines",
         [](HWND e) {
             Select(e, 0, 0);
             Replace(e, u"short\r\n");
         }},
        {"undo of that", [](HWND e) { SendMessageW(e, WM_UNDO, 0, 0); }},
        {"a text set that differs in one unit",
         [](HWND e) {
             std::u16string text = TextOf(e);
             if (text.empty()) return;
             text[std::min<size_t>(700, text.size() - 1)] = u'Q';
             SetWindowTextW(e, text.c_str());
         }},
    };
    return edits;
}

TEST_F(EditLayoutTest, LongLinesMeasureAsAFreshControlAfterEveryEdit) {
    const DWORD styles[] = {ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, ES_AUTOHSCROLL};
    for (DWORD style : styles) {
        const bool multiline = (style & ES_MULTILINE) != 0;
        const std::u16string text =
            multiline ? LongLine(1000, u'a') + u"\r\n" + LongLine(1500, u'A') + u"\r\nend"
                      : LongLine(1000, u'a');
        HWND edit = Make(style, text);
        SendMessageW(edit, EM_LIMITTEXT, 0, 0);
        LineOffsets(edit, 0);  // measured once, so that later edits change what is kept
        for (const Edit& step : Edits()) {
            step.apply(edit);
            PosOf(edit, 0);
            ExpectLikeAFreshControl(
                edit, style, std::string(multiline ? "multi-line: " : "single: ") + step.name);
        }
    }
}

TEST_F(EditLayoutTest, CharFromPosFindsEachPositionOfAnEditedLongLine) {
    HWND edit = Make(ES_MULTILINE | ES_AUTOHSCROLL, LongLine(1200, u'a'));
    Select(edit, 1200, 1200);
    Type(edit, u"tail");
    Select(edit, 400, 400);
    Type(edit, u"\tmid");
    for (size_t pos :
         {size_t{0}, size_t{3}, size_t{399}, size_t{404}, size_t{1000}, size_t{1203}}) {
        Select(edit, pos, pos);
        SendMessageW(edit, EM_SCROLLCARET, 0, 0);
        const POINT at = PosOf(edit, pos);
        const LRESULT hit = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(LOWORD(hit), pos) << "at " << pos;
    }
}

}  // namespace

namespace {

struct Margins {
    int left;
    int right;
    bool operator==(const Margins&) const = default;
};

Margins MarginsOf(HWND edit) {
    const LRESULT packed = SendMessageW(edit, EM_GETMARGINS, 0, 0);
    return {LOWORD(packed), HIWORD(packed)};
}

void PrintTo(const Margins& m, std::ostream* os) {
    *os << "{" << m.left << ", " << m.right << "}";
}

TEST_F(EditLayoutTest, MarginsComeFromTheFontOrFromEmSetMargins) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"margins", 200, 30);
    EXPECT_EQ(MarginsOf(edit), (Margins{0, 0})) << "no font set: no margins";
    SendMessageW(edit, EM_SETMARGINS, EC_USEFONTINFO, 0);
    EXPECT_EQ(MarginsOf(edit), (Margins{0, 0})) << "the font's margins without a font";

    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    const Margins font = MarginsOf(edit);
    EXPECT_GT(font.left, 0) << "a font brings a small margin";
    EXPECT_EQ(font.right, font.left);
    EXPECT_LT(font.left, 8);

    const struct {
        WPARAM which;
        LPARAM widths;
        Margins expected;
    } cases[] = {
        {EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(7, 9), {7, 9}},
        {EC_LEFTMARGIN, MAKELPARAM(3, 50), {3, 9}},
        {EC_RIGHTMARGIN, MAKELPARAM(50, 4), {3, 4}},
        {0, MAKELPARAM(20, 20), {3, 4}},
        {EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(EC_USEFONTINFO, 6), {font.left, 6}},
        {EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0), {0, 0}},
        {EC_USEFONTINFO, 0, font},
    };
    for (const auto& c : cases) {
        SendMessageW(edit, EM_SETMARGINS, c.which, c.widths);
        EXPECT_EQ(MarginsOf(edit), c.expected) << c.which << " " << c.widths;
    }
}

TEST_F(EditLayoutTest, MarginsNarrowTheTextArea) {
    // The left margin moves the text; the caret at 0 no longer touches the first letter.
    HWND single = Make(ES_AUTOHSCROLL, u"abc");
    SendMessageW(single, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(12, 40));
    EXPECT_EQ(PosOf(single, 0).x, 12);
    EXPECT_EQ(LOWORD(SendMessageW(single, EM_CHARFROMPOS, 0, MAKELPARAM(13, 2))), 0);

    // Typing keeps the caret left of the right margin.
    SetFocus(single);
    SendMessageW(single, EM_SETSEL, 3, 3);
    for (int i = 0; i < 80; ++i) SendMessageW(single, WM_CHAR, u'w', 1);
    RECT client{};
    GetClientRect(single, &client);
    POINT caret{};  // at the end, where EM_POSFROMCHAR has no position
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_LE(caret.x, client.right - 40);
    EXPECT_GE(caret.x, 12);

    // A wrapped control cuts its rows to the width between the margins.
    const std::u16string words = u"one two three four five six seven eight nine ten eleven";
    HWND wrapped = Make(ES_MULTILINE, words);
    const auto rows = SendMessageW(wrapped, EM_GETLINECOUNT, 0, 0);
    SendMessageW(wrapped, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, 150));
    EXPECT_GT(SendMessageW(wrapped, EM_GETLINECOUNT, 0, 0), rows);
    SendMessageW(wrapped, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    EXPECT_LE(SendMessageW(wrapped, EM_GETLINECOUNT, 0, 0), rows);
}

}  // namespace

namespace {

// Random edits of long lines, each followed by a comparison of every position with those of a
// control given the resulting text afresh.
TEST_F(EditLayoutTest, RandomEditsOfLongLinesMeasureAsAFreshControl) {
    const std::u16string units = u"aaaaWWWiii  \t\r\n\xD83D\xDE00";
    constexpr DWORD kStyle = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n + 1)); };
        auto randomText = [&](size_t most) {
            std::u16string text;
            for (size_t i = pick(most); i > 0; --i) text += units[rng() % units.size()];
            return text;
        };
        HWND edit = Make(kStyle, LongLine(700, u'a') + u"\r\n" + LongLine(400, u'A'));
        SendMessageW(edit, EM_LIMITTEXT, 0, 0);
        LineOffsets(edit, 0);
        for (int step = 0; step < 30; ++step) {
            const size_t length = TextOf(edit).size();
            const size_t a = pick(length);
            const size_t b = std::min(length, a + pick(3));
            Select(edit, a, b);
            switch (rng() % 3) {
                case 0:
                    Replace(edit, randomText(6));
                    break;
                case 1:
                    Type(edit, std::u16string(1, units[rng() % units.size()]));
                    break;
                default:
                    Key(edit, VK_DELETE);
                    break;
            }
            // Ask about the caret's line now and then, so that the kept widths are used.
            if (step % 2 == 0) PosOf(edit, a);
            ExpectLikeAFreshControl(
                edit, kStyle, "seed " + std::to_string(seed) + ", step " + std::to_string(step));
            if (HasFailure()) return;
        }
        DestroyWindow(edit);
    }
}

}  // namespace
