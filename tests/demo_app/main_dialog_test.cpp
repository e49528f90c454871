// The main dialog as a person uses it: its start-up state, the two buttons and
// their undoable steps, the plain controls beside them, the keyboard interface,
// the ways to end it, the system menu, and the icon (its drawing when minimised is in
// layer_drawing_test.cpp).
#include <afxwin.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "demo_app/demo_fixture.h"

namespace {

using demo_test::DemoTest;
using demo_test::Press;
using demo_test::SelectionOf;
using demo_test::TextOf;
using demo_test::Type;

using Selection = std::pair<int, int>;

TEST_F(DemoTest, StartsWithTheInitialTextsAndEmptyHistories) {
    CreateModeless();
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_SINGLELINE)), _T("Single-line"));
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_MULTILINE)), _T("Multi-line"));
    EXPECT_EQ(TextOf(Item(IDC_EDIT_SINGLELINE)), _T(""));
    EXPECT_EQ(TextOf(Item(IDC_EDIT_MULTILINE)), _T(""));
    EXPECT_EQ(dialog.m_editSingleLine.m_hWnd, Item(IDC_PALIMP_SINGLELINE));
    EXPECT_EQ(dialog.m_editMultiLine.m_hWnd, Item(IDC_PALIMP_MULTILINE));
    EXPECT_EQ(GetFocus(), Item(IDC_PALIMP_SINGLELINE));
    for (int id : {IDC_PALIMP_SINGLELINE, IDC_PALIMP_MULTILINE}) {
        const std::basic_string<WCHAR> before = TextOf(Item(id));
        EXPECT_EQ(SendMessageW(Item(id), WM_UNDO, 0, 0), 1);
        SendMessageW(Item(id), ID_EDIT_REDO, 0, 0);
        EXPECT_EQ(TextOf(Item(id)),
                  before);  // nothing recorded during the initialisation
    }
}

