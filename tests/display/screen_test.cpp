// The screen as the display reports it: its size, work area and monitors reach the system
// metrics and the monitor functions, and dialogs are centred on the monitor they open on.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "display/backend.h"
#include "win32/dialog_template_builder.h"
#include "win32/host.h"

namespace {

using testing_dialogs::Control;
using testing_dialogs::DialogTemplateBuilder;
using testing_dialogs::kButton;
using testing_dialogs::Ord;
using testing_dialogs::Str;

// The panel moves the work area's top down and shortens it by the same amount, so its bottom edge
// stays that of the monitor: height 800 with a panel of 28 gives workY 28 and workHeight 772.
display::Monitor MakeMonitor(int x, int y, int width, int height, int panelTop = 0) {
    display::Monitor m;
    m.x = x;
    m.y = y;
    m.width = width;
    m.height = height;
    m.workX = x;
    m.workY = y + panelTop;
    m.workWidth = width;
    m.workHeight = height - panelTop;
    return m;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ScreenTest : public ::testing::Test {
protected:
    // A desktop of two monitors: the primary of 1280 × 800 with a 28-pixel panel along its
    // top, and a 1920 × 1080 one to its right.
    void UseScreen(std::vector<display::Monitor> monitors) {
        // The backend is process-wide, so a test can call this again to change screens. The
        // desktop is reset after every change of backend, here and in TearDown.
        win32host::UseDisplayBackend(display::CreateHeadlessBackend(std::move(monitors)));
        win32host::ResetDesktop();
    }
    void SetUp() override {
        UseScreen({MakeMonitor(0, 0, 1280, 800, 28), MakeMonitor(1280, 0, 1920, 1080)});
    }
    // Takes the fake monitors out again, so that they do not reach tests that run later in the
    // same process.
    void TearDown() override {
        win32host::UseDisplayBackend(nullptr);
        win32host::ResetDesktop();
    }

    // cbSize has to be set before the call, as GetMonitorInfoW tells the structure's variant by
    // it. A failed call is recorded, but does not stop the caller.
    static RECT WorkOf(HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetMonitorInfoW(monitor, &info));
        return info.rcWork;
    }

    // A modeless dialog of 200 × 100 dialog units from a template.
    static HWND Dialog(DWORD style, HWND owner = nullptr, short cx = 200, short cy = 100) {
        std::vector<BYTE> bytes =
            DialogTemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | style, 10, 10, cx, cy,
                                  u"Placed")
                .Font(8, u"MS Shell Dlg")
                .Item(Control(Ord(kButton), Str(u"OK"), IDOK, WS_CHILD | WS_VISIBLE, 5, 5, 50, 14))
                .BuildEx();
        // The procedure returns 0 for every message, so the dialog manager's default handling does
        // all the work. The template bytes only have to live until this call returns.
        return CreateDialogIndirectParamW(
            nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0);
    }
};

