// Focus, activation and capture: the messages each change sends and their order, stale
// handles, and the activation a mouse press brings.
#include "queue_fixture.h"

namespace queue_test {
namespace {

// One logged message with its target and both parameters. Equality is defaulted, so comparing two
// vectors of events checks the order, the count and every parameter at once.
struct Event {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Event&) const = default;
};

// GoogleTest prints events through this when a comparison fails. std::hex stays set on a stream,
// so std::dec at the end keeps later numbers decimal.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{hwnd " << e.hwnd << " msg 0x" << std::hex << e.message << " w 0x" << e.wParam
               << " l 0x" << e.lParam << std::dec << "}";
}

// Two top-level windows, A with two children and B with one.
class FocusTest : public QueueTest {
protected:
    // Creating the windows sends focus and activation messages of its own; draining and then
    // clearing the log lets each test start from an empty one.
    void SetUp() override {
        QueueTest::SetUp();
        a = TopLevel(0, 0, 200, 200);
        a1 = Child(a, 0, 0, 50, 50, 1);
        a2 = Child(a, 60, 0, 50, 50, 2);
        b = TopLevel(300, 0, 200, 200);
        b1 = Child(b, 0, 0, 50, 50, 1);
        Drain();
        Log().clear();
    }

    // Returns the focus, activation and capture messages logged since the log was last cleared,
    // oldest first. Reading consumes them: a second call with nothing in between returns an empty
    // vector.
    static std::vector<Event> FocusEvents() {
        std::vector<Event> events;
        for (const auto& entry : Picked({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE, WM_NCACTIVATE,
                                         WM_CAPTURECHANGED, WM_MOUSEACTIVATE})) {
            events.push_back({entry.hwnd, entry.message, entry.wParam, entry.lParam});
        }
        // This empties the whole log, not just the picked kinds, so a test that also needs other
        // messages must read them first.
        Log().clear();
        return events;
    }

    // Focus messages name the other window in wParam (W), activation and capture messages in
    // lParam (L).
    static WPARAM W(HWND hwnd) { return reinterpret_cast<WPARAM>(hwnd); }
    static LPARAM L(HWND hwnd) { return reinterpret_cast<LPARAM>(hwnd); }

public:
    // Public because the tests form pointers such as &FocusTest::a1 and reach members through a
    // FocusTest&, which C++ denies a derived test class for protected members.
    HWND a = nullptr, a1 = nullptr, a2 = nullptr, b = nullptr, b1 = nullptr;
};

