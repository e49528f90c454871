// The caret (an inversion drawn over what a person sees, hidden and shown by count,
// clipped to its window) and icons (alpha blending, the AND mask, scaling).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "gdi_fixture.h"

namespace {

using gdi_test::GdiTest;
using gdi_test::kBlack;
using gdi_test::kWhite;

TEST_F(GdiTest, TheCaretInvertsItsRectangleWhileShown) {
    ASSERT_TRUE(CreateCaret(top_, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(20, 30));
    EXPECT_EQ(Seen(20, 30), kWhite);  // a new caret is hidden
    ASSERT_TRUE(ShowCaret(top_));
    const struct {
        int x, y;
        COLORREF expected;
    } shown[] = {
        {20, 30, kBlack}, {21, 39, kBlack}, {22, 30, kWhite}, {20, 40, kWhite}, {19, 30, kWhite}};
    for (const auto& c : shown) EXPECT_EQ(Seen(c.x, c.y), c.expected) << c.x << "," << c.y;
    // The surface itself never holds the caret: painting cannot leave one behind.
    HDC hdc = GetDC(top_);
    EXPECT_EQ(GetPixel(hdc, 20, 30), kWhite);
    ReleaseDC(top_, hdc);

    // Hiding counts: two hides need two shows.
    HideCaret(top_);
    HideCaret(nullptr);
    EXPECT_EQ(Seen(20, 30), kWhite);
    ShowCaret(top_);
    EXPECT_EQ(Seen(20, 30), kWhite);
    ShowCaret(top_);
    EXPECT_EQ(Seen(20, 30), kBlack);
    EXPECT_FALSE(ShowCaret(top_));  // already shown

    POINT at;
    ASSERT_TRUE(GetCaretPos(&at));
    EXPECT_EQ(at.x, 20);
    SetCaretPos(50, 5);
    EXPECT_EQ(Seen(20, 30), kWhite);
    EXPECT_EQ(Seen(50, 5), kBlack);
    ASSERT_TRUE(DestroyCaret());
    EXPECT_EQ(Seen(50, 5), kWhite);
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(GetCaretPos(&at));
}

TEST_F(GdiTest, TheCaretBelongsToOneWindowAndStaysInsideIt) {
    HWND child = Window(top_, RECT{100, 100, 120, 110}, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(CreateCaret(child, nullptr, 4, 40));
    SetCaretPos(18, 0);
    EXPECT_FALSE(ShowCaret(top_));  // not its caret
    ASSERT_TRUE(ShowCaret(child));
    EXPECT_EQ(Seen(118, 100), kBlack);
    EXPECT_EQ(Seen(119, 109), kBlack);
    EXPECT_EQ(Seen(120, 100), kWhite);  // clipped at the child's right edge
    EXPECT_EQ(Seen(118, 110), kWhite);  // and bottom
    // A second CreateCaret replaces the first, hidden.
    ASSERT_TRUE(CreateCaret(top_, nullptr, 0, 0));
    EXPECT_EQ(Seen(118, 100), kWhite);
    ShowCaret(top_);
    EXPECT_EQ(Seen(0, 0), kBlack);  // 0 × 0 means one pixel
    EXPECT_EQ(Seen(1, 0), kWhite);
    // The caret of a destroyed window is gone.
    ASSERT_TRUE(CreateCaret(child, nullptr, 2, 2));
    ShowCaret(child);
    DestroyWindow(child);
    EXPECT_EQ(Seen(100, 100), kWhite);
    EXPECT_FALSE(ShowCaret(nullptr));
    EXPECT_FALSE(CreateCaret(child, nullptr, 1, 1));

    EXPECT_FALSE(SetCaretBlinkTime(0));
    EXPECT_TRUE(SetCaretBlinkTime(250));
    EXPECT_EQ(GetCaretBlinkTime(), 250u);
    // Under the headless display the caret does not blink, so pictures are stable.
    EXPECT_FALSE(win32host::IsCaretBlinking());
}

// A 32-bit icon image as resources store it: a BITMAPINFOHEADER whose height counts the
// colour rows and the mask rows, bottom-up colour rows, then a one-bit AND mask.
std::vector<BYTE> IconImage(int size, const std::vector<uint32_t>& topDown, bool maskAll) {
    const int maskStride = ((size + 31) / 32) * 4;
    std::vector<BYTE> data(40 + static_cast<size_t>(size) * size * 4 +
                           static_cast<size_t>(maskStride) * size);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&data[at], &v, 4); };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(size));
    put32(8, static_cast<uint32_t>(size * 2));
    data[12] = 1;
    data[14] = 32;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            put32(40 + (static_cast<size_t>(size - 1 - y) * size + x) * 4,
                  topDown[static_cast<size_t>(y) * size + x]);
    if (maskAll) std::fill(data.begin() + 40 + size * size * 4, data.end(), BYTE{0xFF});
    return data;
}

