// The message queue: retrieval order, filters, WM_QUIT, sending and posting to stale
// windows, dispatching, the headless starvation error and the idle handler.
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "queue_fixture.h"

namespace queue_test {
namespace {

using MessageQueueTest = QueueTest;

// Strips each message down to its number and keeps the order, so one comparison checks a whole
// retrieval sequence.
std::vector<UINT> Numbers(const std::vector<MSG>& messages) {
    std::vector<UINT> numbers;
    for (const MSG& msg : messages) numbers.push_back(msg.message);
    return numbers;
}

// The queue is filled in the reverse of the expected order: timer first, then painting, then keys,
// then posted messages. A queue that simply returned things in order of arrival would therefore
// fail here.
TEST_F(MessageQueueTest, PostedComeBeforeInputBeforePaintBeforeTimer) {
    HWND hwnd = TopLevel(0, 0, 200, 100);
    SetFocus(hwnd);
    Drain();  // creation and focus leave painting behind; start from an empty queue
    ASSERT_NE(SetTimer(hwnd, 5, 10, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the timer fall due
    InvalidateRect(hwnd, nullptr, TRUE);
    Send({Key('A'), Key('A', true)});
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    PostMessageW(hwnd, WM_USER + 2, 0, 0);

    const std::vector<MSG> seen = Drain();
    // WM_PAINT shows up once because Drain dispatches it and the default procedure validates the
    // window. Without that dispatch it would be found again on every pass.
    EXPECT_EQ(Numbers(seen), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_KEYUP,
                                                WM_PAINT, WM_TIMER}));
    // For WM_TIMER, wParam carries the timer id, here the 5 given to SetTimer.
    EXPECT_EQ(seen.back().wParam, 5u);
    EXPECT_EQ(seen.back().hwnd, hwnd);
}

TEST_F(MessageQueueTest, FiltersSelectWindowsAndMessageRanges) {
    HWND parent = TopLevel(0, 0, 200, 100);
    HWND child = Child(parent, 0, 0, 50, 50);
    HWND other = TopLevel(300, 0, 100, 100);
    Drain();

    // One filter and what it should let through. When first and last are both 0, the range is not
    // applied. The expected pairs are listed in posting order, since the comparison is
    // order-sensitive.
    struct Case {
        const char* name;
        HWND filter;
        UINT first, last;
        std::vector<std::pair<HWND, UINT>> expected;
    };
    const HWND thread = nullptr;
    // Each entry has its own message number, so a window and number pair identifies one posted
    // message when the leftovers are worked out below.
    const std::vector<std::pair<HWND, UINT>> posted = {{parent, WM_USER},
                                                       {child, WM_USER + 1},
                                                       {other, WM_USER + 2},
                                                       {thread, WM_USER + 3},
                                                       {child, WM_APP}};
    // A filter on the parent also admits its child, but not the other top-level window or the
    // thread message. In "a range and a window", WM_USER lies below the range, WM_USER + 2 belongs
    // to the other window and WM_USER + 3 to no window, which leaves the child's two messages.
    const Case cases[] = {
        {"everything", nullptr, 0, 0, posted},
        {"a window and its children",
         parent,
         0,
         0,
         {{parent, WM_USER}, {child, WM_USER + 1}, {child, WM_APP}}},
        {"a child alone", child, 0, 0, {{child, WM_USER + 1}, {child, WM_APP}}},
        {"thread messages", reinterpret_cast<HWND>(-1), 0, 0, {{thread, WM_USER + 3}}},
        {"a range",
         nullptr,
         WM_USER + 1,
         WM_USER + 2,
         {{child, WM_USER + 1}, {other, WM_USER + 2}}},
        {"a range and a window",
         parent,
         WM_USER + 1,
         WM_APP,
         {{child, WM_USER + 1}, {child, WM_APP}}},
        {"a single number", nullptr, WM_APP, WM_APP, {{child, WM_APP}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same five messages are posted anew for each case. This relies on the Drain at the
        // end of the previous case having emptied the queue.
        for (auto [hwnd, message] : posted) ASSERT_TRUE(PostMessageW(hwnd, message, 0, 0));
        std::vector<std::pair<HWND, UINT>> got;
        MSG msg;
        while (PeekMessageW(&msg, c.filter, c.first, c.last, PM_REMOVE)) {
            got.emplace_back(msg.hwnd, msg.message);
        }
        EXPECT_EQ(got, c.expected);
        // What the filter left stays queued, in order.
        std::vector<std::pair<HWND, UINT>> left;
        // Leftovers are the posted list minus the expected one. For "a range" that is parent
        // WM_USER, thread WM_USER + 3 and child WM_APP.
        for (const auto& entry : posted) {
            if (std::find(c.expected.begin(), c.expected.end(), entry) == c.expected.end()) {
                left.push_back(entry);
            }
        }
        std::vector<std::pair<HWND, UINT>> rest;
        for (const MSG& m : Drain()) rest.emplace_back(m.hwnd, m.message);
        EXPECT_EQ(rest, left);
    }
}

TEST_F(MessageQueueTest, FilteredInputAndPaintingStayQueuedForTheirWindow) {
    HWND hwnd = TopLevel(0, 0, 200, 100);
    HWND other = TopLevel(300, 0, 100, 100);
    SetFocus(hwnd);
    Drain();
    // Keyboard input belongs to the window with the focus, so these keys count as input for hwnd
    // and a filter on the other window must not see them.
    Send({Key('B'), Key('B', true)});
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, other, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    // The range takes the key-up ahead of the older key-down, which has to remain queued for the
    // next, unfiltered peek.
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_KEYUP, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // PM_REMOVE does not take WM_PAINT away; it lasts as long as the window has an invalid area.
    // Dispatching validates it, and the final peek depends on that.
    DispatchMessageW(&msg);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PeekMessageCanLookAtOneKindOnly) {
    HWND hwnd = TopLevel(0, 0, 200, 100);
    SetFocus(hwnd);
    Drain();
    PostMessageW(hwnd, WM_USER, 0, 0);
    Send({Key('K')});
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG msg;
    // The PM_QS flags are used to fetch in the reverse of the normal priority: painting, then
    // input, then the posted message, each while the remaining kinds are still waiting.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageW(&msg);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesWhateverTheFilter) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    // Quit is requested before the ordinary message is posted, yet the posted message must come
    // out first.
    PostQuitMessage(7);
    PostMessageW(hwnd, WM_USER, 0, 0);

    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // PM_NOREMOVE shows WM_QUIT and leaves it; a range that excludes it still finds it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // Neither the window nor the key range matches WM_QUIT, but it is delivered all the same.
    // GetMessageW reports it with 0 and consumes it, so the last peek finds nothing.
    EXPECT_EQ(GetMessageW(&msg, hwnd, WM_KEYFIRST, WM_KEYLAST), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, BadArgumentsGetWin32FailureResults) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    DestroyWindow(hwnd);
    const HWND stale = hwnd;
    MSG msg;

    // The error is cleared before each call, so that a code left by the previous call cannot
    // satisfy the next check.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(stale, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    // A null window is an error for SendMessageW, whereas PostMessageW takes it to mean the
    // calling thread.
    EXPECT_EQ(SendMessageW(nullptr, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(stale, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The failure result is -1, distinct from the 0 that means WM_QUIT. It is also nonzero, so a
    // loop that tests for plain truth would keep running on it.
    EXPECT_EQ(GetMessageW(&msg, stale, 0, 0), -1);
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    EXPECT_FALSE(PeekMessageW(&msg, stale, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
    EXPECT_FALSE(TranslateMessage(nullptr));

    // A message posted to a window that then goes away is still retrieved, but
    // dispatching it reaches no procedure.
    HWND doomed = TopLevel(0, 0, 10, 10);
    Drain();
    PostMessageW(doomed, WM_USER + 9, 0, 0);
    DestroyWindow(doomed);
    // Destroying the window sends messages that the logging procedure records. They are cleared
    // here so that the empty log afterwards speaks for DispatchMessageW alone.
    Log().clear();
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(MessageQueueTest, ThreadMessagesAreRetrievedButNotDispatched) {
    // A window with the logging procedure exists, so a thread message wrongly delivered to it
    // would appear in the log.
    TopLevel(0, 0, 100, 100);
    Drain();
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 4, 11, 22));
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 22);
    Log().clear();
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    EXPECT_TRUE(Log().empty());
}

// A type of its own, so the handlers below catch just what ThrowingProc throws, and the code shows
// which call it came from.
struct Thrown {
    int code;
};

// Throws on WM_USER with wParam as the code and leaves the rest to the default procedure, so the
// window still works and can be destroyed normally.
LRESULT CALLBACK ThrowingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) throw Thrown{static_cast<int>(wParam)};
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(MessageQueueTest, ExceptionsFromAWindowProcedureReachTheCaller) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ThrowingProc));
    try {
        SendMessageW(hwnd, WM_USER, 3, 0);
        ADD_FAILURE() << "SendMessageW swallowed the exception";
    } catch (const Thrown& thrown) {
        EXPECT_EQ(thrown.code, 3);
    }
    PostMessageW(hwnd, WM_USER, 4, 0);
    MSG msg;
    // The queue was not drained after creation, so the range picks out the posted message from
    // whatever else is waiting.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    try {
        DispatchMessageW(&msg);
        ADD_FAILURE() << "DispatchMessageW swallowed the exception";
    } catch (const Thrown& thrown) {
        EXPECT_EQ(thrown.code, 4);
    }
}

TEST_F(MessageQueueTest, WaitingWithNothingToComeIsAnErrorNotAHang) {
    TopLevel(0, 0, 100, 100);
    Drain();
    MSG msg;
    try {
        GetMessageW(&msg, nullptr, 0, 0);
        ADD_FAILURE() << "GetMessageW returned with an empty queue";
    } catch (const std::runtime_error& error) {
        // The wording is checked as well as the type, to tell the starvation error from another
        // runtime_error.
        EXPECT_NE(std::string(error.what()).find("headless"), std::string::npos);
    }
    EXPECT_THROW(WaitMessage(), std::runtime_error);

    // A window that comes to need painting wakes a waiting loop once.
    HWND hwnd = TopLevel(0, 0, 50, 50);
    Drain();
    ASSERT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_TRUE(WaitMessage());
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // The peek above has already seen the WM_PAINT. It is still pending but no longer new, so
    // waiting again has nothing to wake it.
    EXPECT_THROW(WaitMessage(), std::runtime_error);

    // An idle handler that claims to have queued something but did not changes nothing.
    Drain();
    win32host::SetIdleHandler([] { return true; });
    // The handler's true result is not enough: the queue must be looked at again and found empty,
    // and the call must end in the error instead of asking forever.
    EXPECT_THROW(GetMessageW(&msg, nullptr, 0, 0), std::runtime_error);
}

TEST_F(MessageQueueTest, TheIdleHandlerFeedsAWaitingLoop) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetFocus(hwnd);
    Drain();
    int calls = 0;
    // Returns true when it has queued something. The first call supplies a key press and release,
    // the second a thread message that ends the loop, and later calls give up.
    win32host::SetIdleHandler([&calls] {
        ++calls;
        if (calls == 1) return Send({Character(u'x'), Character(u'x', true)}) == 2;
        if (calls == 2) return PostMessageW(nullptr, WM_USER + 7, 0, 0) != FALSE;
        return false;
    });

