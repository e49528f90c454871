// Scroll bars of the Edit class: WS_VSCROLL and WS_HSCROLL show bars that follow the text
// and the view, the scroll requests (WM_VSCROLL, WM_HSCROLL, EM_SCROLL, EM_LINESCROLL, the
// wheel) move the view and the thumb together, and the mouse works the bars through the
// message loop: arrows, the track beside the thumb, and the thumb dragged.
#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "win32/edit_test_fixture.h"

namespace {

using edit_test::EditFixture;
using edit_test::Notifications;

std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += u"\r\n";
        text += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    }
    return text;
}

SCROLLINFO InfoOf(HWND edit, int bar) {
    SCROLLINFO si{sizeof si, SIF_ALL, -1, -1, 0, -1, -1};
    EXPECT_TRUE(GetScrollInfo(edit, bar, &si));
    return si;
}

LRESULT FirstVisible(HWND edit) {
    return SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
}

using test_support::PumpMessages;

void Mouse(DWORD flags, POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

class EditScrollBars : public EditFixture {
protected:
    HWND Make(DWORD style, const std::u16string& text, int width = 160, int height = 100) {
        HWND edit = MakeEdit(style, text.c_str(), width, height);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        Notifications().clear();
        return edit;
    }

    // A screen point on the vertical bar: `along` pixels down from the client area's top.
    static POINT OnVerticalBar(HWND edit, int along) {
        RECT client{};
        GetClientRect(edit, &client);
        POINT pt{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, along};
        ClientToScreen(edit, &pt);
        return pt;
    }
};

constexpr DWORD kVertical = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;

TEST_F(EditScrollBars, TheVerticalBarFollowsTheLinesAndTheView) {
    HWND edit = Make(kVertical, Lines(30));
    const auto page = static_cast<UINT>(InfoOf(edit, SB_VERT).nPage);
    SCROLLINFO si = InfoOf(edit, SB_VERT);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 29);
    EXPECT_GT(page, 2u);
    EXPECT_LT(page, 30u);
    EXPECT_EQ(si.nPos, 0);

    SendMessageW(edit, WM_KEYDOWN, VK_NEXT, 0);  // Page Down moves the caret and the view
    SendMessageW(edit, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_GT(FirstVisible(edit), 0);
    EXPECT_EQ(InfoOf(edit, SB_VERT).nPos, FirstVisible(edit));

    SetWindowTextW(edit, u"one\r\ntwo");  // a short text: nothing to scroll
    si = InfoOf(edit, SB_VERT);
    EXPECT_EQ(si.nMax, 1);
    EXPECT_EQ(si.nPos, 0);

    // A control without WS_VSCROLL has no bar to ask about.
    HWND plain = Make(ES_MULTILINE, Lines(30));
    SCROLLINFO none{sizeof none, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &none));
}

TEST_F(EditScrollBars, ScrollRequestsMoveTheViewAndTheThumb) {
    HWND edit = Make(kVertical, Lines(40));
    const int page = static_cast<int>(InfoOf(edit, SB_VERT).nPage);
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT firstAfter;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 1},
        {WM_VSCROLL, SB_LINEDOWN, 0, 2},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 2 + page},
        {WM_VSCROLL, SB_LINEUP, 0, 1 + page},
        {WM_VSCROLL, SB_PAGEUP, 0, 1},
        {WM_VSCROLL, SB_PAGEUP, 0, 0},  // stops at the top
        {WM_VSCROLL, SB_BOTTOM, 0, 40 - page},
        {WM_VSCROLL, SB_TOP, 0, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 17), 0, 17},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9), 0, 9},
        {WM_VSCROLL, SB_ENDSCROLL, 0, 9},
        {EM_LINESCROLL, 0, 5, 14},
        {EM_LINESCROLL, 0, -100, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, 3},
        {EM_SCROLL, SB_LINEDOWN, 0, 4},
        {EM_SCROLL, SB_PAGEDOWN, 0, 4 + page},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.message << " " << step.wParam);
        SendMessageW(edit, step.message, step.wParam, step.lParam);
        EXPECT_EQ(FirstVisible(edit), step.firstAfter);
        EXPECT_EQ(InfoOf(edit, SB_VERT).nPos, step.firstAfter) << "the thumb follows";
    }
    // EM_SCROLL answers the lines scrolled and TRUE; a request it does not know, FALSE.
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(edit, EM_SCROLL, SB_LINEDOWN, 0), MAKELRESULT(1, TRUE));
    EXPECT_EQ(SendMessageW(edit, EM_SCROLL, SB_LINEUP, 0), MAKELRESULT(0xFFFF, TRUE));
    EXPECT_EQ(SendMessageW(edit, EM_SCROLL, SB_TOP, 0), FALSE);
    // The parent hears EN_VSCROLL for each request that scrolls.
    Notifications().clear();
    SendMessageW(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Notifications(), std::vector<WORD>{EN_VSCROLL});
}

