// Acceptance checks of the program as a person drives it: keys that end the dialog and
// the history of the undoable controls across the buttons.
#include "demo_fixture.h"

#include <vector>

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

// A button held down keeps its whole caption, the mnemonic's underline included: the
// caption only moves by a pixel, so it has as much ink as before.
TEST_F(DemoTest, AButtonHeldDownKeepsItsMnemonicUnderline) {
    GTEST_SKIP() << "not supported yet: a held-down caption of a 22-pixel default button reaches "
                    "its focus rectangle";
    CreateModeless();
    auto ink = [](HWND button) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(win32host::ReadWindowPixels(button, pixels, width, height));
        int dark = 0;
        for (int y = 4; y < height - 4; ++y)
            for (int x = 4; x < width - 4; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200) ++dark;
            }
        return dark;
    };
    for (int id : {IDC_SET_SINGLELINE_TEXT, IDC_SET_MULTILINE_TEXT}) {
        SCOPED_TRACE(id);
        HWND button = Item(id);
        SetFocus(button);  // as a press with the mouse gives it
        const int up = ink(button);
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
        const int down = ink(button);
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        EXPECT_GT(up, 0);
        EXPECT_NEAR(down, up, 2);
    }
}

}  // namespace
