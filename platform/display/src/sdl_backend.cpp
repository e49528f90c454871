// The SDL2 backend: one real window per top-level window, its frame copied into the
// window's surface (software, SDL_UpdateWindowSurface), keys mapped from SDL scan codes to
// Windows virtual keys and PC scan codes, text input, the mouse, the close button, focus
// and the desktop clipboard. Popups (menus) are borderless windows above their owner.
#include <SDL.h>

#include <cstring>
#include <map>

#include "display/backend.h"
#include "x11_windows.h"

namespace display {

namespace {

// A key pressed on the keyboard carries two codes: virtualKey says what the key means, scanCode
// where it sits. Deliver treats virtualKey 0 as "no such key" and drops the event, so a new
// mapping needs a non-zero virtual key to have an effect.
struct KeyMapping {
    int virtualKey;
    int scanCode;  // bit 8: an extended key
};

// The Windows virtual key and scan code of an SDL scan code; {0, 0} when it has none.
KeyMapping MapScancode(SDL_Scancode sc) {
    // These range tests rely on SDL numbering the keys of a range consecutively. Virtual keys then
    // follow by adding the index, but PC scan codes follow the keyboard's rows, so letters need a
    // table in alphabetical order: Y is index 24 and gives 'Y' with 0x15.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const int scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        const int i = sc - SDL_SCANCODE_A;
        return {'A' + i, scan[i]};
    }
    // SDL puts the 0 key after 9, not before 1, so it falls outside this range and is handled in
    // the switch below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        const int i = sc - SDL_SCANCODE_1;
        return {'1' + i, 0x02 + i};
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        const int i = sc - SDL_SCANCODE_F1;
        // The scan codes of the function keys run on from F1 to F10 and then jump: F10 (i = 9)
        // gives 0x3B + 9 = 0x44, while F11 (i = 10) gives 0x57 and F12 gives 0x58.
        return {0x70 + i, i < 10 ? 0x3B + i : 0x57 + (i - 10)};
    }
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        // In keypad order from 1 to 9. Keypad 7 is index 6 and gives virtual key 0x67 with scan
        // code 0x47; Home shares that low byte but has bit 8 set (0x147), which is how the two
        // keys are told apart.
        static const int scan[9] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
        const int i = sc - SDL_SCANCODE_KP_1;
        return {0x61 + i, scan[i]};
    }
    switch (sc) {
        case SDL_SCANCODE_0:
            return {'0', 0x0B};
        case SDL_SCANCODE_RETURN:
            return {0x0D, 0x1C};
        case SDL_SCANCODE_ESCAPE:
            return {0x1B, 0x01};
        case SDL_SCANCODE_BACKSPACE:
            return {0x08, 0x0E};
        case SDL_SCANCODE_TAB:
            return {0x09, 0x0F};
        case SDL_SCANCODE_SPACE:
            return {0x20, 0x39};
        case SDL_SCANCODE_MINUS:
            return {0xBD, 0x0C};
        case SDL_SCANCODE_EQUALS:
            return {0xBB, 0x0D};
        case SDL_SCANCODE_LEFTBRACKET:
            return {0xDB, 0x1A};
        case SDL_SCANCODE_RIGHTBRACKET:
            return {0xDD, 0x1B};
        case SDL_SCANCODE_BACKSLASH:
            return {0xDC, 0x2B};
        case SDL_SCANCODE_SEMICOLON:
            return {0xBA, 0x27};
        case SDL_SCANCODE_APOSTROPHE:
            return {0xDE, 0x28};
        case SDL_SCANCODE_GRAVE:
            return {0xC0, 0x29};
        case SDL_SCANCODE_COMMA:
            return {0xBC, 0x33};
        case SDL_SCANCODE_PERIOD:
            return {0xBE, 0x34};
        case SDL_SCANCODE_SLASH:
            return {0xBF, 0x35};
        case SDL_SCANCODE_CAPSLOCK:
            return {0x14, 0x3A};
        case SDL_SCANCODE_PRINTSCREEN:
            return {0x2C, 0x137};
        case SDL_SCANCODE_SCROLLLOCK:
            return {0x91, 0x46};
        case SDL_SCANCODE_PAUSE:
            return {0x13, 0x45};
        case SDL_SCANCODE_INSERT:
            return {0x2D, 0x152};
        case SDL_SCANCODE_HOME:
            return {0x24, 0x147};
        case SDL_SCANCODE_PAGEUP:
            return {0x21, 0x149};
        case SDL_SCANCODE_DELETE:
            return {0x2E, 0x153};
        case SDL_SCANCODE_END:
            return {0x23, 0x14F};
        case SDL_SCANCODE_PAGEDOWN:
            return {0x22, 0x151};
        case SDL_SCANCODE_RIGHT:
            return {0x27, 0x14D};
        case SDL_SCANCODE_LEFT:
            return {0x25, 0x14B};
        case SDL_SCANCODE_DOWN:
            return {0x28, 0x150};
        case SDL_SCANCODE_UP:
            return {0x26, 0x148};
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return {0x90, 0x145};
        case SDL_SCANCODE_KP_DIVIDE:
            return {0x6F, 0x135};
        case SDL_SCANCODE_KP_MULTIPLY:
            return {0x6A, 0x37};
        case SDL_SCANCODE_KP_MINUS:
            return {0x6D, 0x4A};
        case SDL_SCANCODE_KP_PLUS:
            return {0x6B, 0x4E};
        // The same virtual key as the main Enter key; bit 8 of the scan code (0x11C against 0x1C)
        // is the sole difference.
        case SDL_SCANCODE_KP_ENTER:
            return {0x0D, 0x11C};
        case SDL_SCANCODE_KP_0:
            return {0x60, 0x52};
        case SDL_SCANCODE_KP_PERIOD:
            return {0x6E, 0x53};
        case SDL_SCANCODE_APPLICATION:
            return {0x5D, 0x15D};
        // Left and right Ctrl, Shift and Alt share one virtual key per pair, so the side can be
        // read from the scan code alone. Ctrl and Alt differ in bit 8, but the Shift keys have two
        // unrelated codes, 0x2A and 0x36.
        case SDL_SCANCODE_LCTRL:
            return {0x11, 0x1D};
        case SDL_SCANCODE_RCTRL:
            return {0x11, 0x11D};
        case SDL_SCANCODE_LSHIFT:
            return {0x10, 0x2A};
        case SDL_SCANCODE_RSHIFT:
            return {0x10, 0x36};
        case SDL_SCANCODE_LALT:
            return {0x12, 0x38};
        case SDL_SCANCODE_RALT:
            return {0x12, 0x138};
        case SDL_SCANCODE_LGUI:
            return {0x5B, 0x15B};
        case SDL_SCANCODE_RGUI:
            return {0x5C, 0x15C};
        default:
            return {0, 0};
    }
}

