// Acceptance checks of the program as a person drives it: keys that end the dialog and
// the history of the undoable controls across the buttons.
#include "demo_fixture.h"

namespace {

using namespace demo_test;

// Alt+F4, the shortcut that the system menu shows beside Close, ends the dialog with
// IDCANCEL wherever the focus is.
TEST_F(DemoTest, AltF4EndsTheDialogFromEachControl) {
    for (int id : {IDC_PALIMP_SINGLELINE, IDC_PALIMP_MULTILINE, IDC_EDIT_SINGLELINE,
                   IDC_EDIT_MULTILINE, IDC_SET_SINGLELINE_TEXT}) {
        SCOPED_TRACE(id);
        TestDialog fresh;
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

// Ctrl+Tab is how a person types a tab into a multi-line control of a dialog (Tab alone
// moves on); in the undoable control it is one step like any other typed character.
TEST_F(DemoTest, CtrlTabTypesATabIntoAMultiLineControl) {
    CreateModeless();
    for (int id : {IDC_PALIMP_MULTILINE, IDC_EDIT_MULTILINE}) {
        SCOPED_TRACE(id);
        HWND edit = Item(id);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, 0);
        const std::u16string before = TextOf(edit);
        Press(VK_TAB, {VK_CONTROL});
        Pump();
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(TextOf(edit), u"\t" + before);
        if (id == IDC_PALIMP_MULTILINE) {
            SendMessageW(edit, WM_UNDO, 0, 0);
            EXPECT_EQ(TextOf(edit), before);
        }
    }
}

}  // namespace