    std::vector<UINT> seen;
    MSG msg;
    // The first retrieval finds an empty queue and triggers call 1. Translating WM_KEYDOWN posts
    // WM_CHAR, which overtakes the waiting WM_KEYUP because posted messages precede input. After
    // the key-up the queue is empty again, call 2 posts WM_USER + 7, and the loop stops before
    // recording it.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_USER + 7) {
        TranslateMessage(&msg);
        seen.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(calls, 2);
    // The queue only asks when it would wait: with a new message queued, nothing is called.
    PostMessageW(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(WaitMessage(), TRUE);
    EXPECT_EQ(calls, 2);
    // A message already looked at and left in the queue is not new: waiting asks again.
    MSG peeked;
    ASSERT_TRUE(PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_THROW(WaitMessage(), std::runtime_error);
    EXPECT_EQ(calls, 3);
}

TEST_F(MessageQueueTest, MessageTimeAndPositionAreThoseOfTheLastMessageRetrieved) {
    HWND hwnd = TopLevel(0, 0, 300, 300);
    Drain();
    // The button press between the two moves keeps them from merging, so each retains its own
    // time. The second move is relative: from (0, 0) by (40, 25).
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 0, 0, 0, 1000),
          Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 1100), Mouse(MOUSEEVENTF_MOVE, 40, 25, 0, 1234)});
    MSG msg;
    // The range passes over the button press, so time and position must follow the message
    // retrieved and not the latest input sent.
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(GetMessageTime(), 1000u);
    EXPECT_EQ(GetMessagePos(), 0u);
    ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(GetMessageTime(), 1234u);
    // The position is packed with x in the low word and y in the high word.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(40, 25)));
    EXPECT_EQ(msg.pt.x, 40);
    EXPECT_EQ(msg.pt.y, 25);
}

