// An open menu and the desktop's keyboard focus: the menu stays open while the
// keyboard only moves between the program's own windows (the desktop may hand
// it to the menu's window as it appears), and closes when another program takes
// it.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "display/backend.h"
#include "support/fake_desktop.h"
#include "win32/host.h"

namespace {

// Once a popup menu shows, takes the keyboard from the main window in one batch
// of events and, when asked, gives it to the menu's own window in the same
// batch; the next batch notes whether the menu is still open and closes it with
// Esc.
class DesktopMovingTheFocus final : public test_support::FakeDesktop {
public:
    explicit DesktopMovingTheFocus(bool toOwnPopup) : toOwnPopup_(toOwnPopup) {}

    bool menuOpenAfterward = false;
    bool focusMoved = false;

    const char* Name() const noexcept override { return "moves-the-focus"; }

    bool WaitEvents(int, display::EventSink& sink) override {
        HWND menu = FindWindowW(u"#32768", nullptr);
        if (menu == nullptr || !IsWindowVisible(menu)) return false;
        display::Event e;
        if (!focusMoved) {
            focusMoved = true;
            for (const auto& [id, frame] : frames)
                if (!frame.popup) {
                    e.type = display::EventType::FocusLost;
                    e.window = id;
                    sink.OnEvent(e);
                }
            if (toOwnPopup_)
                for (const auto& [id, frame] : frames)
                    if (frame.popup) {
                        e.type = display::EventType::FocusGained;
                        e.window = id;
                        sink.OnEvent(e);
                    }
            return true;
        }
        menuOpenAfterward = true;
        e.type = display::EventType::KeyDown;
        e.virtualKey = VK_ESCAPE;
        e.scanCode = 0x01;
        sink.OnEvent(e);
        e.type = display::EventType::KeyUp;
        sink.OnEvent(e);
        return true;
    }

private:
    bool toOwnPopup_;
};

TEST(MenuKeyboardFocus, TheMenuClosesOnlyWhenTheKeyboardLeavesTheProgram) {
    for (bool toOwnPopup : {false, true}) {
        SCOPED_TRACE(toOwnPopup ? "to the menu's window" : "to another program");
        auto owned = std::make_unique<DesktopMovingTheFocus>(toOwnPopup);
        DesktopMovingTheFocus* desktop = owned.get();
        win32host::UseDisplayBackend(std::move(owned));
        win32host::ResetDesktop();
        HWND owner = CreateWindowExW(0, u"#32770", u"Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        SetFocus(owner);
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, u"&One");
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 150, 150, 0, owner, nullptr),
                  0);
        EXPECT_TRUE(desktop->focusMoved);
        EXPECT_EQ(desktop->menuOpenAfterward, toOwnPopup);
        DestroyMenu(menu);
        DestroyWindow(owner);
        win32host::UseDisplayBackend(nullptr);
        win32host::ResetDesktop();
    }
}

}  // namespace
