// The default window procedure: text, icons, closing, the system commands, the keys and
// clicks that it turns into WM_SYSCOMMAND, WM_CONTEXTMENU and WM_HELP, and hit testing.
#include <gmock/gmock.h>

#include "test_windows.h"

namespace wm_test {
namespace {

using ::testing::ElementsAre;

// Tests here send a message to a window made by Top or Child and judge the default procedure by
// the return value, the window's state and the messages found in Log(). Answers() lets a test
// reply itself for chosen messages, and std::nullopt leaves a message to its usual handling. The
// class adds control of the key state, which some defaults depend on besides the message itself.
class DefaultProcTest : public WindowTest {
protected:
    // The key table belongs to the thread and not to a window, so an Alt or Shift left down would
    // change how the next test's keys are understood.
    void TearDown() override {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        WindowTest::TearDown();
    }

    // SetKeyboardState replaces the whole table, so a key that isn't listed counts as up and an
    // empty list releases everything. 0x80 is the bit that means "down". No key message results,
    // so the tests send those themselves.
    static void HoldKeys(std::initializer_list<int> vks) {
        BYTE keys[256] = {};
        for (int vk : vks) keys[vk] = 0x80;
        SetKeyboardState(keys);
    }

    // Returns copies in order of arrival, which stay valid when the log is cleared or grows.
    static std::vector<Logged> Received(UINT message) {
        std::vector<Logged> result;
        for (const Logged& e : Log()) {
            if (e.message == message) result.push_back(e);
        }
        return result;
    }
};

TEST_F(DefaultProcTest, GetTextCopiesWhatFitsAndCountsIt) {
    HWND hwnd = Top(WS_POPUP, {0, 0, 10, 10}, u"abcdef");
    WCHAR buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    // The size counts the terminator: of 4 units, 3 hold "abc" and buffer[3] holds the null, so
    // buffer[4] must keep its '#'.
    EXPECT_EQ(DefWindowProcW(hwnd, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'#');
    EXPECT_EQ(DefWindowProcW(hwnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(DefWindowProcW(hwnd, WM_GETTEXT, 8, 0), 0);
    EXPECT_EQ(DefWindowProcW(hwnd, WM_GETTEXTLENGTH, 0, 0), 6);
    // A null pointer as the new text counts as success and empties the text, which the length of 0
    // then confirms.
    EXPECT_TRUE(DefWindowProcW(hwnd, WM_SETTEXT, 0, 0));
    EXPECT_EQ(DefWindowProcW(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(DefaultProcTest, IconsAreKeptPerKind) {
    HWND hwnd = Top();
    const HICON big = reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x100));
    const HICON small = reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x200));
    // WM_SETICON returns the icon it replaces, so the first call for each kind gives 0 and
    // clearing the big icon later gives back 0x100. The handles are plain numbers that are only
    // stored and compared.
    EXPECT_EQ(SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    // With no small icon set yet, ICON_SMALL2 falls back on the big one. Once 0x200 is set as the
    // small icon, the same request returns that.
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
    // The minimised window is dragged with its class's icon.
    EXPECT_EQ(SendMessageW(hwnd, WM_QUERYDRAGICON, 0, 0), 0x777);
}

TEST_F(DefaultProcTest, SystemCommandsCloseMinimiseAndRestore) {
    HWND hwnd = Top();
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
    Log().clear();
    // SC_CLOSE is 0xF060, so this sends 0xF063. The command is recognised only if the value is
    // masked with 0xFFF0 before it is compared.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);  // the low four bits are the system's
    EXPECT_FALSE(IsWindow(hwnd));
    // Each message leads to the next: the command sends WM_CLOSE, whose default destroys the
    // window, and that brings the last two.
    EXPECT_THAT(MessagesTo(hwnd), ElementsAre(WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY));
}

TEST_F(DefaultProcTest, KeysThatReachTheTopLevelWindow) {
    HWND top = Top();
    HWND child = Child(top, 4);
    // The command is still logged when it is answered here. Without the answer, SC_CLOSE from the
    // first case would destroy both windows.
    Answers() = [top](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == top && m == WM_SYSCOMMAND) return 0;  // keep the window for the next case
        return std::nullopt;
    };
    // Bit 29 of a key message's lParam tells whether Alt was down when the key was pressed.
    constexpr LPARAM kAlt = LPARAM{1} << 29;
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        UINT message;
        WPARAM key;
        LPARAM lParam;
        WPARAM command;  // the WM_SYSCOMMAND that reaches the top-level window
        LPARAM commandLParam;
    };
    const Case cases[] = {
        {"Alt+F4", {VK_MENU}, WM_SYSKEYDOWN, VK_F4, kAlt, SC_CLOSE, 0},
        {"F10", {}, WM_SYSKEYDOWN, VK_F10, 0, SC_KEYMENU, 0},
        {"Alt+Space", {VK_MENU}, WM_SYSCHAR, u' ', kAlt, SC_KEYMENU, u' '},
        // A character with Alt that nothing took as a mnemonic goes to the menu.
        {"Alt+X", {VK_MENU}, WM_SYSCHAR, u'x', kAlt, SC_KEYMENU, u'x'},
    };
    for (const Case& c : cases) {
        HoldKeys(c.held);
        Log().clear();
        // The message goes to the child, yet the command has to arrive at the top-level window,
        // and once only.
        SendMessageW(child, c.message, c.key, c.lParam);
        const std::vector<Logged> commands = Received(WM_SYSCOMMAND);
        ASSERT_EQ(commands.size(), 1u) << c.name;
        EXPECT_EQ(commands[0].hwnd, top) << c.name;
        EXPECT_EQ(commands[0].wParam, c.command) << c.name;
        EXPECT_EQ(commands[0].lParam, c.commandLParam) << c.name;
    }
    // F4 without Alt, a system character without Alt, Alt+Tab and Alt+Esc do nothing.
    Log().clear();
    // The last case left VK_MENU down in the key table, so here only the clear bit 29 says that
    // Alt is up. These two lines hold the default procedure to the message's own bit.
    SendMessageW(child, WM_SYSKEYDOWN, VK_F4, 0);
    SendMessageW(child, WM_SYSCHAR, u'x', 0);
    SendMessageW(child, WM_SYSCHAR, u'\t', kAlt);
    SendMessageW(child, WM_SYSCHAR, 0x1B, kAlt);
    EXPECT_TRUE(Received(WM_SYSCOMMAND).empty());
}

TEST_F(DefaultProcTest, ContextMenuRequestsGoUpToTheParent) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {100, 200, 400, 400});
    HWND child = Child(top, 4, {10, 20, 110, 70});
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LPARAM expectedPoint;
    };
    // The child's origin on the screen is 100+10, 200+20, as the popup has no frame. A click at
    // 5,6 in the child therefore becomes 115,226. A request from the keyboard has no point and
    // carries -1 instead.
    const Case cases[] = {
        {"right click", {}, WM_RBUTTONUP, 0, MAKELPARAM(5, 6), MAKELPARAM(115, 226)},
        {"Shift+F10", {VK_SHIFT}, WM_SYSKEYDOWN, VK_F10, 0, -1},
        {"menu key", {}, WM_KEYUP, VK_APPS, 0, -1},
    };
    for (const Case& c : cases) {
        HoldKeys(c.held);
        Log().clear();
        SendMessageW(child, c.message, c.wParam, c.lParam);
        const std::vector<Logged> menus = Received(WM_CONTEXTMENU);
        ASSERT_EQ(menus.size(), 2u) << c.name;  // to the child, then passed to its parent
        EXPECT_EQ(menus[0].hwnd, child) << c.name;
        EXPECT_EQ(menus[1].hwnd, top) << c.name;
        // The parent gets the message unchanged: wParam still names the child where the request
        // began, and the point stays in screen coordinates.
        for (const Logged& m : menus) {
            EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(child)) << c.name;
            EXPECT_EQ(m.lParam, c.expectedPoint) << c.name;
        }
        // Plain F10 asks for the menu through WM_SYSCOMMAND, so Shift+F10 must not do both.
        EXPECT_TRUE(Received(WM_SYSCOMMAND).empty()) << c.name;
    }
}

