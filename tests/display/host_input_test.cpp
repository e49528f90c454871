// The Win32 side of a display with real input, through a scripted desktop: presented
// frames (the client area of a captioned window, a popup whole), keys with their
// modifiers, text that no key gives, the mouse and the close button, as the window sees
// them; and the desktop clipboard both ways, line breaks included.
#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <string>
#include <map>
#include <vector>

#include "display/backend.h"
#include "support/fake_desktop.h"
#include "support/messages.h"
#include "win32/host.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:  // NOLINT(bugprone-branch-clone): WM_SYSCOMMAND kept apart for its comment
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
            Log().push_back(Received{message, wParam, lParam});
            return 0;
        case WM_SYSCOMMAND:
            Log().push_back(Received{message, wParam, lParam});
            return 0;  // not closed, so that the test can look
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

class HostInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        auto backend = std::make_unique<test_support::FakeDesktop>();
        backend_ = backend.get();
        win32host::UseDisplayBackend(std::move(backend));
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = LoggingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
        wc.lpszClassName = u"HostInputWindow";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        hwnd_ = CreateWindowExW(0, u"HostInputWindow", u"PalimpApp",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        SetFocus(hwnd_);
    }
    void TearDown() override {
        win32host::UseDisplayBackend(nullptr);
        win32host::ResetDesktop();
    }

    // Runs the queue until the script is used up and nothing waits.
    void Run() {
        MSG msg;
        for (int i = 0; i < 1000; ++i) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (backend_->script.empty()) return;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    static display::Event KeyEvent(display::EventType type, int vk, int scan) {
        display::Event e;
        e.type = type;
        e.virtualKey = vk;
        e.scanCode = scan;
        return e;
    }
    uint64_t Id() const { return reinterpret_cast<uintptr_t>(hwnd_); }

    test_support::FakeDesktop* backend_ = nullptr;
    HWND hwnd_ = nullptr;
};

