// The dialog as our own Win32 layer draws it: a held-down button read back from the layer's
// window memory, and the icon drawn into a minimised dialog, whose size the layer keeps
// (Windows leaves a minimised window only its caption, and no client area to draw into).
// These hold on our layer only, so the Windows build leaves this file out.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo_app/demo_fixture.h"
#include "win32/host.h"

namespace {

using demo_test::DemoTest;

// A button held down keeps its whole caption, the mnemonic's underline included: the
// caption only moves by a pixel, so it has as much ink as before.
TEST_F(DemoTest, AButtonHeldDownKeepsItsMnemonicUnderline) {
    CreateModeless();
    auto ink = [](HWND button) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(win32host::ReadWindowPixels(button, pixels, width, height));
        int dark = 0;
        for (int y = 4; y < height - 4; ++y)
            for (int x = 4; x < width - 4; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200) ++dark;
            }
        return dark;
    };
    for (int id : {IDC_SET_SINGLELINE_TEXT, IDC_SET_MULTILINE_TEXT}) {
        SCOPED_TRACE(id);
        HWND button = Item(id);
        SetFocus(button);  // as a press with the mouse gives it
        const int up = ink(button);
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
        const int down = ink(button);
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        EXPECT_GT(up, 0);
        EXPECT_NEAR(down, up, 2);
    }
}

TEST_F(DemoTest, TheIconIsDrawnCentredWhenMinimised) {
    CreateModeless();
    ASSERT_NE(dialog.m_hIcon, nullptr);
    ShowWindow(dialog.m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(dialog.m_hWnd));
    // The dialog's own painting, read before its children paint themselves over it (the
    // layer keeps a minimised window's size, and so its children's places).
    SendMessageW(dialog.m_hWnd, WM_PAINT, 0, 0);

    RECT client{};
    GetClientRect(dialog.m_hWnd, &client);
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    const int x = (client.right - cx + 1) / 2, y = (client.bottom - cy + 1) / 2;
    HDC dc = GetDC(dialog.m_hWnd);
    const COLORREF background = GetPixel(dc, 1, 1);
    // Nothing but the icon was drawn over the background, and only in the centred square.
    std::vector<COLORREF> square;
    int changed = 0, outside = 0;
    for (int py = 0; py < client.bottom; ++py)
        for (int px = 0; px < client.right; ++px) {
            const COLORREF pixel = GetPixel(dc, px, py);
            const bool inSquare = px >= x && px < x + cx && py >= y && py < y + cy;
            if (inSquare) square.push_back(pixel);
            if (pixel == background) continue;
            ++changed;
            if (!inSquare) ++outside;
        }
    EXPECT_GT(changed, cx * cy / 4);
    EXPECT_EQ(outside, 0);
    ASSERT_EQ(square.size(), static_cast<size_t>(cx * cy)) << "the square lies in the client area";

    // The same icon drawn at the centred place over the same background gives the same
    // square, pixel for pixel (a place one pixel off would not).
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ASSERT_TRUE(DrawIcon(dc, x, y, dialog.m_hIcon));
    size_t i = 0, different = 0;
    for (int py = y; py < y + cy; ++py)
        for (int px = x; px < x + cx; ++px) different += GetPixel(dc, px, py) != square[i++];
    EXPECT_EQ(different, 0u);
    ReleaseDC(dialog.m_hWnd, dc);
}

}  // namespace
