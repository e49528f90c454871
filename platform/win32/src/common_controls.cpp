// The common controls library's initialisation. The program uses only the predefined
// classes, which exist from the start, so there is nothing to register.
#include <commctrl.h>
#include <windows.h>
#include "failure.h"

using win32::internal::Fail;

// InitCommonControlsEx: the record's dwSize must be sizeof(INITCOMMONCONTROLSEX).
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return TRUE;
}

// InitCommonControls: the same for the classes every program gets.
void WINAPI InitCommonControls() {}
