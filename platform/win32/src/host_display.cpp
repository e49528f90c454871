// The Win32 side of the display: the backend that shows our top-level windows, started
// the first time a window gets a surface. Whenever the message loop would wait, the
// surfaces that changed are presented (a top-level window shows its client area, since
// the desktop draws the frame; a popup such as a menu shows whole, above its owner), and
// then the backend's events become input: keys through SendInput with their scan codes
// (so the key state and every modifier stay consistent), text that no key gives as
// KEYEVENTF_UNICODE, the mouse as cursor moves and button input, the close button as
// WM_SYSCOMMAND SC_CLOSE. A real desktop also gets its clipboard bridged both ways.
#include "host_display.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "clipboard_bridge.h"
#include "display/backend.h"
#include "gdi_internal.h"
#include "host_hooks.h"
#include "icon.h"
#include "ime.h"
#include "screen.h"
#include "utf.h"
#include "win32/host.h"
#include "window_manager.h"

namespace win32::internal {

namespace {

uint64_t IdOf(HWND hwnd) noexcept {
    return reinterpret_cast<uintptr_t>(hwnd);
}
HWND HwndOf(uint64_t id) noexcept {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
}

// A popup (a menu, a tooltip) has no caption and shows whole, at its place on the screen.
bool IsPopupWindow(const Window* w) noexcept {
    return (w->style & WS_CAPTION) != WS_CAPTION && (w->style & WS_POPUP);
}

class DisplayHost final : public display::EventSink {
public:
    explicit DisplayHost(std::unique_ptr<display::Backend> backend)
        : backend_(std::move(backend)) {}

    display::Backend& Backend() noexcept { return *backend_; }

    // Presents every shown top-level window whose pixels changed; removes the real
    // windows of those that are gone or hidden.
    void PresentAll() {
        const auto shown = [](HWND hwnd) {
            Window* w = FindWindowObject(hwnd);
            return w && !w->parent && IsShownOnScreen(w) && w->surface;
        };
        for (HWND hwnd : TopLevelWindows()) {
            Window* w = FindWindowObject(hwnd);
            if (!shown(hwnd)) continue;
            auto seen = titles_.find(hwnd);
            const bool retitled = seen == titles_.end() || seen->second != w->text;
            if (presented_.count(hwnd)) FollowMove(hwnd);
            if (!w->surface->dirty && !retitled && presented_.count(hwnd)) continue;
            Present(hwnd);
        }
        for (auto it = presented_.begin(); it != presented_.end();) {
            if (shown(*it)) {
                ++it;
                continue;
            }
            backend_->Destroy(IdOf(*it));
            titles_.erase(*it);
            placed_.erase(*it);
            it = presented_.erase(it);
        }
        WriteStateFile();
    }

    bool Wait(DWORD timeoutMs) {
        // Presenting is the host's own business, done on the way through the message functions:
        // when memory runs out for it, the windows stay marked changed and are presented on a
        // later call, and the message function goes on as if nothing had happened.
        try {
            PresentAll();
        } catch (...) {
        }
        if (!backend_->HasRealInput()) return false;
        const int timeout =
            timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF));
        backend_->WaitEvents(timeout, *this);
        ReportMonitors();
        FlushKey();
        // The desktop gave the keyboard to another program (not to one of our own windows
        // in the same batch of events): an open menu closes, as on deactivation, and a
        // composition is given up.
        if (focusLeft_) {
            focusLeft_ = false;
            EndMenu();
            ImeCancel();  // the input method goes with the keyboard
        }
        return true;
    }

    // Tells the window manager the screen's monitors as the backend sees them now.
    void ReportMonitors() {
        std::vector<ScreenMonitor> monitors;
        for (const display::Monitor& m : backend_->Monitors())
            monitors.push_back(ScreenMonitor{
                RECT{m.x, m.y, m.x + m.width, m.y + m.height},
                RECT{m.workX, m.workY, m.workX + m.workWidth, m.workY + m.workHeight}});
        SetScreenMonitors(std::move(monitors));
    }

