// The platform's process-wide state and the one place that starts it afresh.
//
// Windows, classes, the message queue, input, focus, timers, the idle handler, the input
// method, menus and menu tracking, dialogs, the clipboard and the GDI tables each live as
// long as the process. ResetProcessState (win32host::ResetDesktop, called between tests)
// destroys every window and then calls each module's function below, in this order; a
// module with state of its own adds its function here and to ResetProcessState.
#pragma once

namespace win32::internal {

void ResetProcessState();

// window_tree.cpp: destroys every window and forgets the classes a program registered.
void ForgetWindows();
// clipboard.cpp: closes the clipboard and frees its data without messages.
void ResetClipboardState();
// message_queue.cpp: posted messages, the quit flag and what the queue last looked at.
void ResetMessageQueue() noexcept;
// input.cpp: key state, hardware input, the cursor and the double-click memory.
void ResetInput() noexcept;
// focus.cpp: the focus, active and capture windows.
void ResetFocus() noexcept;
// timers.cpp
void ResetTimers() noexcept;
// host.cpp: the idle handler (the event waiter stays: it belongs to the backend).
void ResetIdleHandler() noexcept;
// ime.cpp: the composition.
void ForgetIme();
// menu_loop.cpp: the menu being tracked.
void ForgetTracking();
// menus.cpp: every menu.
void ForgetAllMenus();
// dialog_manager.cpp: what the dialog manager keeps per dialog.
void ForgetDialogs();
// gdi_dc.cpp, gdi_objects.cpp, gdi_caret.cpp, gdi_icon.cpp: every DC, every object but
// the stock ones, the caret, every icon.
void ResetDeviceContexts() noexcept;
void ResetGdiObjects() noexcept;
void ResetCaret() noexcept;
void ResetIcons() noexcept;

}  // namespace win32::internal