TEST_F(DemoTest, SetTextIsOneUndoableStep) {
    CreateModeless();
    HWND single = Item(IDC_PALIMP_SINGLELINE);
    SendMessageW(Item(IDC_SET_SINGLELINE_TEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Text"));
    EXPECT_EQ(dialog.m_strSingleLine, CString(_T("Text")));
    SendMessageW(single, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Single-line"));
    EXPECT_EQ(SelectionOf(single), Selection(0, 11));  // the previous text, all selected
    SendMessageW(single, ID_EDIT_REDO, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Text"));
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_MULTILINE)), _T("Multi-line"));
}

TEST_F(DemoTest, PressingWhileTheControlShowsTextRecordsNothing) {
    CreateModeless();
    HWND single = Item(IDC_PALIMP_SINGLELINE);
    HWND button = Item(IDC_SET_SINGLELINE_TEXT);
    SendMessageW(button, BM_CLICK, 0, 0);
    SendMessageW(single, EM_SETSEL, 2, 2);
    SendMessageW(button, BM_CLICK, 0, 0);  // already "Text": nothing is written
    EXPECT_EQ(SelectionOf(single), Selection(2, 2));
    SendMessageW(single, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Single-line"));  // one step only
    SendMessageW(single, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Single-line"));

    // After the text changed again, the next press records again.
    SendMessageW(single, ID_EDIT_REDO, 0, 0);
    SendMessageW(single, EM_SETSEL, 4, 4);
    SendMessageW(single, WM_CHAR, _T('!'), 1);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Text"));
    SendMessageW(single, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(single), _T("Text!"));
}

TEST_F(DemoTest, SetTextOnOneControlLeavesTheOthersHistoryAloneWhateverItsLength) {
    CreateModeless();
    HWND multi = Item(IDC_PALIMP_MULTILINE);
    // A long text in the multi-line control, with a redo step waiting and the
    // caret in it.
    const std::basic_string<WCHAR> longText(300, _T('m'));
    SendMessageW(multi, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str()));
    SendMessageW(multi, WM_UNDO, 0, 0);
    SendMessageW(multi, ID_EDIT_REDO, 0, 0);
    SendMessageW(multi, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(multi), _T("Multi-line"));
    SendMessageW(multi, ID_EDIT_REDO, 0, 0);
    SendMessageW(multi, EM_SETSEL, 5, 5);

    SendMessageW(Item(IDC_SET_SINGLELINE_TEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(multi), longText);
    EXPECT_EQ(SelectionOf(multi), Selection(5, 5));  // not rewritten, caret where it was
    SendMessageW(multi, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(multi),
              _T("Multi-line"));  // the last step is still the 300 characters
}

TEST_F(DemoTest, TheMultiLineButtonReplacesLineBreaksToo) {
    CreateModeless();
    HWND multi = Item(IDC_PALIMP_MULTILINE);
    SendMessageW(multi, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(_T("one\r\ntwo\r\nthree")));
    SendMessageW(Item(IDC_SET_MULTILINE_TEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(multi), _T("Text"));
    EXPECT_EQ(SendMessageW(multi, EM_GETLINECOUNT, 0, 0), 1);
    SendMessageW(multi, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(multi), _T("one\r\ntwo\r\nthree"));
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_SINGLELINE)), _T("Single-line"));
}

TEST_F(DemoTest, PlainControlsKeepTheirOwnSingleLevelUndo) {
    CreateModeless();
    HWND plain = Item(IDC_EDIT_SINGLELINE);
    SetFocus(plain);
    Type(_T("ab"));
    Pump();
    SendMessageW(Item(IDC_SET_SINGLELINE_TEXT), BM_CLICK, 0, 0);
    SendMessageW(Item(IDC_SET_MULTILINE_TEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(plain), _T("ab"));
    EXPECT_EQ(TextOf(Item(IDC_EDIT_MULTILINE)), _T(""));
    SendMessageW(plain, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(plain), _T(""));
    SendMessageW(plain, WM_UNDO, 0, 0);  // undoing again redoes
    EXPECT_EQ(TextOf(plain), _T("ab"));
}

TEST_F(DemoTest, TypingIntoTheUpperControlsIsUndoneStepByStep) {
    CreateModeless();
    HWND single = Item(IDC_PALIMP_SINGLELINE);
    SendMessageW(single, EM_SETSEL, 11, 11);
    Type(_T("xy"));
    Pump();
    EXPECT_EQ(TextOf(single), _T("Single-linexy"));
    Press('Z', {VK_CONTROL});
    Pump();
    EXPECT_EQ(TextOf(single), _T("Single-linex"));
    Press('Y', {VK_CONTROL});
    Pump();
    EXPECT_EQ(TextOf(single), _T("Single-linexy"));
}

TEST_F(DemoTest, AltSAndAltTPressTheButtons) {
    CreateModeless();
    Press('S', {VK_MENU});
    Pump();
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_SINGLELINE)), _T("Text"));
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_MULTILINE)), _T("Multi-line"));
    Press('T', {VK_MENU});
    Pump();
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_MULTILINE)), _T("Text"));
}

TEST_F(DemoTest, TabAndShiftTabFollowTheTemplateOrder) {
    CreateModeless();
    const int order[] = {IDC_PALIMP_SINGLELINE, IDC_PALIMP_MULTILINE,    IDC_EDIT_SINGLELINE,
                         IDC_EDIT_MULTILINE,    IDC_SET_SINGLELINE_TEXT, IDC_SET_MULTILINE_TEXT};
    for (int i = 1; i <= 6; ++i) {
        Press(VK_TAB);
        Pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), order[i % 6]) << "after " << i << " tabs";
    }
    Press(VK_TAB, {VK_SHIFT});
    Pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SET_MULTILINE_TEXT);
}

// Ctrl+Tab is how a person types a tab into a multi-line control of a dialog (Tab alone
// moves on); in the undoable control it is one step like any other typed character.
TEST_F(DemoTest, CtrlTabTypesATabIntoAMultiLineControl) {
    CreateModeless();
    for (int id : {IDC_PALIMP_MULTILINE, IDC_EDIT_MULTILINE}) {
        SCOPED_TRACE(id);
        HWND edit = Item(id);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, 0);
        const std::basic_string<WCHAR> before = TextOf(edit);
        Press(VK_TAB, {VK_CONTROL});
        Pump();
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(TextOf(edit), _T("\t") + before);
        if (id == IDC_PALIMP_MULTILINE) {
            SendMessageW(edit, WM_UNDO, 0, 0);
            EXPECT_EQ(TextOf(edit), before);
        }
    }
}

