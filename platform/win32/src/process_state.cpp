// ResetProcessState: a fresh desktop, module by module (see process_state.h).
#include "process_state.h"

#include <windows.h>

#include "win32/host.h"

namespace win32::internal {

void ResetProcessState() {
    ForgetWindows();
    ResetClipboardState();
    ResetMessageQueue();
    ResetInput();
    ResetFocus();
    ResetTimers();
    ResetIdleHandler();
    ForgetIme();
    ForgetTracking();
    ForgetAllMenus();
    ForgetDialogs();
    ResetDeviceContexts();
    ResetGdiObjects();
    ResetCaret();
    ResetIcons();
    SetLastError(ERROR_SUCCESS);
}

}  // namespace win32::internal

namespace win32host {

void ResetDesktop() {
    win32::internal::ResetProcessState();
}

}  // namespace win32host
