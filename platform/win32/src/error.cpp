// The last-error value: one per thread, as Win32 keeps it.
#include <windows.h>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

// GetLastError: the value the last failing function of this thread set.
DWORD WINAPI GetLastError() {
    return lastError;
}

// SetLastError: sets the calling thread's last-error value.
void WINAPI SetLastError(DWORD dwErrCode) {
    lastError = dwErrCode;
}
