// The headless backend: frames stay in memory, nothing ever arrives from a person, and the
// clipboard is a string of its own. It is the default where there is no display and under
// test; any frame can still be written out as a PNG.
#include <map>

#include "display/backend.h"

namespace display {

namespace {

class HeadlessBackend final : public Backend {
public:
    const char* Name() const noexcept override { return "headless"; }

    void Present(const WindowFrame& frame) override { frames_[frame.id] = frame; }

    const WindowFrame* LastFrame(uint64_t id) const noexcept override {
        auto it = frames_.find(id);
        return it == frames_.end() ? nullptr : &it->second;
    }

    void Destroy(uint64_t id) override { frames_.erase(id); }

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

private:
    std::map<uint64_t, WindowFrame> frames_;
    std::string clipboard_;
    bool hasClipboard_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace display
