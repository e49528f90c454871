// CDialog and data exchange on a dialog made from an in-memory template: the object is
// attached while the dialog is created, OnInitDialog's initial exchange subclasses and
// fills the controls, DDX_Text writes only a changed text (compared whole), OK and
// Cancel end the dialog, and commands the dialog does not handle reach the application.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mfc/mfc_fixture.h"
#include "win32/dialog_template_builder.h"

namespace {

using namespace testing_dialogs;

// Counts the WM_SETTEXTs that reach it.
class CCountingEdit : public CEdit {
public:
    int setTexts = 0;

protected:
    // The count is raised before CEdit handles the message, so a write counts even if the control
    // then refuses it. Messages arrive here only once the control is subclassed; earlier writes
    // are not counted.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETTEXT) ++setTexts;
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

class CExchangeDlg : public CDialog {
public:
    CCountingEdit m_edit;
    CString m_text = u"init";
    int m_number = 7;
    bool m_exchangeMissingControl = false;
    std::vector<std::string> ends;

    // One function serves both directions, and pDX says which. DDX_Control comes first so that the
    // edit is already subclassed when DDX_Text writes to it; in the other order the initial "init"
    // would go uncounted.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 100, m_edit);
        DDX_Text(pDX, 100, m_text);
        DDX_Text(pDX, 101, m_number);
        // The template holds only ids 100 and 101, so asking for 999 makes the exchange fail. It
        // stands last, so the two real controls are exchanged before the failure.
        if (m_exchangeMissingControl) DDX_Text(pDX, 999, m_text);
    }

protected:
    // The call is recorded before the base class runs, because CDialog::OnOK reads the controls
    // through UpdateData(TRUE) and then ends the dialog.
    void OnOK() override {
        ends.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        ends.push_back("cancel");
        CDialog::OnCancel();
    }
};

class DialogTest : public mfc_test::MfcTest {
protected:
    // The base SetUp runs first, then the template is built in memory. Its two edit ids, 100 and
    // 101, must stay in step with DoDataExchange.
    void SetUp() override {
        MfcTest::SetUp();
        bytes = DialogTemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 200,
                                      100, u"Exchange")
                    .Font(8, u"MS Shell Dlg")
                    .Item(Control(Ord(kEdit), Str(u""), 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5,
                                  5, 100, 12))
                    .Item(Control(Ord(kEdit), Str(u""), 101, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5,
                                  20, 100, 12))
                    .BuildEx();
    }
    // Creates a modeless dialog, so control returns to the test without a modal loop. The bytes
    // belong to the fixture and outlive the call, and one template can serve several dialogs.
    BOOL Create(CExchangeDlg& dlg) {
        return dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()));
    }
    std::vector<BYTE> bytes;
};

TEST_F(DialogTest, CreationAttachesTheDialogAndTheInitialExchangeFillsTheControls) {
    CExchangeDlg dlg;
    ASSERT_TRUE(Create(dlg));
    ASSERT_NE(dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    // The handle map alone would not prove that messages reach the object; the window procedure
    // must be the framework's too.
    EXPECT_EQ(GetWindowLongPtrW(dlg.m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
    EXPECT_EQ(dlg.m_edit.m_hWnd, GetDlgItem(dlg.m_hWnd, 100));
    EXPECT_EQ(TextOf(dlg.m_edit.m_hWnd), CString(u"init"));
    EXPECT_EQ(dlg.m_edit.setTexts, 1);
    EXPECT_EQ(TextOf(GetDlgItem(dlg.m_hWnd, 101)), CString(u"7"));
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
}

TEST_F(DialogTest, WritingSkipsATextEqualToTheControlsWholeText) {
    CExchangeDlg dlg;
    ASSERT_TRUE(Create(dlg));
    // Each UpdateData runs DDX_Control again. The saved procedure shows whether an already
    // attached control was left as it was.
    const LONG_PTR proc = GetWindowLongPtrW(dlg.m_edit.m_hWnd, GWLP_WNDPROC);
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.m_edit.setTexts, 1);  // unchanged: nothing written
    EXPECT_EQ(GetWindowLongPtrW(dlg.m_edit.m_hWnd, GWLP_WNDPROC), proc);  // no second subclass

    // The count goes from 1 to 2 because 300 x's differ from "init", and stays at 2 when the same
    // text is exchanged again.
    CString longText(u'x', 300);
    dlg.m_text = longText;
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.m_edit.setTexts, 2);
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.m_edit.setTexts, 2);  // 300 equal characters: still not written again

    // Only index 290 changes, so a comparison that stopped at 255 characters would find the texts
    // equal and leave the count at 2.
    dlg.m_text.SetAt(290, u'y');  // a difference past the first 255 characters
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.m_edit.setTexts, 3);
    EXPECT_EQ(TextOf(dlg.m_edit.m_hWnd), dlg.m_text);
}

