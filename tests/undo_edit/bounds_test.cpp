// Bounds on the history: by steps and by the bytes that the commands hold. A recording that passes
// a bound drops the oldest steps, and the parent is told; undo then stops at the oldest kept step.
#include "palimp_fixture.h"

namespace {

WORD g_nLastCode = 0;
int g_nDroppedNotes = 0;

LRESULT CALLBACK CountingParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == PALIMPN_STEPSDROPPED) ++g_nDroppedNotes;
    if (message == WM_COMMAND) g_nLastCode = HIWORD(wParam);
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// The bytes that the commands of both stacks hold, counted afresh.
size_t CountedBytes(const CTestPalimp& control) {
    size_t nBytes = 0;
    for (const auto* pCommand : control.m_history.GetUndoStack())
        nBytes += pCommand->GetHeapBytes();
    for (const auto* pCommand : control.m_history.GetRedoStack())
        nBytes += pCommand->GetHeapBytes();
    return nBytes;
}

TEST_F(PalimpTest, AStepLimitDropsTheOldestStepsAndSaysSo) {
    Create(kSingleLine, _T(""));
    g_nDroppedNotes = 0;
    ::SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingParentProc));
    m_palimp.SetUndoLimit(3);
    Type(_T("abc"));
    EXPECT_EQ(g_nDroppedNotes, 0);
    EXPECT_EQ(m_palimp.GetDroppedCount(), 0u);
    Type(_T("de"));
    EXPECT_EQ(m_palimp.GetUndoCount(), 3);
    EXPECT_EQ(m_palimp.GetDroppedCount(), 2u);
    EXPECT_EQ(g_nDroppedNotes, 2) << "one notification per recording that dropped";
    UndoAll();
    EXPECT_EQ(Text(), _T("ab")) << "undo stops at the oldest kept step";
    RedoAll();
    EXPECT_EQ(Text(), _T("abcde"));
    // Lowering the bound drops at once; 0 removes it.
    m_palimp.SetUndoLimit(1);
    EXPECT_EQ(m_palimp.GetUndoCount(), 1);
    EXPECT_EQ(g_nDroppedNotes, 3);
    m_palimp.SetUndoLimit(0);
    Type(_T("fgh"));
    EXPECT_EQ(m_palimp.GetUndoCount(), 4);
    EXPECT_EQ(m_palimp.GetDroppedCount(), 4u);
}

TEST_F(PalimpTest, AMemoryLimitCountsTheBytesTheCommandsHold) {
    Create(kMultiLine, _T(""));
    const std::basic_string<WCHAR> big(1000, _T('x'));
    SetText(big);  // one step holding the empty text
    Type(_T("ab"));
    EXPECT_EQ(m_palimp.GetUndoMemoryUsed(), CountedBytes(m_palimp));
    Send(WM_UNDO);
    Send(WM_UNDO);
    Send(WM_UNDO);  // the set-text step now holds the 1000 units
    EXPECT_EQ(m_palimp.GetUndoMemoryUsed(), CountedBytes(m_palimp));
    EXPECT_GE(m_palimp.GetUndoMemoryUsed(), 2000u);
    RedoAll();
    EXPECT_EQ(m_palimp.GetUndoMemoryUsed(), CountedBytes(m_palimp));

    // A bound below what the history holds drops steps from the oldest until it holds (the newest
    // step is always kept).
    SetSel(0, 1000);
    Send(WM_CUT);  // a step holding 1000 units
    const size_t nNewest = m_palimp.TopUndo()->GetHeapBytes();
    m_palimp.SetUndoMemoryLimit(nNewest + 1);
    EXPECT_EQ(m_palimp.GetUndoCount(), 1);
    EXPECT_LE(m_palimp.GetUndoMemoryUsed(), nNewest + 1);
    EXPECT_EQ(m_palimp.GetUndoMemoryUsed(), CountedBytes(m_palimp));
    Type(_T("z"));
    EXPECT_EQ(m_palimp.GetUndoCount(), 1) << "the cut went to make room for the typing";
    UndoAll();
    EXPECT_EQ(Text(), _T("xx"));
}

// Dropping the step that the save point follows moves the save point to the new start; dropping
// past a save point at the start loses it.
TEST_F(PalimpTest, DroppedStepsAndTheSavePoint) {
    Create(kSingleLine, _T(""));
    m_palimp.SetUndoLimit(2);
    Char('a');
    m_palimp.SetSavePoint();
    Type(_T("bc"));  // 'a' dropped: the saved state "a" is now the start
    UndoAll();
    EXPECT_EQ(Text(), _T("a"));
    EXPECT_TRUE(m_palimp.IsAtSavePoint());
    RedoAll();
    Char('d');  // 'b' dropped: "a" cannot be reached any more
    UndoAll();
    EXPECT_EQ(Text(), _T("ab"));
    EXPECT_FALSE(m_palimp.IsAtSavePoint());
}

}  // namespace