    void OnEvent(const display::Event& e) override {
        HWND hwnd = HwndOf(e.window);
        Window* w = FindWindowObject(hwnd);
        // A letter key waits for the event after it: when that is text of another
        // character (a dead key's composition, as 'e' after '´' gives 'é'), the text
        // stands for the key.
        if (e.type == display::EventType::Text && pendingKey_) {
            const std::u16string units = Utf16(e.text);
            const bool composed = units.size() == 1 && units[0] >= 0x80;
            if (composed) {
                textOnly_.insert(pendingKey_->virtualKey);
                pendingKey_.reset();
                translated_ = false;
            }
        }
        if (e.type == display::EventType::TextEditing) {
            // The key before the composition went to the input method, not to the window.
            if (pendingKey_) {
                textOnly_.insert(pendingKey_->virtualKey);
                pendingKey_.reset();
            }
            translated_ = false;
            Compose(e);
            return;
        }
        FlushKey();
        if (e.type == display::EventType::KeyDown && e.virtualKey >= 'A' && e.virtualKey <= 'Z' &&
            GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
            !textOnly_.count(e.virtualKey)) {
            pendingKey_ = e;
            return;
        }
        switch (e.type) {
            case display::EventType::KeyDown:
            case display::EventType::KeyUp:
                Key(e);
                break;
            case display::EventType::Text:
                if (ImeComposing()) {
                    ImeCommit(Utf16(e.text));  // the input method's result
                    translated_ = false;
                } else {
                    Text(e.text);
                }
                break;
            case display::EventType::TextEditing:
                break;
            case display::EventType::MouseMove:
            case display::EventType::MouseDown:
            case display::EventType::MouseUp:
            case display::EventType::MouseWheel:
                if (w) Mouse(w, e);
                break;
            case display::EventType::Close:
                if (w) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case display::EventType::FocusGained:
                focusLeft_ = false;
                if (w && !IsPopupWindow(w) && IsWindowEnabled(hwnd)) SetForegroundWindow(hwnd);
                break;
            case display::EventType::FocusLost:
                if (w && !IsPopupWindow(w)) focusLeft_ = true;
                ReleaseKeys();
                break;
            case display::EventType::Minimized:
                if (w && !IsIconic(hwnd)) PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                break;
            case display::EventType::Restored:
                if (w && IsIconic(hwnd)) PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                break;
        }
    }

private:
    // A main window that the program moved (SetWindowPos, the keyboard's Move) moves its
    // real window by as much; a popup is placed afresh whenever it is presented.
    void FollowMove(HWND hwnd) {
        Window* w = FindWindowObject(hwnd);
        if (!w || IsPopupWindow(w) || !backend_->HasRealInput()) return;
        const POINT now = ClientOriginOnScreen(w);
        auto placed = placed_.find(hwnd);
        if (placed == placed_.end()) {
            placed_[hwnd] = now;
            return;
        }
        const POINT before = placed->second;
        if (now.x == before.x && now.y == before.y) return;
        placed->second = now;
        int x = 0, y = 0;
        if (backend_->Position(IdOf(hwnd), x, y))
            backend_->Move(IdOf(hwnd), x + (now.x - before.x), y + (now.y - before.y));
    }

