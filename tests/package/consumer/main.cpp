// Uses an undoable edit control the way a program would: a parent window, a child Edit
// window, a CPalimp attached to it, changes through messages, then undo and redo, then the
// library's calls: groups, the save point, bounds and typing runs.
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

    // The library's own calls: a group of program changes is one step, the save point follows
    // undo and redo, a bound drops the oldest steps, and the parent hears of each change.
    control.EmptyHistory();
    control.SetSavePoint();
    Expect(!control.CanUndo() && control.GetUndoCount() == 0, "an emptied history");
    {
        CPalimp::CUndoGroup group(control);
        control.SetSel(0, -1);
        control.ReplaceSel(_T("one"));
        control.SetSel(3, 3);
        control.ReplaceSel(_T(" two"));
    }
    Expect(TextOf(control) == u"one two" && control.GetUndoCount() == 1, "a group is one step");
    Expect(control.GetModify() && !control.IsAtSavePoint(), "modified after the group");
    Expect(control.Undo() && TextOf(control) == u"replaced", "undo of the group");
    Expect(!control.GetModify(), "back at the save point");
    Expect(control.Redo() && TextOf(control) == u"one two", "redo of the group");
    CPalimp::CStep step;
    Expect(control.GetUndoStep(0, step) && step.nParts == 2, "the view shows the group's parts");

    control.SetUndoLimit(2);
    control.SetMergeTyping(TRUE);
    for (WCHAR ch : std::u16string(u" three four")) control.SendMessage(WM_CHAR, ch, 1);
    Expect(control.GetUndoCount() == 2 && control.GetDroppedCount() > 0,
           "the bound keeps two steps");
    control.Undo();
    Expect(TextOf(control) == u"one two three ", "typing runs undo a word at a time");

    control.UnsubclassWindow();
    DestroyWindow(parent);
    std::printf(g_failures == 0 ? "consumer: all checks passed\n" : "consumer: %d failed\n",
                g_failures);
    return g_failures == 0 ? 0 : 1;
}
