// Dialog 102 made by the dialog manager straight from the program's compiled resources:
// CreateDialogParamW and DialogBoxParamW read the template as the resource compiler wrote
// it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource.h"
#include "win32/host.h"

namespace {

// Both tests build the dialog from the module's own resources and pass this procedure to the
// dialog manager. It answers WM_INITDIALOG with TRUE, which leaves the first focus to the dialog
// manager, and ends the dialog with the command's id on OK or Cancel. One test walks the children
// of a modeless dialog in order and compares each with a table; the other runs a modal dialog that
// an idle handler closes with Esc. The fixture calls ResetDesktop after each test.
INT_PTR CALLBACK CancelOnCommand(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Holds up to 63 units and the NUL; longer text would be cut. The zeroed buffer makes a failed
// read give an empty string.
std::u16string Text(HWND hwnd) {
    WCHAR buffer[64] = {};
    GetWindowTextW(hwnd, buffer, 64);
    return buffer;
}

class DialogResourceTest : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT has left the test body early.
    void TearDown() override { win32host::ResetDesktop(); }
};

TEST_F(DialogResourceTest, TheMainDialogComesFromItsResource) {
    HWND dlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PALIMPAPP_DIALOG),
                                  nullptr, CancelOnCommand, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(dlg), u"PalimpApp");
    EXPECT_TRUE(IsWindowVisible(dlg));
    // The group box comes first in the template but is no tab stop, so the focus goes to the first
    // edit control.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_PALIMP_SINGLELINE));

    struct Expected {
        int id;
        const char16_t* text;
        RECT units;
    };
    // The rows stand in template order, which the GW_HWNDNEXT walk follows. The units are edges,
    // not sizes: a control at 17, 20 that is 221 by 14 has right 238 and bottom 34.
    const Expected expected[] = {
        {0xFFFF, u"CPalimp controls", {7, 7, 306, 111}},
        {IDC_PALIMP_SINGLELINE, u"", {17, 20, 238, 34}},
        {IDC_PALIMP_MULTILINE, u"", {17, 41, 237, 102}},
        {0xFFFF, u"CEdit controls", {7, 117, 306, 221}},
        {IDC_EDIT_SINGLELINE, u"", {17, 131, 297, 145}},
        {IDC_EDIT_MULTILINE, u"", {17, 151, 297, 212}},
        {IDC_SET_SINGLELINE_TEXT, u"&Set text", {245, 20, 295, 34}},
        {IDC_SET_MULTILINE_TEXT, u"Set &text", {246, 42, 296, 56}},
    };
    HWND child = GetWindow(dlg, GW_CHILD);
    for (const Expected& e : expected) {
        ASSERT_NE(child, nullptr) << e.id;
        // The mask makes an id of -1 compare equal to 0xFFFF, the id given here for the group
        // boxes.
        EXPECT_EQ(GetDlgCtrlID(child) & 0xFFFF, e.id);
        EXPECT_EQ(Text(child), e.text) << e.id;
        RECT r{};
        GetWindowRect(child, &r);
        // GetWindowRect answers in screen coordinates; mapping both corners into the dialog's
        // client area makes them comparable with MapDialogRect's pixels.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        RECT want = e.units;
        ASSERT_TRUE(MapDialogRect(dlg, &want));
        EXPECT_TRUE(EqualRect(&r, &want)) << e.id;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr);

    // Where the template puts it: the dialog manager does not centre a dialog at 0, 0 that
    // asks for no centring (the framework's dialog does that after its initialisation).
    RECT window{};
    GetWindowRect(dlg, &window);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
}

TEST_F(DialogResourceTest, DialogBoxRunsTheResourceUntilEsc) {
    int idleCalls = 0;
    win32host::SetIdleHandler([&idleCalls] {
        // Sends Esc on the first idle call only; later calls return false.
        if (idleCalls++ > 0) return false;
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        return true;
    });
    // Esc becomes a WM_COMMAND with IDCANCEL in the modal loop, and CancelOnCommand hands that id
    // to EndDialog, which makes it the return value.
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PALIMPAPP_DIALOG),
                              nullptr, CancelOnCommand, 0),
              IDCANCEL);
    // The handler refers to the local idleCalls, so it must be gone before the test returns.
    win32host::SetIdleHandler(nullptr);
}

}  // namespace
