// The caret: one per thread, owned by a window, a rectangle in its client area that is
// drawn by inverting the pixels below it. It is never painted into the surface: the
// composition of a frame draws it over a copy of the pixels, so no painting can leave a
// stale caret behind, and hiding it while a window paints needs no work. It blinks on a
// thread timer when blinking is on; with blinking off a shown caret stays drawn.
#include <windows.h>

#include <memory>

#include "gdi_internal.h"
#include "win32/host.h"
#include "window_manager.h"
#include "process_state.h"

namespace win32::internal {

namespace {

struct Caret {
    HWND owner = nullptr;
    int width = 1;
    int height = 1;
    POINT position{};
    int hideCount = 1;  // a new caret is hidden until ShowCaret
    bool phaseOn = true;
    bool gray = false;  // (HBITMAP)1: a grey caret, drawn as every other pixel
};

struct CaretState {
    Caret caret;
    UINT blinkTime = 530;
    UINT_PTR timer = 0;
    bool blinking = false;
};

CaretState& State() {
    static CaretState state;
    return state;
}

// The caret as it stands, or nullptr when there is none (or its window is gone).
Caret* Current() noexcept {
    CaretState& s = State();
    if (!s.caret.owner) return nullptr;
    if (!FindWindowObject(s.caret.owner)) {
        s.caret = Caret{};
        s.caret.owner = nullptr;
        return nullptr;
    }
    return &s.caret;
}

// Marks the caret's top-level surface as changed, so that it is presented again.
void Touch() noexcept {
    CaretState& s = State();
    if (Window* w = FindWindowObject(s.caret.owner))
        if (Window* top = TopLevelOf(w))
            if (top->surface) top->surface->dirty = true;
}

// The blink timer's callback: flips the shown caret between drawn and not drawn.
void CALLBACK BlinkTimer(HWND, UINT, UINT_PTR, DWORD) {
    CaretState& s = State();
    if (!Current() || !s.blinking) return;
    s.caret.phaseOn = !s.caret.phaseOn;
    Touch();
}

void StopTimer() noexcept {
    CaretState& s = State();
    if (s.timer) KillTimer(nullptr, s.timer);
    s.timer = 0;
}

// Restarts the blink from the drawn phase (after a move, a show or a new setting).
void Restart() {
    CaretState& s = State();
    s.caret.phaseOn = true;
    StopTimer();
    if (s.blinking && Current() && s.caret.hideCount == 0 && s.blinkTime != INFINITE)
        s.timer = SetTimer(nullptr, 0, s.blinkTime, BlinkTimer);
    Touch();
}

}  // namespace

void ResetCaret() noexcept {
    StopTimer();
    State().caret = Caret{};
    State().caret.owner = nullptr;
    State().blinkTime = 530;
}

void OverlayCaret(Window* topLevel, std::vector<uint32_t>& pixels, int width, int height) {
    Caret* c = Current();
    if (!c || c->hideCount > 0 || !c->phaseOn) return;
    Window* owner = FindWindowObject(c->owner);
    if (!owner || TopLevelOf(owner) != topLevel) return;
    Placement place;
    if (!PlaceInSurface(owner, place)) return;
    const RECT r{place.clientOrigin.x + c->position.x, place.clientOrigin.y + c->position.y,
                 place.clientOrigin.x + c->position.x + c->width,
                 place.clientOrigin.y + c->position.y + c->height};
    for (const RECT& v : place.clientVisible) {
        const LONG x0 = std::max<LONG>({r.left, v.left, 0}),
                   x1 = std::min<LONG>({r.right, v.right, width});
        const LONG y0 = std::max<LONG>({r.top, v.top, 0}),
                   y1 = std::min<LONG>({r.bottom, v.bottom, height});
        for (LONG y = y0; y < y1; ++y)
            for (LONG x = x0; x < x1; ++x)
                if (!c->gray || ((x + y) & 1) == 0)
                    pixels[static_cast<size_t>(y) * width + x] ^= 0x00FFFFFFu;
    }
}

}  // namespace win32::internal

using namespace win32::internal;

// CreateCaret: replaces any caret; a width or height of 0 is one pixel; (HBITMAP)1 makes
// a grey caret; the new caret is hidden until ShowCaret
BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
    if (!FindWindowObject(hWnd)) return FALSE;
    CaretState& s = State();
    StopTimer();
    Touch();
    s.caret = Caret{};
    s.caret.owner = hWnd;
    int w = nWidth, h = nHeight;
    if (hBitmap && hBitmap != reinterpret_cast<HBITMAP>(1)) {
        BITMAP bm{};
        if (GetObjectW(hBitmap, sizeof bm, &bm)) {
            w = bm.bmWidth;
            h = bm.bmHeight;
        }
    }
    s.caret.width = w > 0 ? w : 1;
    s.caret.height = h > 0 ? h : 1;
    s.caret.gray = hBitmap == reinterpret_cast<HBITMAP>(1);
    return TRUE;
}

// DestroyCaret: FALSE when there is no caret
BOOL WINAPI DestroyCaret() {
    if (!Current()) return FALSE;
    Touch();
    StopTimer();
    State().caret = Caret{};
    State().caret.owner = nullptr;
    return TRUE;
}

// SetCaretPos: client coordinates of the owner; the caret moves even while hidden
BOOL WINAPI SetCaretPos(int X, int Y) {
    Caret* c = Current();
    if (!c) return FALSE;
    Touch();
    c->position = POINT{X, Y};
    Restart();
    return TRUE;
}

// GetCaretPos: FALSE when there is no caret
BOOL WINAPI GetCaretPos(LPPOINT lpPoint) {
    Caret* c = Current();
    if (!c || !lpPoint) return FALSE;
    *lpPoint = c->position;
    return TRUE;
}

// ShowCaret: undoes one HideCaret; FALSE when the caret is not the window's (a null
// window means the caret of this thread) or is already shown
BOOL WINAPI ShowCaret(HWND hWnd) {
    Caret* c = Current();
    if (!c || (hWnd && hWnd != c->owner)) return FALSE;
    if (c->hideCount == 0) return FALSE;
    if (--c->hideCount == 0) Restart();
    return TRUE;
}

// HideCaret: hiding is cumulative; each call needs its own ShowCaret
BOOL WINAPI HideCaret(HWND hWnd) {
    Caret* c = Current();
    if (!c || (hWnd && hWnd != c->owner)) return FALSE;
    ++c->hideCount;
    Touch();
    if (c->hideCount == 1) StopTimer();
    return TRUE;
}

// SetCaretBlinkTime: the time between flashes in milliseconds; 0 fails
BOOL WINAPI SetCaretBlinkTime(UINT uMSeconds) {
    if (uMSeconds == 0) return FALSE;
    State().blinkTime = uMSeconds;
    if (Current()) Restart();
    return TRUE;
}

// GetCaretBlinkTime
UINT WINAPI GetCaretBlinkTime() {
    return State().blinkTime;
}

namespace win32host {

void SetCaretBlinking(bool blinking) noexcept {
    State().blinking = blinking;
    if (Current()) Restart();
}

bool IsCaretBlinking() noexcept {
    return State().blinking;
}

}  // namespace win32host
