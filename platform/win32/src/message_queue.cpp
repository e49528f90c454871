// The thread's message queue.
//
// Model: one thread, one queue. Posted messages wait in a FIFO; WM_QUIT is a flag with
// its exit code. Keyboard and mouse messages are made from hardware input when they are
// retrieved (input.cpp), WM_PAINT from the windows that need painting, WM_TIMER from due
// timers (timers.cpp): none of these three is ever stored as a message. Retrieval takes,
// in this order, a posted message, WM_QUIT, an input message, a WM_PAINT, a WM_TIMER,
// each the first that the filter accepts. Sent messages call the window procedure
// directly; with one thread there is never a message sent from another thread.
#include "message_queue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <thread>

#include "host_hooks.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

using win32::internal::Fail;

namespace win32::internal {
namespace {

struct QueueState {
    // Messages placed ahead of the posted ones (TranslateMessage's characters), first
    // first. A fixed store, so that translating a key never needs memory.
    std::array<MSG, 16> ahead{};
    size_t aheadCount = 0;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    UINT newSinceStatus = 0;          // QS_* bits of what arrived since GetQueueStatus last asked
    UINT newSinceLook = 0;            // ... since GetMessageW or PeekMessageW last looked
    bool paintAtLastLook = false;     // whether some window needed painting at that look
    unsigned long long arrivals = 0;  // counts everything that ever arrived
    DWORD lastTime = 0;
    POINT lastPos{};
};

QueueState& Queue() {
    static QueueState state;
    return state;
}

bool IsDescendantOrSelf(HWND ancestor, HWND hwnd) noexcept {
    for (Window* window = FindWindowObject(hwnd); window != nullptr;
         window = FindWindowObject(window->parent)) {
        if (window->handle == ancestor) return true;
    }
    return false;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = CursorPosition();
    return msg;
}

bool NextPostedMessage(MSG* msg, const MessageFilter& filter, bool remove) {
    QueueState& queue = Queue();
    for (size_t i = 0; i < queue.aheadCount; ++i) {
        if (!filter.Matches(queue.ahead[i].hwnd, queue.ahead[i].message)) continue;
        *msg = queue.ahead[i];
        if (remove) {
            std::copy(queue.ahead.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      queue.ahead.begin() + static_cast<std::ptrdiff_t>(queue.aheadCount),
                      queue.ahead.begin() + static_cast<std::ptrdiff_t>(i));
            --queue.aheadCount;
        }
        return true;
    }
    std::deque<MSG>& posted = queue.posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!filter.Matches(it->hwnd, it->message)) continue;
        *msg = *it;
        if (remove) posted.erase(it);
        return true;
    }
    return false;
}

bool NextQuitMessage(MSG* msg, bool remove) {
    QueueState& queue = Queue();
    if (!queue.quitPosted) return false;
    *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove) queue.quitPosted = false;
    return true;
}

bool NextPaintMessage(MSG* msg, const MessageFilter& filter) {
    if (!filter.MatchesMessage(WM_PAINT) || filter.hwnd == reinterpret_cast<HWND>(-1)) {
        return false;
    }
    const HWND hwnd = NextWindowNeedingPaint(filter.hwnd);
    if (hwnd == nullptr) return false;
    *msg = MakeMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

bool HasPaintPending() {
    MSG msg;
    return NextPaintMessage(&msg, MessageFilter{});
}

// One look at every kind of message, in retrieval order.
bool PeekOnce(MSG* msg, const MessageFilter& filter, bool remove, UINT kinds) {
    if ((kinds & QS_POSTMESSAGE) && NextPostedMessage(msg, filter, remove)) return true;
    if (NextQuitMessage(msg, remove)) return true;
    if ((kinds & QS_INPUT) && NextInputMessage(msg, filter, remove)) return true;
    if ((kinds & QS_PAINT) && NextPaintMessage(msg, filter)) return true;
    if ((kinds & QS_TIMER) && NextTimerMessage(msg, filter, remove)) return true;
    return false;
}

UINT CurrentKinds() {
    QueueState& queue = Queue();
    UINT kinds = QueuedInputKinds();
    if (queue.aheadCount != 0 || !queue.posted.empty() || queue.quitPosted) {
        kinds |= QS_POSTMESSAGE;
    }
    if (HasPaintPending()) kinds |= QS_PAINT;
    if (HasDueTimer()) kinds |= QS_TIMER;
    return kinds;
}

// Blocks until something the filter accepts may have arrived. The host is asked first;
// when it cannot deliver anything, a pending timer is slept for, and the idle handler is
// the last resort. A loop that could only wait for ever raises an error instead.
void WaitForMessages(const MessageFilter& filter) {
    const std::optional<DWORD> untilTimer = MillisecondsUntilTimerFor(filter);
    if (WaitForHostEvents(untilTimer.value_or(INFINITE))) {
        AnnounceDueTimers(filter);
        return;
    }
    if (untilTimer) {
        std::this_thread::sleep_for(std::chrono::milliseconds(*untilTimer));
        AnnounceDueTimers(filter);
        return;
    }
    // The idle handler counts as having fed the loop when something new is queued, a
    // window came to need painting or a timer was started.
    const unsigned long long before = Queue().arrivals;
    const bool paintBefore = HasPaintPending();
    if (RunIdleHandler() && (Queue().arrivals != before || (!paintBefore && HasPaintPending()) ||
                             MillisecondsUntilTimerFor(filter))) {
        return;
    }
    throw std::runtime_error(
        "the message loop is waiting for input and none can arrive (headless)");
}

bool IsValidFilterWindow(HWND hwnd) noexcept {
    return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1) ||
           FindWindowObject(hwnd) != nullptr;
}

