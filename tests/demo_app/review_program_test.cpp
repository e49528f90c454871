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

}  // namespace