    void Present(HWND hwnd) {
        PlaceTextInput();
        Window* w = FindWindowObject(hwnd);
        display::WindowFrame frame;
        frame.id = IdOf(hwnd);
        frame.title = Utf8(w->text);
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        if (!ComposeFrame(hwnd, pixels, width, height) || width <= 0 || height <= 0) return;
        w = FindWindowObject(hwnd);
        const bool popup = IsPopupWindow(w);
        RECT crop{0, 0, width, height};
        POINT onScreen{w->windowRect.left, w->windowRect.top};
        if (!popup && backend_->HasRealInput()) {
            // The desktop draws the frame: show the client area alone.
            crop = RECT{
                w->clientRect.left - w->windowRect.left, w->clientRect.top - w->windowRect.top,
                w->clientRect.right - w->windowRect.left, w->clientRect.bottom - w->windowRect.top};
            crop.right = std::min<LONG>(crop.right, width);
            crop.bottom = std::min<LONG>(crop.bottom, height);
            onScreen = ClientOriginOnScreen(w);
        }
        frame.pixels.width = std::max<LONG>(crop.right - crop.left, 0);
        frame.pixels.height = std::max<LONG>(crop.bottom - crop.top, 0);
        if (frame.pixels.width == 0 || frame.pixels.height == 0) return;
        frame.pixels.pixels.resize(static_cast<size_t>(frame.pixels.width) * frame.pixels.height);
        for (int y = 0; y < frame.pixels.height; ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(y + crop.top) * width + crop.left,
                        frame.pixels.width,
                        frame.pixels.pixels.data() + static_cast<size_t>(y) * frame.pixels.width);
        frame.popup = popup;
        frame.minimized = (w->style & WS_MINIMIZE) != 0;
        // A menu's owner may be a control: the real window is its top-level window's.
        Window* owner = w->owner ? TopLevelOf(FindWindowObject(w->owner)) : nullptr;
        frame.owner = owner ? IdOf(owner->handle) : 0;
        POINT real = ToReal(onScreen, w->owner);
        frame.x = real.x;
        frame.y = real.y;
        HICON icon = w->iconBig ? w->iconBig : w->iconSmall;
        if (const Icon* i = FindIcon(icon)) {
            frame.icon.width = i->width;
            frame.icon.height = i->height;
            frame.icon.pixels = i->pixels;
        }
        backend_->Present(frame);
        if (Window* again = FindWindowObject(hwnd))
            if (again->surface) again->surface->dirty = false;
        if (!presented_.count(hwnd))
            if (Window* again = FindWindowObject(hwnd)) placed_[hwnd] = ClientOriginOnScreen(again);
        presented_.insert(hwnd);
        if (Window* again = FindWindowObject(hwnd)) titles_[hwnd] = again->text;
    }

    // Our screen coordinates to the real screen's: the offset of the main window that a
    // person may have moved, or none.
    POINT ToReal(POINT p, HWND owner) {
        POINT d = Offset(owner);
        return POINT{p.x + d.x, p.y + d.y};
    }

    POINT Offset(HWND near) {
        HWND main = nullptr;
        for (HWND h = near; h && !main;) {
            Window* w = FindWindowObject(h);
            if (!w) break;
            if (!IsPopupWindow(w) && presented_.count(h)) main = h;
            h = w->owner;
        }
        if (!main)
            for (HWND h : presented_) {
                Window* w = FindWindowObject(h);
                if (w && !IsPopupWindow(w)) {
                    main = h;
                    break;
                }
            }
        Window* w = FindWindowObject(main);
        int x, y;
        if (!w || !backend_->HasRealInput() || !backend_->Position(IdOf(main), x, y))
            return POINT{};
        const POINT ours = ClientOriginOnScreen(w);
        return POINT{x - ours.x, y - ours.y};
    }