// What is known of one SDL window. title, width and height are the values last given to SDL, so
// that Present can skip calls that would change nothing; last is the whole frame, kept for
// LastFrame, for repainting and for finding a popup's owner.
struct RealWindow {
    SDL_Window* window = nullptr;
    std::string title;
    int width = 0;
    int height = 0;
    bool popup = false;
    WindowFrame last;
};

// Present creates or updates the SDL windows and WaitEvents turns SDL's queue into calls of the
// sink. The two sides meet in windows_ (by the caller's id), byWindowId_ (from SDL's id back to
// the caller's) and keyboardWindow_, so a change to how windows come and go has to keep these
// three in step.
class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        // Windows go first, while the video subsystem they belong to is still running.
        // SDL_QuitSubSystem answers the SDL_InitSubSystem in CreateSdlBackend.
        for (auto& [id, w] : windows_)
            if (w.window) SDL_DestroyWindow(w.window);
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();  // the process's SDL is this backend's alone
    }

    const char* Name() const noexcept override { return "sdl"; }

    void Present(const WindowFrame& frame) override {
        // A frame without an area is ignored altogether: no window is created, and one that exists
        // keeps its former contents and its former last frame.
        if (frame.pixels.width <= 0 || frame.pixels.height <= 0) return;
        // This adds an empty entry for a new id. The reference stays valid while other windows are
        // added or removed, since a std::map does not move its elements.
        RealWindow& w = windows_[frame.id];
        const bool created = !w.window;
        if (!w.window) {
            // A popup (a menu) is shown without the keyboard: its owner keeps it, as under
            // a desktop's window manager, and the menu takes its keys from the owner.
            Uint32 flags = frame.popup ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
            if (frame.popup)
                flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR;
            w.window = SDL_CreateWindow(frame.title.c_str(), frame.x, frame.y, frame.pixels.width,
                                        frame.pixels.height, flags);
            // The entry just added is taken out again, so that the id counts as never presented
            // and the methods that look it up need not handle a null SDL window. The next Present
            // for the id tries afresh.
            if (!w.window) {
                windows_.erase(frame.id);
                return;
            }
            w.popup = frame.popup;
            w.title = frame.title;
            w.width = frame.pixels.width;
            w.height = frame.pixels.height;
            byWindowId_[SDL_GetWindowID(w.window)] = frame.id;
            // A new ordinary window is taken to have the keyboard before SDL reports its focus, so
            // keys typed in that gap reach it through the fallback in Deliver. A popup does not
            // claim it here.
            if (!frame.popup) keyboardWindow_ = frame.id;
            if (!frame.icon.pixels.empty()) SetIcon(w.window, frame.icon);
        } else {
            if (frame.title != w.title) {
                SDL_SetWindowTitle(w.window, frame.title.c_str());
                w.title = frame.title;
            }
            // The size is compared with the one last asked for, not with SDL's present size, so
            // presenting equal-sized frames repeatedly makes no resize request.
            if (frame.pixels.width != w.width || frame.pixels.height != w.height) {
                SDL_SetWindowSize(w.window, frame.pixels.width, frame.pixels.height);
                w.width = frame.pixels.width;
                w.height = frame.pixels.height;
            }
            // An ordinary window takes its position from the frame at creation and later through
            // Move, so that a redraw does not pull it back from where a person dragged it. A popup
            // follows its frame each time.
            if (frame.popup) SDL_SetWindowPosition(w.window, frame.x, frame.y);
            // w.last still holds the previous frame at this point, which is why it is replaced
            // further down: assigned earlier, the icon would be compared with itself and a change
            // would go unnoticed.
            if (!frame.icon.pixels.empty() && frame.icon.pixels != w.last.icon.pixels)
                SetIcon(w.window, frame.icon);
        }
        if (frame.popup) SDL_RaiseWindow(w.window);
        // The state comes from SDL because a person can minimise a window too. A frame that still
        // says "not minimized" after that restores the window, so the caller has to take in the
        // Minimized event before it presents again.
        const bool minimized = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MINIMIZED) != 0;
        if (frame.minimized && !minimized) SDL_MinimizeWindow(w.window);
        if (!frame.minimized && minimized) SDL_RestoreWindow(w.window);
        // Draw reads its pixels from w.last, so the frame has to be stored before the call.
        w.last = frame;
        Draw(w);
        // Shown once it has its surface (making that may give SDL a new window, which
        // would stay hidden).
        if (created && frame.popup && !x11::ShowWithoutKeyboard(w.window)) SDL_ShowWindow(w.window);
    }

    // The pointer leads into the backend's own copy: the next Present for the id overwrites what
    // it shows, and Destroy ends its life.
    const WindowFrame* LastFrame(uint64_t id) const noexcept override {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : &it->second.last;
    }

    void Destroy(uint64_t id) override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        const bool popup = it->second.popup;
        const uint64_t owner = it->second.last.owner;
        // A closed menu that had the keyboard gives it back to its owner, as a desktop
        // would, before it goes: a key typed meanwhile would find no window to take it.
        if (keyboardWindow_ == id) {
            // With no owner this becomes 0, which matches no presented window unless one uses that
            // id, and keys without a window are then dropped until another window gains focus or
            // is created.
            keyboardWindow_ = owner;
            auto o = windows_.find(owner);
            if (popup && o != windows_.end()) SDL_SetWindowInputFocus(o->second.window);
        }
        // SDL can name the id only while the window exists, so the index entry goes before the
        // window does. Events still queued for it then find no id in IdOf.
        byWindowId_.erase(SDL_GetWindowID(it->second.window));
        SDL_DestroyWindow(it->second.window);
        windows_.erase(it);
    }

    void Move(uint64_t id, int x, int y) override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        // The stored frame is updated along with the real window so that LastFrame reports the new
        // place without waiting for another Present.
        SDL_SetWindowPosition(it->second.window, x, y);
        it->second.last.x = x;
        it->second.last.y = y;
    }

    void SetTextInputRect(uint64_t id, int x, int y, int width, int height) override {
        // SDL holds one rectangle rather than one per window, so the latest call counts whichever
        // window it names; the id merely keeps a window that is gone from changing it.
        if (!windows_.count(id)) return;
        SDL_Rect r{x, y, width, height};
        SDL_SetTextInputRect(&r);
    }

    bool Position(uint64_t id, int& x, int& y) const noexcept override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return false;
        // SDL is asked rather than the stored frame, which does not learn of a person's dragging.
        // For an unknown id, x and y are left untouched.
        SDL_GetWindowPosition(it->second.window, &x, &y);
        return true;
    }

    bool WaitEvents(int timeoutMs, EventSink& sink) override {
        SDL_Event e;
        bool any = false;
        // Just this first call may block; the loop then empties the queue without waiting. A
        // timeout of 0 looks at the queue and returns at once.
        int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
        while (got) {
            // Deliver has to stand on the left: with the operands swapped, the first delivered
            // event would make || skip the call and lose the rest of the batch. Events that
            // Deliver keeps to itself, such as a repaint, leave the result false, so false can
            // come back before the timeout has passed.
            any = Deliver(e, sink) || any;
            got = SDL_PollEvent(&e);
        }
        // Dropping the list makes the next Monitors call ask SDL again. This happens after a
        // timeout as well.
        monitors_.clear();
        return any;
    }

    bool HasRealInput() const noexcept override { return true; }

    bool GetClipboardText(std::string& text) override {
        if (!SDL_HasClipboardText()) return false;
        char* t = SDL_GetClipboardText();
        if (!t) return false;
        // The text is copied before SDL's buffer is freed; the caller's string is left alone when
        // there is no text.
        text = t;
        SDL_free(t);
        return true;
    }

    bool SetClipboardText(const std::string& text) override {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }

    // SDL's displays: their bounds and usable bounds (the desktop's work area). Read again
    // after every batch of events, since a person may change the screen meanwhile.
    std::vector<Monitor> Monitors() const override {
        // ReadMonitors returns at least one monitor, so an empty list can mean "not read yet"
        // without a separate flag.
        if (monitors_.empty()) monitors_ = ReadMonitors();
        return monitors_;
    }

