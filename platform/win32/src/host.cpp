// The host seam: the event waiter of the display backend (headless by default) and the
// idle handler that a test or tool installs to feed a message loop that would wait.
#include "host_hooks.h"

#include <utility>

#include "win32/host.h"
#include "process_state.h"

namespace win32::internal {
namespace {

HostEventWaiter& Waiter() {
    static HostEventWaiter waiter;
    return waiter;
}

win32host::IdleHandler& Idle() {
    static win32host::IdleHandler handler;
    return handler;
}

}  // namespace

void SetHostEventWaiter(HostEventWaiter waiter) {
    Waiter() = std::move(waiter);
}

bool WaitForHostEvents(DWORD timeoutMs) {
    // Headless: no event can ever arrive, so there is nothing to wait for.
    HostEventWaiter& waiter = Waiter();
    return waiter ? waiter(timeoutMs) : false;
}

bool RunIdleHandler() {
    // A copy, so that a handler may replace itself while it runs.
    win32host::IdleHandler handler = Idle();
    return handler ? handler() : false;
}

void ResetIdleHandler() noexcept {
    Idle() = nullptr;
}

}  // namespace win32::internal

namespace win32host {

void SetIdleHandler(IdleHandler handler) {
    win32::internal::Idle() = std::move(handler);
}

}  // namespace win32host