TEST_F(DefaultProcTest, F1AsksForHelpWithTheControlsId) {
    HWND top = Top();
    HWND child = Child(top, 1234);
    std::vector<HELPINFO> helps;
    Answers() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The structure is copied during the message, as the pointer need not be valid once the
        // send returns.
        if (m == WM_HELP) helps.push_back(*reinterpret_cast<HELPINFO*>(l));
        return std::nullopt;
    };
    SendMessageW(child, WM_KEYDOWN, VK_F1, 0);
    // The child's default procedure passes the request to its parent, so both see one key press.
    EXPECT_THAT(ReceiversOf(WM_HELP), ElementsAre(child, top));
    ASSERT_EQ(helps.size(), 2u);
    EXPECT_EQ(helps[0].cbSize, sizeof(HELPINFO));
    EXPECT_EQ(helps[0].iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(helps[0].iCtrlId, 1234);
    EXPECT_EQ(helps[0].hItemHandle, child);
    // With a modifier held, F1 is not a request for help.
    for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        // Each pass replaces the key table, so exactly one modifier is down at a time.
        HoldKeys({modifier});
        Log().clear();
        SendMessageW(child, WM_KEYDOWN, VK_F1, 0);
        EXPECT_TRUE(ReceiversOf(WM_HELP).empty()) << modifier;
    }
}

