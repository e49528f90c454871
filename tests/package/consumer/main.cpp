// Uses an undoable edit control the way a program would: a parent window, a child Edit
// window, a CPalimp attached to it, changes through messages, then undo and redo.
// Exits 0 when text, caret and selection come back as expected.
#include <afxwin.h>

#include <cstdio>
#include <string>

#include "Palimp.h"
#include "PalimpCommands.h"

namespace {

int g_failures = 0;

void Expect(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++g_failures;
    }
}

std::u16string TextOf(CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return std::u16string(static_cast<LPCWSTR>(text));
}

void Selection(CWnd& wnd, DWORD& start, DWORD& end) {
    wnd.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}

}  // namespace

int main() {
    HWND parent = CreateWindowExW(0, _T("#32770"), _T("Consumer"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, _T("Edit"), _T(""), WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                300, 24, parent, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    CPalimp control;
    control.SubclassWindow(edit);

    for (WCHAR ch : std::u16string(u"abc")) control.SendMessage(WM_CHAR, ch, 1);
    Expect(TextOf(control) == u"abc", "typing gives abc");

    control.SendMessage(EM_SETSEL, 0, 2);
    control.SendMessage(WM_CUT);
    Expect(TextOf(control) == u"c", "cut leaves c");

    control.SetWindowText(_T("replaced"));
    Expect(TextOf(control) == u"replaced", "text set from outside");

    control.SendMessage(WM_UNDO);
    DWORD start = 0, end = 0;
    Selection(control, start, end);
    Expect(TextOf(control) == u"c" && start == 0 && end == 1, "undo of the set text selects all");

    control.SendMessage(WM_UNDO);
    Selection(control, start, end);
    Expect(TextOf(control) == u"abc" && start == 0 && end == 2, "undo of the cut selects ab");

    for (int i = 0; i < 3; ++i) control.SendMessage(WM_UNDO);
    Expect(TextOf(control).empty(), "undoing everything empties the control");

    for (int i = 0; i < 5; ++i) control.SendMessage(ID_EDIT_REDO);
    Expect(TextOf(control) == u"replaced", "redoing everything gives the latest text");

    control.UnsubclassWindow();
    DestroyWindow(parent);
    std::printf(g_failures == 0 ? "consumer: all checks passed\n" : "consumer: %d failed\n",
                g_failures);
    return g_failures == 0 ? 0 : 1;
}