TEST_F(MessageQueueTest, MovesWithNothingBetweenThemBecomeOne) {
    TopLevel(0, 0, 300, 300);
    Drain();
    // The relative moves add up to (10, 10), then SetCursorPos goes to (30, 20). All four changes
    // yield one WM_MOUSEMOVE holding the final position. The button press then separates the next
    // move, which ends at (31, 21).
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 0, 0), Mouse(MOUSEEVENTF_MOVE, 5, 5),
          Mouse(MOUSEEVENTF_MOVE, 5, 5)});
    SetCursorPos(30, 20);
    Send({Mouse(MOUSEEVENTF_RIGHTDOWN), Mouse(MOUSEEVENTF_MOVE, 1, 1)});
    std::vector<std::pair<UINT, LPARAM>> seen;
    for (const MSG& msg : Drain(WM_MOUSEFIRST, WM_MOUSELAST)) {
        seen.emplace_back(msg.message, msg.lParam);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, LPARAM>>{{WM_MOUSEMOVE, MAKELPARAM(30, 20)},
                                                          {WM_RBUTTONDOWN, MAKELPARAM(30, 20)},
                                                          {WM_MOUSEMOVE, MAKELPARAM(31, 21)}}));
}

TEST_F(MessageQueueTest, QueueStatusTellsWhatIsWaitingAndWhatIsNew) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetFocus(hwnd);
    Drain();
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);

    PostMessageW(hwnd, WM_USER, 0, 0);
    Send({Key('C')});
    // The result is kept because asking resets the low word, the kinds added since the last call.
    // Separate calls for the two halves would lose it. The high word holds the kinds still
    // waiting.
    const DWORD first = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(first), QS_POSTMESSAGE | QS_KEY);
    EXPECT_EQ(LOWORD(first), QS_POSTMESSAGE | QS_KEY);
    // Asked again: still waiting, no longer new.
    const DWORD second = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(second), QS_POSTMESSAGE | QS_KEY);
    EXPECT_EQ(LOWORD(second), 0u);
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_KEY)), QS_KEY);

    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_TRUE(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT);
    // Drain also dispatches the WM_PAINT, without which the paint bit would stay set in the final
    // status.
    Drain();
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
}

}  // namespace
}  // namespace queue_test
