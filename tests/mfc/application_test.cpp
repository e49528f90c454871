// CWinApp and the entry point: the one application object, InitInstance's result deciding
// between ExitInstance and the message loop, the exit code, the main-window rule, and the
// registry key that is only named.
#include <afxwin.h>
#include <afxwinappex.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/mfc_fixture.h"

namespace {

class CScriptedApp : public CWinAppEx {
public:
    explicit CScriptedApp(BOOL initResult) : CWinAppEx(TRUE), m_initResult(initResult) {}
    std::vector<std::string> calls;
    BOOL InitInstance() override {
        calls.push_back("init");
        if (m_initResult) PostQuitMessage(5);  // the loop ends at once
        return m_initResult;
    }
    int ExitInstance() override {
        calls.push_back("exit");
        return CWinAppEx::ExitInstance() + 100;
    }

private:
    BOOL m_initResult;
};

class ApplicationTest : public mfc_test::MfcTest {};

TEST_F(ApplicationTest, TheEntryPointFollowsInitInstance) {
    struct Case {
        BOOL initResult;
        int exitCode;  // ExitInstance's: the quit code (or 0) plus 100
    } cases[] = {{FALSE, 100}, {TRUE, 105}};
    for (const Case& c : cases) {
        CScriptedApp app(c.initResult);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxGetThread(), &app);
        EXPECT_EQ(AfxWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW), c.exitCode);
        EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "exit"}));
        EXPECT_EQ(app.m_hInstance, GetModuleHandleW(nullptr));
        EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleW(nullptr));
        EXPECT_NE(app.m_pszAppName, nullptr);  // named after the executable
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW), -1);
}

TEST_F(ApplicationTest, DestroyingTheMainWindowEndsTheLoop) {
    CWinApp app(u"Test");
    CWnd main;
    ASSERT_TRUE(main.SubclassWindow(CreateParent()));
    app.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    main.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(ApplicationTest, SetRegistryKeyOnlyNamesTheKey) {
    CWinApp app(u"Named");
    EXPECT_EQ(CString(AfxGetAppName()), CString(u"Named"));
    EXPECT_EQ(app.m_pszRegistryKey, nullptr);
    app.SetRegistryKey(u"Local AppWizard-Generated Applications");
    EXPECT_EQ(CString(app.m_pszRegistryKey), CString(u"Local AppWizard-Generated Applications"));
    EXPECT_EQ(CString(app.m_pszProfileName), CString(u"Named"));
}

}  // namespace