TEST_F(EditScrollBars, TheHorizontalBarScrollsALongLine) {
    const std::u16string line(300, u'w');
    HWND edit = Make(ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, line + u"\r\nshort");
    const int x0 = GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0));
    SendMessageW(edit, WM_HSCROLL, SB_LINERIGHT, 0);
    const int x1 = GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0));
    EXPECT_LT(x1, x0);
    EXPECT_EQ(InfoOf(edit, SB_HORZ).nPos, x0 - x1);
    SendMessageW(edit, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_EQ(InfoOf(edit, SB_HORZ).nPos,
              x0 - GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)));
    SendMessageW(edit, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)), x0);
    // Once the end of the long line was in view, the range reaches it.
    SendMessageW(edit, EM_SETSEL, 300, 300);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    const SCROLLINFO si = InfoOf(edit, SB_HORZ);
    EXPECT_GE(si.nMax + 1, si.nPos + static_cast<int>(si.nPage));
    EXPECT_GT(si.nPos, 0);
}

TEST_F(EditScrollBars, TheMouseWorksTheBarThroughTheLoop) {
    HWND edit = Make(kVertical, Lines(60), 160, 120);
    RECT client{};
    GetClientRect(edit, &client);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    ASSERT_EQ(SendMessageW(edit, WM_NCHITTEST, 0,
                           MAKELPARAM(OnVerticalBar(edit, 2).x, OnVerticalBar(edit, 2).y)),
              HTVSCROLL);

    // A click on the lower arrow scrolls a line, one on the upper arrow back.
    Mouse(MOUSEEVENTF_LEFTDOWN, OnVerticalBar(edit, client.bottom - arrow / 2));
    Mouse(MOUSEEVENTF_LEFTUP, OnVerticalBar(edit, client.bottom - arrow / 2));
    PumpMessages();
    EXPECT_EQ(FirstVisible(edit), 1);
    Mouse(MOUSEEVENTF_LEFTDOWN, OnVerticalBar(edit, arrow / 2));
    Mouse(MOUSEEVENTF_LEFTUP, OnVerticalBar(edit, arrow / 2));
    PumpMessages();
    EXPECT_EQ(FirstVisible(edit), 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the press ended";

    // A click on the track below the thumb scrolls a page.
    const int page = static_cast<int>(InfoOf(edit, SB_VERT).nPage);
    Mouse(MOUSEEVENTF_LEFTDOWN, OnVerticalBar(edit, client.bottom - arrow - 2));
    Mouse(MOUSEEVENTF_LEFTUP, OnVerticalBar(edit, client.bottom - arrow - 2));
    PumpMessages();
    EXPECT_EQ(FirstVisible(edit), page);

    // The thumb dragged to the bottom of the track shows the last page.
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    const int thumbMiddle = arrow + 4;
    Mouse(MOUSEEVENTF_LEFTDOWN, OnVerticalBar(edit, thumbMiddle));
    // The whole gesture is queued first: the press runs its own loop until the release.
    Mouse(MOUSEEVENTF_MOVE, OnVerticalBar(edit, thumbMiddle + (client.bottom - 2 * arrow) / 2));
    Mouse(MOUSEEVENTF_MOVE, OnVerticalBar(edit, client.bottom + 50));
    Mouse(MOUSEEVENTF_LEFTUP, OnVerticalBar(edit, client.bottom + 50));
    PumpMessages();
    EXPECT_EQ(FirstVisible(edit), 60 - page);
    EXPECT_EQ(InfoOf(edit, SB_VERT).nPos, 60 - page);
}

TEST_F(EditScrollBars, TheBarIsDrawnBesideTheClientArea) {
    HWND edit = Make(kVertical | WS_HSCROLL | ES_AUTOHSCROLL, Lines(30));
    UpdateWindow(edit);
    RECT window{};
    GetWindowRect(edit, &window);
    RECT client{};
    GetClientRect(edit, &client);
    HDC dc = GetWindowDC(edit);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    // The arrow button's face, its glyph in the middle, and the track below it.
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(GetPixel(dc, client.right + 3, 3), face);
    EXPECT_EQ(GetPixel(dc, client.right + cx / 2, GetSystemMetrics(SM_CYVSCROLL) / 2),
              GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(
        GetPixel(dc, client.right + cx / 2, client.bottom - GetSystemMetrics(SM_CYVSCROLL) - 2),
        GetSysColor(COLOR_SCROLLBAR));
    // The box where the two bars meet.
    EXPECT_EQ(GetPixel(dc, client.right + 2, client.bottom + 2), face);
    ReleaseDC(edit, dc);
}

}  // namespace

namespace {

// A parent that destroys the control when told it scrolls: the request, and a press on the
// bar's arrow with its tracking loop, end without touching the control again.
TEST_F(EditScrollBars, AParentMayDestroyTheControlWhenItScrolls) {
    edit_test::DestroyOn() = EN_VSCROLL;
    HWND edit = Make(kVertical, Lines(30));
    SendMessageW(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(IsWindow(edit));

    HWND pressed = Make(kVertical, Lines(30));
    RECT client{};
    GetClientRect(pressed, &client);
    const POINT arrow = OnVerticalBar(pressed, client.bottom - 3);
    Mouse(MOUSEEVENTF_LEFTDOWN, arrow);
    Mouse(MOUSEEVENTF_LEFTUP, arrow);
    PumpMessages();
    EXPECT_FALSE(IsWindow(pressed));
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
