// What other files of the Win32 layer need from the dialog manager (not part of the API).
#pragma once

#include <windows.h>

namespace win32::internal {

// Registers the dialog class "#32770" (called from RegisterSystemClasses).
void RegisterDialogClass();

// True when `hwnd` is a window that the dialog manager created as a dialog.
bool IsDialogWindow(HWND hwnd) noexcept;

// The focus has moved to `focus` inside the dialog: a push button with the focus looks
// like the default button, otherwise the dialog's default button does. Buttons call this
// as they gain or lose the focus, however the focus moved.
void DialogFocusMoved(HWND dlg, HWND focus);

}  // namespace win32::internal
