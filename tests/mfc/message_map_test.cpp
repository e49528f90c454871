// Message maps: dispatch to the entry of the most derived class, chaining to the base's
// map, the handlers' parameters cracked from wParam and lParam, command routing, and the
// default processing that an unhandled message reaches.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/mfc_fixture.h"

namespace {

// Records what each handler received.
struct Calls {
    std::vector<std::string> names;
    HWND wnd = nullptr;
    CPoint point;
    // The handlers share these fields for different parameters, so they hold the values of the
    // last handler that wrote them. Clearing names does not reset them.
    UINT a = 0, b = 0, c = 0;
    LPARAM l = 0;
};

// Handles three messages, of which CDerivedWnd maps only WM_SYSCOMMAND again. The other two can
// reach these handlers only by chaining.
class CBaseWnd : public CWnd {
public:
    Calls calls;

protected:
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) {
        calls.names.push_back("base:context");
        // The handle is stored instead of the pointer because the CWnd may be a temporary wrapper
        // that does not outlive the message.
        calls.wnd = pWnd == nullptr ? nullptr : pWnd->m_hWnd;
        calls.point = pos;
    }
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
        calls.names.push_back("base:idle");
        calls.a = nWhy;
        calls.wnd = pWho == nullptr ? nullptr : pWho->m_hWnd;
    }
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) {
        calls.names.push_back("base:syscommand");
        calls.a = nID;
        calls.l = lParam;
    }
    DECLARE_MESSAGE_MAP()
};

// The second macro argument links this map to CWnd's, where the search goes on when no entry here
// matches.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_CONTEXTMENU()
ON_WM_ENTERIDLE()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
protected:
    // This hides the base function and does not override it; the map entry in this class is what
    // selects it. The base version is not called, so the message ends here.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) {
        calls.names.push_back("derived:syscommand");
        calls.a = nID;
        calls.l = lParam;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        calls.names.push_back("size");
        calls.a = nType;
        calls.b = static_cast<UINT>(cx);
        calls.c = static_cast<UINT>(cy);
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        calls.names.push_back("keydown");
        calls.a = nChar, calls.b = nRepCnt, calls.c = nFlags;
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        calls.names.push_back("lbuttondown");
        calls.a = nFlags;
        calls.point = point;
    }
    afx_msg HCURSOR OnQueryDragIcon() {
        calls.names.push_back("querydragicon");
        // The value only has to be recognisable when it comes back as the message result; it is
        // not used as a cursor.
        return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(0x1234));
    }
    afx_msg void OnSetFocus(CWnd* pOldWnd) {
        calls.names.push_back("setfocus");
        calls.wnd = pOldWnd == nullptr ? nullptr : pOldWnd->m_hWnd;
    }
    afx_msg LRESULT OnUser(WPARAM wParam, LPARAM lParam) {
        calls.names.push_back("user");
        // Weighting wParam by 100 keeps the parameters apart: 3 and 4 give 304, and swapped they
        // would give 403.
        return static_cast<LRESULT>(wParam * 100) + lParam;
    }
    afx_msg void OnClickedFirst() { calls.names.push_back("clicked:1"); }
    afx_msg void OnChangeFirst() { calls.names.push_back("change:1"); }
    // One function serves the ids 200 to 209, so it needs the id as a parameter, unlike the
    // handlers for a single id.
    afx_msg void OnCommandRange(UINT nID) {
        calls.names.push_back("range");
        calls.a = nID;
    }
    DECLARE_MESSAGE_MAP()
};

// The notification entries match on both code and id, so id 1 can have one handler for a click and
// another for a change.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_SYSCOMMAND()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_QUERYDRAGICON()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_USER + 7, OnUser)
ON_BN_CLICKED(1, &CDerivedWnd::OnClickedFirst)
ON_EN_CHANGE(1, &CDerivedWnd::OnChangeFirst)
ON_COMMAND_RANGE(200, 209, &CDerivedWnd::OnCommandRange)
END_MESSAGE_MAP()

class MessageMapTest : public mfc_test::MfcTest {
protected:
    // The fixture's own SetUp comes first, then the window is created, and only then can wnd
    // subclass it. From there on, messages sent to hwnd pass through the maps.
    void SetUp() override {
        MfcTest::SetUp();
        hwnd = CreateParent();
        ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    }
    HWND hwnd = nullptr;
    CDerivedWnd wnd;
};

TEST_F(MessageMapTest, BaseEntriesAreReachedThroughTheChain) {
    HWND other = CreateParent();
    // -5 is packed into the low word as 0xFFFB. Read without its sign it would come out as 65531.
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(other), MAKELPARAM(-5, 300));
    EXPECT_EQ(wnd.calls.names, std::vector<std::string>{"base:context"});
    EXPECT_EQ(wnd.calls.wnd, other);
    EXPECT_EQ(wnd.calls.point, CPoint(-5, 300));  // signed coordinates

    // The record still holds the context menu call, so only its last name is compared.
    SendMessageW(hwnd, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(wnd.calls.names.back(), "base:idle");
    EXPECT_EQ(wnd.calls.a, static_cast<UINT>(MSGF_MENU));
    EXPECT_EQ(wnd.calls.wnd, other);
}