TEST_F(HostInputTest, PresentsTheClientAreaWithTitleAndPosition) {
    Run();
    ASSERT_EQ(backend_->frames.count(Id()), 1u);
    const display::WindowFrame& f = backend_->frames[Id()];
    RECT client;
    GetClientRect(hwnd_, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    EXPECT_EQ(f.title, "PalimpApp");
    EXPECT_EQ(f.pixels.width, client.right);
    EXPECT_EQ(f.pixels.height, client.bottom);
    EXPECT_EQ(f.x, origin.x);
    EXPECT_EQ(f.y, origin.y);
    EXPECT_FALSE(f.popup);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(f.pixels.pixels[0],
              0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
    EXPECT_TRUE(win32host::IsCaretBlinking());  // a real display blinks

    // A minimised window is shown minimised.
    ShowWindow(hwnd_, SW_MINIMIZE);
    Run();
    EXPECT_TRUE(backend_->frames[Id()].minimized);
    ShowWindow(hwnd_, SW_RESTORE);
    Run();
    EXPECT_FALSE(backend_->frames[Id()].minimized);

    // A new title is shown even without new pixels; a hidden window goes away.
    SetWindowTextW(hwnd_, u"Renamed");
    Run();
    EXPECT_EQ(backend_->frames[Id()].title, "Renamed");
    ShowWindow(hwnd_, SW_HIDE);
    Run();
    EXPECT_EQ(backend_->frames.count(Id()), 0u);
}

TEST_F(HostInputTest, KeysKeepTheirModifiersAndTextArrivesOnce) {
    using display::EventType;
    // Alt+Backspace, then Ctrl+Shift+Delete (an extended key), then 'a' with its text
    // (given by the key alone) and 'é' (text no key gives).
    backend_->script.push_back(
        {KeyEvent(EventType::KeyDown, VK_MENU, 0x38), KeyEvent(EventType::KeyDown, VK_BACK, 0x0E),
         KeyEvent(EventType::KeyUp, VK_BACK, 0x0E), KeyEvent(EventType::KeyUp, VK_MENU, 0x38)});
    backend_->script.push_back({KeyEvent(EventType::KeyDown, VK_CONTROL, 0x1D),
                                KeyEvent(EventType::KeyDown, VK_SHIFT, 0x2A),
                                KeyEvent(EventType::KeyDown, VK_DELETE, 0x153),
                                KeyEvent(EventType::KeyUp, VK_DELETE, 0x153),
                                KeyEvent(EventType::KeyUp, VK_SHIFT, 0x2A),
                                KeyEvent(EventType::KeyUp, VK_CONTROL, 0x1D)});
    display::Event a = KeyEvent(EventType::Text, 0, 0);
    a.text = "a";
    display::Event e = KeyEvent(EventType::Text, 0, 0);
    e.text = "\xC3\xA9";
    backend_->script.push_back(
        {KeyEvent(EventType::KeyDown, 'A', 0x1E), a, KeyEvent(EventType::KeyUp, 'A', 0x1E), e});
    // A desktop layout that puts 'ö' where ours has ';': the character comes from the text.
    display::Event oKey = KeyEvent(EventType::KeyDown, VK_OEM_1, 0x27);
    oKey.layoutChar = 0xF6;
    display::Event o = KeyEvent(EventType::Text, 0, 0);
    o.text = "\xC3\xB6";
    backend_->script.push_back({oKey, o, KeyEvent(EventType::KeyUp, VK_OEM_1, 0x27)});
    // A dead key's composition: the 'e' key gives 'è'; the text stands for the key.
    display::Event eKey = KeyEvent(EventType::KeyDown, 'E', 0x12);
    eKey.layoutChar = 'e';
    display::Event grave = KeyEvent(EventType::Text, 0, 0);
    grave.text = "\xC3\xA8";
    backend_->script.push_back({eKey, grave, KeyEvent(EventType::KeyUp, 'E', 0x12)});
    bool ctrlShiftSeen = false;
    Run();

    auto find = [&](UINT message, WPARAM wParam) -> const Received* {
        for (const Received& r : Log())
            if (r.message == message && r.wParam == wParam) return &r;
        return nullptr;
    };
    const Received* back = find(WM_SYSKEYDOWN, VK_BACK);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->lParam & (1 << 29));  // Alt held
    const Received* del = find(WM_KEYDOWN, VK_DELETE);
    ASSERT_NE(del, nullptr);
    EXPECT_TRUE(del->lParam & (1 << 24));  // extended
    EXPECT_EQ((del->lParam >> 16) & 0xFF, 0x53);
    ctrlShiftSeen = find(WM_KEYDOWN, VK_CONTROL) && find(WM_KEYDOWN, VK_SHIFT);
    EXPECT_TRUE(ctrlShiftSeen);
    std::map<WPARAM, int> chars;
    for (const Received& r : Log())
        if (r.message == WM_CHAR) ++chars[r.wParam];
    EXPECT_EQ(chars[u'a'], 1);  // from the key, not again from the text
    EXPECT_EQ(chars[0xE9], 1);
    EXPECT_EQ(chars[0xF6], 1);
    EXPECT_EQ(chars[u';'], 0);
    EXPECT_EQ(chars[0xE8], 1);
    EXPECT_EQ(chars[u'e'], 0);
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(HostInputTest, TheMouseTheFrameAndLosingTheFocus) {
    using display::EventType;
    Run();  // presented, so that positions are known
    display::Event down;
    down.type = EventType::MouseDown;
    down.window = Id();
    down.x = 10;
    down.y = 20;
    display::Event up = down;
    up.type = EventType::MouseUp;
    display::Event close;
    close.type = EventType::Close;
    close.window = Id();
    display::Event minimized;
    minimized.type = EventType::Minimized;
    minimized.window = Id();
    backend_->script.push_back({down, up, close, minimized});
    // A key held when the focus goes is let go.
    display::Event lost;
    lost.type = EventType::FocusLost;
    lost.window = Id();
    backend_->script.push_back({KeyEvent(EventType::KeyDown, VK_SHIFT, 0x2A), lost});
    Run();
    const Received* click = nullptr;
    bool closed = false;
    bool minimizedByDesktop = false;
    for (const Received& r : Log()) {
        if (r.message == WM_LBUTTONDOWN && !click) click = &r;
        closed = closed || (r.message == WM_SYSCOMMAND && (r.wParam & 0xFFF0) == SC_CLOSE);
        minimizedByDesktop = minimizedByDesktop ||
                             (r.message == WM_SYSCOMMAND && (r.wParam & 0xFFF0) == SC_MINIMIZE);
    }
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(GET_X_LPARAM(click->lParam), 10);  // client coordinates of the real window
    EXPECT_EQ(GET_Y_LPARAM(click->lParam), 20);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(minimizedByDesktop);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(HostInputTest, TheDesktopClipboardIsBridgedBothWays) {
    // Text another program put on the desktop arrives as CF_UNICODETEXT.
    backend_->clipboard = "from the desktop \xE2\x82\xAC";
    ASSERT_TRUE(OpenClipboard(hwnd_));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(data))),
              u"from the desktop \u20AC");
    GlobalUnlock(data);
    // Text this program puts there goes to the desktop when the clipboard closes.
    EmptyClipboard();
    const std::u16string text = u"to the desktop \u00E9";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1,
              static_cast<char16_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    CloseClipboard();
    EXPECT_EQ(backend_->clipboard, "to the desktop \xC3\xA9");
}

// Between an edit control and the other programs of a Linux desktop, lines keep their
// breaks: the desktop's are LF, an edit control's CR LF. Lines copied elsewhere arrive as
// lines (not as LF characters drawn as boxes), and lines copied here leave with LF.
TEST_F(HostInputTest, LinesCrossTheDesktopClipboardWithTheirBreaks) {
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200,
                                100, hwnd_, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    const struct {
        std::string desktop;
        std::u16string pasted;
    } cases[] = {
        {"one\ntwo\n", u"one\r\ntwo\r\n"},
        {"one\r\ntwo", u"one\r\ntwo"},  // already CR LF: kept, never doubled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        backend_->clipboard = c.desktop;
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
        SendMessageW(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(test_support::WindowText(edit), c.pasted);
    }

    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"one\r\ntwo"));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(backend_->clipboard, "one\ntwo");
}

}  // namespace