    // Whether a key gives a character through TranslateMessage (with no Ctrl or Alt held).
    static bool GivesCharacter(int vk) noexcept {
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
        return MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR) != 0 ||
               (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE);
    }

    static char32_t Lower(char32_t c) noexcept { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

    // The input method's composition: the focus window hears of it, and the candidate
    // window goes beside the caret.
    void Compose(const display::Event& e) {
        const std::u16string units = Utf16(e.text);
        if (units.empty() && !ImeComposing()) return;
        // SDL counts the cursor in characters; a window counts UTF-16 units.
        LONG cursor = 0;
        for (size_t i = 0, chars = 0;
             i < units.size() && chars < static_cast<size_t>(std::max(e.editStart, 0));
             ++i, ++cursor)
            if (!(units[i] >= 0xD800 && units[i] <= 0xDBFF)) ++chars;
        ImeCompose(units, cursor);
        PlaceTextInput();
    }

    // Tells the backend where the caret of the focus window is.
    void PlaceTextInput() {
        HWND top = nullptr;
        RECT r{};
        if (!ImeCaretRect(top, r) || !presented_.count(top)) return;
        if (top == inputRectWindow_ && EqualRect(&r, &inputRect_)) return;
        inputRectWindow_ = top;
        inputRect_ = r;
        backend_->SetTextInputRect(IdOf(top), r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    void Key(const display::Event& e) {
        const bool up = e.type == display::EventType::KeyUp;
        if (!up && ImeComposing()) {
            // While the input method composes, its keys are its own.
            textOnly_.insert(e.virtualKey);
            return;
        }
        if (!up && GivesCharacter(e.virtualKey) && e.layoutChar) {
            // Where the desktop's keyboard layout puts another character on this key than
            // ours would give, the character comes from the text that follows instead.
            const char32_t ours = MapVirtualKeyW(static_cast<UINT>(e.virtualKey), MAPVK_VK_TO_CHAR);
            if (Lower(ours) != Lower(static_cast<char32_t>(e.layoutChar))) {
                textOnly_.insert(e.virtualKey);
                translated_ = false;
                return;
            }
        }
        if (textOnly_.count(e.virtualKey)) {
            if (up) textOnly_.erase(e.virtualKey);
            return;
        }
        if (!up) translated_ = GivesCharacter(e.virtualKey);
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(e.virtualKey);
        in.ki.wScan = static_cast<WORD>(e.scanCode & 0xFF);
        in.ki.dwFlags =
            (up ? KEYEVENTF_KEYUP : 0) | ((e.scanCode & 0x100) ? KEYEVENTF_EXTENDEDKEY : 0);
        if (up)
            down_.erase(e.virtualKey);
        else
            down_[e.virtualKey] = e.scanCode;
        SendInput(1, &in, sizeof(INPUT));
    }

    // The text of a key that TranslateMessage already turns into its character is left to
    // it; any other text (another layout's character, a dead key's, an input method's)
    // arrives as Unicode input.
    void Text(const std::string& text) {
        const std::u16string units = Utf16(text);
        const bool oneCharacter =
            units.size() == 1 || (units.size() == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF);
        if (translated_ && oneCharacter) {
            translated_ = false;
            return;
        }
        translated_ = false;
        for (char16_t unit : units) {
            INPUT in[2] = {};
            for (int i = 0; i < 2; ++i) {
                in[i].type = INPUT_KEYBOARD;
                in[i].ki.wScan = unit;
                in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
            }
            SendInput(2, in, sizeof(INPUT));
        }
    }

    void FlushKey() {
        if (!pendingKey_) return;
        const display::Event key = *pendingKey_;
        pendingKey_.reset();
        Key(key);
    }

    void ReleaseKeys() {
        for (auto [vk, scan] : std::map<int, int>(down_)) {
            display::Event e;
            e.type = display::EventType::KeyUp;
            e.virtualKey = vk;
            e.scanCode = scan;
            Key(e);
        }
    }

    void Mouse(Window* w, const display::Event& e) {
        POINT origin = IsPopupWindow(w) || !backend_->HasRealInput()
                           ? POINT{w->windowRect.left, w->windowRect.top}
                           : ClientOriginOnScreen(w);
        if (w->parent) origin = ClientOriginOnScreen(w);
        SetCursorPos(origin.x + e.x, origin.y + e.y);
        DWORD flags = 0;
        DWORD data = 0;
        switch (e.type) {
            case display::EventType::MouseDown:
                flags = e.button == display::MouseButton::Left    ? MOUSEEVENTF_LEFTDOWN
                        : e.button == display::MouseButton::Right ? MOUSEEVENTF_RIGHTDOWN
                                                                  : MOUSEEVENTF_MIDDLEDOWN;
                break;
            case display::EventType::MouseUp:
                flags = e.button == display::MouseButton::Left    ? MOUSEEVENTF_LEFTUP
                        : e.button == display::MouseButton::Right ? MOUSEEVENTF_RIGHTUP
                                                                  : MOUSEEVENTF_MIDDLEUP;
                break;
            case display::EventType::MouseWheel:
                flags = MOUSEEVENTF_WHEEL;
                data = static_cast<DWORD>(e.wheel * WHEEL_DELTA);
                break;
            default:
                return;
        }
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        in.mi.mouseData = data;
        SendInput(1, &in, sizeof(INPUT));
    }

    // PALIMP_STATE_FILE: a line for each window (its class, control id, window and client
    // rectangles on the screen, and text) and for each item of a shown popup menu (its
    // position, rectangle and text), rewritten whenever the windows were presented, so
    // that the last state before the program ends stays in the file.
    void WriteStateFile() {
        const char* path = std::getenv("PALIMP_STATE_FILE");
        if (!path || !*path) return;
        auto rect = [](RECT r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                   std::to_string(r.right) + "," + std::to_string(r.bottom);
        };
        std::string out;
        for (HWND hwnd : AllWindows()) {
            Window* w = FindWindowObject(hwnd);
            if (!w || !w->windowClass || !IsShownOnScreen(w)) continue;
            // WM_GETTEXT, since a control (an edit control) may keep its text itself.
            const int length = std::max(GetWindowTextLengthW(hwnd), 0);
            std::u16string text(static_cast<size_t>(length) + 1, 0);
            text.resize(
                static_cast<size_t>(std::max(GetWindowTextW(hwnd, text.data(), length + 1), 0)));
            RECT window{}, client{};
            GetWindowRect(hwnd, &window);
            GetClientRect(hwnd, &client);
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            OffsetRect(&client, origin.x, origin.y);
            const int id = w->parent ? static_cast<int>(GetDlgCtrlID(hwnd)) : 0;
            out += "window\t" + Utf8(w->windowClass->name) + "\t" + std::to_string(id) + "\t" +
                   rect(window) + "\t" + rect(client) + "\t" + Utf8(text) + "\n";
            HMENU menu = w->windowClass->name == u"#32768"
                             ? reinterpret_cast<HMENU>(SendMessageW(hwnd, MN_GETHMENU, 0, 0))
                             : nullptr;
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                RECT item{};
                GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item);
                WCHAR label[128] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), label, 128, MF_BYPOSITION);
                out += "item\t" + std::to_string(i) + "\t" + rect(item) + "\t" + Utf8(label) + "\n";
            }
        }
        if (out.empty() || out == lastState_) return;
        lastState_ = out;
        std::ofstream f(path, std::ios::trunc | std::ios::binary);
        f << out;
    }

    std::unique_ptr<display::Backend> backend_;
    std::set<HWND> presented_;
    bool focusLeft_ = false;  // a main window lost the keyboard in the last batch of events
    std::map<HWND, std::u16string> titles_;  // the title each real window shows
    std::map<HWND, POINT> placed_;
    HWND inputRectWindow_ = nullptr;  // where the text input rectangle was given last
    RECT inputRect_{};                // where each main window's client area was when presented
    std::map<int, int> down_;
    std::set<int> textOnly_;   // keys held whose character comes from the desktop's text
    bool translated_ = false;  // the last key pressed gives its own character
    std::optional<display::Event> pendingKey_;  // a letter key waiting for its text
    std::string lastState_;
};

