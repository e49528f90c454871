// Fonts and text: the dialog font's metrics, extents that add up, ink that stays inside
// its extent, DrawTextW's alignment, mnemonic underlines, tabs and measuring, and the
// background modes of ExtTextOutW.
#include <gtest/gtest.h>
#include <windows.h>

#include "gdi_fixture.h"

namespace {

using gdi_test::GdiTest;
using gdi_test::kBlack;
using gdi_test::kWhite;

class GdiTextTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        // The dialog font: "MS Shell Dlg", 8 points at 96 dots per inch.
        font_ = CreateFontW(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                            0, 0, u"MS Shell Dlg");
        hdc_ = GetDC(top_);
        old_ = SelectObject(hdc_, font_);
        SetBkMode(hdc_, TRANSPARENT);
    }
    void TearDown() override {
        SelectObject(hdc_, old_);
        ReleaseDC(top_, hdc_);
        DeleteObject(font_);
        GdiTest::TearDown();
    }
    void Clear() {
        const RECT all{0, 0, 200, 150};
        FillRect(hdc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    SIZE Extent(const char16_t* s) {
        SIZE size{};
        GetTextExtentPoint32W(hdc_, s, static_cast<int>(std::char_traits<char16_t>::length(s)),
                              &size);
        return size;
    }
    int DrawText(const char16_t* s, RECT r, UINT format) {
        return DrawTextW(hdc_, s, -1, &r, format);
    }

    HFONT font_ = nullptr;
    HDC hdc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(GdiTextTest, TheDialogFontHasAnEightPointCellAndAdditiveExtents) {
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(hdc_, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);  // the em of 8 points at 96 dpi
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmAveCharWidth, 4);
    EXPECT_LE(tm.tmAveCharWidth, 7);
    WCHAR face[LF_FACESIZE];
    ASSERT_GT(GetTextFaceW(hdc_, LF_FACESIZE, face), 0);
    EXPECT_EQ(std::u16string(face), u"MS Shell Dlg");

    const SIZE ab = Extent(u"ab"), a = Extent(u"a"), b = Extent(u"b");
    EXPECT_EQ(ab.cx, a.cx + b.cx);  // no kerning: the caret arithmetic relies on it
    EXPECT_EQ(ab.cy, tm.tmHeight);
    EXPECT_GT(Extent(u"W").cx, Extent(u"i").cx);

    int fit = 0;
    int dx[4] = {};
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointW(hdc_, u"abcd", 4, a.cx + b.cx, &fit, dx, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(dx[1], ab.cx);
    EXPECT_EQ(dx[3], size.cx);
    // A surrogate pair is one glyph: its width counts once.
    const SIZE pair = Extent(u"\U0001F600");
    int pairDx[2] = {};
    GetTextExtentExPointW(hdc_, u"\U0001F600", 2, -1, nullptr, pairDx, &size);
    EXPECT_EQ(pairDx[1], pair.cx);
    EXPECT_FALSE(GetTextExtentPoint32W(hdc_, nullptr, 3, &size));
}

// GetTextMetricsW reports the character set the font gives: a Western face asked for the
// default set gives the Western one; a set the face does not cover is not claimed.
TEST_F(GdiTextTest, TextMetricsReportTheFontsRealCharacterSet) {
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(hdc_, &tm));
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    struct Case {
        const char16_t* face;
        BYTE requested;
        BYTE reported;
    };
    const Case cases[] = {
        {u"MS Shell Dlg", ANSI_CHARSET, ANSI_CHARSET},
        {u"MS Shell Dlg", SHIFTJIS_CHARSET, ANSI_CHARSET},  // a Western face has no Japanese
        {u"Noto Sans CJK JP", SHIFTJIS_CHARSET, SHIFTJIS_CHARSET},
    };
    for (const Case& c : cases) {
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, c.requested, 0, 0, 0, 0, c.face);
        HGDIOBJ old = SelectObject(hdc_, font);
        ASSERT_TRUE(GetTextMetricsW(hdc_, &tm));
        EXPECT_EQ(tm.tmCharSet, c.reported)
            << testing::PrintToString(std::u16string(c.face)) << " " << int(c.requested);
        SelectObject(hdc_, old);
        DeleteObject(font);
    }
}