TEST_F(DialogTest, ReadingTakesTheWholeTextAndRejectsABadNumber) {
    CExchangeDlg dlg;
    ASSERT_TRUE(Create(dlg));
    const CString longText(u'L', 1000);
    // The text is set in the control directly, so m_text keeps its old value until
    // UpdateData(TRUE) fetches it.
    SetWindowTextW(dlg.m_edit.m_hWnd, longText);
    HWND number = GetDlgItem(dlg.m_hWnd, 101);
    // Blanks on both sides of the number are accepted: "  -42 " is read as -42.
    SetWindowTextW(number, u"  -42 ");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_text, longText);
    EXPECT_EQ(dlg.m_number, -42);

    // The trailing x makes the whole text invalid. The number is not cut to 12, and the member
    // keeps its last good value, -42.
    SetWindowTextW(number, u"12x");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_number, -42);
    EXPECT_EQ(GetFocus(), number);  // the failing control gets the focus, its text selected
    DWORD start = 0, end = 0;
    // EM_GETSEL returns the selection through the two pointers. For the three characters of "12x",
    // a full selection is 0 to 3.
    SendMessageW(number, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST_F(DialogTest, AMissingControlFailsTheExchangeAndIsReported) {
    CExchangeDlg dlg;
    ASSERT_TRUE(Create(dlg));
    // Set only after creation, so the initial exchange succeeds and the failure belongs to the
    // UpdateData call below.
    dlg.m_exchangeMissingControl = true;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(DialogTest, AFailingInitialExchangeEndsTheDialog) {
    CExchangeDlg dlg;
    // Set before creation this time, so the exchange made from OnInitDialog is the one that fails.
    dlg.m_exchangeMissingControl = true;
    ::testing::internal::CaptureStderr();
    Create(dlg);
    ::testing::internal::GetCapturedStderr();
    // Either outcome is accepted: the window is already gone, or it still exists but is not shown.
    // The result of Create is therefore not checked.
    EXPECT_TRUE(dlg.m_hWnd == nullptr || !IsWindowVisible(dlg.m_hWnd));
}

TEST_F(DialogTest, OkReadsTheControlsAndCancelDoesNot) {
    struct Case {
        WORD id;
        const char* end;
        const char16_t* text;  // m_text afterwards
    } cases[] = {{IDOK, "ok", u"typed"}, {IDCANCEL, "cancel", u"init"}};
    for (const Case& c : cases) {
        // A new dialog for each case starts with an empty record and "init" in m_text, so the OK
        // case cannot affect the Cancel case.
        CExchangeDlg dlg;
        ASSERT_TRUE(Create(dlg));
        SetWindowTextW(dlg.m_edit.m_hWnd, u"typed");
        // This is the message a button click would send; the result 1 says that the command was
        // handled.
        EXPECT_EQ(dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED), 0), 1);
        EXPECT_EQ(dlg.ends, std::vector<std::string>{c.end});
        EXPECT_EQ(dlg.m_text, CString(c.text));
        EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd));  // a modeless dialog is hidden
    }
}

TEST_F(DialogTest, EscThroughThePumpReachesOnCancel) {
    CExchangeDlg dlg;
    ASSERT_TRUE(Create(dlg));
    // Keys go to the window with the focus, so it must lie inside the dialog. Dialog key handling
    // then turns Esc into IDCANCEL, which leads to OnCancel.
    SetFocus(dlg.m_edit.m_hWnd);
    Press(VK_ESCAPE);
    PumpAll();
    EXPECT_EQ(dlg.ends, std::vector<std::string>{"cancel"});
}

// A dialog whose OnInitDialog may place it itself.
class CPlacedDlg : public CDialog {
public:
    bool m_moveDuringInit = false;