// The context menus of the two CPalimp controls right after the start: Undo greyed and
// Redo not to be chosen; after one change Undo is enabled.
TEST_F(DemoTest, TheContextMenuFollowsTheHistory) {
    CreateModeless();
    struct Seen {
        UINT undoState = 0xFFFF, redoState = 0xFFFF;
        bool found = false;
    };
    auto openAndRead = [&](int id) {
        auto seen = std::make_shared<Seen>();
        testhost::SetIdleHandler([seen] {
            if (seen->found) return false;
            HWND menuWindow = FindWindowW(_T("#32768"), nullptr);
            HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            seen->found = menu != nullptr;
            // The Undo item has the id WM_UNDO; some systems' EDIT number it EM_UNDO, which
            // the control accepts as well.
            seen->undoState = GetMenuState(menu, WM_UNDO, MF_BYCOMMAND);
            if (seen->undoState == static_cast<UINT>(-1))
                seen->undoState = GetMenuState(menu, EM_UNDO, MF_BYCOMMAND);
            seen->redoState = GetMenuState(menu, ID_EDIT_REDO, MF_BYCOMMAND);
            Press(VK_ESCAPE);
            return true;
        });
        HWND edit = Item(id);
        SetFocus(edit);
        SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), -1);
        testhost::SetIdleHandler(nullptr);
        EXPECT_TRUE(seen->found);
        return *seen;
    };
    for (int id : {IDC_PALIMP_SINGLELINE, IDC_PALIMP_MULTILINE}) {
        const Seen fresh = openAndRead(id);
        ASSERT_NE(fresh.undoState, static_cast<UINT>(-1)) << id;
        EXPECT_NE(fresh.undoState & MF_GRAYED, 0u) << id;
        ASSERT_NE(fresh.redoState, static_cast<UINT>(-1)) << id;  // the added item is there
        EXPECT_NE(fresh.redoState & (MF_GRAYED | MF_DISABLED), 0u) << id;
    }
    SendMessageW(Item(IDC_SET_SINGLELINE_TEXT), BM_CLICK, 0, 0);
    const Seen changed = openAndRead(IDC_PALIMP_SINGLELINE);
    ASSERT_NE(changed.undoState, static_cast<UINT>(-1));
    EXPECT_EQ(changed.undoState & MF_GRAYED, 0u);
    EXPECT_EQ(TextOf(Item(IDC_PALIMP_SINGLELINE)), _T("Text"));  // Esc chose nothing
}

TEST_F(DemoTest, TheSystemMenuEndsWithTheAboutItemWhichDoesNothing) {
    CreateModeless();
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = static_cast<int>(menu->GetMenuItemCount());
    ASSERT_GE(count, 3);
    EXPECT_EQ(menu->GetMenuState(static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    CString label;
    EXPECT_EQ(menu->GetMenuString(static_cast<UINT>(count - 1), label, MF_BYPOSITION), 19);
    EXPECT_EQ(label, CString(_T("&About PalimpApp...")));
    EXPECT_EQ(menu->GetMenuItemID(count - 1), static_cast<UINT>(IDM_ABOUTBOX));

    SendMessageW(dialog.m_hWnd, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    Pump();
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
}

TEST_F(DemoTest, TheIconIsSetForBothSizesAndForDragging) {
    CreateModeless();
    ASSERT_NE(dialog.m_hIcon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog.m_hWnd, WM_GETICON, ICON_BIG, 0)),
              dialog.m_hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog.m_hWnd, WM_GETICON, ICON_SMALL, 0)),
              dialog.m_hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog.m_hWnd, WM_QUERYDRAGICON, 0, 0)),
              dialog.m_hIcon);
}

// ---- modal runs --------------------------------------------------------------------

