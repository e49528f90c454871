// Word wrap in a multi-line Edit control without ES_AUTOHSCROLL: lines are cut into rows at
// word boundaries to the control's width, every line message works on the rows, rows are
// cut again from the changed one on after each edit (the result is that of a control given
// the text afresh) and again on resize, and the keys and the mouse move along the rows.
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
using edit_test::SelOf;
using edit_test::TextOf;
using edit_test::Type;

constexpr DWORD kWrapped = ES_MULTILINE | ES_AUTOVSCROLL;
constexpr int kWidth = 150;

const char16_t kParagraphs[] =
    u"the quick brown fox jumps over the lazy dog and keeps running far away from here\r\n"
    u"\r\n"
    u"averyveryverylongwordthatcannotfitononerowatallwhatsoever and then some words\r\n"
    u"tabs\tbetween\twords\tand  two  spaces";

std::vector<size_t> RowStarts(HWND edit) {
    std::vector<size_t> starts;
    const auto rows = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    for (int row = 0; row < rows; ++row)
        starts.push_back(static_cast<size_t>(SendMessageW(edit, EM_LINEINDEX, row, 0)));
    return starts;
}

// The width of units [from, to) of a text in the control's font.
int WidthOf(HWND edit, const std::u16string& text, size_t from, size_t to) {
    HDC dc = GetDC(edit);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data() + from, static_cast<int>(to - from), &size);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return size.cx;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

class EditWrap : public EditFixture {
protected:
    HWND Make(const std::u16string& text, int width = kWidth, DWORD style = kWrapped) {
        HWND edit = MakeEdit(style, text.c_str(), width, 200);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        SendMessageW(edit, EM_LIMITTEXT, 0, 0);
        return edit;
    }

    // Each row fits (its spaces aside), and the next row's first word would not have fitted
    // on it; a row that begins inside a word follows a row that is that word alone.
    void ExpectGreedyRows(HWND edit) {
        const std::u16string text = TextOf(edit);
        RECT client{};
        GetClientRect(edit, &client);
        const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
        const int width = static_cast<int>(client.right) - LOWORD(margins) - HIWORD(margins);
        const auto rows = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
        for (int row = 0; row + 1 < rows; ++row) {
            const auto start = static_cast<size_t>(SendMessageW(edit, EM_LINEINDEX, row, 0));
            const auto length = static_cast<size_t>(SendMessageW(edit, EM_LINELENGTH, start, 0));
            const auto next = static_cast<size_t>(SendMessageW(edit, EM_LINEINDEX, row + 1, 0));
            if (next >= 2 && text[next - 2] == u'\r' && text[next - 1] == u'\n') {
                EXPECT_EQ(start + length, next - 2) << "row " << row;
                continue;  // a line's last row
            }
            EXPECT_EQ(start + length, next) << "row " << row << " is cut by a wrap";
            size_t end = next;
            while (end > start && IsSpace(text[end - 1])) --end;
            if (text.find(u'\t', start) < next) continue;  // tab stops: not a plain extent
            EXPECT_LE(WidthOf(edit, text, start, end), width) << "row " << row << " fits";
            size_t word = next;
            while (word < text.size() && !IsSpace(text[word]) && text[word] != u'\r') ++word;
            if (end == next) {
                // No space to break at: the row was a word too long for a row.
                EXPECT_GT(WidthOf(edit, text, start, next + 1), width) << "row " << row;
            } else {
                EXPECT_GT(WidthOf(edit, text, start, word), width)
                    << "row " << row << ": the next word would not fit";
            }
        }
    }
};

TEST_F(EditWrap, RowsAreCutAtWordsToTheWidth) {
    HWND edit = Make(kParagraphs);
    const std::vector<size_t> rows = RowStarts(edit);
    EXPECT_GT(rows.size(), 6u);
    ExpectGreedyRows(edit);
    EXPECT_EQ(TextOf(edit), kParagraphs);  // wrapping changes the view, not the text

    // The same text scrolling sideways is four lines.
    HWND unwrapped = Make(kParagraphs, kWidth, kWrapped | ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(unwrapped, EM_GETLINECOUNT, 0, 0), 4);
}