TEST_F(DefaultProcTest, HitTestingNamesThePartsOfTheFrame) {
    // A captioned window at 100,100, 200 × 150: frame 3, caption 19, close box at the right.
    HWND hwnd = Top(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 300, 250});
    struct Case {
        POINT screen;
        LRESULT expected;
    };
    // The client area starts at 100+3 = 103 across and 100+3+19 = 122 down, so 103,122 is its
    // first pixel. 101,200 lies within the 3 pixels of frame, and 290,110 is in the caption, 10
    // pixels from the right edge at 300.
    const Case cases[] = {
        {{150, 200}, HTCLIENT}, {{150, 110}, HTCAPTION}, {{290, 110}, HTCLOSE},
        {{101, 200}, HTBORDER}, {{50, 50}, HTNOWHERE},   {{103, 122}, HTCLIENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.screen.x, c.screen.y)),
                  c.expected)
            << c.screen.x << "," << c.screen.y;
    }
    // Without WS_SYSMENU there is no close box, so the same point counts as caption.
    HWND noSysMenu = Top(WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 300, 250});
    EXPECT_EQ(SendMessageW(noSysMenu, WM_NCHITTEST, 0, MAKELPARAM(290, 110)), HTCAPTION);
}

TEST_F(DefaultProcTest, MouseActivationAsksTheParentFirst) {
    HWND top = Top();
    HWND child = Child(top, 1);
    EXPECT_EQ(SendMessageW(child, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), 0), MA_ACTIVATE);
    EXPECT_THAT(ReceiversOf(WM_MOUSEACTIVATE), ElementsAre(child, top));
    Answers() = [top](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == top && m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        return std::nullopt;
    };
    // The parent's refusal becomes the child's own result, so a parent can keep a click on a child
    // from activating the window.
    EXPECT_EQ(SendMessageW(child, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), 0),
              MA_NOACTIVATE);
}

TEST_F(DefaultProcTest, SetRedrawFalseStopsPaintingUntilTrue) {
    HWND top = Top();
    HWND child = Child(top, 1);
    // Paints what creation left invalid, so that the update region found below comes from
    // InvalidateRect alone.
    UpdateWindow(top);
    // Redraw is switched off by making the window count as hidden, which is why invalidating the
    // parent adds nothing to the child. The size of 2 at the end shows that neither switch sends
    // WM_SHOWWINDOW.
    SendMessageW(child, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(child));
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    SendMessageW(child, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(ReceiversOf(WM_SHOWWINDOW).size(), 2u);  // the two creations only
}

TEST_F(DefaultProcTest, AnActivatedWindowTakesTheFocusUnlessMinimised) {
    HWND first = Top();
    HWND second = Top();
    SendMessageW(first, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), first);
    // The high word of wParam is nonzero for a minimised window. Neither this message nor the
    // deactivation after it may take the focus from the first window.
    SendMessageW(second, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, TRUE), 0);  // minimised
    SendMessageW(second, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), first);
    SendMessageW(second, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(DefaultProcTest, PaintValidatesSoThatItStopsComing) {
    HWND hwnd = Top();
    ASSERT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));  // shown, so invalid
    // WM_PAINT comes again as long as the update region isn't empty, so a default that did not
    // validate would keep the message loop busy for ever.
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

}  // namespace
}  // namespace wm_test