// Enter ends the dialog with OK from each edit control, the multi-line ones included (they
// have no ES_WANTRETURN); OK reads the controls into the members first.
class DemoEnter : public DemoTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoEnter, EndsTheDialogWithOk) {
    const int id = GetParam();
    const INT_PTR result = RunModal(dialog, {[&] {
                                                 HWND edit = GetDlgItem(dialog.m_hWnd, id);
                                                 SetFocus(edit);
                                                 SendMessageW(edit, EM_SETSEL, 0, 0);
                                                 Type(_T("q"));
                                                 Press(VK_RETURN);
                                             },
                                             // Still open: end it with a value of our own.
                                             [&] { dialog.EndDialog(77); }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_strSingleLine,
              CString(id == IDC_PALIMP_SINGLELINE ? _T("qSingle-line") : _T("Single-line")));
    EXPECT_EQ(dialog.m_strMultiLine,
              CString(id == IDC_PALIMP_MULTILINE ? _T("qMulti-line") : _T("Multi-line")));
}

INSTANTIATE_TEST_SUITE_P(Controls, DemoEnter,
                         ::testing::Values(IDC_PALIMP_SINGLELINE, IDC_PALIMP_MULTILINE,
                                           IDC_EDIT_SINGLELINE, IDC_EDIT_MULTILINE),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                                 case IDC_PALIMP_SINGLELINE:
                                     return "PalimpSingleLine";
                                 case IDC_PALIMP_MULTILINE:
                                     return "PalimpMultiLine";
                                 case IDC_EDIT_SINGLELINE:
                                     return "EditSingleLine";
                                 default:
                                     return "EditMultiLine";
                             }
                         });