private:
    static std::vector<Monitor> ReadMonitors() {
        std::vector<Monitor> out;
        const int count = SDL_GetNumVideoDisplays();
        for (int i = 0; i < count; ++i) {
            SDL_Rect bounds{}, usable{};
            // A display whose bounds SDL cannot tell is left out. If just the usable part is
            // unknown, the whole display counts as work area; with a 40-pixel panel below a 1920 ×
            // 1080 display, workHeight would be 1040.
            if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) continue;
            if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
                usable = bounds;
            Monitor m;
            m.x = bounds.x;
            m.y = bounds.y;
            m.width = bounds.w;
            m.height = bounds.h;
            m.workX = usable.x;
            m.workY = usable.y;
            m.workWidth = usable.w;
            m.workHeight = usable.h;
            out.push_back(m);
        }
        // Keeps the interface's promise of a non-empty list by falling back to the default 1024 ×
        // 768 monitor.
        if (out.empty()) out.push_back(Monitor{});
        return out;
    }

    static void SetIcon(SDL_Window* window, const Frame& icon) {
        // The surface borrows the icon's pixels instead of copying them, so they must outlive it
        // and hold width × height values. A row is width * 4 bytes: 128 for an icon 32 pixels
        // wide. SDL keeps its own copy of the icon, so the surface can be freed straight away.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
            SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }

    static void Draw(RealWindow& w) {
        // The surface is fetched for each drawing because resizing a window makes its earlier
        // surface invalid. If it cannot be had, the frame remains in w.last for a later repaint.
        SDL_Surface* target = SDL_GetWindowSurface(w.window);
        if (!target) return;
        const Frame& f = w.last.pixels;
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(f.pixels.data()), f.width,
                                               f.height, 32, f.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!source) return;
        // SDL blends surfaces with an alpha channel by default. Without this, a pixel such as
        // 0x00FF0000 would count as fully transparent and leave the old picture showing.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        // The copy starts at the top-left corner and does not scale: whatever reaches beyond the
        // window's surface is cut off.
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(w.window);
    }

    // 0 means that no window is known by this SDL id, so a caller's window needs a non-zero id to
    // receive events.
    uint64_t IdOf(Uint32 windowId) const {
        auto it = byWindowId_.find(windowId);
        return it == byWindowId_.end() ? 0 : it->second;
    }

    // Translates one SDL event and hands it to the sink, returning whether it did so. The switch
    // fills in the event or leaves early for what the sink should not see; the lines after it
    // settle which window gets the event.
    bool Deliver(const SDL_Event& e, EventSink& sink) {
        Event out;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyMapping k = MapScancode(e.key.keysym.scancode);
                // Letters follow the keyboard layout (the key that types 'z' is VK 'Z').
                const SDL_Keycode sym = e.key.keysym.sym;
                // The virtual key changes but the scan code keeps the physical place. On a German
                // layout the key in the Y position types 'z': MapScancode gives 'Y' with 0x15, and
                // the event leaves as 'Z' with 0x15.
                if (sym >= SDLK_a && sym <= SDLK_z) k.virtualKey = 'A' + (sym - SDLK_a);
                // Tested after the letter rule, so a key that MapScancode does not know still gets
                // through if the layout puts a letter from a to z on it.
                if (!k.virtualKey) return false;
                out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                out.window = IdOf(e.key.windowID);
                out.virtualKey = k.virtualKey;
                out.scanCode = k.scanCode;
                out.repeat = e.key.repeat != 0;
                // SDL gives keys without a character a code with SDLK_SCANCODE_MASK set, and
                // Enter, Tab, Escape and Backspace lie below 0x20; these leave layoutChar at 0.
                // Delete (0x7F) would pass the range and is excluded by name. A key for 'é' gives
                // 0xE9.
                if (sym >= 0x20 && sym < 0x110000 && !(sym & SDLK_SCANCODE_MASK) &&
                    sym != SDLK_DELETE)
                    out.layoutChar = static_cast<int>(sym);
                break;
            }
            case SDL_TEXTINPUT:
                out.type = EventType::Text;
                out.window = IdOf(e.text.windowID);
                out.text = e.text.text;
                break;
            case SDL_TEXTEDITING:
                out.type = EventType::TextEditing;
                out.window = IdOf(e.edit.windowID);
                out.text = e.edit.text;
                out.editStart = e.edit.start;
                break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
            case SDL_TEXTEDITING_EXT:  // a composition longer than SDL_TEXTEDITING holds
                out.type = EventType::TextEditing;
                out.window = IdOf(e.editExt.windowID);
                out.text = e.editExt.text ? e.editExt.text : "";
                out.editStart = e.editExt.start;
                // SDL allocates this text for the receiver, unlike the fixed array inside
                // SDL_TEXTEDITING, so it is freed here once it has been copied.
                SDL_free(e.editExt.text);
                break;
