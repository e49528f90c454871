// The Win32 layer's way to fail: set the thread's last error and answer the failure value
// (FALSE, NULL, 0), so that each function reads "return Fail(ERROR_..., result)".
#pragma once

#include <windows.h>

namespace win32::internal {

// Sets the last error to `error` and answers `result` (false by default).
template <typename T = bool>
T Fail(DWORD error, T result = T{}) noexcept {
    ::SetLastError(error);
    return result;
}

}  // namespace win32::internal