TEST_F(GdiTextTest, TextHasInkOnlyInsideItsExtentInTheTextColour) {
    Clear();
    SetTextColor(hdc_, RGB(0, 0, 255));
    ASSERT_TRUE(TextOutW(hdc_, 20, 30, u"Single-line", 11));
    const SIZE size = Extent(u"Single-line");
    const RECT ink = Ink(hdc_, RECT{0, 0, 200, 150});
    ASSERT_LT(ink.left, ink.right) << "no ink at all";
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + size.cx);
    EXPECT_GE(ink.top, 30);
    EXPECT_LE(ink.bottom, 30 + size.cy);
    EXPECT_GT(ink.right - ink.left, size.cx / 2);
    // The darkest ink is the text colour itself.
    bool pure = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            pure = pure || GetPixel(hdc_, x, y) == RGB(0, 0, 255);
    EXPECT_TRUE(pure);

    // TA_RIGHT | TA_BOTTOM: the reference point is the cell's bottom-right corner.
    Clear();
    SetTextAlign(hdc_, TA_RIGHT | TA_BOTTOM);
    TextOutW(hdc_, 150, 100, u"Text", 4);
    SetTextAlign(hdc_, TA_LEFT | TA_TOP);
    const RECT right = Ink(hdc_, RECT{0, 0, 200, 150});
    EXPECT_LE(right.right, 150);
    EXPECT_GE(right.left, 150 - Extent(u"Text").cx);
    EXPECT_LE(right.bottom, 100);
}

TEST_F(GdiTextTest, ACharacterTheFaceLacksIsDrawnFromAnotherFace) {
    // A snowman: not in the dialog face, but in the sans faces that Debian installs.
    Clear();
    SetTextColor(hdc_, kBlack);
    const SIZE size = Extent(u"\u2603");
    ASSERT_TRUE(TextOutW(hdc_, 10, 10, u"\u2603", 1));
    const RECT ink = Ink(hdc_, RECT{0, 0, 200, 150});
    ASSERT_LT(ink.left, ink.right) << "no ink";
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + size.cx);
    // The glyph is the snowman's, not the box that stands for a missing one.
    Clear();
    TextOutW(hdc_, 10, 10, u"\uFFFF", 1);
    const auto box = Snapshot(hdc_, RECT{0, 0, 40, 40});
    Clear();
    TextOutW(hdc_, 10, 10, u"\u2603", 1);
    EXPECT_NE(Snapshot(hdc_, RECT{0, 0, 40, 40}), box);
}

TEST_F(GdiTextTest, BackgroundModesAndOpaqueRectangles) {
    Clear();
    SetBkMode(hdc_, OPAQUE);
    SetBkColor(hdc_, RGB(10, 36, 106));
    SetTextColor(hdc_, kWhite);
    TextOutW(hdc_, 10, 10, u"ab", 2);
    const SIZE size = Extent(u"ab");
    EXPECT_EQ(GetPixel(hdc_, 10, 10), RGB(10, 36, 106));  // the cell is filled
    EXPECT_EQ(GetPixel(hdc_, 10 + size.cx - 1, 10 + size.cy - 1), RGB(10, 36, 106));
    EXPECT_EQ(GetPixel(hdc_, 10 + size.cx, 10), kWhite);

    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the glyphs inside it.
    Clear();
    SetBkMode(hdc_, TRANSPARENT);
    SetTextColor(hdc_, kBlack);
    SetBkColor(hdc_, RGB(255, 255, 0));
    const RECT box{50, 50, 56, 70};
    ExtTextOutW(hdc_, 50, 50, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWWW", 4, nullptr);
    EXPECT_EQ(GetPixel(hdc_, 55, 69), RGB(255, 255, 0));
    const RECT ink = Ink(hdc_, RECT{0, 0, 200, 150});
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 56);
}