#endif
            case SDL_MOUSEMOTION:
                out.type = EventType::MouseMove;
                out.window = IdOf(e.motion.windowID);
                // SDL counts from the corner of the window's drawing area, which is where Draw
                // puts the frame's first pixel, so no conversion is needed.
                out.x = e.motion.x;
                out.y = e.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.type =
                    e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
                out.window = IdOf(e.button.windowID);
                out.x = e.button.x;
                out.y = e.button.y;
                out.clicks = e.button.clicks;
                // Side buttons and others have no counterpart in MouseButton and are dropped,
                // rather than passing as the default Left.
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.button = MouseButton::Left;
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    out.button = MouseButton::Right;
                else if (e.button.button == SDL_BUTTON_MIDDLE)
                    out.button = MouseButton::Middle;
                else
                    return false;
                break;
            case SDL_MOUSEWHEEL: {
                out.type = EventType::MouseWheel;
                out.window = IdOf(e.wheel.windowID);
                // With a reversed ("natural") scrolling direction SDL flips the sign, and this
                // turns it back so that positive means away from the user: a flipped y of -2
                // becomes 2.
                out.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                // The position is the latest one SDL knows for the mouse, relative to the window
                // that has the mouse focus.
                SDL_GetMouseState(&out.x, &out.y);
                break;
            }
            case SDL_WINDOWEVENT:
                out.window = IdOf(e.window.windowID);
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        out.type = EventType::Close;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.type = EventType::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.type = EventType::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.type = EventType::Minimized;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.type = EventType::Restored;
                        break;
                    // The system lost part of the window's picture. It is repainted from the
                    // stored frame, so the sink need not be told and the program need not draw
                    // again.
                    case SDL_WINDOWEVENT_EXPOSED: {
                        auto it = windows_.find(out.window);
                        if (it != windows_.end()) Draw(it->second);
                        return false;
                    }
                    default:
                        return false;
                }
                break;
            default:
                return false;
        }
        // SDL takes a moment to give its window the keyboard after the desktop did; keys and
        // text meanwhile carry no window and go to the one that had the keyboard last.
        const bool keyboard = out.type == EventType::KeyDown || out.type == EventType::KeyUp ||
                              out.type == EventType::Text || out.type == EventType::TextEditing;
        // Mouse and window events get no such substitute: without a known window they are dropped
        // below. The count check covers a remembered id whose window is gone.
        if (!out.window && keyboard && windows_.count(keyboardWindow_))
            out.window = keyboardWindow_;
        // Losing the focus does not clear the id, since the fallback above needs the last holder.
        // It is recorded before the sink runs because a handler may destroy this very window, and
        // Destroy then has to know that it had the keyboard.
        if (out.type == EventType::FocusGained && out.window) keyboardWindow_ = out.window;
        if (!out.window) return false;
        // The handler may present or destroy windows, so this comes last: nothing after it in this
        // method touches the maps or an entry found in them.
        sink.OnEvent(out);
        return true;
    }

    // Owns the SDL windows: one is destroyed in Destroy or, if it is still there at the end, in
    // the destructor.
    std::map<uint64_t, RealWindow> windows_;
    // Filled when Present creates a window and emptied in Destroy, so its entries match those of
    // windows_.
    std::map<Uint32, uint64_t> byWindowId_;
    // Mutable because Monitors is const yet fills it on first use.
    mutable std::vector<Monitor> monitors_;
    uint64_t keyboardWindow_ =
        0;  // the window that had the keyboard last  // read on demand, forgotten after events
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(std::string* why) {
    // Hints come before SDL starts, since some are read while it does. This one gives way to a
    // render driver that has been chosen already, for instance through SDL's environment variable.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Ctrl+C and SIGTERM end the program as they end any other, rather than becoming an
    // SDL_QUIT that no window asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Lets the click that brings a window to the front also arrive as a mouse button event, so one
    // click is enough to press something in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The program draws an input method's composition itself, at the caret, whatever
    // its length.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers start successfully but show nothing on a screen. Refusing them lets
    // CreateBackend fall back to the headless backend, or report why the requested real window is
    // impossible.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        if (why)
            *why = std::string("SDL found no display (video driver: ") +
                   (driver ? driver : "none") + ")";
        // Undoes the successful start, as no backend exists whose destructor would. The message is
        // built first, while the driver's name can still be read.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    x11::LetWakeUpsToGoneWindowsPass();
    // Text input stays on until the backend's destructor stops it, so Deliver receives typed
    // characters without a window having to ask for them.
    SDL_StartTextInput();
    return std::make_unique<SdlBackend>();
}

}  // namespace display