DisplayHost*& Host() {
    static DisplayHost* host = nullptr;
    return host;
}

std::string& LastPushed() {
    static std::string text;
    return text;
}

// The desktop's line breaks are LF, an edit control's CR LF: a bare LF from the desktop
// becomes CR LF (a CR LF stays one), and CR LF goes to the desktop as LF.
std::u16string FromDesktopLines(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

std::u16string ToDesktopLines(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) out += text[i];
    return out;
}

bool PullText(std::u16string& text) {
    DisplayHost* host = Host();
    std::string utf8;
    if (!host || !host->Backend().GetClipboardText(utf8) || utf8 == LastPushed()) return false;
    LastPushed() = utf8;
    text = FromDesktopLines(Utf16(utf8));
    return true;
}

void PushText(const std::u16string& text) {
    DisplayHost* host = Host();
    if (!host) return;
    LastPushed() = Utf8(ToDesktopLines(text));
    host->Backend().SetClipboardText(LastPushed());
}

const ClipboardBridge kBridge{&PullText, &PushText};

}  // namespace

namespace {

// Makes a backend the display of the process, in place of the one before it.
void Install(std::unique_ptr<display::Backend> backend) {
    static const bool cleanup = (std::atexit([] {
                                     InstallClipboardBridge(nullptr);
                                     SetHostEventWaiter(nullptr);
                                     delete Host();
                                     Host() = nullptr;
                                 }),
                                 true);
    (void)cleanup;
    const bool real = backend->HasRealInput();
    delete Host();
    Host() = new DisplayHost(std::move(backend));  // lives until the process exits
    Host()->ReportMonitors();
    win32host::SetCaretBlinking(real);
    InstallClipboardBridge(real ? &kBridge : nullptr);
    SetHostEventWaiter([](DWORD timeoutMs) { return Host()->Wait(timeoutMs); });
}

}  // namespace

