// A display backend presents the pixels of top-level windows and turns a person's keys
// and mouse into events. It knows nothing of windows or messages: the Win32 layer above
// draws every window into a frame and turns events into input.
//
// Pixels are 32-bit 0xAARRGGBB values, rows from the top. Window ids are chosen by the
// caller and stay valid until Destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// What a top-level window looks like at one moment.
struct WindowFrame {
    uint64_t id = 0;
    std::string title;  // UTF-8
    int x = 0;          // the position of the frame's top-left corner on the screen
    int y = 0;
    bool popup = false;      // a menu or other window without decoration, above its owner
    bool minimized = false;  // shown as an icon on the desktop
    uint64_t owner = 0;      // the window a popup belongs to (0: none)
    Frame icon;              // may be empty
    Frame pixels;
};

// One monitor of the desktop, in screen coordinates: its whole area and the part of it
// that windows may use (without the desktop's panels and task bars).
struct Monitor {
    int x = 0;
    int y = 0;
    int width = 1024;
    int height = 768;
    int workX = 0;
    int workY = 0;
    int workWidth = 1024;
    int workHeight = 768;
};

enum class EventType {
    KeyDown,      // virtualKey, scanCode, repeat
    KeyUp,        // virtualKey, scanCode
    Text,         // text: characters that no virtual key gives, or an input method's result
    TextEditing,  // text: an input method's composition so far (UTF-8; empty: none),
                  // editStart: the cursor in it, in characters
    MouseMove,    // window, x, y
    MouseDown,    // window, x, y, button
    MouseUp,      // window, x, y, button
    MouseWheel,   // window, x, y, wheel (in notches, positive away from the user)
    Close,        // window: the close button of the window's frame
    FocusGained,  // window
    FocusLost,    // window
    Minimized,    // window: the desktop minimised it
    Restored,     // window: the desktop restored it
};

enum class MouseButton { Left, Right, Middle };

struct Event {
    EventType type = EventType::KeyDown;
    uint64_t window = 0;
    // Keys: the Windows virtual-key code and the PC/AT scan code (bit 8: extended key).
    int virtualKey = 0;
    int scanCode = 0;
    bool repeat = false;
    // Keys: the character the desktop's keyboard layout puts on the key, unshifted (0 when
    // it gives none), so that a layout unlike ours can be told.
    int layoutChar = 0;
    std::string text;
    int editStart = 0;
    // Mouse: coordinates relative to the frame's top-left corner.
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    int clicks = 1;
    int wheel = 0;
};

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnEvent(const Event& event) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // "headless" or "sdl".
    virtual const char* Name() const noexcept = 0;

    // Shows a window's frame (creating its window on first use, moving and retitling it
    // as the frame says).
    virtual void Present(const WindowFrame& frame) = 0;

    // The last frame presented for a window, or nullptr.
    virtual const WindowFrame* LastFrame(uint64_t id) const noexcept = 0;

    // Removes a window.
    virtual void Destroy(uint64_t id) = 0;

    // Moves a presented window's frame to a place on the screen (the program moved it).
    virtual void Move(uint64_t /*id*/, int /*x*/, int /*y*/) {}

    // Where the text being typed into a window is (relative to its frame), so that an
    // input method places its candidate window beside it.
    virtual void SetTextInputRect(uint64_t /*id*/, int /*x*/, int /*y*/, int /*width*/,
                                  int /*height*/) {}

    // Where a window's frame lies on the screen now (a person may have moved it); false
    // for a window that was never presented.
    virtual bool Position(uint64_t id, int& x, int& y) const noexcept = 0;

    // Waits at most timeoutMs (negative: without limit) for events and delivers every
    // waiting event to the sink. Returns whether any was delivered.
    virtual bool WaitEvents(int timeoutMs, EventSink& sink) = 0;

    // Whether a person's input can arrive at all (false for the headless backend).
    virtual bool HasRealInput() const noexcept = 0;

    // The desktop clipboard as UTF-8 text; false when it holds no text.
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;

    // The desktop's monitors, the primary one first; never empty. By default one monitor
    // of 1024 × 768 pixels without panels.
    virtual std::vector<Monitor> Monitors() const { return {Monitor{}}; }
};

// Frames stay in memory; no event ever arrives; the clipboard is a string in memory.
// The screen is the monitors given or, without them, one monitor of the size that
// PALIMP_SCREEN names ("1280x800") or of 1024 × 768 pixels.
std::unique_ptr<Backend> CreateHeadlessBackend(std::vector<Monitor> monitors = {});

// Real windows through SDL2; nullptr when SDL finds no usable video driver. `why` receives
// a short reason when it fails.
std::unique_ptr<Backend> CreateSdlBackend(std::string* why = nullptr);

// The backend that PALIMP_DISPLAY names ("headless" or "sdl"); without it, SDL when a
// display is available (DISPLAY or WAYLAND_DISPLAY set and SDL starts with a real video
// driver), else headless. nullptr when PALIMP_DISPLAY names no backend, or names sdl and
// no window can open; `why` then receives the whole message, and otherwise the reason a
// display was not used.
std::unique_ptr<Backend> CreateBackend(std::string* why = nullptr);

// Writes a frame as an 8-bit RGBA PNG file; false when the file cannot be written.
bool WritePng(const Frame& frame, const std::string& path);

}  // namespace display
