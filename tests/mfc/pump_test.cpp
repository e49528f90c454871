// The framework's message loop: every queued message is offered to the pre-translate
// walk (target first, then each parent up to the top-level window) before translation
// and dispatch; a consumed message is neither translated nor dispatched. The modal loop
// pumps the same way until EndModalLoop.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/mfc_fixture.h"

namespace {

using mfc_test::MfcTest;

struct Walk {
    std::vector<std::string> visits;  // "name:message" for every key-down offered
};

// A window object that logs the WM_KEYDOWNs offered to it and can consume them.
template <typename Base>
class CWalker : public Base {
public:
    CWalker(Walk& walk, std::string name) : walk_(walk), name_(std::move(name)) {}
    bool consume = false;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        walk_.visits.push_back(name_);
        return consume;
    }

private:
    Walk& walk_;
    std::string name_;
};

class PumpTest : public MfcTest {
protected:
    void SetUp() override {
        MfcTest::SetUp();
        top = CreateParent();
        middle = CreateChild(top, 10);
        edit = CreateEdit(middle, 11);
        ASSERT_TRUE(topObject.SubclassWindow(top));
        ASSERT_TRUE(middleObject.SubclassWindow(middle));
        ASSERT_TRUE(editObject.SubclassWindow(edit));
        SetFocus(edit);
    }
    Walk walk;
    HWND top = nullptr, middle = nullptr, edit = nullptr;
    CWalker<CWnd> topObject{walk, "top"};
    CWalker<CWnd> middleObject{walk, "middle"};
    CWalker<CEdit> editObject{walk, "edit"};
};

TEST_F(PumpTest, TheTargetIsAskedFirstThenEachParentAndTheKeyIsTranslated) {
    Press('A');
    PumpAll();
    EXPECT_EQ(walk.visits, (std::vector<std::string>{"edit", "middle", "top"}));
    EXPECT_EQ(TextOf(edit), CString(u"a"));  // translated into WM_CHAR and dispatched
}

TEST_F(PumpTest, AConsumingParentStopsTheWalkAndTheTranslation) {
    middleObject.consume = true;
    Press('A');
    PumpAll();
    EXPECT_EQ(walk.visits, (std::vector<std::string>{"edit", "middle"}));
    EXPECT_EQ(TextOf(edit), CString(u""));  // no WM_KEYDOWN, so no WM_CHAR either
}

TEST_F(PumpTest, AConsumingTargetIsTheOnlyOneAsked) {
    editObject.consume = true;
    Press('B');
    PumpAll();
    EXPECT_EQ(walk.visits, std::vector<std::string>{"edit"});
    EXPECT_EQ(TextOf(edit), CString(u""));
}

TEST_F(PumpTest, WindowsWithoutAnObjectAreSkippedAndTheWalkEndsAtTheTopLevelWindow) {
    middleObject.UnsubclassWindow();
    // An owned top-level window: its owner is not a parent, so the walk stops at it.
    HWND popup = CreateWindowExW(0, mfc_test::kParentClass, u"popup", WS_POPUP | WS_VISIBLE, 0, 0,
                                 50, 50, top, nullptr, GetModuleHandleW(nullptr), nullptr);
    CWalker<CWnd> popupObject(walk, "popup");
    ASSERT_TRUE(popupObject.SubclassWindow(popup));
    HWND popupEdit = CreateEdit(popup, 1);
    CWalker<CEdit> popupEditObject(walk, "popup-edit");
    ASSERT_TRUE(popupEditObject.SubclassWindow(popupEdit));

    SetFocus(edit);
    Press('C');
    PumpAll();
    SetFocus(popupEdit);
    Press('D');
    PumpAll();
    EXPECT_EQ(walk.visits, (std::vector<std::string>{"edit", "top", "popup-edit", "popup"}));
    EXPECT_EQ(TextOf(popupEdit), CString(u"d"));
}

TEST_F(PumpTest, WalkPreTranslateTreeStopsAtTheGivenWindow) {
    MSG msg{edit, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(middle, &msg));
    EXPECT_EQ(walk.visits, (std::vector<std::string>{"edit", "middle"}));
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(nullptr, nullptr));
}

// With an application, the thread's PreTranslateMessage runs the walk.
class CThreadApp : public CWinApp {
public:
    int offered = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) ++offered;
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

TEST_F(PumpTest, WithAnApplicationTheThreadOffersTheMessage) {
    CThreadApp app;
    Press('E');
    PumpAll();
    EXPECT_EQ(app.offered, 1);
    EXPECT_EQ(walk.visits, (std::vector<std::string>{"edit", "middle", "top"}));
    EXPECT_EQ(TextOf(edit), CString(u"e"));
}

// A PreTranslateMessage that runs out of memory (a key handler, say).
class CFailingWalker : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'F') AfxThrowMemoryException();
        return FALSE;
    }
};

TEST_F(PumpTest, AnExceptionFromPreTranslateMessageIsReportedAndTheLoopGoesOn) {
    editObject.UnsubclassWindow();
    CFailingWalker failing;
    ASSERT_TRUE(failing.SubclassWindow(edit));
    ::testing::internal::CaptureStderr();
    Press('F');
    Press('G');
    PumpAll();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Out of memory"), std::string::npos);
    EXPECT_EQ(TextOf(edit), CString(u"g"));  // the failed key did nothing, the next one typed
}

TEST_F(PumpTest, PumpMessageReturnsFalseAtQuit) {
    PostQuitMessage(3);
    EXPECT_FALSE(AfxPumpMessage());
}

// A modal loop: ended by a handler that runs for a message the idle notification posts.
class CModalWnd : public CWnd {
public:
    int idleNotifications = 0;
    bool visibleAtEnd = false;

protected:
    afx_msg LRESULT OnFinish(WPARAM wParam, LPARAM) {
        visibleAtEnd = IsWindowVisible() != FALSE;
        EndModalLoop(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
ON_MESSAGE(WM_USER + 1, OnFinish)
END_MESSAGE_MAP()

class COwnerWnd : public CWnd {
public:
    HWND modal = nullptr;
    std::vector<UINT> reasons;

protected:
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
        reasons.push_back(nWhy);
        if (pWho != nullptr && pWho->m_hWnd == modal) ::PostMessageW(modal, WM_USER + 1, 42, 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

TEST_F(PumpTest, RunModalLoopShowsOnIdleTellsTheOwnerAndEndsWithTheResult) {
    COwnerWnd owner;
    HWND ownerWindow = CreateParent();
    ASSERT_TRUE(owner.SubclassWindow(ownerWindow));
    HWND hidden = CreateWindowExW(0, mfc_test::kParentClass, u"modal", WS_POPUP, 0, 0, 50, 50,
                                  ownerWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    CModalWnd modal;
    ASSERT_TRUE(modal.SubclassWindow(hidden));
    owner.modal = hidden;
    EXPECT_EQ(modal.RunModalLoop(MLF_SHOWONIDLE), 42);
    EXPECT_TRUE(modal.visibleAtEnd);
    EXPECT_EQ(owner.reasons, std::vector<UINT>{MSGF_DIALOGBOX});
    EXPECT_FALSE(modal.ContinueModal());
}

TEST_F(PumpTest, RunModalLoopEndsWhenItsWindowIsDestroyed) {
    HWND window = CreateParent();
    CModalWnd modal;
    ASSERT_TRUE(modal.SubclassWindow(window));
    PostMessageW(window, WM_CLOSE, 0, 0);  // the default WM_CLOSE destroys the window
    EXPECT_EQ(modal.RunModalLoop(MLF_NOIDLEMSG), -1);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