TEST_F(ScreenTest, MetricsAndWorkAreaAreTheReportedScreens) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    // The virtual screen is the box around both monitors: 1280 + 1920 = 3200 wide, and as high as
    // the taller one, 1080.
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
    // The maximised size comes from the primary's work area, not its full height: 800 - 28 = 772,
    // plus 8 in each direction.
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), 1280 + 8);
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), 772 + 8);
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_TRUE(SameRect(area, RECT{0, 28, 1280, 800}));
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_TRUE(SameRect(desktop, RECT{0, 0, 1280, 800}));

    // A maximised window fills the work area, the panel stays visible.
    HWND top = CreateWindowExW(0, u"#32770", u"Big", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    ShowWindow(top, SW_MAXIMIZE);
    RECT r{};
    GetWindowRect(top, &r);
    EXPECT_TRUE(SameRect(r, area)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    DestroyWindow(top);
}

TEST_F(ScreenTest, MonitorsAreFoundByPointRectangleAndWindow) {
    // MONITOR_DEFAULTTONULL gives null for a point on no monitor, so a handle here proves a real
    // hit and not a fallback.
    HMONITOR primary = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
    HMONITOR second = MonitorFromPoint(POINT{1300, 10}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(primary, second);

    struct Case {
        const char* what;
        POINT point;
        DWORD flags;
        HMONITOR want;
    };
    // Right and bottom edges are exclusive, so 1279, 799 is still on the primary. Nearest goes by
    // distance to the rectangle: -50, 1000 is 50 left of and about 200 below the primary, but 1330
    // from the second monitor, although it is level with that one.
    const Case points[] = {
        {"on the primary's last pixel", {1279, 799}, MONITOR_DEFAULTTONULL, primary},
        {"below the primary, on no monitor", {100, 900}, MONITOR_DEFAULTTONULL, nullptr},
        {"below the primary, nearest", {100, 900}, MONITOR_DEFAULTTONEAREST, primary},
        {"far right, nearest", {5000, 500}, MONITOR_DEFAULTTONEAREST, second},
        {"far right, primary", {5000, 500}, MONITOR_DEFAULTTOPRIMARY, primary},
        {"left of the screen, nearest", {-50, 1000}, MONITOR_DEFAULTTONEAREST, primary},
    };
    for (const Case& c : points) EXPECT_EQ(MonitorFromPoint(c.point, c.flags), c.want) << c.what;

    // A rectangle across both belongs to the one it overlaps most.
    RECT mostlyRight{1200, 100, 1500, 200};
    // Of its 300 columns 80 lie on the primary and 220 on the second monitor; the next rectangle
    // splits 280 to 20 the other way.
    EXPECT_EQ(MonitorFromRect(&mostlyRight, MONITOR_DEFAULTTONULL), second);
    RECT mostlyLeft{1000, 100, 1300, 200};
    EXPECT_EQ(MonitorFromRect(&mostlyLeft, MONITOR_DEFAULTTONULL), primary);

    // The window is never shown: its rectangle alone, 1400 to 1700 across, decides the monitor.
    HWND top = CreateWindowExW(0, u"#32770", u"Right", WS_POPUP | WS_CAPTION, 1400, 50, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MonitorFromWindow(top, MONITOR_DEFAULTTONULL), second);
    DestroyWindow(top);

    // The extended structure starts with a MONITORINFO, hence the cast below; its larger cbSize is
    // what asks for szDevice to be filled as well.
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(primary, reinterpret_cast<LPMONITORINFO>(&info)));
    EXPECT_TRUE(SameRect(info.rcMonitor, RECT{0, 0, 1280, 800}));
    EXPECT_TRUE(SameRect(info.rcWork, RECT{0, 28, 1280, 800}));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_NE(info.szDevice[0], 0);
    MONITORINFO plain{};
    plain.cbSize = sizeof plain;
    ASSERT_TRUE(GetMonitorInfoW(second, &plain));
    EXPECT_TRUE(SameRect(plain.rcMonitor, RECT{1280, 0, 3200, 1080}));
    EXPECT_EQ(plain.dwFlags, 0u);

    // Misuse fails cleanly: a wrong structure size, a handle that names no monitor.
    plain.cbSize = 3;
    EXPECT_FALSE(GetMonitorInfoW(primary, &plain));
    // The right size is put back first, so that the next failures can come only from the handle.
    plain.cbSize = sizeof plain;
    EXPECT_FALSE(GetMonitorInfoW(reinterpret_cast<HMONITOR>(0x1234), &plain));
    EXPECT_FALSE(GetMonitorInfoW(nullptr, &plain));
    EXPECT_FALSE(GetMonitorInfoW(primary, nullptr));
    // A null rectangle gives null even with the nearest flag, which otherwise finds some monitor.
    EXPECT_EQ(MonitorFromRect(nullptr, MONITOR_DEFAULTTONEAREST), nullptr);
}

// A dialog asking to be centred sits in the middle of its monitor's work area: without an
// owner the primary's, with one the owner's; and one larger than the work area keeps its
// top-left corner inside it.
TEST_F(ScreenTest, DialogsAreCentredInTheWorkAreaOfTheirMonitor) {
    struct Case {
        const char* what;
        std::vector<display::Monitor> screen;
        POINT ownerAt;  // {-1, -1}: no owner
    };
    const Case cases[] = {
        {"1280 x 800 with a panel", {MakeMonitor(0, 0, 1280, 800, 28)}, {-1, -1}},
        {"1920 x 1080", {MakeMonitor(0, 0, 1920, 1080)}, {-1, -1}},
        {"owner on the second monitor",
         {MakeMonitor(0, 0, 1280, 800, 28), MakeMonitor(1280, 0, 1920, 1080)},
         {1500, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseScreen(c.screen);
        HWND owner = nullptr;
        // Only x is tested, so an owner's x must not be negative.
        if (c.ownerAt.x >= 0)
            owner = CreateWindowExW(0, u"#32770", u"Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    c.ownerAt.x, c.ownerAt.y, 200, 100, nullptr, nullptr, nullptr,
                                    nullptr);
        HWND dlg = Dialog(DS_CENTER, owner);
        ASSERT_NE(dlg, nullptr);
        // The expected monitor is looked up from the owner itself; at 1500, 300 it lies wholly on
        // the second one.
        const RECT work = WorkOf(owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONULL)
                                       : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
        RECT r{};
        GetWindowRect(dlg, &r);
        // The size is read back from the window because dialog units become pixels by way of the
        // font. An odd remainder leaves the extra pixel on the right or bottom: a height of 101 in
        // a work area of 772 from 28 gives 28 + 671 / 2 = 363.
        const int width = r.right - r.left, height = r.bottom - r.top;
        EXPECT_EQ(r.left, work.left + (work.right - work.left - width) / 2);
        EXPECT_EQ(r.top, work.top + (work.bottom - work.top - height) / 2);
        // The dialog goes first, since destroying an owner also destroys the windows it owns and
        // would leave this handle stale.
        DestroyWindow(dlg);
        if (owner) DestroyWindow(owner);
    }

    UseScreen({MakeMonitor(0, 0, 640, 480, 28)});
    HWND big = Dialog(DS_CENTER, nullptr, 600, 400);  // larger than 640 × 452 in pixels
    RECT r{};
    GetWindowRect(big, &r);
    // Plain centring would give a negative offset here and put the caption under the panel or off
    // the screen; the corner is held at 0, 28 instead.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 28);
    DestroyWindow(big);
}

TEST_F(ScreenTest, TheHeadlessScreenTakesItsSizeFromTheEnvironment) {
    struct Case {
        const char* value;
        int width, height;
    };
    // The value counts only as a whole: "0x600" does not keep its valid height but falls back to
    // 1024 x 768, as do a missing number and trailing text.
    const Case cases[] = {
        {"1920x1080", 1920, 1080}, {"800x600", 800, 600}, {"wide", 1024, 768},
        {"0x600", 1024, 768},      {"1280x", 1024, 768},  {"1280x800x", 1024, 768},
    };
    for (const Case& c : cases) {
        setenv("PALIMP_SCREEN", c.value, 1);
        // The variable is set before the backend is created, and a new backend is made for each
        // value. The list is kept in a variable of its own because the temporary backend is gone
        // after this statement.
        std::vector<display::Monitor> m = display::CreateHeadlessBackend()->Monitors();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].width, c.width) << c.value;
        EXPECT_EQ(m[0].height, c.height) << c.value;
        // A screen taken from the environment has no panel, so its work area is as high as the
        // monitor.
        EXPECT_EQ(m[0].workHeight, c.height) << c.value;
    }
    unsetenv("PALIMP_SCREEN");
}

}  // namespace
