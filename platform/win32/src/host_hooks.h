// The seam between the message queue and whatever delivers events from outside the
// program (a display backend), and the idle handler that tests and tools install.
//
// A backend replaces the event waiter; under the headless default nothing can ever
// arrive. The message loop asks the waiter first and the idle handler last, when it
// would otherwise wait for input that cannot come.
#pragma once

#include <windows.h>

#include <functional>

namespace win32::internal {

// Waits at most timeoutMs (INFINITE: without limit) for events from the host and turns
// them into input (SendInput, PostMessageW). Returns whether the host can deliver
// events at all; the headless default returns false at once.
using HostEventWaiter = std::function<bool(DWORD timeoutMs)>;

// Installs the waiter of a display backend; an empty function restores the headless one.
void SetHostEventWaiter(HostEventWaiter waiter);

// Asks the host for events, as described for HostEventWaiter.
bool WaitForHostEvents(DWORD timeoutMs);

// Calls the idle handler, if one is installed; returns whether it queued something.
bool RunIdleHandler();

}  // namespace win32::internal