TEST_F(GdiTest, IconsBlendTheirAlphaOrFollowTheirMask) {
    const int n = 4;
    // Left column opaque red, second half-transparent blue, the rest transparent.
    std::vector<uint32_t> pixels(n * n, 0x00000000u);
    for (int y = 0; y < n; ++y) {
        pixels[y * n + 0] = 0xFFFF0000u;
        pixels[y * n + 1] = 0x800000FFu;
    }
    std::vector<BYTE> image = IconImage(n, pixels, false);
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                          0x00030000, n, n, 0);
    ASSERT_NE(icon, nullptr);
    HDC hdc = GetDC(top_);
    const RECT black{0, 0, 40, 40};
    FillRect(hdc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(DrawIcon(hdc, 10, 10, icon));
    EXPECT_EQ(GetPixel(hdc, 10, 10), RGB(255, 0, 0));
    const COLORREF half = GetPixel(hdc, 11, 10);
    EXPECT_EQ(GetRValue(half), 0);
    EXPECT_NEAR(GetBValue(half), 128, 2);
    EXPECT_EQ(GetPixel(hdc, 12, 10), kBlack);  // transparent: the black below shows
    EXPECT_EQ(GetPixel(hdc, 14, 10), kBlack);  // past the icon

    // Scaled to twice its size, each pixel covers two.
    ASSERT_TRUE(DrawIconEx(hdc, 20, 20, icon, 8, 8, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(hdc, 21, 27), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(hdc, 24, 20), kBlack);
    // Shrunk to half its size, each pixel mixes the four it covers: red and blue, partly
    // transparent over the black below.
    const RECT under{60, 60, 70, 70};
    FillRect(hdc, &under, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(DrawIconEx(hdc, 60, 60, icon, 2, 2, 0, nullptr, DI_NORMAL));
    const COLORREF mixed = GetPixel(hdc, 60, 60);
    EXPECT_GT(GetRValue(mixed), GetBValue(mixed));
    EXPECT_GT(GetBValue(mixed), 0);
    EXPECT_LT(GetRValue(mixed), 255);
    EXPECT_EQ(GetPixel(hdc, 61, 61), kBlack);  // all four transparent
    // DI_IMAGE ignores the transparency.
    ASSERT_TRUE(DrawIconEx(hdc, 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
    EXPECT_EQ(GetPixel(hdc, 3, 0), RGB(0, 0, 0));

    // Without any alpha the AND mask decides: here every pixel is masked out.
    std::vector<uint32_t> noAlpha(n * n, 0x0000FF00u);
    std::vector<BYTE> masked = IconImage(n, noAlpha, true);
    HICON maskedIcon = CreateIconFromResourceEx(masked.data(), static_cast<DWORD>(masked.size()),
                                                TRUE, 0x00030000, n, n, 0);
    ASSERT_NE(maskedIcon, nullptr);
    ASSERT_TRUE(DrawIcon(hdc, 30, 30, maskedIcon));
    EXPECT_EQ(GetPixel(hdc, 31, 31), kBlack);
    std::vector<BYTE> unmasked = IconImage(n, noAlpha, false);
    HICON plain = CreateIconFromResourceEx(unmasked.data(), static_cast<DWORD>(unmasked.size()),
                                           TRUE, 0x00030000, n, n, 0);
    ASSERT_TRUE(DrawIcon(hdc, 30, 30, plain));
    EXPECT_EQ(GetPixel(hdc, 31, 31), RGB(0, 255, 0));

    ASSERT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, icon));
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, nullptr));
    DestroyIcon(maskedIcon);
    DestroyIcon(plain);
    ReleaseDC(top_, hdc);
}

}  // namespace
