// The input method: the composition that the desktop's input method is building, as the
// focus window sees it. The display host reports each change (ImeCompose, ImeCommit,
// ImeCancel); the focus window hears WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION and reads the strings with ImmGetCompositionStringW. A window that
// leaves these messages to DefWindowProcW gets the composition drawn in a small window
// over its caret, in its own font and underlined, and the result typed as WM_IME_CHAR,
// which DefWindowProcW turns into WM_CHAR: an edit control inserts the committed text as
// if typed.
#include "ime.h"

#include <imm.h>

#include <algorithm>
#include <cstring>

#include "window_manager.h"
#include "process_state.h"

namespace win32::internal {
namespace {

constexpr UINT_PTR kContextHandle = 0x4D450001;  // the one input context of the thread
constexpr const WCHAR* kCompositionClass = u"PalimpComposition";

struct ImeState {
    bool composing = false;
    HWND target = nullptr;       // the window that the composition goes to
    std::u16string composition;  // what is being composed
    LONG cursor = 0;             // the cursor in it, in UTF-16 units
    std::u16string result;       // the string committed last
    HWND window = nullptr;       // the composition window, while shown
    COMPOSITIONFORM form{};      // where the window asked the composition to go
};

ImeState& Ime() {
    static ImeState state;
    return state;
}

}  // namespace

void ForgetIme() {
    Ime() = ImeState{};
}

namespace {

HIMC Context() noexcept {
    return reinterpret_cast<HIMC>(kContextHandle);
}

// The point of a window's caret on the screen, and the height of a line of its font.
POINT CaretOnScreen(HWND hwnd) {
    POINT caret{0, 0};
    const ImeState& s = Ime();
    if (s.form.dwStyle & (CFS_POINT | CFS_FORCE_POSITION))
        caret = s.form.ptCurrentPos;
    else
        GetCaretPos(&caret);
    ClientToScreen(hwnd, &caret);
    return caret;
}

HFONT FontOf(HWND hwnd) {
    return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
}

LRESULT CALLBACK CompositionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            const ImeState& s = Ime();
            RECT client{};
            GetClientRect(hwnd, &client);
            FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
            HGDIOBJ old = SelectObject(hdc, FontOf(s.target));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            const int n = static_cast<int>(s.composition.size());
            TextOutW(hdc, 0, 0, s.composition.data(), n);
            TEXTMETRICW tm{};
            GetTextMetricsW(hdc, &tm);
            SIZE all{}, before{};
            GetTextExtentPoint32W(hdc, s.composition.data(), n, &all);
            GetTextExtentPoint32W(hdc, s.composition.data(), std::clamp<LONG>(s.cursor, 0, n),
                                  &before);
            // The composition is underlined; the cursor is a bar within it.
            HBRUSH ink = GetSysColorBrush(COLOR_WINDOWTEXT);
            const RECT underline{0, tm.tmHeight - 1, all.cx, tm.tmHeight};
            FillRect(hdc, &underline, ink);
            const RECT bar{before.cx, 0, before.cx + 1, tm.tmHeight - 1};
            FillRect(hdc, &bar, ink);
            SelectObject(hdc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Shows the composition window over the caret of the target, sized to the composition.
void ShowComposition() {
    ImeState& s = Ime();
    if (!IsWindow(s.target) || s.composition.empty()) {
        if (IsWindow(s.window)) ShowWindow(s.window, SW_HIDE);
        return;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(nullptr, kCompositionClass, &wc)) {
        wc.lpfnWndProc = CompositionProc;
        wc.lpszClassName = kCompositionClass;
        wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        RegisterClassExW(&wc);
    }
    Window* target = FindWindowObject(s.target);
    Window* top = target ? TopLevelOf(target) : nullptr;
    if (!IsWindow(s.window))
        s.window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                   kCompositionClass, nullptr, WS_POPUP, 0, 0, 1, 1,
                                   top ? top->handle : nullptr, nullptr, nullptr, nullptr);
    if (!s.window) return;
    HDC hdc = GetDC(s.window);
    HGDIOBJ old = SelectObject(hdc, FontOf(s.target));
    SIZE size{};
    GetTextExtentPoint32W(hdc, s.composition.data(), static_cast<int>(s.composition.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(s.window, hdc);
    const POINT at = CaretOnScreen(s.target);
    SetWindowPos(s.window, HWND_TOP, at.x, at.y, size.cx + 1, size.cy, SWP_NOACTIVATE);
    InvalidateRect(s.window, nullptr, TRUE);
    ShowWindow(s.window, SW_SHOWNOACTIVATE);
}

void HideComposition() {
    ImeState& s = Ime();
    if (IsWindow(s.window)) DestroyWindow(s.window);
    s.window = nullptr;
}

// Copies a string into the caller's buffer as ImmGetCompositionStringW does: the size
// in bytes, or what it needs without a buffer.
LONG CopyOut(const std::u16string& text, LPVOID buffer, DWORD bytes) {
    const LONG needed = static_cast<LONG>(text.size() * sizeof(char16_t));
    if (!buffer || bytes == 0) return needed;
    const DWORD n = std::min<DWORD>(bytes, static_cast<DWORD>(needed)) & ~1u;
    std::memcpy(buffer, text.data(), n);
    return static_cast<LONG>(n);
}

}  // namespace

bool ImeComposing() noexcept {
    return Ime().composing;
}

void ImeCompose(const std::u16string& text, LONG cursor) {
    ImeState& s = Ime();
    HWND focus = GetFocus();
    if (!focus) return;
    if (text.empty()) {
        ImeCancel();
        return;
    }
    if (!s.composing || s.target != focus) {
        if (s.composing) ImeCancel();
        s.composing = true;
        s.target = focus;
        s.composition.clear();
        SendMessageW(focus, WM_IME_STARTCOMPOSITION, 0, 0);
        if (!Ime().composing) return;
    }
    s.composition = text;
    s.cursor = std::clamp<LONG>(cursor, 0, static_cast<LONG>(text.size()));
    SendMessageW(s.target, WM_IME_COMPOSITION, text.back(),
                 GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
}

void ImeCommit(const std::u16string& text) {
    ImeState& s = Ime();
    HWND focus = GetFocus();
    if (!focus || text.empty()) return;
    if (!s.composing || s.target != focus) {
        if (s.composing) ImeCancel();
        s.composing = true;
        s.target = focus;
        SendMessageW(focus, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    s.composition.clear();
    s.cursor = 0;
    s.result = text;
    HWND target = s.target;
    SendMessageW(target, WM_IME_COMPOSITION, text.front(), GCS_RESULTSTR);
    s.composing = false;
    s.target = nullptr;
    if (IsWindow(target)) SendMessageW(target, WM_IME_ENDCOMPOSITION, 0, 0);
    HideComposition();
}

void ImeCancel() {
    ImeState& s = Ime();
    if (!s.composing) return;
    HWND target = s.target;
    s.composition.clear();
    s.cursor = 0;
    if (IsWindow(target)) SendMessageW(target, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
    s.composing = false;
    s.target = nullptr;
    if (IsWindow(target)) SendMessageW(target, WM_IME_ENDCOMPOSITION, 0, 0);
    HideComposition();
}

bool ImeCaretRect(HWND& top, RECT& rect) {
    const ImeState& s = Ime();
    HWND focus = s.composing ? s.target : GetFocus();
    Window* w = FindWindowObject(focus);
    Window* root = w ? TopLevelOf(w) : nullptr;
    if (!root) return false;
    const POINT caret = CaretOnScreen(focus);
    POINT origin{0, 0};
    ClientToScreen(root->handle, &origin);
    TEXTMETRICW tm{};
    HDC hdc = GetDC(focus);
    HGDIOBJ old = SelectObject(hdc, FontOf(focus));
    GetTextMetricsW(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(focus, hdc);
    top = root->handle;
    rect = RECT{caret.x - origin.x, caret.y - origin.y, caret.x - origin.x + 1,
                caret.y - origin.y + tm.tmHeight};
    return true;
}

LRESULT DefaultImeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_IME_STARTCOMPOSITION:
            return 0;
        case WM_IME_COMPOSITION:
            // The result is typed as characters; the composition is drawn at the caret.
            if (lParam & GCS_RESULTSTR) {
                const std::u16string result = Ime().result;
                for (char16_t unit : result) {
                    if (!IsWindow(hwnd)) break;
                    SendMessageW(hwnd, WM_IME_CHAR, unit, 1);
                }
            }
            if ((lParam & GCS_COMPSTR) && Ime().composing && Ime().target == hwnd)
                ShowComposition();
            return 0;
        case WM_IME_ENDCOMPOSITION:
            if (!Ime().composing) HideComposition();
            return 0;
        case WM_IME_CHAR:
            // A character of the result, typed as a character.
            SendMessageW(hwnd, WM_CHAR, wParam, lParam);
            return 0;
        default:
            return 0;
    }
}

}  // namespace win32::internal

using win32::internal::Ime;

// ImmGetContext: the input context of the thread, for any window of it.
HIMC WINAPI ImmGetContext(HWND hWnd) {
    return IsWindow(hWnd) ? win32::internal::Context() : nullptr;
}

// ImmReleaseContext: nothing to give back.
BOOL WINAPI ImmReleaseContext(HWND hWnd, HIMC hIMC) {
    return IsWindow(hWnd) && hIMC == win32::internal::Context();
}

// ImmGetCompositionStringW: the composition, its cursor or the last result. Strings come
// as UTF-16 without NUL and their size in bytes; GCS_CURSORPOS is the cursor in units;
// GCS_COMPATTR one ATTR_INPUT byte per unit.
LONG WINAPI ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen) {
    if (hIMC != win32::internal::Context()) return IMM_ERROR_GENERAL;
    const auto& s = Ime();
    switch (dwIndex) {
        case GCS_COMPSTR:
            return win32::internal::CopyOut(s.composition, lpBuf, dwBufLen);
        case GCS_RESULTSTR:
            return win32::internal::CopyOut(s.result, lpBuf, dwBufLen);
        case GCS_CURSORPOS:
            return s.cursor;
        case GCS_COMPATTR: {
            const LONG n = static_cast<LONG>(s.composition.size());
            if (!lpBuf || dwBufLen == 0) return n;
            const LONG copied = std::min<LONG>(n, static_cast<LONG>(dwBufLen));
            std::memset(lpBuf, ATTR_INPUT, static_cast<size_t>(copied));
            return copied;
        }
        default:
            return IMM_ERROR_NODATA;
    }
}

// ImmSetCompositionWindow: where the composition goes (CFS_POINT: a client point of the
// focus window); CFS_DEFAULT returns it to the caret.
BOOL WINAPI ImmSetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm) {
    if (hIMC != win32::internal::Context() || !lpCompForm) return FALSE;
    Ime().form = *lpCompForm;
    return TRUE;
}

BOOL WINAPI ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm) {
    if (hIMC != win32::internal::Context() || !lpCompForm) return FALSE;
    *lpCompForm = Ime().form;
    return TRUE;
}
