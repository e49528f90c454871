// Drawing into window surfaces: rectangles and their edges, the 3-D borders, clipping of
// children and of a DC's own region, origins, saved states, copies between DCs, painting
// through BeginPaint, and the answers to stale handles.
#include <gtest/gtest.h>
#include <windows.h>

#include "../../platform/win32/src/gdi_internal.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::GdiTest;
using gdi_test::kBlack;
using gdi_test::kWhite;

// Tests here draw through a DC and then compare single pixels, often from a table of PixelCase
// points given in the coordinates of the DC that reads them. Points tend to come in pairs, the
// last pixel drawn and the first one beyond it. Drawing in a child is read back through the
// top-level window's DC, which also reaches the pixels outside the child's clip. Other tests check
// return values for bad handles, rectangle arithmetic, and a surface's resize without any window.
struct PixelCase {
    int x, y;
    COLORREF expected;
};

// The fill from 10, 10 to 20, 15 covers x 10 to 19 and y 10 to 14, so 19, 14 is its last pixel,
// and 20, 14 and 19, 15 stay white. The frame is one pixel wide, which leaves 41, 11 white.
TEST_F(GdiTest, FillRectAndFrameRectLeaveTheRightAndBottomEdgesOut) {
    HDC hdc = GetDC(top_);
    const RECT fill{10, 10, 20, 15};
    ASSERT_EQ(FillRect(hdc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT frame{40, 10, 50, 20};
    ASSERT_EQ(FrameRect(hdc, &frame, red), 1);
    // A COLOR_x + 1 value stands for the system colour.
    const RECT face{60, 10, 62, 12};
    FillRect(hdc, &face, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
    const PixelCase cases[] = {
        {10, 10, kBlack},
        {19, 14, kBlack},
        {20, 14, kWhite},
        {19, 15, kWhite},
        {9, 10, kWhite},
        {40, 10, RGB(255, 0, 0)},
        {49, 19, RGB(255, 0, 0)},
        {49, 10, RGB(255, 0, 0)},
        {40, 19, RGB(255, 0, 0)},
        {41, 11, kWhite},
        {50, 19, kWhite},
        {45, 20, kWhite},
        {61, 11, GetSysColor(COLOR_3DFACE)},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(GetPixel(hdc, c.x, c.y), c.expected) << c.x << "," << c.y;
    DeleteObject(red);
    ReleaseDC(top_, hdc);
}

// The 10 by 10 square has an outer band on pixels 0 and 9 and an inner one on 1 and 8. Where two
// sides meet at the top-right or bottom-left corner, the right or bottom side's colour wins: 8, 0
// is still light but 9, 0 is dark.
TEST_F(GdiTest, DrawEdgeGivesEachCornerToTheRightBand) {
    HDC hdc = GetDC(top_);
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF hilite = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    struct EdgeCase {
        UINT edge;
        UINT flags;
        std::vector<PixelCase> pixels;
    };
    // The etched edge combines a sunken outer band with a raised inner one, which is why shadow
    // and highlight change places between 0, 0 and 1, 1.
    const EdgeCase cases[] = {
        // Outer band: top-left light, the far corners (top-right, bottom-left) dark.
        {EDGE_RAISED,
         BF_RECT | BF_MIDDLE,
         {{0, 0, light},
          {8, 0, light},
          {9, 0, dark},
          {0, 8, light},
          {0, 9, dark},
          {9, 9, dark},
          {1, 1, hilite},
          {8, 1, shadow},
          {1, 8, shadow},
          {8, 8, shadow},
          {4, 4, face}}},
        {EDGE_SUNKEN,
         BF_RECT,
         {{0, 0, shadow},
          {9, 0, hilite},
          {0, 9, hilite},
          {9, 9, hilite},
          {1, 1, dark},
          {8, 8, light},
          {4, 4, kWhite}}},
        {EDGE_ETCHED, BF_RECT, {{0, 0, shadow}, {9, 9, hilite}, {1, 1, hilite}, {8, 8, shadow}}},
        // Only the sides asked for.
        {EDGE_RAISED, BF_BOTTOM, {{0, 0, kWhite}, {0, 9, dark}, {0, 8, shadow}, {9, 5, kWhite}}},
    };
    for (const EdgeCase& c : cases) {
        const RECT all{0, 0, 10, 10};
        // Each case starts from white. Without this the face colour that BF_MIDDLE left at 4, 4 in
        // the first case would fail the second, which expects white there.
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT r = all;
        ASSERT_TRUE(DrawEdge(hdc, &r, c.edge, c.flags));
        for (const PixelCase& p : c.pixels)
            EXPECT_EQ(GetPixel(hdc, p.x, p.y), p.expected)
                << "edge " << c.edge << " flags " << c.flags << " at " << p.x << "," << p.y;
    }
    RECT adjusted{0, 0, 10, 10};
    // Two bands of one pixel each are taken off every side: left goes from 0 to 2 and bottom from
    // 10 to 8.
    DrawEdge(hdc, &adjusted, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(adjusted.left, 2);
    EXPECT_EQ(adjusted.bottom, 8);
    ReleaseDC(top_, hdc);
}

// In top-level coordinates the parent covers 20 to 120 by 20 to 100, and the child's window starts
// at 70, 60 and would reach 170, 160. The parent cuts it off at 120, 100, so 119, 99 is the last
// pixel the oversized fill can reach.
TEST_F(GdiTest, AChildDrawsOnlyInsideItsClientAreaWithinItsParents) {
    HWND parent = Window(top_, RECT{20, 20, 120, 100}, WS_CHILD | WS_VISIBLE);
    // Reaches past the parent's right and bottom edges.
    HWND child = Window(parent, RECT{50, 40, 150, 140}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    ASSERT_NE(child, nullptr);
    RECT client;
    GetClientRect(child, &client);
    HDC hdc = GetDC(child);
    const RECT huge{-1000, -1000, 1000, 1000};
    FillRect(hdc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, hdc);

    POINT origin{0, 0};
    ClientToScreen(child, &origin);  // the top-level window sits at 0, 0
    HDC top = GetDC(top_);
    const PixelCase cases[] = {
        {origin.x, origin.y, kBlack},
        {origin.x - 1, origin.y, kWhite},  // the child's border is not its client area
        {origin.x, origin.y - 1, kWhite},
        {119, 99, kBlack},  // the parent's last pixel
        {120, 99, kWhite},  // past the parent
        {119, 100, kWhite},
        {10, 10, kWhite},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(GetPixel(top, c.x, c.y), c.expected) << c.x << "," << c.y;
    ReleaseDC(top_, top);
}

// The child's square from 10 to 30 is taken out of the parent's clip, so reading 15, 15 through
// the parent's DC fails instead of giving a colour. The top-level window lacks WS_CLIPCHILDREN, so
// its DC can show that the pixel stayed white.
TEST_F(GdiTest, ClipChildrenKeepsAParentOffItsChildren) {
    HWND parent = Window(top_, RECT{0, 0, 100, 100}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    Window(parent, RECT{10, 10, 30, 30}, WS_CHILD | WS_VISIBLE);
    HDC hdc = GetDC(parent);
    const RECT all{0, 0, 100, 100};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(hdc, 5, 5), kBlack);
    EXPECT_EQ(GetPixel(hdc, 15, 15), CLR_INVALID);  // outside the clipping region
    ReleaseDC(parent, hdc);
    HDC top = GetDC(top_);
    EXPECT_EQ(GetPixel(top, 15, 15), kWhite);
    ReleaseDC(top_, top);
}

TEST_F(GdiTest, OwnClippingOriginsAndSavedStates) {
    HDC hdc = GetDC(top_);
    const int saved = SaveDC(hdc);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(IntersectClipRect(hdc, 10, 10, 50, 50), SIMPLEREGION);
    // Cutting a hole from the middle leaves a region that is no longer one rectangle, hence
    // COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(hdc, 20, 20, 30, 30), COMPLEXREGION);
    // The clip is held in device units and does not move with the origin, while the fill below is
    // shifted by 5 and still covers the whole clip.
    SetViewportOrgEx(hdc, 5, 0, nullptr);
    RECT box;
    EXPECT_EQ(GetClipBox(hdc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 5);  // logical units: the device's 10 less the origin's 5
    const RECT all{-100, -100, 300, 300};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Restoring has to come before the reads: with the origin still at 5 they would be shifted,
    // and points outside the clip would give CLR_INVALID instead of white.
    ASSERT_TRUE(RestoreDC(hdc, -1));
    const PixelCase cases[] = {
        {10, 10, kBlack}, {9, 10, kWhite},  {49, 49, kBlack}, {50, 49, kWhite},
        {25, 25, kWhite}, {19, 25, kBlack}, {30, 25, kBlack},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(GetPixel(hdc, c.x, c.y), c.expected) << c.x << "," << c.y;
    // After RestoreDC the clip and origin are gone.
    POINT org;
    GetViewportOrgEx(hdc, &org);
    EXPECT_EQ(org.x, 0);
    // This point lies outside the old clip of 10 to 50, so the fill shows only if the clip was
    // really restored.
    const RECT spot{100, 100, 101, 101};
    FillRect(hdc, &spot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(hdc, 100, 100), kBlack);
    EXPECT_FALSE(RestoreDC(hdc, 1));  // nothing saved any more
    ReleaseDC(top_, hdc);
}

// A line leaves out its end point, yet the current position moves onto it, so a following LineTo
// would start at 20, 5 without a gap. Rectangle draws its outline with the pen and its inside with
// the selected brush, and its last row and column are 39.
TEST_F(GdiTest, LinesRectanglesAndFocusRectangles) {
    HDC hdc = GetDC(top_);
    MoveToEx(hdc, 10, 5, nullptr);
    LineTo(hdc, 20, 5);
    EXPECT_EQ(GetPixel(hdc, 10, 5), kBlack);
    EXPECT_EQ(GetPixel(hdc, 19, 5), kBlack);
    EXPECT_EQ(GetPixel(hdc, 20, 5), kWhite);  // the end point is left out
    POINT at;
    GetCurrentPositionEx(hdc, &at);
    EXPECT_EQ(at.x, 20);

    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ oldBrush = SelectObject(hdc, gray);
    Rectangle(hdc, 30, 30, 40, 40);
    EXPECT_EQ(GetPixel(hdc, 30, 30), kBlack);
    EXPECT_EQ(GetPixel(hdc, 39, 39), kBlack);
    EXPECT_EQ(GetPixel(hdc, 35, 35), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(hdc, 40, 35), kWhite);
    SelectObject(hdc, oldBrush);
    DeleteObject(gray);

    // A focus rectangle is drawn by inversion: a second one takes it away.
    const RECT focus{60, 60, 80, 70};
    // Two pixels wider than the focus rectangle on each side, so that the comparison also catches
    // marks left just outside it.
    const RECT area{58, 58, 82, 72};
    const auto before = Snapshot(hdc, area);
    DrawFocusRect(hdc, &focus);
    EXPECT_EQ(GetPixel(hdc, 60, 60), kBlack);
    EXPECT_EQ(GetPixel(hdc, 61, 60), kWhite);  // dotted
    EXPECT_EQ(GetPixel(hdc, 70, 65), kWhite);  // not filled
    DrawFocusRect(hdc, &focus);
    EXPECT_EQ(Snapshot(hdc, area), before);
    ReleaseDC(top_, hdc);
}

// Pixel 2, 3 of the bitmap must arrive at 102, 103, the destination corner plus its offset. The
// rest of the test is about ownership: a bitmap belongs to at most one DC at a time and can be
// deleted only once another bitmap has taken its place there.
TEST_F(GdiTest, BitBltCopiesFromAMemoryBitmap) {
    HDC screen = GetDC(top_);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the window's DC: a new memory DC holds a monochrome bitmap, and
    // compatibility with that would give one bit per pixel, not the 32 checked below.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, nullptr);
    const RECT all{0, 0, 8, 8};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetPixel(memory, 2, 3, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(screen, 100, 100, 8, 8, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(screen, 102, 103), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(screen, 101, 103), kWhite);
    // A bitmap selected into a DC cannot be deleted, nor selected into a second DC.
    EXPECT_FALSE(DeleteObject(bitmap));
    HDC second = CreateCompatibleDC(screen);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmBitsPixel, 32);
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(second);
    DeleteDC(memory);
    ReleaseDC(top_, screen);
}

TEST_F(GdiTest, BeginPaintErasesOnlyWhenAskedAndClipsToTheUpdateRegion) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    UpdateWindow(top_);  // the first painting, of the whole window, before the painter
    // Both variables start with values that the checks reject, so the test fails if the painter
    // never runs.
    RECT painted{};
    BOOL mustErase = TRUE;
    // The painter refers to locals of this test and must not run after the body ends; the
    // fixture's TearDown drops it before resetting the desktop.
    gdi_test::Painter() = [&](HWND, HDC hdc, const PAINTSTRUCT& ps) {
        painted = ps.rcPaint;
        mustErase = ps.fErase;
        // Fills the whole window on purpose: that only 10 to 30 by 10 to 20 turns black is the
        // work of BeginPaint's clip.
        const RECT all{0, 0, 200, 150};
        FillRect(hdc, &all, black);
    };
    const RECT part{10, 10, 30, 20};
    InvalidateRect(top_, &part, TRUE);
    gdi_test::Messages().clear();
    UpdateWindow(top_);
    EXPECT_TRUE(EqualRect(&painted, &part));
    EXPECT_FALSE(mustErase);  // the class brush erased it
    // A reference to the shared log, not a copy, so the last check sees the messages that arrive
    // after the second clear.
    const auto& log = gdi_test::Messages();
    EXPECT_NE(std::find(log.begin(), log.end(), WM_ERASEBKGND), log.end());
    HDC hdc = GetDC(top_);
    EXPECT_EQ(GetPixel(hdc, 10, 10), kBlack);
    EXPECT_EQ(GetPixel(hdc, 30, 10), kWhite);  // outside the update region
    ReleaseDC(top_, hdc);
    // Painting through BeginPaint validated the region, so nothing is left to update.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top_, &update, FALSE));

    // Without erasing, WM_ERASEBKGND is not sent and the window itself must paint.
    gdi_test::Messages().clear();
    InvalidateRect(top_, nullptr, FALSE);
    UpdateWindow(top_);
    EXPECT_EQ(std::find(log.begin(), log.end(), WM_ERASEBKGND), log.end());
}

TEST_F(GdiTest, DefaultErasingUsesTheClassBrush) {
    HDC hdc = GetDC(top_);
    const RECT all{0, 0, 200, 150};
    // Black first, so that the window colour read below can only come from the erasing.
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(SendMessageW(top_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 1);
    EXPECT_EQ(GetPixel(hdc, 50, 50), GetSysColor(COLOR_WINDOW));
    ReleaseDC(top_, hdc);
}

// Each function reports a dead handle in its own way: 0, FALSE, a null handle or CLR_INVALID.
// Releasing or deleting a second time must fail as well, not act on a handle that is already gone.
TEST_F(GdiTest, StaleAndBadHandlesFailWithoutHarm) {
    HDC hdc = GetDC(top_);
    ASSERT_EQ(ReleaseDC(top_, hdc), 1);
    const RECT r{0, 0, 10, 10};
    EXPECT_EQ(FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(hdc, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(top_, hdc), 0);
    EXPECT_FALSE(DrawEdge(hdc, const_cast<RECT*>(&r), EDGE_RAISED, BF_RECT));
    EXPECT_EQ(SelectObject(hdc, GetStockObject(BLACK_PEN)), nullptr);

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    // For a live brush a null buffer asks for the size needed, so 0 here means that the handle
    // itself is refused.
    EXPECT_EQ(GetObjectW(brush, sizeof(LOGBRUSH), nullptr), 0);
    // Stock objects survive DeleteObject.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectW(white, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, kWhite);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    // The stock object numbers have a gap at 9, between the pens and the fonts.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(static_cast<uintptr_t>(0xDEAD0))), nullptr);
    EXPECT_EQ(BeginPaint(top_, nullptr), nullptr);

    // A DC of a window that is gone draws nowhere.
    HWND child = Window(top_, RECT{0, 0, 10, 10}, WS_CHILD | WS_VISIBLE);
    // The DC outlives its window: drawing still reports success, and the handle stays valid until
    // it is released.
    HDC orphan = GetDC(child);
    DestroyWindow(child);
    EXPECT_EQ(FillRect(orphan, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(ReleaseDC(child, orphan), 1);
}

TEST_F(GdiTest, ATopLevelFrameShowsItsCaptionActiveOrNot) {
    HWND framed = Window(nullptr, RECT{300, 300, 500, 400},
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME);
    ASSERT_NE(framed, nullptr);
    RECT window, client;
    GetWindowRect(framed, &window);
    GetClientRect(framed, &client);
    POINT origin{0, 0};
    ClientToScreen(framed, &origin);
    // Distances from the window's corner to its client area: the width of the left frame, and the
    // height of frame and caption together.
    const int frame = origin.x - window.left;
    const int captionBottom = origin.y - window.top;
    ASSERT_GE(frame, 3);
    ASSERT_GT(captionBottom, frame + 10);
    // Reads the window's whole surface, since a DC from GetDC covers the client area alone. Pixels
    // hold red in the high byte and COLORREF in the low one, so 0xFF8000 becomes RGB(255, 128, 0).
    // Each call reads afresh and so sees a caption redrawn in between.
    auto pixelAt = [&](int x, int y) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (!win32host::ReadWindowPixels(framed, pixels, w, h)) return CLR_INVALID;
        const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    const int width = window.right - window.left;
    SetActiveWindow(framed);
    // The caption's gradient starts at the caption colour; the raised edge is outside it.
    EXPECT_EQ(pixelAt(frame, frame + 1), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(pixelAt(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(pixelAt(width - 1, 0), GetSysColor(COLOR_3DDKSHADOW));
    // The close box: a raised face near the right end of the caption.
    bool face = false;
    // Searches the last 18 columns before the right frame, on a row 4 pixels above the caption's
    // middle; one pixel of face colour is enough.
    for (int x = width - frame - 18; x < width - frame; ++x)
        face = face ||
               pixelAt(x, frame + (captionBottom - frame) / 2 - 4) == GetSysColor(COLOR_3DFACE);
    EXPECT_TRUE(face);
    // The client area is the window's own: the frame leaves it alone.
    EXPECT_EQ(pixelAt(frame + 5, captionBottom + 5), GetSysColor(COLOR_WINDOW));
    // Activating another window must repaint this caption at once, as no message loop runs before
    // the next read.
    SetActiveWindow(top_);
    EXPECT_EQ(pixelAt(frame, frame + 1), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(GdiTest, ExtremeCoordinatesAreClippedWithoutOverflow) {
    HWND child = Window(top_, RECT{10, 10, 60, 60}, WS_CHILD | WS_VISIBLE);
    HDC hdc = GetDC(child);
    const LONG big = 0x7FFFFFFF, small = -0x7FFFFFFF - 1;
    const RECT all{small, small, big, big};
    // With this origin the rectangle's right side becomes 4294967294, beyond 32 bits, and its
    // bottom becomes -1. It lies wholly above the window, so the fill succeeds without drawing,
    // and the black comes from the second fill.
    SetViewportOrgEx(hdc, big, small, nullptr);
    EXPECT_EQ(FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    EXPECT_EQ(FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(GetPixel(hdc, 49, 49), kBlack);
    RECT edge = all;
    EXPECT_TRUE(DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST));
    SetTextAlign(hdc, TA_RIGHT | TA_UPDATECP);
    MoveToEx(hdc, small, small, nullptr);
    // The three advances add up to 6442450941, more than 32 bits hold. TA_UPDATECP makes the text
    // start at the current position, the lowest corner, and TA_RIGHT then takes the total width
    // off it.
    const INT wide[3] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    EXPECT_TRUE(ExtTextOutW(hdc, 0, 0, 0, nullptr, u"abc", 3, wide));
    EXPECT_TRUE(TextOutW(hdc, big, big, u"abc", 3));
    // Set again because text drawn with TA_UPDATECP moves the current position.
    MoveToEx(hdc, small, small, nullptr);
    EXPECT_TRUE(LineTo(hdc, small + 1, small + 1));
    RECT r{0, 0, big, big};
    EXPECT_TRUE(InflateRect(&r, big, big));
    EXPECT_TRUE(OffsetRect(&r, big, small));
    EXPECT_EQ(GetPixel(hdc, 0, 0), kBlack);  // what was drawn stays
    ReleaseDC(child, hdc);
    HDC top = GetDC(top_);
    EXPECT_EQ(GetPixel(top, 5, 5), kWhite);  // nothing escaped the child
    ReleaseDC(top_, top);
}

// 8 * 96 / 72 is 10.67 and gives 11; 10 * 3 / -4 is -7.5 and gives -8. A zero divisor and a result
// too large for an int both give -1, which a caller cannot tell from a true -1.
TEST(GdiHelpers, MulDivRoundsHalfAwayFromZeroAndFailsOnOverflow) {
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {8, 96, 72, 11}, {-8, 96, 72, -11},      {5, 1, 2, 3},    {-5, 1, 2, -3},
        {7, 1, 0, -1},   {0x7FFFFFFF, 2, 1, -1}, {10, 3, -4, -8}, {0, 5, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(GdiHelpers, RectangleHelpers) {
    // The third rectangle has no width, which makes it empty even though it is 5 high.
    RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, empty{3, 3, 3, 8}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.right, 10);
    const RECT far{20, 20, 30, 30};
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_EQ(out.right, 0);  // an empty intersection is all zeros
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(EqualRect(&out, &a));  // an empty rectangle adds nothing
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out.bottom, 15);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&a, POINT{5, 10}));
    RECT r;
    // Inflating 1, 2, 3, 4 by 1 and 2 gives 0, 0, 4, 6, and the offset of 10 then gives 10, 10,
    // 14, 16.
    SetRect(&r, 1, 2, 3, 4);
    InflateRect(&r, 1, 2);
    OffsetRect(&r, 10, 10);
    const RECT expected{10, 10, 14, 16};
    EXPECT_TRUE(EqualRect(&r, &expected));
    // Spans the full width of a, so what remains is still one rectangle, from y 4 down; otherwise
    // SubtractRect would have to leave a whole.
    const RECT top{0, 0, 10, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &top));
    EXPECT_EQ(out.top, 4);
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace

// GCC names the address sanitizer with a macro, clang as a feature; its allocator ends the
// process on an impossible size instead of failing it.
#if defined(__SANITIZE_ADDRESS__)
#define GDI_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GDI_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(GDI_TEST_ADDRESS_SANITIZER)
namespace {

// A window's pixels that cannot be had for a new size leave the surface as it was, so that the
// next resize is not skipped and painting never writes outside the pixels.
TEST(Surface, AResizeWhosePixelsCannotBeHadKeepsSizeAndPixels) {
    win32::internal::Surface surface;
    surface.Resize(4, 3);
    // In rows of 4, index 5 is the pixel at 1, 1. The value marks the old contents, to show that
    // they survive the failed resize.
    surface.pixels[5] = 0x12345678u;
    EXPECT_ANY_THROW(surface.Resize(1 << 21, 1 << 21));  // 16 TiB of pixels
    EXPECT_EQ(surface.width, 4);
    EXPECT_EQ(surface.height, 3);
    ASSERT_EQ(surface.pixels.size(), 12u);
    EXPECT_EQ(surface.pixels[5], 0x12345678u);
    // The failure must leave the surface usable: this resize needs only 3 * 2097152 pixels and has
    // to take effect, with size and pixels agreeing again.
    surface.Resize(1 << 21, 3);
    EXPECT_EQ(surface.width, 1 << 21);
    EXPECT_EQ(surface.pixels.size(), static_cast<size_t>(3) << 21);
}

}  // namespace
#endif