bool Retrieve(MSG* msg, const MessageFilter& filter, bool remove, UINT kinds) {
    QueueState& queue = Queue();
    queue.newSinceLook = 0;
    const bool found = PeekOnce(msg, filter, remove, kinds);
    queue.paintAtLastLook = HasPaintPending();
    if (!found) return false;
    queue.lastTime = msg->time;
    queue.lastPos = msg->pt;
    return true;
}

}  // namespace

bool MessageFilter::MatchesWindow(HWND target) const noexcept {
    if (hwnd == nullptr) return true;
    if (hwnd == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return target != nullptr && IsDescendantOrSelf(hwnd, target);
}

bool MessageFilter::MatchesMessage(UINT message) const noexcept {
    if (first == 0 && last == 0) return true;
    // A reversed range accepts everything outside it.
    if (first > last) return message >= first || message <= last;
    return message >= first && message <= last;
}

void PostMessageAtFront(const MSG& msg) {
    QueueState& queue = Queue();
    if (queue.aheadCount == queue.ahead.size()) {
        // Full: the last of the store moves to the head of the posted queue (the only
        // case that needs memory; when there is none, nothing has changed).
        queue.posted.push_front(queue.ahead[queue.aheadCount - 1]);
        --queue.aheadCount;
    }
    std::copy_backward(queue.ahead.begin(),
                       queue.ahead.begin() + static_cast<std::ptrdiff_t>(queue.aheadCount),
                       queue.ahead.begin() + static_cast<std::ptrdiff_t>(queue.aheadCount + 1));
    queue.ahead[0] = msg;
    ++queue.aheadCount;
    NoteArrival(QS_POSTMESSAGE);
}

void NoteArrival(UINT kinds) noexcept {
    QueueState& queue = Queue();
    queue.newSinceStatus |= kinds;
    queue.newSinceLook |= kinds;
    ++queue.arrivals;
}

void ResetMessageQueue() noexcept {
    QueueState& queue = Queue();
    queue.aheadCount = 0;
    queue.posted.clear();
    queue.quitPosted = false;
    queue.quitCode = 0;
    queue.newSinceStatus = 0;
    queue.newSinceLook = 0;
    queue.paintAtLastLook = false;
    queue.lastTime = 0;
    queue.lastPos = POINT{};
}

}  // namespace win32::internal

using win32::internal::FindWindowObject;
using win32::internal::MessageFilter;
using win32::internal::Queue;

// SendMessageW: calls the window procedure at once and returns its result; a stale or
// null handle gives 0 with ERROR_INVALID_WINDOW_HANDLE. Exceptions pass through.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    win32::internal::Window* window = FindWindowObject(hWnd);
    if (window == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    WNDPROC proc = window->proc;
    if (proc == nullptr) return 0;
    return proc(hWnd, Msg, wParam, lParam);
}

// PostMessageW: queues the message; a null window makes it a thread message; a stale
// window fails with ERROR_INVALID_WINDOW_HANDLE.
BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    win32::internal::QueueState& queue = Queue();
    queue.posted.push_back(win32::internal::MakeMessage(hWnd, Msg, wParam, lParam));
    win32::internal::NoteArrival(QS_POSTMESSAGE);
    return TRUE;
}

// PostQuitMessage: WM_QUIT is retrieved once no posted message is left.
void WINAPI PostQuitMessage(int nExitCode) {
    win32::internal::QueueState& queue = Queue();
    queue.quitPosted = true;
    queue.quitCode = nExitCode;
    win32::internal::NoteArrival(QS_POSTMESSAGE);
}