// The multi-line boxes handle the dialog's keys themselves: Esc still cancels from each of
// them, and Ctrl+Enter breaks the line (in the undoable box as one step) without ending it.
TEST_F(DemoTest, EscAndCtrlEnterInTheMultiLineBoxes) {
    for (int id : {IDC_PALIMP_MULTILINE, IDC_EDIT_MULTILINE}) {
        demo_test::TestDialog fresh;
        const INT_PTR result = RunModal(fresh, {[&] {
                                            SetFocus(GetDlgItem(fresh.m_hWnd, id));
                                            Press(VK_ESCAPE);
                                        }});
        EXPECT_EQ(result, IDCANCEL) << id;
    }
    std::basic_string<WCHAR> broken;
    std::basic_string<WCHAR> undone;
    demo_test::TestDialog fresh;
    const INT_PTR result =
        RunModal(fresh, {[&] {
                             HWND edit = GetDlgItem(fresh.m_hWnd, IDC_PALIMP_MULTILINE);
                             SetFocus(edit);
                             SendMessageW(edit, EM_SETSEL, 0, 0);
                             Press(VK_RETURN, {VK_CONTROL});
                         },
                         [&] {
                             HWND edit = GetDlgItem(fresh.m_hWnd, IDC_PALIMP_MULTILINE);
                             broken = TextOf(edit);
                             Press('Z', {VK_CONTROL});
                         },
                         [&] {
                             undone = TextOf(GetDlgItem(fresh.m_hWnd, IDC_PALIMP_MULTILINE));
                             Press(VK_ESCAPE);
                         }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(broken, _T("\r\nMulti-line"));
    EXPECT_EQ(undone, _T("Multi-line"));
}

struct CancelCase {
    const char* name;
    std::deque<std::function<void(HWND)>> steps;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class DemoCancel : public DemoTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DemoCancel, EndsTheDialogWithCancel) {
    std::deque<std::function<void()>> steps;
    for (const auto& step : GetParam().steps) steps.push_back([&] { step(dialog.m_hWnd); });
    EXPECT_EQ(RunModal(dialog, steps), IDCANCEL);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoCancel,
    ::testing::Values(
        CancelCase{"Esc", {[](HWND) { Press(VK_ESCAPE); }}},
        CancelCase{"SystemMenuClose",
                   {[](HWND dlg) { PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }}},
        CancelCase{"CloseMessage", {[](HWND dlg) { PostMessageW(dlg, WM_CLOSE, 0, 0); }}},
        // Alt+Space opens the system menu; Close is chosen by its mnemonic.
        CancelCase{"AltSpaceThenC",
                   {[](HWND) { Press(VK_SPACE, {VK_MENU}); }, [](HWND) { Press('C'); }}}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// Alt+F4, the shortcut that the system menu shows beside Close, ends the dialog with
// IDCANCEL wherever the focus is.
TEST_F(DemoTest, AltF4EndsTheDialogFromEachControl) {
    for (int id : {IDC_PALIMP_SINGLELINE, IDC_PALIMP_MULTILINE, IDC_EDIT_SINGLELINE,
                   IDC_EDIT_MULTILINE, IDC_SET_SINGLELINE_TEXT}) {
        SCOPED_TRACE(id);
        demo_test::TestDialog fresh;
        const INT_PTR result = RunModal(fresh, {[&] {
                                                    SetFocus(GetDlgItem(fresh.m_hWnd, id));
                                                    Press(VK_F4, {VK_MENU});
                                                },
                                                // Still open: end it with a value of our own.
                                                [&] { fresh.EndDialog(77); }});
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(fresh.m_hWnd, nullptr);
    }
}

// A dialog whose initial exchange fails.
class CBrokenExchangeDialog : public demo_test::TestDialog {
protected:
    void DoDataExchange(CDataExchange* pDX) override {
        TestDialog::DoDataExchange(pDX);
        pDX->Fail();
    }
};

TEST_F(DemoTest, AFailingInitialExchangeClosesTheDialogAtOnceWithMinusOne) {
    CBrokenExchangeDialog broken;
    // No step is needed: the modal loop never runs.
    EXPECT_EQ(RunModal(broken, {}), -1);
    EXPECT_EQ(broken.m_hWnd, nullptr);
    EXPECT_EQ(broken.m_editSingleLine.m_hWnd, nullptr);
}

// The About item, chosen from the system menu by its mnemonic or by moving up from the first
// item (the highlight wraps round to the last) and pressing Enter, closes the menu and
// leaves the dialog open.
struct AboutChoice {
    const char* name;
    std::vector<WORD> keys;
};

void PrintTo(const AboutChoice& c, std::ostream* os) {
    *os << c.name;
}

class DemoAbout : public DemoTest, public ::testing::WithParamInterface<AboutChoice> {};

TEST_P(DemoAbout, ChoosingAboutFromTheSystemMenuDoesNothing) {
    bool stillOpen = false;
    std::deque<std::function<void()>> steps = {[] { Press(VK_SPACE, {VK_MENU}); }};
    for (WORD key : GetParam().keys) steps.push_back([key] { Press(key); });
    steps.push_back([&] {
        stillOpen = IsWindowVisible(dialog.m_hWnd) && GetActiveWindow() == dialog.m_hWnd &&
                    FindWindowW(_T("#32768"), nullptr) == nullptr;
        Press(VK_ESCAPE);
    });
    const INT_PTR result = RunModal(dialog, std::move(steps));
    EXPECT_TRUE(stillOpen);  // the menu closed, the dialog stayed, nothing else opened
    EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Ways, DemoAbout,
                         ::testing::Values(AboutChoice{"Mnemonic", {'A'}},
                                           AboutChoice{"UpToTheLastItem", {VK_UP, VK_RETURN}}),
                         [](const ::testing::TestParamInfo<AboutChoice>& info) {
                             return info.param.name;
                         });

TEST_F(DemoTest, ButtonsWorkInsideTheModalLoop) {
    std::basic_string<WCHAR> seen;
    const INT_PTR result =
        RunModal(dialog, {
                             [] { Press('S', {VK_MENU}); },
                             [&] {
                                 seen = TextOf(GetDlgItem(dialog.m_hWnd, IDC_PALIMP_SINGLELINE));
                                 SetFocus(GetDlgItem(dialog.m_hWnd, IDC_PALIMP_SINGLELINE));
                                 Press('Z', {VK_CONTROL});
                             },
                             [] { Press(VK_RETURN); },
                         });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, _T("Text"));
    EXPECT_EQ(dialog.m_strSingleLine,
              CString(_T("Single-line")));  // the undo came first
}

}  // namespace