TEST_F(GdiTextTest, DrawTextCentresASingleLineBothWays) {
    Clear();
    SetTextColor(hdc_, kBlack);
    const RECT r{0, 0, 200, 150};
    const int height = DrawText(u"Multi-line", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const SIZE size = Extent(u"Multi-line");
    const RECT cell{(200 - size.cx) / 2, (150 - size.cy) / 2, (200 - size.cx) / 2 + size.cx,
                    (150 - size.cy) / 2 + size.cy};
    EXPECT_EQ(height, cell.bottom);  // from the rectangle's top to the text's bottom
    const RECT ink = Ink(hdc_, r);
    EXPECT_GE(ink.left, cell.left);
    EXPECT_LE(ink.right, cell.right);
    EXPECT_GE(ink.top, cell.top);
    EXPECT_LE(ink.bottom, cell.bottom);
    // DT_RIGHT | DT_BOTTOM
    Clear();
    DrawText(u"Multi-line", r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    const RECT corner = Ink(hdc_, r);
    EXPECT_GE(corner.left, 200 - size.cx);
    EXPECT_GE(corner.top, 150 - size.cy);
}

TEST_F(GdiTextTest, MnemonicsUnderlineTheirLetterAlone) {
    const RECT r{10, 10, 190, 40};
    const UINT single = DT_SINGLELINE;
    struct Case {
        const char16_t* text;
        UINT format;
        const char16_t* sameAs;  // drawn the same as this text with DT_NOPREFIX
        bool underline;
    };
    const Case cases[] = {
        {u"&Set text", single, u"Set text", true},
        {u"Set &text", single, u"Set text", true},
        {u"A&&B", single, u"A&B", false},
        {u"&Set text", single | DT_HIDEPREFIX, u"Set text", false},
        {u"&Set text", single | DT_NOPREFIX, u"&Set text", false},
    };
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc_, &tm);
    for (const Case& c : cases) {
        Clear();
        DrawText(c.sameAs, r, single | DT_NOPREFIX);
        const auto plain = Snapshot(hdc_, r);
        Clear();
        DrawText(c.text, r, c.format);
        const auto drawn = Snapshot(hdc_, r);
        if (!c.underline) {
            EXPECT_EQ(drawn, plain) << std::string(c.text, c.text + 3);
            continue;
        }
        // The only difference is one row of black under the mnemonic letter, below the
        // baseline.
        const int width = r.right - r.left;
        RECT diff{r.right, r.bottom, r.left, r.top};
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == plain[i]) continue;
            const int x = r.left + static_cast<int>(i) % width,
                      y = r.top + static_cast<int>(i) / width;
            EXPECT_EQ(drawn[i], kBlack);
            diff.left = std::min<LONG>(diff.left, x);
            diff.right = std::max<LONG>(diff.right, x + 1);
            diff.top = std::min<LONG>(diff.top, y);
            diff.bottom = std::max<LONG>(diff.bottom, y + 1);
        }
        EXPECT_EQ(diff.bottom - diff.top, 1);
        EXPECT_GE(diff.top, r.top + tm.tmAscent);
        const int prefixAt = static_cast<int>(std::u16string(c.text).find(u'&'));
        const int start = r.left + Extent(std::u16string(c.text).substr(0, prefixAt).c_str()).cx;
        const char16_t letter[2] = {c.text[prefixAt + 1], 0};
        EXPECT_EQ(diff.left, start);
        EXPECT_EQ(diff.right, start + Extent(letter).cx);
    }
    // DT_PREFIXONLY draws the underline and nothing else.
    Clear();
    DrawText(u"&Set", r, single | DT_PREFIXONLY);
    const RECT ink = Ink(hdc_, r);
    EXPECT_EQ(ink.bottom - ink.top, 1);
    EXPECT_EQ(ink.right - ink.left, Extent(u"S").cx);
}

TEST_F(GdiTextTest, TabsExpandToStopsAndCalcRectMeasures) {
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc_, &tm);
    const int stop = 8 * tm.tmAveCharWidth;
    RECT calc{0, 0, 0, 0};
    DrawTextW(hdc_, u"a\tb", -1, &calc, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(calc.right, stop + Extent(u"b").cx);
    EXPECT_EQ(calc.bottom, tm.tmHeight);

    Clear();
    SetTextColor(hdc_, kBlack);
    DrawText(u"\tb", RECT{0, 0, 200, 40}, DT_SINGLELINE | DT_EXPANDTABS);
    const RECT ink = Ink(hdc_, RECT{0, 0, 200, 40});
    EXPECT_GE(ink.left, stop);
    EXPECT_LE(ink.right, stop + Extent(u"b").cx);

    // DT_TABSTOP: bits 8-15 give the characters per stop.
    RECT four{0, 0, 0, 0};
    DrawTextW(hdc_, u"\tb", -1, &four, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    Clear();
    DrawText(u"\tb", RECT{0, 0, 200, 40}, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_GE(Ink(hdc_, RECT{0, 0, 200, 40}).left, 4 * tm.tmAveCharWidth);
    EXPECT_LT(Ink(hdc_, RECT{0, 0, 200, 40}).left, stop);

    // Line breaks, and wrapping at white space.
    RECT lines{0, 0, 200, 0};
    EXPECT_EQ(DrawTextW(hdc_, u"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(lines.right, Extent(u"three").cx);
    RECT wrapped{0, 0, Extent(u"Set text").cx - 1, 0};
    DrawTextW(hdc_, u"Set text", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped.bottom, 2 * tm.tmHeight);
    // An ellipsis keeps a long line inside its rectangle.
    Clear();
    const RECT narrow{0, 0, 30, 20};
    DrawText(u"A long caption", narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(Ink(hdc_, RECT{0, 0, 200, 20}).right, 30);
    EXPECT_EQ(DrawTextW(hdc_, nullptr, 3, &lines, 0), 0);
}

}  // namespace
