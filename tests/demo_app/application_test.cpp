// The application object: its start-up runs the dialog modally, and closing the
// dialog in any way ends the program through ExitInstance with the framework's
// exit code; ID_HELP is routed to the framework's help handler.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "PalimpApp.h"
#include "demo_app/demo_fixture.h"

namespace {

using demo_test::Press;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testhost::UseHeadlessDisplay();
        testhost::ResetDesktop();
    }
    void TearDown() override {
        testhost::SetIdleHandler(nullptr);
        testhost::ResetDesktop();
    }
};

TEST_F(ApplicationTest, TheOneApplicationObjectIsTheApp) {
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_TRUE(theApp.IsKindOf(RUNTIME_CLASS(CWinAppEx)));
    EXPECT_TRUE(theApp.m_bResourceSmartUpdate);
}

TEST_F(ApplicationTest, ClosingTheDialogEndsTheProgram) {
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        SetUp();
        HWND seen = nullptr;
        bool done = false;  // outside the handler, which the platform may copy
        testhost::SetIdleHandler([&] {
            if (done) return false;
            seen = FindWindowW(nullptr, _T("PalimpApp"));
            Press(key);
            done = true;
            return true;
        });
        const int exitCode = AfxWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
        EXPECT_EQ(exitCode, 0);
        EXPECT_NE(seen, nullptr);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);  // the main window went away ...
        MSG msg;
        EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT,
                                 PM_REMOVE));  // ... and quit
        EXPECT_EQ(CString(theApp.m_pszRegistryKey),
                  CString(_T("Local AppWizard-Generated Applications")));
    }
}

TEST_F(ApplicationTest, StringsLoadFromTheProgramsResources) {
    CString about;
    EXPECT_TRUE(about.LoadString(IDS_ABOUTBOX));
    EXPECT_EQ(about, CString(_T("&About PalimpApp...")));
    EXPECT_EQ(CString(MAKEINTRESOURCEW(IDS_ABOUTBOX)), about);
    CString kept(_T("kept"));
    EXPECT_FALSE(kept.LoadString(4321));  // no such string: unchanged
    EXPECT_EQ(kept, CString(_T("kept")));
    EXPECT_NE(theApp.LoadIcon(IDR_MAINFRAME), nullptr);
}

TEST_F(ApplicationTest, HelpIsRoutedToTheFrameworksHandler) {
    AFX_CMDHANDLERINFO info{};
    ASSERT_TRUE(theApp.OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &theApp);
    EXPECT_TRUE(info.pmf == static_cast<AFX_PMSG>(&CWinApp::OnHelp));
    EXPECT_FALSE(theApp.OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
}

}  // namespace