void EnsureDisplayHost() {
    if (Host()) return;
    std::string why;
    std::unique_ptr<display::Backend> backend = display::CreateBackend(&why);
    if (!backend) {
        std::fprintf(stderr, "%s: %s.\n", program_invocation_short_name, why.c_str());
        std::exit(1);
    }
    const char* chosen = std::getenv("PALIMP_DISPLAY");
    if (!backend->HasRealInput() && !(chosen && *chosen))
        std::fprintf(stderr,
                     "%s: %s; the windows stay in memory (headless) and no input can arrive.\n"
                     "To see them, run on a desktop or under xvfb-run; set PALIMP_DISPLAY=headless "
                     "to choose this on purpose.\n",
                     program_invocation_short_name, why.empty() ? "no display" : why.c_str());
    Install(std::move(backend));
}

void PresentWindows() {
    if (Host()) Host()->PresentAll();
}

}  // namespace win32::internal

using namespace win32::internal;

namespace {

// The pixels of a window as a person sees them, after what waits to be painted is painted:
// a top-level window's whole surface, or a child's window rectangle within it.
bool CaptureWindow(HWND hwnd, display::Frame& frame) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return false;
    Window* top = TopLevelOf(w);
    if (!top) return false;
    HWND topHandle = top->handle;
    UpdateWindow(topHandle);
    w = FindWindowObject(hwnd);
    top = w ? TopLevelOf(w) : nullptr;
    if (!w || !top) return false;
    if (!top->surface) SurfaceOf(top);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!ComposeFrame(topHandle, pixels, width, height)) return false;
    w = FindWindowObject(hwnd);
    if (!w) return false;
    RECT crop{0, 0, width, height};
    if (w->parent) {
        Placement place;
        if (!PlaceInSurface(w, place)) return false;
        crop = RECT{place.windowOrigin.x, place.windowOrigin.y,
                    place.windowOrigin.x + (w->windowRect.right - w->windowRect.left),
                    place.windowOrigin.y + (w->windowRect.bottom - w->windowRect.top)};
    }
    crop.left = std::max<LONG>(crop.left, 0);
    crop.top = std::max<LONG>(crop.top, 0);
    crop.right = std::min<LONG>(crop.right, width);
    crop.bottom = std::min<LONG>(crop.bottom, height);
    frame.width = std::max<LONG>(crop.right - crop.left, 0);
    frame.height = std::max<LONG>(crop.bottom - crop.top, 0);
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y + crop.top) * width + crop.left,
                    frame.width, frame.pixels.data() + static_cast<size_t>(y) * frame.width);
    return true;
}

}  // namespace

namespace win32host {

void UseDisplayBackend(std::unique_ptr<display::Backend> backend) {
    if (!backend) backend = display::CreateHeadlessBackend();
    Install(std::move(backend));
}

bool WriteWindowPng(HWND hwnd, const char* path) {
    if (!path) return false;
    display::Frame frame;
    if (!CaptureWindow(hwnd, frame) || frame.width == 0 || frame.height == 0) return false;
    return display::WritePng(frame, path);
}

bool ReadWindowPixels(HWND hwnd, std::vector<uint32_t>& pixels, int& width, int& height) {
    display::Frame frame;
    if (!CaptureWindow(hwnd, frame)) return false;
    pixels = std::move(frame.pixels);
    width = frame.width;
    height = frame.height;
    return true;
}

}  // namespace win32host