// GetMessageW: waits for a message the filter accepts; 0 for WM_QUIT, -1 for a null
// MSG or an invalid window filter.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (lpMsg == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, -1);
    }
    const MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        if (!win32::internal::IsValidFilterWindow(hWnd)) {
            return Fail(ERROR_INVALID_WINDOW_HANDLE, -1);
        }
        if (win32::internal::Retrieve(lpMsg, filter, true, QS_ALLINPUT)) {
            return lpMsg->message == WM_QUIT ? 0 : 1;
        }
        if (win32::internal::WaitForHostEvents(0)) {
            if (win32::internal::Retrieve(lpMsg, filter, true, QS_ALLINPUT)) {
                return lpMsg->message == WM_QUIT ? 0 : 1;
            }
        }
        win32::internal::WaitForMessages(filter);
    }
}

// PeekMessageW: like GetMessageW without waiting; PM_REMOVE takes the message, the
// PM_QS_* bits of the high word limit the kinds looked at.
BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
    if (lpMsg == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!win32::internal::IsValidFilterWindow(hWnd)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    const MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    const UINT kinds = (wRemoveMsg >> 16) != 0 ? (wRemoveMsg >> 16) : QS_ALLINPUT;
    if (win32::internal::Retrieve(lpMsg, filter, remove, kinds)) return TRUE;
    // Give the host a chance to deliver what has arrived, without waiting.
    if (win32::internal::WaitForHostEvents(0)) {
        return win32::internal::Retrieve(lpMsg, filter, remove, kinds) ? TRUE : FALSE;
    }
    return FALSE;
}

// DispatchMessageW: calls the window procedure of the message's window; a WM_TIMER
// carrying the TIMERPROC of its timer calls that instead. Thread messages and stale
// windows give 0.
namespace {
int g_keyboardDispatches = 0;  // keyboard messages being dispatched, nested
}  // namespace

bool win32::internal::DispatchingKeyboardInput() noexcept {
    return g_keyboardDispatches > 0;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
    if (lpMsg == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0 &&
        win32::internal::IsTimerProc(lpMsg->hwnd, lpMsg->wParam, lpMsg->lParam)) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (lpMsg->hwnd == nullptr) return 0;
    win32::internal::Window* window = FindWindowObject(lpMsg->hwnd);
    if (window == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    WNDPROC proc = window->proc;
    if (proc == nullptr) return 0;
    const bool keyboard = lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST;
    struct Counting {
        bool on;
        explicit Counting(bool counting) noexcept : on(counting) { g_keyboardDispatches += on; }
        ~Counting() { g_keyboardDispatches -= on; }
        Counting(const Counting&) = delete;
        Counting& operator=(const Counting&) = delete;
    } counting(keyboard);
    return proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// WaitMessage: returns at once when a message arrived (or a window came to need painting)
// since the queue was last looked at, else waits as GetMessageW does. Messages already
// seen and left do not count.
BOOL WINAPI WaitMessage() {
    win32::internal::QueueState& queue = Queue();
    const auto arrived = [&queue] {
        return queue.newSinceLook != 0 ||
               (!queue.paintAtLastLook && win32::internal::HasPaintPending());
    };
    if (arrived()) return TRUE;
    if (win32::internal::WaitForHostEvents(0) && arrived()) return TRUE;
    win32::internal::WaitForMessages(win32::internal::MessageFilter{});
    return TRUE;
}

// GetQueueStatus: high word what is in the queue now, low word what arrived since the
// last call (or the last retrieval), both limited to flags.
DWORD WINAPI GetQueueStatus(UINT flags) {
    win32::internal::QueueState& queue = Queue();
    const UINT current = win32::internal::CurrentKinds();
    const UINT arrived = queue.newSinceStatus | (current & (QS_PAINT | QS_TIMER));
    queue.newSinceStatus = 0;
    return MAKELONG(arrived & flags, current & flags);
}

// GetMessageTime: the time of the last message retrieved.
DWORD WINAPI GetMessageTime() {
    return Queue().lastTime;
}

// GetMessagePos: the cursor position when the last retrieved message was made.
DWORD WINAPI GetMessagePos() {
    const POINT pt = Queue().lastPos;
    return static_cast<DWORD>(MAKELONG(static_cast<SHORT>(pt.x), static_cast<SHORT>(pt.y)));
}

// InSendMessage: whether the message came from another thread; there is only one.
BOOL WINAPI InSendMessage() {
    return FALSE;
}