TEST_F(MessageMapTest, TheMostDerivedEntryWins) {
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(1, 2));
    // Comparing the whole list also shows that the base class's entry for the same message did not
    // run.
    EXPECT_EQ(wnd.calls.names, std::vector<std::string>{"derived:syscommand"});
    EXPECT_EQ(wnd.calls.a, static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(wnd.calls.l, MAKELPARAM(1, 2));
    EXPECT_TRUE(IsWindow(hwnd));  // the handler did not pass SC_CLOSE on
}

TEST_F(MessageMapTest, HandlersGetTheirParametersCracked) {
    SendMessageW(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
    EXPECT_EQ(wnd.calls.a, static_cast<UINT>(SIZE_MAXIMIZED));
    EXPECT_EQ(wnd.calls.b, 640u);
    EXPECT_EQ(wnd.calls.c, 480u);

    // The low word of lParam is the repeat count, 3, and the high word holds the flags, 0x4153.
    SendMessageW(hwnd, WM_KEYDOWN, VK_DELETE, MAKELPARAM(3, 0x4153));
    EXPECT_EQ(wnd.calls.a, static_cast<UINT>(VK_DELETE));
    EXPECT_EQ(wnd.calls.b, 3u);       // repeat count
    EXPECT_EQ(wnd.calls.c, 0x4153u);  // the flags word

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, -7));
    EXPECT_EQ(wnd.calls.a, static_cast<UINT>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(wnd.calls.point, CPoint(12, -7));

    // These two check the way back: what the handler returns must become the result of
    // SendMessageW.
    EXPECT_EQ(SendMessageW(hwnd, WM_QUERYDRAGICON, 0, 0), 0x1234);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 7, 3, 4), 304);

    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(wnd.calls.names.back(), "setfocus");
    EXPECT_EQ(wnd.calls.wnd, nullptr);  // no previous focus: a null CWnd*
}

TEST_F(MessageMapTest, CommandsAndNotificationsAreRoutedByCodeAndId) {
    // The button's id is 1, yet it also serves as sender in the rows for id 2 and for edit codes.
    // Routing goes by the code and id in wParam, not by the kind of window in lParam.
    HWND button = CreateChild(hwnd, 1);
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        const char* handler;  // nullptr: nothing handles it
        LRESULT result;
    } cases[] = {
        {MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(button), "clicked:1", 1},
        {MAKEWPARAM(1, EN_CHANGE), reinterpret_cast<LPARAM>(button), "change:1", 1},
        {MAKEWPARAM(1, 0), 0, "clicked:1", 1},  // a menu command with the same id
        {MAKEWPARAM(205, 0), 0, "range", 1},
        {MAKEWPARAM(210, 0), 0, nullptr, 0},
        {MAKEWPARAM(2, BN_CLICKED), reinterpret_cast<LPARAM>(button), nullptr, 0},
        {MAKEWPARAM(1, EN_UPDATE), reinterpret_cast<LPARAM>(button), nullptr, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that a command without a handler leaves the list empty.
        wnd.calls.names.clear();
        EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, c.wParam, c.lParam), c.result);
        if (c.handler == nullptr)
            EXPECT_TRUE(wnd.calls.names.empty()) << wnd.calls.names.front();
        else
            EXPECT_EQ(wnd.calls.names, std::vector<std::string>{c.handler});
    }
    // 205 is left from the range row. Id 210 lies just past the end of the range, and had it
    // reached the handler it would have replaced this value.
    EXPECT_EQ(wnd.calls.a, 205u);
}

TEST_F(MessageMapTest, UnmappedMessagesReachTheWindowsOwnProcedure) {
    // No map in the chain handles WM_SETTEXT, so it goes on to the procedure the window had before
    // it was subclassed. That procedure stores the text, which is then read back.
    EXPECT_TRUE(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"through")));
    EXPECT_EQ(TextOf(hwnd), CString(u"through"));
    EXPECT_TRUE(wnd.calls.names.empty());
}

TEST_F(MessageMapTest, FindMessageEntryWalksTheChain) {
    // GetMessageMap is protected, so a derived struct makes it reachable. Probe declares no map of
    // its own and therefore returns CDerivedWnd's.
    struct Probe : CDerivedWnd {
        const AFX_MSGMAP* Map() const { return GetMessageMap(); }
    } probe;
    const AFX_MSGMAP* map = probe.Map();
    ASSERT_NE(AfxFindMessageEntry(map, WM_CONTEXTMENU, 0, 0), nullptr);  // from CBaseWnd
    ASSERT_NE(AfxFindMessageEntry(map, WM_NCDESTROY, 0, 0), nullptr);    // from CWnd
    // No class in the chain has an entry for WM_PAINT, so the search runs to its end and gives
    // null.
    EXPECT_EQ(AfxFindMessageEntry(map, WM_PAINT, 0, 0), nullptr);
    // For WM_COMMAND the last two arguments are the notification code and the id. The signature
    // found, AfxSigCmd_v, is that of a command handler without parameters, such as OnClickedFirst.
    EXPECT_EQ(AfxFindMessageEntry(map, WM_COMMAND, BN_CLICKED, 1)->nSig,
              static_cast<UINT_PTR>(AfxSigCmd_v));
}

}  // namespace
