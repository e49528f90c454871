// Timers: WM_TIMER when due, TIMERPROC dispatch, thread timers, replacing and killing
// timers, and timers of destroyed windows.
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "queue_fixture.h"

namespace queue_test {
namespace {

using TimersTest = QueueTest;

// The extra 5 ms make sure that a timer with a period of `ms` is already due when the sleep ends.
// Tests that poll with PeekMessageW need this, since a peek does not wait: WaitPast(10) sleeps at
// least 15 ms.
void WaitPast(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms + 5));
}

TEST_F(TimersTest, GetMessageWaitsForTheTimerAndKillTimerEndsIt) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    // For a window's timer the caller picks the id and SetTimer hands the same id back. Zero would
    // mean failure.
    ASSERT_EQ(SetTimer(hwnd, 42, 15, nullptr), 42u);

    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);  // sleeps until the timer is due
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_EQ(msg.lParam, 0);
    // Retrieved: due again one period later, not at once.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));

    EXPECT_TRUE(KillTimer(hwnd, 42));
    EXPECT_FALSE(KillTimer(hwnd, 42));
    // With its only timer killed no message could ever end this wait, so the call throws instead
    // of blocking the test run.
    EXPECT_THROW(GetMessageW(&msg, nullptr, 0, 0), std::runtime_error);  // nothing can come
}

TEST_F(TimersTest, EachDueTimerGivesOneMessagePerRound) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    HWND child = Child(hwnd, 0, 0, 10, 10);
    Drain();
    SetTimer(hwnd, 1, 10, nullptr);
    // A timer is identified by window and id together, so id 1 on the child is a different timer
    // from id 1 on its parent.
    SetTimer(child, 1, 10, nullptr);
    SetTimer(hwnd, 2, 10, nullptr);
    WaitPast(30);  // several periods: still one message each, no backlog

    // The order between timers that are due together is left open. A multiset ignores order but
    // still counts duplicates, so a second message from one timer would fail the comparison.
    std::multiset<std::pair<HWND, WPARAM>> seen;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
        seen.insert({msg.hwnd, msg.wParam});
    }
    EXPECT_EQ(seen, (std::multiset<std::pair<HWND, WPARAM>>{{hwnd, 1}, {hwnd, 2}, {child, 1}}));

    // Filters apply: only the child's timer for the child.
    WaitPast(10);
    // All three timers are due again here. The window filter takes the child's alone, and the
    // keyboard range below finds nothing although the other two are still waiting.
    ASSERT_TRUE(PeekMessageW(&msg, child, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_FALSE(PeekMessageW(&msg, child, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
}

// The list is static and outlives a test, so a test that counts calls must clear it first.
std::vector<std::pair<HWND, UINT_PTR>>& ProcCalls() {
    static std::vector<std::pair<HWND, UINT_PTR>> calls;
    return calls;
}

void CALLBACK RecordingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    ProcCalls().emplace_back(hwnd, id);
}

TEST_F(TimersTest, DispatchCallsTheTimerProcInsteadOfTheWindow) {
    ProcCalls().clear();
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    SetTimer(hwnd, 7, 10, RecordingTimerProc);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(RecordingTimerProc));
    Log().clear();
    DispatchMessageW(&msg);
    EXPECT_EQ(ProcCalls(), (std::vector<std::pair<HWND, UINT_PTR>>{{hwnd, 7}}));
    EXPECT_TRUE(Picked({WM_TIMER}).empty());

    // A WM_TIMER whose lParam is no timer's procedure is never called as one.
    KillTimer(hwnd, 7);
    // Id 7 no longer names a timer and 0x1234 is no function's address. Dispatch therefore has to
    // check lParam against the known timers before calling it; here the call count stays at 1 and
    // the window gets the message.
    PostMessageW(hwnd, WM_TIMER, 7, 0x1234);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&msg);
    EXPECT_EQ(ProcCalls().size(), 1u);
    EXPECT_EQ(Picked({WM_TIMER}).size(), 1u);
}

TEST_F(TimersTest, ThreadTimersGetNewIdsUnlessTheyNameOne) {
    ProcCalls().clear();
    const UINT_PTR first = SetTimer(nullptr, 0, 10, RecordingTimerProc);
    const UINT_PTR second = SetTimer(nullptr, 0, 10, RecordingTimerProc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(SetTimer(nullptr, first, 10, RecordingTimerProc), first);  // restarts it
    // Both ids are non-zero, so this sum is larger than either and names no timer. Asking for it
    // gives a third timer under an id of the system's choice.
    const UINT_PTR unknown = first + second + 100;
    EXPECT_NE(SetTimer(nullptr, unknown, 10, RecordingTimerProc), unknown);

    WaitPast(10);
    MSG msg;
    std::set<UINT_PTR> ids;
    // A window filter of -1 selects messages that belong to the thread and to no window, which is
    // where timers without a window arrive.
    while (PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
        EXPECT_EQ(msg.hwnd, nullptr);
        ids.insert(msg.wParam);
        DispatchMessageW(&msg);
    }
    // Three, not four: restarting `first` added no timer, while the unknown id did.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ProcCalls().size(), 3u);
    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_FALSE(KillTimer(nullptr, unknown));
}

TEST_F(TimersTest, SettingAnExistingTimerReplacesIt) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    SetTimer(hwnd, 3, 10, nullptr);
    // Same window and same id, so this call swaps the procedure into the existing timer. Had it
    // added a second one, the last peek would find another message.
    SetTimer(hwnd, 3, 10, RecordingTimerProc);
    WaitPast(10);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(RecordingTimerProc));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(TimersTest, ATimerNoLoopWillTakeDoesNotKeepALoopWaiting) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    HWND other = TopLevel(200, 0, 100, 100);
    Drain();
    SetTimer(other, 1, 10, nullptr);
    MSG msg;
    // Only the other window has a timer: waiting for this window's messages cannot end.
    EXPECT_THROW(GetMessageW(&msg, hwnd, 0, 0), std::runtime_error);
    EXPECT_THROW(GetMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST), std::runtime_error);

    // A loop that waits without taking the due timer is woken by it once, not for ever.
    WaitPast(10);
    EXPECT_TRUE(WaitMessage());
    EXPECT_THROW(WaitMessage(), std::runtime_error);
    // Taking it makes it worth waiting for again.
    ASSERT_TRUE(PeekMessageW(&msg, other, WM_TIMER, WM_TIMER, PM_REMOVE));
    // The timer was taken by the peek, so this waits out a new period. WaitMessage leaves the
    // message in place for the GetMessageW that follows.
    EXPECT_TRUE(WaitMessage());
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
}

TEST_F(TimersTest, AnIdleHandlerMayFeedTheLoopWithATimer) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    bool started = false;
    // The handler runs when the loop has nothing to do, and returns true when it has arranged for
    // more. `started` makes it do so once: the first call sets timer 9, and the loop then sleeps
    // until that timer is due.
    win32host::SetIdleHandler([&] {
        if (started) return false;
        started = true;
        return SetTimer(hwnd, 9, 10, nullptr) != 0;
    });
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(TimersTest, TimersOfStaleWindowsFailOrGoAway) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    SetTimer(hwnd, 1, 10, nullptr);
    // Destroying the window takes timer 1 with it. That is why KillTimer fails below and why
    // nothing arrives once the period has passed.
    DestroyWindow(hwnd);
    SetLastError(0);
    EXPECT_EQ(SetTimer(hwnd, 2, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    WaitPast(10);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_THROW(WaitMessage(), std::runtime_error);  // no timer left to wait for
}

}  // namespace
}  // namespace queue_test
