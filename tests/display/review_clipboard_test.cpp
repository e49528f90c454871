// The desktop clipboard as a person uses it between this program and other programs of a
// Linux desktop: their line breaks are LF, an edit control's are CR LF.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "display/backend.h"
#include "win32/host.h"

namespace {

// A desktop with real input and a clipboard of its own; it delivers no events.
class DesktopWithClipboard final : public display::Backend {
public:
    explicit DesktopWithClipboard(std::string* clipboard) : clipboard_(clipboard) {}
    const char* Name() const noexcept override { return "desktop-clipboard"; }
    void Present(const display::WindowFrame& frame) override { frames_[frame.id] = frame; }
    const display::WindowFrame* LastFrame(uint64_t id) const noexcept override {
        auto it = frames_.find(id);
        return it == frames_.end() ? nullptr : &it->second;
    }
    void Destroy(uint64_t id) override { frames_.erase(id); }
    bool Position(uint64_t, int&, int&) const noexcept override { return false; }
    bool WaitEvents(int, display::EventSink&) override { return false; }
    bool HasRealInput() const noexcept override { return true; }
    bool GetClipboardText(std::string& text) override {
        if (clipboard_->empty()) return false;
        text = *clipboard_;
        return true;
    }
    bool SetClipboardText(const std::string& text) override {
        *clipboard_ = text;
        return true;
    }

private:
    std::string* clipboard_;
    std::map<uint64_t, display::WindowFrame> frames_;
};

class DesktopClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32host::UseDisplayBackend(std::make_unique<DesktopWithClipboard>(&desktop_));
        win32host::ResetDesktop();
        parent_ = CreateWindowExW(0, u"#32770", u"PalimpApp", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
        edit_ = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200,
                                100, parent_, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override {
        win32host::UseDisplayBackend(nullptr);
        win32host::ResetDesktop();
    }
    std::u16string Text() const {
        std::u16string text(static_cast<size_t>(GetWindowTextLengthW(edit_)) + 1, u'\0');
        text.resize(
            static_cast<size_t>(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    std::string desktop_;
    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
};

// Lines copied in another program arrive as lines, not as LF characters drawn as boxes.
TEST_F(DesktopClipboardTest, LinesFromTheDesktopPasteAsLines) {
    const struct {
        std::string desktop;
        std::u16string pasted;
    } cases[] = {
        {"one\ntwo\n", u"one\r\ntwo\r\n"},
        {"one\r\ntwo", u"one\r\ntwo"},  // already CR LF: kept, never doubled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        desktop_ = c.desktop;
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
        SendMessageW(edit_, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(), c.pasted);
    }
}

// Lines copied here reach the desktop with its own line breaks.
TEST_F(DesktopClipboardTest, LinesCopiedHereReachTheDesktopWithLineFeeds) {
    SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"one\r\ntwo"));
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    SendMessageW(edit_, WM_COPY, 0, 0);
    EXPECT_EQ(desktop_, "one\ntwo");
}

}  // namespace
