// The Button class: clicks by mouse input, BM_CLICK and the Space key, the state and check
// messages, group boxes, and the painting of push buttons and group boxes read back from
// the window's pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/host.h"
#include "support/messages.h"

namespace {

std::vector<std::pair<WORD, WORD>>& Notifications() {  // (id, code) of WM_COMMAND
    static std::vector<std::pair<WORD, WORD>> log;
    return log;
}
std::vector<LRESULT>& StatesAtClick() {  // BM_GETSTATE of the button as BN_CLICKED arrives
    static std::vector<LRESULT> states;
    return states;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        Notifications().push_back({LOWORD(wParam), HIWORD(wParam)});
        StatesAtClick().push_back(SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETSTATE, 0, 0));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

INPUT Key(WORD vk, bool up = false) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}
INPUT Mouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}
void Send(std::vector<INPUT> inputs) {
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}
using test_support::PumpMessages;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Notifications().clear();
        StatesAtClick().clear();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        wc.lpszClassName = u"ButtonTestParent";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        parent_ = CreateWindowExW(0, u"ButtonTestParent", u"parent", WS_POPUP | WS_VISIBLE, 50, 50,
                                  300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override { win32host::ResetDesktop(); }

    HWND Button(DWORD style, const char16_t* text = u"&Press", int id = 7, int x = 20, int y = 20,
                int cx = 80, int cy = 24) {
        HWND b = CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy,
                                 parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(b, nullptr);
        return b;
    }

    // Moves the cursor to a point of a window's client area (no move left queued).
    static void CursorAt(HWND hwnd, int x, int y) {
        POINT pt{x, y};
        ClientToScreen(hwnd, &pt);
        SetCursorPos(pt.x, pt.y);
        PumpMessages();
    }

    HWND parent_ = nullptr;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseInside) {
    HWND button = Button(BS_PUSHBUTTON);
    CursorAt(button, 10, 10);
    Send({Mouse(MOUSEEVENTF_LEFTDOWN)});
    PumpMessages();
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), button);
    EXPECT_TRUE(Notifications().empty());
    Send({Mouse(MOUSEEVENTF_LEFTUP)});
    PumpMessages();
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0], (std::pair<WORD, WORD>{7, BN_CLICKED}));
    EXPECT_EQ(StatesAtClick()[0] & BST_PUSHED, 0);  // released before the parent hears
    EXPECT_EQ(GetCapture(), nullptr);

    // Pressed inside, dragged out: not pushed while outside, and no click on release.
    Notifications().clear();
    Send({Mouse(MOUSEEVENTF_LEFTDOWN)});
    PumpMessages();
    CursorAt(button, 150, 100);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    CursorAt(button, 5, 5);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    CursorAt(button, 150, 100);
    Send({Mouse(MOUSEEVENTF_LEFTUP)});
    PumpMessages();
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, BmClickAndSpaceClick) {
    HWND button = Button(BS_PUSHBUTTON);
    SendMessageW(button, BM_CLICK, 0, 0);
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].second, BN_CLICKED);
    EXPECT_EQ(GetFocus(), button);

    Notifications().clear();
    Send({Key(VK_SPACE)});
    PumpMessages();
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    Send({Key(VK_SPACE)});  // autorepeat changes nothing
    PumpMessages();
    EXPECT_TRUE(Notifications().empty());
    Send({Key(VK_SPACE, true)});
    PumpMessages();
    EXPECT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_FOCUS);

    // Losing the focus while Space is down cancels the press.
    Notifications().clear();
    HWND other = Button(BS_PUSHBUTTON, u"other", 8, 150);
    Send({Key(VK_SPACE)});
    PumpMessages();
    SetFocus(other);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), 0);
    Send({Key(VK_SPACE, true)});
    PumpMessages();
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ButtonTest, DisabledButtonsAndGroupBoxesAreNeverClicked) {
    HWND disabled = Button(BS_PUSHBUTTON | WS_DISABLED);
    SendMessageW(disabled, BM_CLICK, 0, 0);
    HWND group = Button(BS_GROUPBOX, u"Group", 9, 10, 60, 200, 100);
    SendMessageW(group, BM_CLICK, 0, 0);
    SendMessageW(group, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(group, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(Notifications().empty());
    EXPECT_NE(GetFocus(), group);
    POINT inside{30, 90};
    ClientToScreen(parent_, &inside);
    EXPECT_EQ(SendMessageW(group, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTTRANSPARENT);

    // Disabling a pressed button releases it without a click.
    HWND button = Button(BS_PUSHBUTTON, u"b", 10, 150);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EnableWindow(button, FALSE);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ButtonTest, DialogCodesByStyle) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    for (const Case& c : {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                          Case{BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
                          Case{BS_GROUPBOX, DLGC_STATIC}, Case{BS_AUTOCHECKBOX, DLGC_BUTTON},
                          Case{BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}}) {
        HWND b = Button(c.style);
        EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
    // BM_SETSTYLE changes the kind and keeps the window styles.
    HWND b = Button(BS_PUSHBUTTON | WS_TABSTOP);
    SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongW(b, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, ChecksOfCheckBoxesAndRadioButtons) {
    struct Case {
        DWORD style;
        WPARAM set;
        LRESULT got;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND b = Button(c.style);
        SendMessageW(b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), c.got) << c.style << " " << c.set;
        DestroyWindow(b);
    }

    // Clicks change automatic boxes: a check box toggles, a three-state box cycles, a radio
    // button checks itself and clears the others of its group only.
    HWND check = Button(BS_AUTOCHECKBOX, u"c", 1);
    HWND three = Button(BS_AUTO3STATE, u"3", 2);
    std::vector<LRESULT> checks, threes;
    for (int i = 0; i < 3; ++i) {
        SendMessageW(check, BM_CLICK, 0, 0);
        SendMessageW(three, BM_CLICK, 0, 0);
        checks.push_back(SendMessageW(check, BM_GETCHECK, 0, 0));
        threes.push_back(SendMessageW(three, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(checks, (std::vector<LRESULT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(threes, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));

    HWND r1 = Button(BS_AUTORADIOBUTTON | WS_GROUP, u"r1", 11);
    HWND r2 = Button(BS_AUTORADIOBUTTON, u"r2", 12);
    HWND r3 = Button(BS_AUTORADIOBUTTON | WS_GROUP, u"r3", 13);
    SendMessageW(r3, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(r1, BM_CLICK, 0, 0);
    SendMessageW(r2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(r3, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
}

TEST_F(ButtonTest, FontAndState) {
    HWND b = Button(BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageW(b, WM_GETFONT, 0, 0), 0);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(b, WM_GETFONT, 0, 0)), font);
    SendMessageW(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0), BST_PUSHED);
    SendMessageW(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0), 0);
}

// ---------------------------------------------------------------------------------------
// Painting, read back from the pixels

class ButtonPaintTest : public ButtonTest {
protected:
    static COLORREF Pixel(HWND hwnd, int x, int y) {
        UpdateWindow(GetParent(hwnd));
        UpdateWindow(hwnd);
        HDC dc = GetDC(hwnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
    // Whether any pixel of a rectangle has the colour.
    static bool Any(HWND hwnd, RECT r, COLORREF colour) {
        UpdateWindow(hwnd);
        HDC dc = GetDC(hwnd);
        bool found = false;
        for (int y = r.top; y < r.bottom && !found; ++y)
            for (int x = r.left; x < r.right && !found; ++x) found = GetPixel(dc, x, y) == colour;
        ReleaseDC(hwnd, dc);
        return found;
    }
    // The darkest pixel of a rectangle, as the sum of its three channels (anti-aliased
    // text has few pixels of exactly its colour, but its darkest ones come close).
    static int Darkest(HWND hwnd, RECT r) {
        UpdateWindow(hwnd);
        HDC dc = GetDC(hwnd);
        int darkest = 3 * 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                darkest = std::min(darkest, GetRValue(c) + GetGValue(c) + GetBValue(c));
            }
        ReleaseDC(hwnd, dc);
        return darkest;
    }
    static int Sum(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }
};

TEST_F(ButtonPaintTest, PushButtonEdgesPressedDefaultAndFocus) {
    const COLORREF face = GetSysColor(COLOR_3DFACE), light = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW), text = GetSysColor(COLOR_BTNTEXT);
    HWND b = Button(BS_PUSHBUTTON, u"&Press", 7, 20, 20, 80, 24);
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Raised: light at the top left, dark at the bottom right, the face inside, text in the
    // middle.
    EXPECT_EQ(Pixel(b, 0, 0), light);
    EXPECT_EQ(Pixel(b, 79, 23), dark);
    EXPECT_EQ(Pixel(b, 4, 4), face);
    const RECT caption{6, 6, 74, 19};
    const int enabledInk = Darkest(b, caption);
    EXPECT_LT(enabledInk, Sum(text) + 150);
    EXPECT_EQ(Darkest(b, RECT{3, 3, 12, 21}), Sum(face));  // nothing but the face at the side

    // Pressed: no light edge at the top left any more.
    SendMessageW(b, BM_SETSTATE, TRUE, 0);
    EXPECT_NE(Pixel(b, 0, 0), light);
    EXPECT_NE(Pixel(b, 1, 1), light);
    SendMessageW(b, BM_SETSTATE, FALSE, 0);

    // Default: a black frame around the edge.
    SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(Pixel(b, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(b, 79, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(b, 1, 1), light);

    // Focused: a dotted rectangle inside the edge, where the face was.
    const COLORREF dotted = face ^ 0x00FFFFFF;  // drawn by inverting the face
    const RECT inner{3, 3, 77, 6};
    EXPECT_FALSE(Any(b, inner, dotted));
    SetFocus(b);
    EXPECT_TRUE(Any(b, inner, dotted));

    // Disabled: the caption is still drawn, but grey: nothing as dark as enabled text.
    EnableWindow(b, FALSE);
    SetFocus(nullptr);
    const int disabledInk = Darkest(b, caption);
    EXPECT_LT(disabledInk, Sum(face));
    EXPECT_GE(disabledInk, Sum(GetSysColor(COLOR_GRAYTEXT)) - 30);
    EXPECT_GT(disabledInk, enabledInk);
}

// The focus rectangle's dotted lines are drawn by inverting, so a caption reaching them
// loses its pixels there (a held-down caption a pixel lower used to lose its mnemonic
// underline). For dialog-sized push buttons, plain and default, up and held down, with the
// dialog font and the GUI font, the lines hold nothing but the face and its inverse, and the
// whole caption sits inside them.
TEST_F(ButtonPaintTest, CaptionStaysInsideTheFocusRectangleUpAndHeldDown) {
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const COLORREF dotted = face ^ 0x00FFFFFF;
    LOGFONTW dialogFont{};
    dialogFont.lfHeight = -11;  // 8 points at 96 dots per inch
    std::char_traits<char16_t>::copy(dialogFont.lfFaceName, u"MS Shell Dlg", 13);
    const HFONT fonts[] = {CreateFontIndirectW(&dialogFont),
                           static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))};
    for (HFONT font : fonts) {
        for (DWORD type : {DWORD(BS_PUSHBUTTON), DWORD(BS_DEFPUSHBUTTON)}) {
            for (int height : {22, 23, 24, 25, 26}) {
                SCOPED_TRACE(testing::Message() << "font " << (font == fonts[0] ? "dialog" : "GUI")
                                                << ", type " << type << ", height " << height);
                HWND b = Button(type | BS_NOTIFY, u"&Sgy", 7, 20, 20, 75, height);
                SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
                SetFocus(b);
                const int inset = type == BS_DEFPUSHBUTTON ? 4 : 3;
                const RECT focus{inset, inset, 75 - inset, height - inset};
                for (BOOL pushed : {FALSE, TRUE}) {
                    SCOPED_TRACE(pushed ? "held down" : "up");
                    SendMessageW(b, BM_SETSTATE, pushed, 0);
                    UpdateWindow(b);
                    HDC dc = GetDC(b);
                    int onLines = 0, inside = 0, outside = 0;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < 75; ++x) {
                            const COLORREF c = GetPixel(dc, x, y);
                            const auto in = [x, y](const RECT& r, int by) {
                                return x >= r.left + by && x < r.right - by && y >= r.top + by &&
                                       y < r.bottom - by;
                            };
                            if (in(focus, 1)) {
                                if (Sum(c) < Sum(face) - 150) ++inside;
                            } else if (in(focus, 0)) {
                                if (c != face && c != dotted) ++onLines;
                            } else if (in(focus, -1) && c != face) {
                                ++outside;  // the gap between the edge and the dotted lines
                            }
                        }
                    ReleaseDC(b, dc);
                    EXPECT_EQ(onLines, 0);
                    EXPECT_EQ(outside, 0);
                    EXPECT_GT(inside, 20);
                }
                SendMessageW(b, BM_SETSTATE, FALSE, 0);
                DestroyWindow(b);
            }
        }
    }
    DeleteObject(fonts[0]);
}

TEST_F(ButtonPaintTest, GroupBoxFrameRunsThroughTheCaption) {
    HWND g = Button(BS_GROUPBOX, u"Group caption", 9, 10, 10, 200, 120);
    SendMessageW(g, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), face = GetSysColor(COLOR_3DFACE);
    HDC dc = GetDC(g);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(g, dc);
    int line = tm.tmHeight / 2;
    // The etched line: shadow on the left edge below the caption, and on the top line to
    // the right of the caption, but not under the caption's text.
    EXPECT_EQ(Pixel(g, 0, 60), shadow);
    EXPECT_EQ(Pixel(g, 190, line), shadow);
    EXPECT_LT(Darkest(g, RECT{4, 0, 80, tm.tmHeight}), Sum(face) - 150);  // the caption
    bool lineUnderText = true;
    for (int x = 12; x < 40; ++x) lineUnderText = lineUnderText && Pixel(g, x, line) == shadow;
    EXPECT_FALSE(lineUnderText);
    // The inside shows the parent's face colour.
    EXPECT_EQ(Pixel(g, 100, 60), face);

    // A parent that answers WM_CTLCOLORSTATIC chooses the background and the caption's
    // colour.
    static HBRUSH brush = CreateSolidBrush(RGB(250, 240, 0));
    SetWindowLongPtrW(
        parent_, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_CTLCOLORSTATIC) {
                SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 0, 0));
                return reinterpret_cast<LRESULT>(brush);
            }
            return DefWindowProcW(h, m, w, l);
        }));
    InvalidateRect(g, nullptr, TRUE);
    EXPECT_EQ(Pixel(g, 100, 60), RGB(250, 240, 0));
    bool red = false;
    UpdateWindow(g);
    HDC gdc = GetDC(g);
    for (int y = 0; y < tm.tmHeight && !red; ++y)
        for (int x = 4; x < 80 && !red; ++x) {
            COLORREF c = GetPixel(gdc, x, y);
            red = GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
        }
    ReleaseDC(g, gdc);
    EXPECT_TRUE(red);
}

}  // namespace
