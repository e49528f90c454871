// A desktop for the tests of the display side: a backend with real input that keeps what
// the program presents, has a clipboard of its own and delivers scripted batches of events,
// one batch each time the program waits. A test's desktop extends it where it does more
// (events made up from what is on the screen, a text input rectangle noted, ...).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "display/backend.h"

namespace test_support {

class FakeDesktop : public display::Backend {
public:
    // What the program last presented of each window, by id.
    std::map<uint64_t, display::WindowFrame> frames;
    // The desktop's clipboard as UTF-8; empty when it holds no text.
    std::string clipboard;
    // The batches of events still to come, the next first.
    std::deque<std::vector<display::Event>> script;

    // The first presented window that is not a popup, or 0.
    uint64_t MainWindow() const {
        for (const auto& [id, frame] : frames)
            if (!frame.popup) return id;
        return 0;
    }

    const char* Name() const noexcept override { return "fake-desktop"; }
    void Present(const display::WindowFrame& frame) override { frames[frame.id] = frame; }
    const display::WindowFrame* LastFrame(uint64_t id) const noexcept override {
        auto it = frames.find(id);
        return it == frames.end() ? nullptr : &it->second;
    }
    void Destroy(uint64_t id) override { frames.erase(id); }
    // A window is where the program last presented it: this desktop moves nothing itself.
    bool Position(uint64_t id, int& x, int& y) const noexcept override {
        const display::WindowFrame* frame = LastFrame(id);
        if (!frame) return false;
        x = frame->x;
        y = frame->y;
        return true;
    }
    // Delivers the next batch of the script; false when the script is used up.
    bool WaitEvents(int, display::EventSink& sink) override {
        if (script.empty()) return false;
        std::vector<display::Event> batch = std::move(script.front());
        script.pop_front();
        for (const display::Event& e : batch) sink.OnEvent(e);
        return !batch.empty();
    }
    bool HasRealInput() const noexcept override { return true; }
    bool GetClipboardText(std::string& text) override {
        if (clipboard.empty()) return false;
        text = clipboard;
        return true;
    }
    bool SetClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
};

}  // namespace test_support
