// Every script draws: Chinese, Japanese, Korean, emoji, Arabic, Hebrew and Devanagari text
// in an edit control and in a menu shows glyphs from the faces that have them, never the
// box that stands for a missing glyph. Checked on the pixels of headless screenshots.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "display/backend.h"
#include "win32/host.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture Shot(HWND hwnd) {
    Picture p;
    EXPECT_TRUE(win32host::ReadWindowPixels(hwnd, p.pixels, p.width, p.height));
    return p;
}

bool Inked(uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r + g + b < 3 * 160;
}

bool Coloured(uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

// The ink of a picture as a mask within its bounding box.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
};

Mask InkOf(const Picture& p) {
    int left = p.width, top = p.height, right = 0, bottom = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (Inked(p.At(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    Mask m;
    if (left >= right) return m;
    m.width = right - left;
    m.height = bottom - top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) m.ink.push_back(Inked(p.At(x, y)));
    return m;
}

// Where the box's ink shows in a picture on its own: the same mask, with no ink in the
// ring of pixels around it (so that a glyph containing a rectangle does not count).
int BoxesIn(const Picture& p, const Mask& box) {
    int found = 0;
    for (int y0 = 1; y0 + box.height < p.height; ++y0)
        for (int x0 = 1; x0 + box.width < p.width; ++x0) {
            bool same = true;
            for (int y = -1; y <= box.height && same; ++y)
                for (int x = -1; x <= box.width && same; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < box.width && y < box.height;
                    const bool want =
                        inside &&
                        box.ink[static_cast<size_t>(y) * box.width + static_cast<size_t>(x)];
                    same = Inked(p.At(x0 + x, y0 + y)) == want;
                }
            found += same;
        }
    return found;
}

// A picture without its frame: the part inside a margin on every side.
Picture Inside(const Picture& p, int margin) {
    Picture in;
    in.width = std::max(0, p.width - 2 * margin);
    in.height = std::max(0, p.height - 2 * margin);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) in.pixels.push_back(p.At(x + margin, y + margin));
    return in;
}

int Count(const Picture& p, bool (*what)(uint32_t)) {
    int n = 0;
    for (uint32_t px : p.pixels) n += what(px);
    return n;
}

constexpr const char16_t* kMissing = u"\U0010FFFD";  // a private character that no face has

class ScriptGlyphsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32host::UseDisplayBackend(nullptr);
        win32host::ResetDesktop();
        top_ = CreateWindowExW(0, u"#32770", u"Scripts", WS_POPUP | WS_VISIBLE, 0, 0, 420, 60,
                               nullptr, nullptr, nullptr, nullptr);
        edit_ = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                                400, 24, top_, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            u"MS Shell Dlg");
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    void TearDown() override {
        DestroyWindow(top_);
        DeleteObject(font_);
        win32host::ResetDesktop();
    }

    Picture EditShowing(const char16_t* text) {
        SetWindowTextW(edit_, text);
        return Shot(edit_);
    }

    // The popup menu with one item of the text, as it shows while open.
    Picture MenuShowing(const char16_t* text) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, text);
        Picture picture;
        win32host::SetIdleHandler([&]() {
            HWND popup = FindWindowW(u"#32768", nullptr);
            if (!popup || !IsWindowVisible(popup)) return false;
            picture = Inside(Shot(popup), 4);  // without the menu's raised frame
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        });
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 50, 50, 0, top_, nullptr);
        win32host::SetIdleHandler(nullptr);
        DestroyMenu(menu);
        return picture;
    }

    HWND top_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
};

TEST_F(ScriptGlyphsTest, EveryScriptDrawsItsOwnGlyphsInEditsAndMenus) {
    // The box, as the edit control and the menu draw it, and that it would be found.
    const Mask editBox = InkOf(EditShowing(kMissing));
    ASSERT_GT(editBox.width, 2);
    ASSERT_GT(editBox.height, 2);
    ASSERT_EQ(BoxesIn(EditShowing((std::u16string(u"ab ") + kMissing + u" cd").c_str()), editBox),
              1);
    const Mask menuBox = InkOf(MenuShowing(kMissing));
    ASSERT_GT(menuBox.width, 2);
    ASSERT_LT(menuBox.width, 20);
    ASSERT_EQ(BoxesIn(MenuShowing((std::u16string(u"ab ") + kMissing + u" cd").c_str()), menuBox),
              1);

    struct Case {
        const char* script;
        const char16_t* text;
        bool colour;  // drawn in the emoji face's own colours
    };
    const Case cases[] = {
        {"Chinese", u"\u4E2D\u6587\u5B57", false},
        {"Japanese", u"\u3072\u3089\u304C\u306A \u30AB\u30BF\u30AB\u30CA", false},
        {"Korean", u"\uD55C\uAD6D\uC5B4", false},
        {"emoji", u"\U0001F600\U0001F980\U0001F44D", true},
        {"Arabic", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", false},
        {"Hebrew", u"\u05E2\u05D1\u05E8\u05D9\u05EA", false},
        {"Devanagari", u"\u0939\u093F\u0928\u094D\u0926\u0940", false},
        {"Thai", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Picture inEdit = EditShowing(c.text);
        const Picture inMenu = MenuShowing(c.text);
        EXPECT_EQ(BoxesIn(inEdit, editBox), 0);
        EXPECT_EQ(BoxesIn(inMenu, menuBox), 0);
        // Each character drew something: more ink than a single glyph leaves.
        EXPECT_GT(Count(inEdit, &Inked) + Count(inEdit, &Coloured), 20);
        if (c.colour) {
            EXPECT_GT(Count(inEdit, &Coloured), 30);
            EXPECT_GT(Count(inMenu, &Coloured), 30);
        }
    }
}

// A face with only bitmap strikes (the colour emoji) is scaled to the font's size: its
// glyphs stay about as wide as the text around them and inside the line's cell.
TEST_F(ScriptGlyphsTest, EmojiAreScaledToTheFontAndStayInTheLine) {
    UpdateWindow(top_);  // painted first, so that the drawing below stays
    HDC hdc = GetDC(edit_);
    HGDIOBJ old = SelectObject(hdc, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc, &tm);
    SIZE emoji{}, letter{};
    GetTextExtentPoint32W(hdc, u"\U0001F980", 2, &emoji);
    GetTextExtentPoint32W(hdc, u"W", 1, &letter);
    EXPECT_GE(emoji.cx, letter.cx / 2);
    EXPECT_LE(emoji.cx, 2 * tm.tmHeight);
    RECT all{0, 0, 60, 40};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(hdc, TRANSPARENT);
    TextOutW(hdc, 5, 5, u"\U0001F980", 2);
    SelectObject(hdc, old);
    ReleaseDC(edit_, hdc);
    const Picture p = Shot(edit_);
    int top = p.height, bottom = 0, left = p.width, right = 0;
    for (int y = 0; y < std::min(p.height, 40); ++y)
        for (int x = 0; x < std::min(p.width, 60); ++x)
            if (Coloured(p.At(x, y)) || Inked(p.At(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    ASSERT_LT(top, bottom) << "the emoji drew nothing";
    EXPECT_GE(top, 5);
    EXPECT_LE(bottom, 5 + tm.tmHeight);
    EXPECT_GE(left, 5);
    EXPECT_LE(right, 5 + emoji.cx + 1);
}

}  // namespace