// The steps build on each other: each starts with the focus where the step before left it, so
// their order matters.
TEST_F(FocusTest, FocusChangesSendKillBeforeSetAndActivateTheirTopLevelWindow) {
    struct Step {
        HWND FocusTest::*target;
        HWND FocusTest::*previous;  // what SetFocus returns
        std::vector<Event> (*expected)(FocusTest&);
    };
    const Step steps[] = {
        {&FocusTest::a1, nullptr,
         [](FocusTest& t) {
             // The default WM_ACTIVATE gives the focus to the activated window first.
             return std::vector<Event>{{t.a, WM_NCACTIVATE, TRUE, 0},
                                       {t.a, WM_ACTIVATE, WA_ACTIVE, 0},
                                       {t.a, WM_SETFOCUS, 0, 0},
                                       {t.a, WM_KILLFOCUS, W(t.a1), 0},
                                       {t.a1, WM_SETFOCUS, W(t.a), 0}};
         }},
        {&FocusTest::a2, &FocusTest::a1,
         [](FocusTest& t) {
             // Both children belong to the active window, so no activation message is sent. The
             // loser is told who gains the focus, the gainer who lost it.
             return std::vector<Event>{{t.a1, WM_KILLFOCUS, W(t.a2), 0},
                                       {t.a2, WM_SETFOCUS, W(t.a1), 0}};
         }},
        {&FocusTest::b1, &FocusTest::a2,
         [](FocusTest& t) {
             // Crossing to another top-level window takes two stages. Deactivating A drops the
             // focus, so a2 is told 0 rather than b1; activating B gives the focus to b, which
             // then hands it to b1. SetFocus still returns a2, the holder when the call began.
             return std::vector<Event>{{t.a, WM_NCACTIVATE, FALSE, L(t.b)},
                                       {t.a, WM_ACTIVATE, WA_INACTIVE, L(t.b)},
                                       {t.a2, WM_KILLFOCUS, 0, 0},
                                       {t.b, WM_NCACTIVATE, TRUE, L(t.a)},
                                       {t.b, WM_ACTIVATE, WA_ACTIVE, L(t.a)},
                                       {t.b, WM_SETFOCUS, 0, 0},
                                       {t.b, WM_KILLFOCUS, W(t.b1), 0},
                                       {t.b1, WM_SETFOCUS, W(t.b), 0}};
         }},
        {&FocusTest::b1, &FocusTest::b1, [](FocusTest&) { return std::vector<Event>{}; }},
    };
    for (const Step& step : steps) {
        const HWND target = this->*step.target;
        // A null member pointer must not be dereferenced, so it is turned into the null handle
        // that SetFocus returns when nothing had the focus.
        const HWND previous = step.previous ? this->*step.previous : nullptr;
        EXPECT_EQ(SetFocus(target), previous);
        EXPECT_EQ(GetFocus(), target);
        EXPECT_EQ(FocusEvents(), step.expected(*this));
    }
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetForegroundWindow(), b);

    // Null takes the focus away and leaves the activation.
    EXPECT_EQ(SetFocus(nullptr), b1);
    EXPECT_EQ(FocusEvents(), (std::vector<Event>{{b1, WM_KILLFOCUS, 0, 0}}));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(FocusTest, HandlersSeeTheNewFocusAndMayRedirectIt) {
    HWND seenInSetFocus = nullptr;
    HWND seenInKillFocus = nullptr;
    bool redirect = false;
    // The handler runs inside the SetFocus call, so what it records is the state in the middle of
    // the change. GetFocus already names the new window even while the old one handles
    // WM_KILLFOCUS.
    OnMessage() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message == WM_SETFOCUS && hwnd == a1) seenInSetFocus = GetFocus();
        if (message == WM_KILLFOCUS && hwnd == a1) {
            seenInKillFocus = GetFocus();
            // a1 refuses to let go: it takes the focus back.
            if (redirect) SetFocus(a1);
        }
    };
    SetFocus(a1);
    EXPECT_EQ(seenInSetFocus, a1);
    SetFocus(a2);
    EXPECT_EQ(seenInKillFocus, a2);
    SetFocus(a1);
    Log().clear();

    redirect = true;
    // The nested SetFocus(a1) runs while a2 already counts as focused. The outer call must then
    // not send a2 its WM_SETFOCUS, yet it still returns a1, the holder at its start.
    EXPECT_EQ(SetFocus(a2), a1);
    redirect = false;
    EXPECT_EQ(GetFocus(), a1);
    for (const auto& entry : Picked({WM_SETFOCUS})) EXPECT_NE(entry.hwnd, a2);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(FocusTest, StaleHandlesFailAndDestroyedWindowsLetGo) {
    SetFocus(a1);
    HWND stale = b1;
    DestroyWindow(b1);
    Log().clear();
    // Clearing the error first proves that the code read below was set by SetFocus.
    SetLastError(0);
    EXPECT_EQ(SetFocus(stale), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetFocus(), a1);
    EXPECT_EQ(SetActiveWindow(stale), nullptr);
    EXPECT_FALSE(SetForegroundWindow(stale));
    EXPECT_EQ(SetCapture(stale), nullptr);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(FocusEvents().empty());

    SetCapture(a1);
    DestroyWindow(a1);
    // Where the focus goes is left open here; only the destroyed window must not keep it.
    EXPECT_NE(GetFocus(), a1);
    EXPECT_EQ(GetCapture(), nullptr);
    // B still exists, but the activation is not passed on to it.
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// Hiding the window that holds the focus (or one of its ancestors) moves the focus away:
// to the parent of a child, to nobody from a top-level window.
TEST_F(FocusTest, HidingTheFocusedWindowMovesTheFocusAway) {
    SetFocus(a1);
    Log().clear();
    ShowWindow(a1, SW_HIDE);
    EXPECT_EQ(GetFocus(), a);
    const std::vector<Event> events = FocusEvents();
    // Stops the test before the indexing below if messages are missing; further events after these
    // two are allowed.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], (Event{a1, WM_KILLFOCUS, W(a), 0}));
    EXPECT_EQ(events[1], (Event{a, WM_SETFOCUS, W(a1), 0}));

    SetFocus(a2);
    SetWindowPos(a2, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_EQ(GetFocus(), a);

    SetFocus(b1);
    ShowWindow(b, SW_HIDE);  // an ancestor of the focus, top-level
    EXPECT_EQ(GetFocus(), nullptr);

    SetFocus(a);
    ShowWindow(b1, SW_HIDE);  // hiding a window without the focus leaves it alone
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(FocusTest, SetActiveWindowSwitchesActivationAndDropsTheOldFocus) {
    SetFocus(a2);
    Log().clear();
    // The result is the previously active top-level window, not a2, which had the focus. The focus
    // ends at b and does not go on to b1.
    EXPECT_EQ(SetActiveWindow(b1), a);  // a child names its top-level window
    EXPECT_EQ(FocusEvents(), (std::vector<Event>{{a, WM_NCACTIVATE, FALSE, L(b)},
                                                 {a, WM_ACTIVATE, WA_INACTIVE, L(b)},
                                                 {a2, WM_KILLFOCUS, 0, 0},
                                                 {b, WM_NCACTIVATE, TRUE, L(a)},
                                                 {b, WM_ACTIVATE, WA_ACTIVE, L(a)},
                                                 {b, WM_SETFOCUS, 0, 0}}));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(SetActiveWindow(b), b);
    EXPECT_TRUE(FocusEvents().empty());
}

TEST_F(FocusTest, CaptureChangesAreAnnouncedToTheWindowLosingIt) {
    EXPECT_EQ(SetCapture(a1), nullptr);
    EXPECT_EQ(GetCapture(), a1);
    EXPECT_TRUE(FocusEvents().empty());

    HWND captureSeen = nullptr;
    OnMessage() = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_CAPTURECHANGED) captureSeen = GetCapture();
    };
    EXPECT_EQ(SetCapture(b1), a1);
    // The loser is told the new owner in lParam, and the capture has already moved by then, as
    // captureSeen shows.
    EXPECT_EQ(FocusEvents(), (std::vector<Event>{{a1, WM_CAPTURECHANGED, 0, L(b1)}}));
    EXPECT_EQ(captureSeen, b1);
    EXPECT_EQ(SetCapture(b1), b1);
    EXPECT_TRUE(FocusEvents().empty());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(FocusEvents(), (std::vector<Event>{{b1, WM_CAPTURECHANGED, 0, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Releasing succeeds even when nobody holds the capture, and sends nothing.
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_TRUE(FocusEvents().empty());
}

TEST_F(FocusTest, APressActivatesItsTopLevelWindowButDoesNotFocus) {
    SetFocus(a1);
    PlaceCursor(310, 10);  // over b1
    Log().clear();
    Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
    Drain();
    const std::vector<Event> events = FocusEvents();
    ASSERT_FALSE(events.empty());
    // The question comes before any activation message. It goes to the pressed child, with the
    // top-level window in wParam and the hit code and mouse message packed in lParam.
    EXPECT_EQ(events.front(),
              (Event{b1, WM_MOUSEACTIVATE, W(b), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)}));
    EXPECT_EQ(GetActiveWindow(), b);
    bool clickActivated = false;
    for (const Event& e : events) {
        // The low word of wParam tells how the window was activated; a click gives WA_CLICKACTIVE
        // where SetActiveWindow gives WA_ACTIVE.
        if (e.hwnd == b && e.message == WM_ACTIVATE)
            clickActivated = LOWORD(e.wParam) == WA_CLICKACTIVE;
    }
    EXPECT_TRUE(clickActivated);
    EXPECT_NE(GetFocus(), b1);

    // A second press on the active window does not ask again.
    Send({Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 90000), Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 90001)});
    Drain();
    EXPECT_TRUE(Picked({WM_MOUSEACTIVATE}).empty());
}

TEST_F(FocusTest, MouseActivateAnswersDecideActivationAndWhetherThePressIsEaten) {
    struct Case {
        LRESULT answer;
        bool activates;
        bool pressArrives;
    };
    const Case cases[] = {{MA_ACTIVATE, true, true},
                          {MA_ACTIVATEANDEAT, true, false},
                          {MA_NOACTIVATE, false, true},
                          {MA_NOACTIVATEANDEAT, false, false}};
    DWORD time = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cases that activate leave B active, and a press on an active window asks nothing, so A
        // is made active again each time.
        SetActiveWindow(a);
        MouseActivateAnswers()[b1] = c.answer;
        PlaceCursor(310, 10);
        Log().clear();
        Send({Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, time),
              Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, time + 1)});
        // The presses fall at 100000, 110000 and so on, too far apart to pair into a double click.
        time += 10000;
        Drain();
        EXPECT_EQ(GetActiveWindow() == b, c.activates);
        EXPECT_EQ(Picked({WM_LBUTTONDOWN}).size(), c.pressArrives ? 1u : 0u);
        // Only the press can be eaten; the release arrives for all four answers.
        EXPECT_EQ(Picked({WM_LBUTTONUP}).size(), 1u);
    }
}

}  // namespace
}  // namespace queue_test