// Without ES_AUTOHSCROLL a multi-line control breaks a line that is wider than the
// control at a word boundary, so the whole text stays in view; with it, the line stays
// one line and scrolls sideways.
TEST_F(EditWrap, MultiLineWithoutAutoHScrollWrapsLongLines) {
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

TEST_F(EditWrap, LineMessagesAnswerForRows) {
    HWND edit = Make(kParagraphs);
    const std::vector<size_t> rows = RowStarts(edit);
    ASSERT_GT(rows.size(), 2u);
    const std::u16string text = kParagraphs;
    const int height = HIWORD(SendMessageW(edit, EM_POSFROMCHAR, rows[1], 0));
    ASSERT_GT(height, 0);
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const size_t start = rows[row];
        EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, start, 0), static_cast<LRESULT>(row));
        const LRESULT pos = SendMessageW(edit, EM_POSFROMCHAR, start, 0);
        if (start < text.size()) {
            EXPECT_EQ(GET_Y_LPARAM(pos), static_cast<int>(row) * height);
            EXPECT_EQ(GET_X_LPARAM(pos), LOWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0)))
                << "a row starts at the left margin";
        }
        const LRESULT hit = SendMessageW(edit, EM_CHARFROMPOS, 0,
                                         MAKELPARAM(1, static_cast<int>(row) * height + 1));
        EXPECT_EQ(LOWORD(hit), start);
        EXPECT_EQ(HIWORD(hit), row);
        // EM_GETLINE copies the row's units.
        const auto length = static_cast<size_t>(SendMessageW(edit, EM_LINELENGTH, start, 0));
        std::u16string line(200, u'\0');
        line[0] = static_cast<char16_t>(line.size());
        const auto copied =
            SendMessageW(edit, EM_GETLINE, row, reinterpret_cast<LPARAM>(line.data()));
        EXPECT_EQ(line.substr(0, static_cast<size_t>(copied)), text.substr(start, length));
    }
}

TEST_F(EditWrap, KeysAndTheMouseMoveAlongRows) {
    HWND edit = Make(kParagraphs);
    const std::vector<size_t> rows = RowStarts(edit);
    ASSERT_GT(rows.size(), 2u);
    SetFocus(edit);
    // End on the first row stops at the row's end, before the next row's first word.
    SendMessageW(edit, EM_SETSEL, 2, 2);
    SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
    const auto firstEnd = static_cast<DWORD>(rows[0] + SendMessageW(edit, EM_LINELENGTH, 0, 0));
    EXPECT_EQ(SelOf(edit).end, firstEnd);
    EXPECT_LT(firstEnd, 80u);  // not the end of the text's first line
    // Home on the second row goes to its start; Down from the first row reaches the second.
    SendMessageW(edit, EM_SETSEL, rows[1] + 3, rows[1] + 3);
    SendMessageW(edit, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(SelOf(edit).end, rows[1]);
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, SelOf(edit).end, 0), 1);
    // A click on the second row, left of everything, puts the caret at its start.
    const int height = HIWORD(SendMessageW(edit, EM_POSFROMCHAR, rows[1], 0));
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, height + height / 2));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(0, height + height / 2));
    EXPECT_EQ(SelOf(edit).end, rows[1]);
}

