// The headless backend: frames stay in memory, nothing ever arrives from a person, and the
// clipboard is a string of its own. It is the default where there is no display and under
// test; any frame can still be written out as a PNG.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "display/backend.h"

namespace display {

namespace {

// PALIMP_SCREEN=WIDTHxHEIGHT, or the default monitor.
Monitor ScreenFromEnvironment() {
    Monitor m;
    const char* size = std::getenv("PALIMP_SCREEN");
    int width = 0, height = 0;
    char tail = 0;
    if (size && std::sscanf(size, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 &&
        height > 0 && width <= 32768 && height <= 32768) {
        m.width = m.workWidth = width;
        m.height = m.workHeight = height;
    }
    return m;
}

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(std::vector<Monitor> monitors) : monitors_(std::move(monitors)) {
        if (monitors_.empty()) monitors_.push_back(ScreenFromEnvironment());
    }

    const char* Name() const noexcept override { return "headless"; }

    void Present(const WindowFrame& frame) override { frames_[frame.id] = frame; }

    const WindowFrame* LastFrame(uint64_t id) const noexcept override {
        auto it = frames_.find(id);
        return it == frames_.end() ? nullptr : &it->second;
    }

    void Destroy(uint64_t id) override { frames_.erase(id); }

    void Move(uint64_t id, int x, int y) override {
        auto it = frames_.find(id);
        if (it == frames_.end()) return;
        it->second.x = x;
        it->second.y = y;
    }

    bool Position(uint64_t id, int& x, int& y) const noexcept override {
        const WindowFrame* f = LastFrame(id);
        if (!f) return false;
        x = f->x;
        y = f->y;
        return true;
    }

    bool WaitEvents(int, EventSink&) override { return false; }

    bool HasRealInput() const noexcept override { return false; }

    bool GetClipboardText(std::string& text) override {
        if (!hasClipboard_) return false;
        text = clipboard_;
        return true;
    }

    bool SetClipboardText(const std::string& text) override {
        clipboard_ = text;
        hasClipboard_ = true;
        return true;
    }

    std::vector<Monitor> Monitors() const override { return monitors_; }

private:
    std::vector<Monitor> monitors_;
    std::map<uint64_t, WindowFrame> frames_;
    std::string clipboard_;
    bool hasClipboard_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(std::vector<Monitor> monitors) {
    return std::make_unique<HeadlessBackend>(std::move(monitors));
}

}  // namespace display
