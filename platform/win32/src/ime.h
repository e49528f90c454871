// The input method's composition, between the display host and DefWindowProcW (not part
// of the API).
#pragma once

#include <windows.h>

#include <string>

namespace win32::internal {

// Whether a composition is in progress.
bool ImeComposing() noexcept;

// The input method's composition changed to `text` (empty: it was given up), the cursor
// at `cursor` units: the focus window hears WM_IME_STARTCOMPOSITION first, then
// WM_IME_COMPOSITION.
void ImeCompose(const std::u16string& text, LONG cursor);

// The input method committed `text`: WM_IME_COMPOSITION(GCS_RESULTSTR), then
// WM_IME_ENDCOMPOSITION.
void ImeCommit(const std::u16string& text);

// The composition was given up: an empty WM_IME_COMPOSITION, then WM_IME_ENDCOMPOSITION.
void ImeCancel();

// The caret of the focus window (or of the window composing) relative to its top-level
// window's client area, one line high; false without a focus window.
bool ImeCaretRect(HWND& top, RECT& rect);

// DefWindowProcW's handling of WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
// WM_IME_ENDCOMPOSITION and WM_IME_CHAR.
LRESULT DefaultImeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win32::internal