    BOOL OnInitDialog() override {
        // The move comes before the base call, so the dialog has already left the origin when the
        // initialisation finishes. SWP_NOSIZE and SWP_NOZORDER make the zero size and the null
        // window handle count for nothing.
        if (m_moveDuringInit) SetWindowPos(nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return CDialog::OnInitDialog();
    }
};

// Each row changes one condition of the rule. Position 0, 0 leads to centring only without an
// owner, WS_CHILD, DS_ABSALIGN or a move in OnInitDialog, while DS_CENTER centres from 10, 10 as
// well.
TEST_F(DialogTest, ATopLevelDialogAtTheOriginOpensCentredInTheWorkArea) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    enum class Parent { none, owner, child };
    struct Case {
        const char* what;
        DWORD style;
        short x, y;
        Parent parent;
        bool moveDuringInit;
        bool classic;  // the older template form, without the extended header
        bool centred;
    };
    const Case cases[] = {
        {"at 0, 0 without owner", 0, 0, 0, Parent::none, false, false, true},
        {"at 0, 0 without owner, older template", 0, 0, 0, Parent::none, false, true, true},
        {"elsewhere", 0, 10, 10, Parent::none, false, false, false},
        {"at 0, 0 with an owner", 0, 0, 0, Parent::owner, false, false, false},
        {"a child at 0, 0", WS_CHILD, 0, 0, Parent::child, false, false, false},
        {"DS_ABSALIGN at 0, 0", DS_ABSALIGN, 0, 0, Parent::none, false, false, false},
        {"DS_ABSALIGN at 0, 0, older template", DS_ABSALIGN, 0, 0, Parent::none, false, true,
         false},
        {"moved by OnInitDialog", 0, 0, 0, Parent::none, true, false, false},
        {"DS_CENTER elsewhere", DS_CENTER, 10, 10, Parent::none, false, false, true},
    };
    for (const Case& c : cases) {
        // WS_CHILD and WS_POPUP exclude each other, so the popup and caption styles are added only
        // to rows that are not children.
        DWORD style = c.style | WS_VISIBLE | (c.style & WS_CHILD ? 0 : WS_POPUP | WS_CAPTION);
        DialogTemplateBuilder builder(style, c.x, c.y, 200, 100, u"Placed");
        builder.Font(8, u"MS Shell Dlg");
        std::vector<BYTE> placed = c.classic ? builder.BuildClassic() : builder.BuildEx();
        // The owner and child rows get the same kind of window here; WS_CHILD in the dialog's
        // style decides which relation it becomes.
        HWND parent = c.parent == Parent::none ? nullptr : CreateParent();
        CPlacedDlg dlg;
        dlg.m_moveDuringInit = c.moveDuringInit;
        ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(placed.data()),
                                       parent ? CWnd::FromHandle(parent) : nullptr))
            << c.what;
        RECT r{};
        GetWindowRect(dlg.m_hWnd, &r);
        // Integer halves drop the fraction, for example 1025 / 2 gives 512, so a difference of one
        // pixel still counts as centred.
        const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
        const bool centred = std::abs((r.left + r.right) / 2 - cx) <= 1 &&
                             std::abs((r.top + r.bottom) / 2 - cy) <= 1;
        EXPECT_EQ(centred, c.centred) << c.what << ": " << r.left << "," << r.top;
        if (c.moveDuringInit) {
            EXPECT_EQ(r.left, 3) << c.what;
            EXPECT_EQ(r.top, 4) << c.what;
        } else if (!c.centred && c.x == 0 && c.y == 0) {
            // Left where the template put it: the corner of the screen, or of the parent's
            // or owner's client area.
            POINT origin{0, 0};
            // Without DS_ABSALIGN the template's position counts from the client area of the
            // parent or owner. With no parent the origin stays at the screen's 0, 0.
            if (parent && !(c.style & DS_ABSALIGN)) ClientToScreen(parent, &origin);
            EXPECT_EQ(r.left, origin.x) << c.what;
            EXPECT_EQ(r.top, origin.y) << c.what;
        }
        EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd)) << c.what;
        // The dialog goes first, because destroying its parent or owner would destroy it as well.
        dlg.DestroyWindow();
        if (parent) DestroyWindow(parent);
    }
}

// An application whose map routes ID_HELP to the framework's handler, with the help
// viewer replaced by a record of its requests.
class CHelpApp : public CWinApp {
public:
    std::vector<UINT> helpRequests;
    // Only the command is kept; the data argument is ignored and no viewer is started.
    void WinHelp(DWORD_PTR, UINT nCmd) override { helpRequests.push_back(nCmd); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

TEST_F(DialogTest, HelpGoesFromTheDialogToTheApplication) {
    // The application is declared before the dialog, so it exists for the dialog's whole life and
    // is destroyed after it.
    CHelpApp app;
    CExchangeDlg dlg;
    ASSERT_TRUE(Create(dlg));
    app.m_pMainWnd = &dlg;
    // CExchangeDlg has no entry for ID_HELP, so the command travels on to the application's map.
    // The result 1 shows that a handler was found there.
    EXPECT_EQ(dlg.SendMessage(WM_COMMAND, ID_HELP, 0), 1);
    EXPECT_EQ(app.helpRequests, std::vector<UINT>{HELP_FINDER});

    // F1: WM_HELP becomes the ID_HELP command of the main window.
    HELPINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(dlg.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(app.helpRequests.size(), 2u);

    // This time the key starts in a child control, so the help request has to climb from the edit
    // to the dialog before it becomes a command.
    SetFocus(dlg.m_edit.m_hWnd);
    Press(VK_F1);
    PumpAll();
    EXPECT_EQ(app.helpRequests.size(), 3u);

    // With Ctrl held, F1 is not the help command.
    BYTE keys[256] = {};
    // The high bit, 0x80, marks a key as held down in the keyboard state. The request count must
    // stay at 3.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    dlg.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(app.helpRequests.size(), 3u);
    // dlg is destroyed before app. If it were still the main window then, its destruction would
    // post WM_QUIT.
    app.m_pMainWnd = nullptr;
}

}  // namespace
