// Keyboard and mouse input: the key state, SendInput and the hardware input queue.
//
// Model: SendInput appends hardware events (a key going down or up, the mouse moving, a
// button, the wheel) to one queue and updates the asynchronous key state and the cursor
// at once. An event becomes a message only when the message queue retrieves it: the
// target is chosen then (the focus window for keys, the capture window or the window
// under the cursor for the mouse), and only taking it with PM_REMOVE moves the
// synchronous key state, so that GetKeyState answers for the message being processed.
// Each state byte holds 0x80 while the key is down and 0x01 toggled by each press.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

#include "keyboard_layout.h"
#include "message_queue.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

using win32::internal::Fail;

namespace win32::internal {
namespace {

enum class EventKind : BYTE { Key, Move, Button, Wheel };

struct HardwareEvent {
    EventKind kind = EventKind::Key;
    bool up = false;
    // Keyboard: the key's own code (VK_LSHIFT rather than VK_SHIFT), VK_PACKET for text.
    UINT vk = 0;
    WORD scan = 0;
    bool extended = false;
    WCHAR character = 0;
    // Mouse: 0 left, 1 right, 2 middle; the wheel's movement.
    int button = 0;
    SHORT wheelDelta = 0;
    POINT pt{};  // the cursor, in screen coordinates
    DWORD time = 0;
    unsigned long long serial = 0;  // tells events apart when the queue changes under us
};

struct LastPress {
    bool valid = false;
    int button = 0;
    HWND hwnd = nullptr;
    bool client = true;
    DWORD time = 0;
    POINT pt{};
};

struct InputState {
    std::array<BYTE, 256> keys{};          // synchronous: follows the messages retrieved
    std::array<BYTE, 256> asyncKeys{};     // asynchronous: follows SendInput at once
    std::array<bool, 256> pressedSince{};  // pressed since GetAsyncKeyState last asked
    std::deque<HardwareEvent> events;
    unsigned long long nextSerial = 1;
    POINT cursor{};
    LastPress lastPress;
    bool altAlone = false;  // Alt went down and nothing else was pressed since
};

InputState& Input() {
    static InputState state;
    return state;
}

constexpr UINT kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kButtonDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kNonClientButtonDown[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, 0x00A7};

void PressKey(std::array<BYTE, 256>& keys, UINT vk, bool up) noexcept {
    BYTE& state = keys[vk & 0xFF];
    if (up) {
        state &= static_cast<BYTE>(~0x80);
    } else {
        if ((state & 0x80) == 0) state ^= 0x01;  // each press toggles
        state |= 0x80;
    }
}

// Moves a key and keeps the generic Shift, Ctrl and Alt the union of their two sides.
void ApplyKey(std::array<BYTE, 256>& keys, UINT vk, bool up) noexcept {
    PressKey(keys, vk, up);
    const UINT generic = GenericKey(vk);
    if (generic == vk) return;
    const UINT left = generic == VK_SHIFT     ? VK_LSHIFT
                      : generic == VK_CONTROL ? VK_LCONTROL
                                              : VK_LMENU;
    const bool down = ((keys[left] | keys[left + 1]) & 0x80) != 0;
    PressKey(keys, generic, !down);
}

bool IsDown(const std::array<BYTE, 256>& keys, UINT vk) noexcept {
    return (keys[vk & 0xFF] & 0x80) != 0;
}

WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys) noexcept {
    WPARAM flags = 0;
    if (IsDown(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsDown(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsDown(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsDown(keys, VK_SHIFT)) flags |= MK_SHIFT;
    if (IsDown(keys, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

LPARAM PackPoint(POINT pt) noexcept {
    return MAKELPARAM(static_cast<SHORT>(pt.x), static_cast<SHORT>(pt.y));
}

// The state the synchronous keys will have once the event is taken.
std::array<BYTE, 256> KeysAfter(const HardwareEvent& event) {
    std::array<BYTE, 256> keys = Input().keys;
    if (event.kind == EventKind::Key && event.vk != VK_PACKET) {
        ApplyKey(keys, event.vk, event.up);
    } else if (event.kind == EventKind::Button) {
        ApplyKey(keys, kButtonKeys[event.button], event.up);
    }
    return keys;
}

// A keyboard event as a message: WM_SYSKEY* while Alt is down without Ctrl, for F10 and
// for Alt itself, and for the active window when no window has the focus.
bool MakeKeyMessage(const HardwareEvent& event, MSG* msg) {
    const HWND focus = FocusWindow();
    const HWND target = focus != nullptr ? focus : ActiveWindow();
    if (target == nullptr) return false;

    const std::array<BYTE, 256> after = KeysAfter(event);
    const UINT generic = GenericKey(event.vk);
    const bool alt = IsDown(after, VK_MENU);
    const bool ctrl = IsDown(after, VK_CONTROL);
    const bool system =
        focus == nullptr || (alt && !ctrl) || generic == VK_F10 || (generic == VK_MENU && !ctrl);

    LPARAM lParam;
    if (event.vk == VK_PACKET) {
        // A typed character has no key: the high word carries the UTF-16 unit.
        lParam = event.up ? static_cast<LPARAM>(0xC0000001u | ((event.character & 0xFFu) << 16))
                          : static_cast<LPARAM>(1u | (static_cast<DWORD>(event.character) << 16));
    } else {
        const bool wasDown = IsDown(Input().keys, event.vk);
        DWORD bits = 1u | (static_cast<DWORD>(event.scan & 0xFF) << 16);
        if (event.extended) bits |= 1u << 24;
        if (alt) bits |= 1u << 29;
        if (wasDown || event.up) bits |= 1u << 30;
        if (event.up) bits |= 1u << 31;
        lParam = static_cast<LPARAM>(bits);
    }
    *msg = MSG{};
    msg->hwnd = target;
    msg->message =
        event.up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    msg->wParam = generic;
    msg->lParam = lParam;
    msg->time = event.time;
    msg->pt = event.pt;
    return true;
}

// The window that receives a mouse event at pt: the visible window under it, or the
// nearest enabled ancestor of a disabled child. Nothing over a disabled top-level window.
HWND WindowForPoint(POINT pt) {
    HWND hwnd = WindowFromPoint(pt);
    Window* window = FindWindowObject(hwnd);
    while (window != nullptr && (window->style & WS_DISABLED) != 0) {
        window = FindWindowObject(window->parent);
    }
    return window != nullptr ? window->handle : nullptr;
}

bool IsDoubleClick(const HardwareEvent& event, HWND target, bool client) {
    const LastPress& last = Input().lastPress;
    if (!last.valid || last.button != event.button || last.hwnd != target ||
        last.client != client) {
        return false;
    }
    if (event.time - last.time > GetDoubleClickTime()) return false;
    const LONG halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const LONG halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (std::abs(event.pt.x - last.pt.x) > halfWidth ||
        std::abs(event.pt.y - last.pt.y) > halfHeight) {
        return false;
    }
    if (!client) return true;  // the non-client area always tells double-clicks
    Window* window = FindWindowObject(target);
    return window != nullptr && window->windowClass != nullptr &&
           (window->windowClass->style & CS_DBLCLKS) != 0;
}

// A mouse event as a message: client messages in client coordinates, non-client ones
// with the hit-test code and screen coordinates, the wheel for the focus window.
bool MakeMouseMessage(const HardwareEvent& event, MSG* msg) {
    const std::array<BYTE, 256> after = KeysAfter(event);
    *msg = MSG{};
    msg->time = event.time;
    msg->pt = event.pt;
    if (event.kind == EventKind::Wheel) {
        const HWND focus = FocusWindow();
        msg->hwnd = focus != nullptr ? focus : ActiveWindow();
        if (msg->hwnd == nullptr) return false;
        msg->message = WM_MOUSEWHEEL;
        msg->wParam = MAKEWPARAM(MouseKeyFlags(after), event.wheelDelta);
        msg->lParam = PackPoint(event.pt);
        return true;
    }

    const HWND capture = CaptureWindow();
    const HWND target = capture != nullptr ? capture : WindowForPoint(event.pt);
    if (target == nullptr) return false;
    // The window's hit test decides between client and non-client messages; the capture
    // window gets client messages wherever the cursor is.
    const LRESULT hit =
        capture != nullptr ? HTCLIENT : SendMessageW(target, WM_NCHITTEST, 0, PackPoint(event.pt));
    if (FindWindowObject(target) == nullptr) return false;
    const bool client = hit == HTCLIENT;
    msg->hwnd = target;
    if (client) {
        POINT local = event.pt;
        ScreenToClient(target, &local);
        msg->wParam = MouseKeyFlags(after);
        msg->lParam = PackPoint(local);
    } else {
        msg->wParam = static_cast<WPARAM>(hit);
        msg->lParam = PackPoint(event.pt);
    }
    if (event.kind == EventKind::Move) {
        msg->message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    } else {
        const UINT down = client ? kButtonDown[event.button] : kNonClientButtonDown[event.button];
        if (event.up) {
            msg->message = down + 1;
        } else {
            msg->message = IsDoubleClick(event, target, client) ? down + 2 : down;
        }
    }
    return true;
}

bool MakeMessage(const HardwareEvent& event, MSG* msg) {
    return event.kind == EventKind::Key ? MakeKeyMessage(event, msg) : MakeMouseMessage(event, msg);
}

// Takes the event: the synchronous key state and the double-click memory follow it.
void Commit(const HardwareEvent& event, const MSG* msg) {
    InputState& input = Input();
    if (event.kind == EventKind::Key && !event.up)
        input.altAlone =
            GenericKey(event.vk) == VK_MENU && (input.altAlone || !IsDown(input.keys, VK_MENU));
    else if (event.kind == EventKind::Button && !event.up)
        input.altAlone = false;
    input.keys = KeysAfter(event);
    if (event.kind != EventKind::Button || event.up || msg == nullptr) return;
    const bool client = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    const bool doubleClick = (msg->message - (client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN)) % 3 == 2;
    if (doubleClick) {
        input.lastPress.valid = false;  // a third press starts again
    } else {
        input.lastPress = LastPress{true, event.button, msg->hwnd, client, event.time, event.pt};
    }
}

bool IsButtonDownMessage(UINT message) noexcept {
    for (int button = 0; button < 3; ++button) {
        for (UINT base : {kButtonDown[button], kNonClientButtonDown[button]}) {
            if (message == base || message == base + 2) return true;
        }
    }
    return false;
}

// A press on a window of an inactive top-level window activates it, unless the window
// answers WM_MOUSEACTIVATE with MA_NOACTIVATE*. Returns false when the press is eaten.
bool ActivateOnPress(const MSG& msg) {
    Window* top = TopLevelOf(FindWindowObject(msg.hwnd));
    if (top == nullptr || top->handle == ActiveWindow()) return true;
    const HWND topHandle = top->handle;
    const WORD hit = msg.message >= WM_MOUSEFIRST ? HTCLIENT : static_cast<WORD>(msg.wParam);
    const LRESULT answer =
        SendMessageW(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle),
                     MAKELPARAM(hit, msg.message));
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
        ActivateWindow(topHandle, WA_CLICKACTIVE);
    }
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT &&
           FindWindowObject(msg.hwnd) != nullptr;
}

bool IsMouseMessage(UINT message) noexcept {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= 0x00A9);
}

// WM_SETCURSOR lets the window under the cursor choose its shape before the message;
// false when the window went away meanwhile.
bool SetCursorFor(const MSG& msg) {
    const WORD hit = msg.message >= WM_MOUSEFIRST ? HTCLIENT : static_cast<WORD>(msg.wParam);
    SendMessageW(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                 MAKELPARAM(hit, msg.message));
    return FindWindowObject(msg.hwnd) != nullptr;
}

// Input being added by one SendInput call: applied to the queue as a whole or not at all.
struct Batch {
    std::vector<HardwareEvent> events;
    POINT cursor{};
};

UINT KindOf(const HardwareEvent& event) noexcept {
    switch (event.kind) {
        case EventKind::Key:
            return QS_KEY;
        case EventKind::Move:
            return QS_MOUSEMOVE;
        case EventKind::Button:
        case EventKind::Wheel:
            return QS_MOUSEBUTTON;
    }
    return 0;
}

void PressAsync(UINT vk, bool up) noexcept {
    InputState& input = Input();
    ApplyKey(input.asyncKeys, vk, up);
    if (!up) {
        input.pressedSince[vk & 0xFF] = true;
        input.pressedSince[GenericKey(vk)] = true;
    }
}

// Appends the batch to the queue; when memory runs out nothing of it stays queued and
// neither the cursor nor the asynchronous key state moves. A move that follows a move
// replaces it: the mouse reports where it is, not every step of the way.
void Enqueue(const Batch& batch) {
    std::deque<HardwareEvent>& events = Input().events;
    const size_t before = events.size();
    const std::optional<HardwareEvent> lastBefore =
        events.empty() ? std::nullopt : std::optional<HardwareEvent>(events.back());
    try {
        unsigned long long serial = Input().nextSerial;
        for (const HardwareEvent& event : batch.events) {
            if (event.kind == EventKind::Move && !events.empty() &&
                events.back().kind == EventKind::Move) {
                events.back() = event;
            } else {
                events.push_back(event);
            }
            events.back().serial = serial++;
        }
        Input().nextSerial = serial;
    } catch (...) {
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(before), events.end());
        if (lastBefore) events.back() = *lastBefore;
        throw;
    }
    Input().cursor = batch.cursor;
    for (const HardwareEvent& event : batch.events) {
        if (event.kind == EventKind::Key && event.vk != VK_PACKET) PressAsync(event.vk, event.up);
        if (event.kind == EventKind::Button) PressAsync(kButtonKeys[event.button], event.up);
        NoteArrival(KindOf(event));
    }
}

DWORD EventTime(DWORD given) {
    return given != 0 ? given : GetTickCount();
}

void AddKeyboardInput(const KEYBDINPUT& ki, Batch& batch) {
    HardwareEvent event;
    event.kind = EventKind::Key;
    event.up = (ki.dwFlags & KEYEVENTF_KEYUP) != 0;
    event.time = EventTime(ki.time);
    event.pt = batch.cursor;
    if (ki.dwFlags & KEYEVENTF_UNICODE) {
        event.vk = VK_PACKET;
        event.character = ki.wScan;
        batch.events.push_back(event);
        return;
    }
    bool extended = (ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0;
    UINT vk = ki.wVk;
    if (ki.dwFlags & KEYEVENTF_SCANCODE) {
        vk = VirtualKeyOfScanCode(ki.wScan & 0xFF, extended);
        // The keypad without the extended prefix types digits while Num Lock is on.
        if (!extended && (Input().keys[VK_NUMLOCK] & 0x01) != 0) {
            static constexpr UINT kKeypad[] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                               VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
            for (UINT digit = 0; digit < 10; ++digit) {
                if (kKeypad[digit] == vk) vk = VK_NUMPAD0 + digit;
            }
            if (vk == VK_DELETE) vk = VK_DECIMAL;
        }
    }
    if (vk == 0 || vk > 0xFE) return;
    switch (vk) {
        case VK_SHIFT:
            vk = (ki.wScan & 0xFF) == ScanCodeOf(VK_RSHIFT) ? VK_RSHIFT : VK_LSHIFT;
            break;
        case VK_CONTROL:
            vk = extended ? VK_RCONTROL : VK_LCONTROL;
            break;
        case VK_MENU:
            vk = extended ? VK_RMENU : VK_LMENU;
            break;
        default:
            break;
    }
    event.vk = vk;
    event.scan = (ki.wScan & 0xFF) != 0 ? static_cast<WORD>(ki.wScan & 0xFF) : ScanCodeOf(vk);
    event.extended = extended || IsExtendedKey(vk);
    batch.events.push_back(event);
}

LONG ScaleAbsolute(LONG value, int extent) noexcept {
    // 0…65535 spans the screen, 65536 / extent units to a pixel; the nearest pixel edge
    // wins, so that value · extent / 65536 rounded either way finds its pixel again.
    const long long scaled = (static_cast<long long>(value) * extent + 32768) >> 16;
    return static_cast<LONG>(scaled);
}

POINT KeptOnScreen(POINT pt) noexcept {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return POINT{std::clamp<LONG>(pt.x, 0, std::max(width - 1, 0)),
                 std::clamp<LONG>(pt.y, 0, std::max(height - 1, 0))};
}

void AddMouseInput(const MOUSEINPUT& mi, Batch& batch) {
    HardwareEvent event;
    event.time = EventTime(mi.time);
    if (mi.dwFlags & MOUSEEVENTF_MOVE) {
        POINT to{batch.cursor.x + mi.dx, batch.cursor.y + mi.dy};
        if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
            to = POINT{ScaleAbsolute(mi.dx, GetSystemMetrics(SM_CXSCREEN)),
                       ScaleAbsolute(mi.dy, GetSystemMetrics(SM_CYSCREEN))};
        }
        batch.cursor = KeptOnScreen(to);
        event.kind = EventKind::Move;
        event.pt = batch.cursor;
        batch.events.push_back(event);
    }
    static constexpr struct {
        DWORD flag;
        int button;
        bool up;
    } kButtons[] = {
        {MOUSEEVENTF_LEFTDOWN, 0, false},   {MOUSEEVENTF_LEFTUP, 0, true},
        {MOUSEEVENTF_RIGHTDOWN, 1, false},  {MOUSEEVENTF_RIGHTUP, 1, true},
        {MOUSEEVENTF_MIDDLEDOWN, 2, false}, {MOUSEEVENTF_MIDDLEUP, 2, true},
    };
    for (const auto& entry : kButtons) {
        if ((mi.dwFlags & entry.flag) == 0) continue;
        event.kind = EventKind::Button;
        event.button = entry.button;
        event.up = entry.up;
        event.pt = batch.cursor;
        batch.events.push_back(event);
    }
    if (mi.dwFlags & MOUSEEVENTF_WHEEL) {
        event.kind = EventKind::Wheel;
        event.up = false;
        event.wheelDelta = static_cast<SHORT>(static_cast<LONG>(mi.mouseData));
        event.pt = batch.cursor;
        batch.events.push_back(event);
    }
}

}  // namespace

bool NextInputMessage(MSG* msg, const MessageFilter& filter, bool remove) {
    InputState& input = Input();
    for (size_t i = 0; i < input.events.size();) {
        const HardwareEvent event = input.events[i];
        MSG made;
        const bool deliverable = MakeMessage(event, &made);
        // The hit test asks window procedures, which may have changed the queue.
        if (i >= input.events.size() || input.events[i].serial != event.serial) {
            i = 0;
            continue;
        }
        if (!deliverable) {
            // Input that no window can receive is dropped once it reaches the front.
            if (remove && i == 0) {
                input.events.pop_front();
                Commit(event, nullptr);
                continue;
            }
            ++i;
            continue;
        }
        if (!filter.Matches(made.hwnd, made.message)) {
            ++i;
            continue;
        }
        if (!remove) {
            *msg = made;
            return true;
        }
        input.events.erase(input.events.begin() + static_cast<std::ptrdiff_t>(i));
        Commit(event, &made);
        if (made.message != WM_MOUSEWHEEL && IsMouseMessage(made.message) &&
            CaptureWindow() == nullptr) {
            if ((IsButtonDownMessage(made.message) && !ActivateOnPress(made)) ||
                !SetCursorFor(made)) {
                i = 0;  // eaten; the handlers may have changed the queue
                continue;
            }
        }
        *msg = made;
        return true;
    }
    return false;
}

UINT QueuedInputKinds() noexcept {
    UINT kinds = 0;
    for (const HardwareEvent& event : Input().events) {
        switch (event.kind) {
            case EventKind::Key:
                kinds |= QS_KEY;
                break;
            case EventKind::Move:
                kinds |= QS_MOUSEMOVE;
                break;
            case EventKind::Button:
            case EventKind::Wheel:
                kinds |= QS_MOUSEBUTTON;
                break;
        }
    }
    return kinds;
}

bool AltReleasedAlone() noexcept {
    const bool alone = Input().altAlone;
    Input().altAlone = false;
    return alone;
}

POINT CursorPosition() noexcept {
    return Input().cursor;
}

void ResetInput() noexcept {
    Input() = InputState{};
}

}  // namespace win32::internal

using win32::internal::Input;

// GetKeyState: the key as of the message being processed: 0x8000 while down, 1 when
// toggled (every press toggles; Caps Lock and Num Lock show it).
SHORT WINAPI GetKeyState(int nVirtKey) {
    const BYTE state = Input().keys[static_cast<UINT>(nVirtKey) & 0xFF];
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// GetAsyncKeyState: the key as of the input sent so far: 0x8000 while down, 1 when it
// was pressed since the last call asked about it.
SHORT WINAPI GetAsyncKeyState(int vKey) {
    win32::internal::InputState& input = Input();
    const UINT vk = static_cast<UINT>(vKey) & 0xFF;
    const bool pressed = input.pressedSince[vk];
    input.pressedSince[vk] = false;
    return static_cast<SHORT>(((input.asyncKeys[vk] & 0x80) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

// GetKeyboardState: copies the 256 synchronous key states.
BOOL WINAPI GetKeyboardState(PBYTE lpKeyState) {
    if (lpKeyState == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::copy(Input().keys.begin(), Input().keys.end(), lpKeyState);
    return TRUE;
}

// SetKeyboardState: replaces the 256 synchronous key states (not the asynchronous ones).
BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState) {
    if (lpKeyState == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::copy(lpKeyState, lpKeyState + 256, Input().keys.begin());
    return TRUE;
}

// SendInput: queues keyboard and mouse input as hardware events, all of them or none;
// cbSize must be sizeof(INPUT). Returns how many inputs were queued.
UINT WINAPI SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) {
    if (cbSize != static_cast<int>(sizeof(INPUT)) || (pInputs == nullptr && cInputs != 0)) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    win32::internal::Batch batch;
    batch.cursor = win32::internal::CursorPosition();
    UINT queued = 0;
    for (UINT i = 0; i < cInputs; ++i) {
        const INPUT& input = pInputs[i];
        if (input.type == INPUT_KEYBOARD) {
            win32::internal::AddKeyboardInput(input.ki, batch);
        } else if (input.type == INPUT_MOUSE) {
            win32::internal::AddMouseInput(input.mi, batch);
        } else {
            continue;
        }
        ++queued;
    }
    win32::internal::Enqueue(batch);
    return queued;
}

// GetCursorPos: the cursor in screen coordinates.
BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
    if (lpPoint == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *lpPoint = win32::internal::CursorPosition();
    return TRUE;
}

// SetCursorPos: moves the cursor (kept on the screen), which makes a mouse move.
BOOL WINAPI SetCursorPos(int X, int Y) {
    win32::internal::Batch batch;
    batch.cursor = win32::internal::KeptOnScreen(POINT{X, Y});
    win32::internal::HardwareEvent event;
    event.kind = win32::internal::EventKind::Move;
    event.time = GetTickCount();
    event.pt = batch.cursor;
    batch.events.push_back(event);
    win32::internal::Enqueue(batch);
    return TRUE;
}

// GetDoubleClickTime: the longest time between the presses of a double-click, in ms.
UINT WINAPI GetDoubleClickTime() {
    return 500;
}