TEST_F(EditWrap, ResizingCutsTheRowsAgain) {
    HWND edit = Make(kParagraphs);
    const std::vector<size_t> wide = RowStarts(edit);
    SetWindowPos(edit, nullptr, 0, 0, kWidth / 2, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(RowStarts(edit).size(), wide.size());
    ExpectGreedyRows(edit);
    SetWindowPos(edit, nullptr, 0, 0, kWidth, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(RowStarts(edit), wide);
}

TEST_F(EditWrap, EachEditCutsTheRowsAsAFreshControlWould) {
    const std::vector<Edit> edits = {
        {"a word typed into the first row",
         [](HWND e) {
             Select(e, 4, 4);
             Type(e, u"very ");
         }},
        {"a long word typed, pushing words down",
         [](HWND e) {
             Select(e, 20, 20);
             Type(e, u"supercalifragilistic");
         }},
        {"that word deleted again (words come back up)",
         [](HWND e) {
             Select(e, 20, 40);
             SendMessageW(e, WM_CLEAR, 0, 0);
         }},
        {"a space taken out, joining two words",
         [](HWND e) {
             Select(e, 9, 10);
             SendMessageW(e, WM_KEYDOWN, VK_DELETE, 0);
         }},
        {"Backspace at a row's start",
         [](HWND e) {
             const auto row = SendMessageW(e, EM_LINEINDEX, 1, 0);
             Select(e, static_cast<size_t>(row), static_cast<size_t>(row));
             SendMessageW(e, WM_CHAR, VK_BACK, 1);
         }},
        {"a line break typed inside a row",
         [](HWND e) {
             Select(e, 30, 30);
             Type(e, u"\r");
         }},
        {"a line break removed",
         [](HWND e) {
             Select(e, 30, 32);
             SendMessageW(e, WM_CLEAR, 0, 0);
         }},
        {"a paste of several lines in the middle",
         [](HWND e) {
             Select(e, 50, 60);
             Replace(e, u"one two three four five six seven\r\neight nine ten eleven twelve");
         }},
        {"undo of the paste", [](HWND e) { SendMessageW(e, WM_UNDO, 0, 0); }},
        {"spaces typed at a row's end",
         [](HWND e) {
             const auto row = SendMessageW(e, EM_LINEINDEX, 1, 0);
             Select(e, static_cast<size_t>(row) - 1, static_cast<size_t>(row) - 1);
             Type(e, u"      ");
         }},
        {"typing at the very end",
         [](HWND e) {
             Select(e, 100000, 100000);
             Type(e, u" and more words at the end of it all");
         }},
        {"a text set that differs a little",
         [](HWND e) {
             std::u16string text = TextOf(e);
             text.insert(10, u"inserted words ");
             SetWindowTextW(e, text.c_str());
         }},
        {"everything selected and replaced by one word",
         [](HWND e) {
             Select(e, 0, 100000);
             Replace(e, u"alone");
         }},
    };
    HWND edit = Make(kParagraphs);
    RowStarts(edit);  // cut once, so that the edits change kept rows
    for (const Edit& step : edits) {
        SCOPED_TRACE(step.name);
        step.apply(edit);
        HWND fresh = Make(TextOf(edit));
        EXPECT_EQ(RowStarts(edit), RowStarts(fresh));
        DestroyWindow(fresh);
    }
}

}  // namespace

namespace {

// Random edits of a narrow wrapping control, each followed by a comparison of its rows and
// its positions with those of a control given the resulting text afresh.
TEST_F(EditWrap, RandomEditsCutTheRowsAsAFreshControlWould) {
    const std::u16string units = u"aaaaabbbbWWW     \t\r\n\r\n-.\xD83D\xDE00";
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % (n + 1)); };
        auto randomText = [&](size_t most) {
            std::u16string text;
            const size_t n = pick(most);
            for (size_t i = 0; i < n; ++i) text += units[rng() % (units.size())];
            return text;
        };
        HWND edit = Make(randomText(120), 90);
        RowStarts(edit);
        for (int step = 0; step < 40; ++step) {
            const size_t length = TextOf(edit).size();
            const size_t a = pick(length);
            const size_t b = pick(length);
            Select(edit, std::min(a, b), std::max(a, b));
            switch (rng() % 4) {
                case 0:
                    Replace(edit, randomText(12));
                    break;
                case 1:
                    SendMessageW(edit, WM_CHAR, units[rng() % units.size()], 1);
                    break;
                case 2:
                    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
                    break;
                default:
                    SendMessageW(edit, WM_UNDO, 0, 0);
                    break;
            }
            HWND fresh = Make(TextOf(edit), 90);
            ASSERT_EQ(RowStarts(edit), RowStarts(fresh)) << "seed " << seed << ", step " << step;
            DestroyWindow(fresh);
        }
        DestroyWindow(edit);
    }
}

}  // namespace
