// An open popup menu when the person turns to another program of the desktop: the
// program loses the keyboard, and its menu closes as it does when the application is
// deactivated, instead of floating above the other program and holding the menu loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "display/backend.h"
#include "win32/host.h"

namespace {

// A desktop that takes the keyboard away from the program once a popup menu is shown, and
// afterwards notes whether the menu is still open (closing it with Esc so the loop ends).
class DesktopThatTakesTheFocus final : public display::Backend {
public:
    bool menuStillOpenAfterFocusLost = false;
    int focusLostDelivered = 0;

    const char* Name() const noexcept override { return "takes-the-focus"; }
    void Present(const display::WindowFrame& frame) override { frames_[frame.id] = frame; }
    const display::WindowFrame* LastFrame(uint64_t id) const noexcept override {
        auto it = frames_.find(id);
        return it == frames_.end() ? nullptr : &it->second;
    }
    void Destroy(uint64_t id) override { frames_.erase(id); }
    bool Position(uint64_t, int&, int&) const noexcept override { return false; }
    bool HasRealInput() const noexcept override { return true; }
    bool GetClipboardText(std::string&) override { return false; }
    bool SetClipboardText(const std::string&) override { return true; }

    bool WaitEvents(int, display::EventSink& sink) override {
        HWND menu = FindWindowW(u"#32768", nullptr);
        const bool open = menu != nullptr && IsWindowVisible(menu);
        if (!open) return false;
        display::Event e;
        if (focusLostDelivered == 0) {
            // Another program of the desktop takes the focus.
            for (const auto& [id, frame] : frames_)
                if (!frame.popup) {
                    e.type = display::EventType::FocusLost;
                    e.window = id;
                    sink.OnEvent(e);
                }
            ++focusLostDelivered;
            return true;
        }
        menuStillOpenAfterFocusLost = true;
        e.type = display::EventType::KeyDown;
        e.virtualKey = VK_ESCAPE;
        e.scanCode = 0x01;
        sink.OnEvent(e);
        e.type = display::EventType::KeyUp;
        sink.OnEvent(e);
        return true;
    }

private:
    std::map<uint64_t, display::WindowFrame> frames_;
};

TEST(ReviewMenuFocus, AnOpenMenuClosesWhenTheProgramLosesTheFocus) {
    auto owned = std::make_unique<DesktopThatTakesTheFocus>();
    DesktopThatTakesTheFocus* desktop = owned.get();
    win32host::UseDisplayBackend(std::move(owned));
    win32host::ResetDesktop();
    HWND owner = CreateWindowExW(0, u"#32770", u"PalimpApp", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    SetFocus(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"&One");
    AppendMenuW(menu, MF_STRING, 2, u"&Two");
    const BOOL chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 150, 150, 0, owner, nullptr);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(desktop->focusLostDelivered, 1);
    EXPECT_FALSE(desktop->menuStillOpenAfterFocusLost);
    DestroyMenu(menu);
    win32host::UseDisplayBackend(nullptr);
    win32host::ResetDesktop();
}

}  // namespace
