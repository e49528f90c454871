// A property of every drawing call: whatever it is asked (any rectangle, origin, clip,
// text, flags), a child's DC changes no pixel outside the child's client area. Random
// sequences of calls from a fixed seed, checked against the pixels around the child.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "gdi_fixture.h"

namespace {

using gdi_test::GdiTest;

// Compares two snapshots of the top-level window, taken before and after 20000 random GDI calls on
// one child's DC: outside the child's client area they must be identical, inside at least one
// pixel must differ. The DC is fetched once, so origin, clip, saved states, current position and
// text modes carry over from step to step. All random values come from one generator, so adding or
// moving a draw changes the whole sequence after it.
TEST_F(GdiTest, NoDrawingCallReachesPastTheChildsClientArea) {
    HWND child = Window(top_, RECT{40, 30, 140, 100}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    ASSERT_NE(child, nullptr);
    UpdateWindow(top_);
    RECT client;
    GetClientRect(child, &client);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    // Screen coordinates serve as indexes into the snapshots because the top-level window sits at
    // 0, 0 and has no frame. The child's border lies outside this rectangle, so it must stay
    // unchanged too.
    const RECT inside{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};

    std::vector<uint32_t> before;
    int w = 0, h = 0;
    ASSERT_TRUE(win32host::ReadWindowPixels(top_, before, w, h));

    std::mt19937 random(20261222);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // A quarter of the values span nearly the whole int range, a quarter reach 1000 either way,
    // and half stay near the child, whose window is 100 by 70, so that its edges are often
    // crossed.
    auto coordinate = [&] {
        switch (any(0, 3)) {
            case 0:
                return any(-0x7FFFFFFF, 0x7FFFFFFF);
            case 1:
                return any(-1000, 1000);
            default:
                return any(-20, 160);
        }
    };
    auto rect = [&] { return RECT{coordinate(), coordinate(), coordinate(), coordinate()}; };
    auto text = [&] {
        std::u16string s;
        const int n = any(0, 12);
        for (int i = 0; i < n; ++i) {
            // Surrogate halves may come alone or in the wrong order, and a zero may fall inside
            // the string. The index below must keep to these 12 entries.
            static const char16_t units[] = {u'a',   u'W',   u'&',   u'\t',  u'\r', u'\n',
                                             0xD83D, 0xDE00, 0x2603, 0xFFFF, u' ',  0};
            s += units[any(0, 11)];
        }
        return s;
    };

    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 16, 16);
    SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 200));
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);

    HDC hdc = GetDC(child);
    SelectObject(hdc, pen);
    SelectObject(hdc, brush);
    for (int step = 0; step < 20000; ++step) {
        RECT r = rect();
        const std::u16string s = text();
        switch (any(0, 19)) {
            case 0:
                FillRect(hdc, &r, brush);
                break;
            case 1:
                FrameRect(hdc, &r, brush);
                break;
            case 2:
                InvertRect(hdc, &r);
                break;
            case 3:
                DrawEdge(hdc, &r, static_cast<UINT>(any(0, 15)), static_cast<UINT>(any(0, 0xFFFF)));
                break;
            case 4:
                DrawFocusRect(hdc, &r);
                break;
            case 5:
                Rectangle(hdc, r.left, r.top, r.right, r.bottom);
                break;
            case 6:
                LineTo(hdc, any(-50, 200), any(-50, 200));
                break;
            case 7:
                MoveToEx(hdc, any(-50, 200), any(-50, 200), nullptr);
                break;
            case 8:
                SetPixel(hdc, coordinate(), coordinate(), RGB(0, 200, 0));
                break;
            case 9:
                TextOutW(hdc, coordinate(), coordinate(), s.c_str(), static_cast<int>(s.size()));
                break;
            case 10:
                ExtTextOutW(hdc, any(-50, 200), any(-50, 200), static_cast<UINT>(any(0, 7)), &r,
                            s.c_str(), static_cast<UINT>(s.size()), nullptr);
                break;
            case 11:
                // With -1 the text ends at its first zero, which may be an embedded one.
                // DT_CALCRECT is masked out because it measures without drawing.
                DrawTextW(hdc, s.c_str(), any(0, 1) ? -1 : static_cast<int>(s.size()), &r,
                          static_cast<UINT>(any(0, 0x3FFFFF)) & ~DT_CALCRECT);
                break;
            case 12:
                BitBlt(hdc, any(-50, 200), any(-50, 200), any(-5, 40), any(-5, 40), memory,
                       any(-20, 20), any(-20, 20), SRCCOPY);
                break;
            case 13:
                SetViewportOrgEx(hdc, any(-100, 100), any(-100, 100), nullptr);
                break;
            case 14:
                // Intersecting and excluding can only shrink the clip; it takes a RestoreDC to
                // widen it again.
                IntersectClipRect(hdc, r.left, r.top, r.right, r.bottom);
                break;
            case 15:
                ExcludeClipRect(hdc, r.left, r.top, r.right, r.bottom);
                break;
            case 16:
                SaveDC(hdc);
                break;
            case 17:
                // Negative values count back from the latest save, positive ones name a level, and
                // 0 is no valid level.
                RestoreDC(hdc, any(-3, 3));
                break;
            case 18:
                DrawIconEx(hdc, any(-50, 200), any(-50, 200), icon, any(0, 64), any(0, 64), 0,
                           any(0, 1) ? brush : nullptr, static_cast<UINT>(any(0, 15)));
                break;
            default:
                SetTextAlign(hdc, static_cast<UINT>(any(0, 31)));
                SetBkMode(hdc, any(1, 2));
                break;
        }
    }
    ReleaseDC(child, hdc);

    std::vector<uint32_t> after;
    ASSERT_TRUE(win32host::ReadWindowPixels(top_, after, w, h));
    // Without this count the test would also pass if nothing had been drawn, for instance under a
    // clip that was empty from the start.
    int changedInside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const bool in =
                x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
            if (in) {
                changedInside += before[i] != after[i];
                continue;
            }
            ASSERT_EQ(before[i], after[i]) << "pixel " << x << "," << y << " outside the child";
        }
    EXPECT_GT(changedInside, 0);  // the calls did draw

    // The memory DC goes first, since a bitmap selected into a DC cannot be deleted.
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace
