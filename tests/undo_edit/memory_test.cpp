// Running out of memory while the control records a change, or while undo and redo move a command:
// every allocation of the operation is made to fail in turn, and after each failure the text and
// both stacks must be exactly as they were, no command lost or leaked (the sanitizer build checks
// the leaks).
#include "failing_allocator.h"
#include "palimp_fixture.h"

#include <functional>

namespace {

struct ExhaustionCase {
    const char* name;
    DWORD style;
    const WCHAR* initial;
    int selStart;
    int selEnd;
    std::function<void(PalimpTest&)> action;
    // Steps the successful operation adds to the undo stack (-1: undo, moving one back).
    int undoDelta;
};

// Names the case in test listings and failure messages.
void PrintTo(const ExhaustionCase& c, std::ostream* os) {
    *os << c.name;
}

using test_support::CaseName;

const ExhaustionCase kRecordingCases[] = {
    {"insertion", PalimpTest::kSingleLine, _T("abc"), 3, 3, [](PalimpTest& t) { t.Char(_T('x')); },
     1},
    {"replacement", PalimpTest::kSingleLine, _T("abcdef"), 1, 4,
     [](PalimpTest& t) { t.Char(_T('x')); }, 1},
    {"text from outside", PalimpTest::kMultiLine, _T("abc"), 0, 0,
     [](PalimpTest& t) { t.SetText(_T("new")); }, 1},
    {"cut", PalimpTest::kSingleLine, _T("abcdef"), 1, 4, [](PalimpTest& t) { t.Send(WM_CUT); }, 1},
    {"paste", PalimpTest::kMultiLine, _T("abc"), 1, 2, [](PalimpTest& t) { t.Send(WM_PASTE); }, 1},
    {"backspace character", PalimpTest::kSingleLine, _T("abc"), 2, 2,
     [](PalimpTest& t) { t.Char(8, 0); }, 1},
    {"backspace key over CR LF", PalimpTest::kMultiLine, _T("ab\r\ncd"), 4, 4,
     [](PalimpTest& t) {
         t.PressKey({{}, VK_BACK});
     },
     1},
    {"word deletion", PalimpTest::kSingleLine, _T("one two"), 7, 7,
     [](PalimpTest& t) {
         t.PressKey({{VK_CONTROL}, VK_BACK});
     },
     1},
};

// Allocations fail only in the control's own code: the EDIT window's procedure, below the control,
// runs with the failures paused.
class ExhaustionTest : public PalimpTest {
public:
    void CreateControl(DWORD style, const std::basic_string<WCHAR>& text) {
        Create(style, text);
        PutBelowPalimp(&PausingEditProc, s_pfnEditProc);
        m_palimp.m_bLiveAllocator = true;
        failing_allocator::SetLive(false);
    }

    void TearDown() override {
        failing_allocator::SetLive(true);
        PalimpTest::TearDown();
    }

private:
    static LRESULT CALLBACK PausingEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        failing_allocator::LiveScope notLive(false);
        return ::CallWindowProcW(s_pfnEditProc, hWnd, message, wParam, lParam);
    }

    static WNDPROC s_pfnEditProc;
};

WNDPROC ExhaustionTest::s_pfnEditProc = nullptr;

class MemoryTest : public ExhaustionTest, public ::testing::WithParamInterface<ExhaustionCase> {};

// Every allocation of the operation fails in turn; after each failure the text and both stacks are
// as they were. Then the operation runs with enough memory, and the history still undoes to the
// start and redoes to the latest text.
TEST_P(MemoryTest, RecordingFailsAsAWholeAndTheControlDoesNotChange) {
    const ExhaustionCase& c = GetParam();
    CreateControl(c.style, c.initial);
    SetClipboard(_T("pasted"));
    // A pending redo that a failed recording must leave in place.
    SetSel(0, 0);
    Char(_T('q'));
    Send(WM_UNDO);
    SetSel(c.selStart, c.selEnd);
    bool bCompleted = false;
    for (long n = 1; n < 5000 && !bCompleted; ++n) {
        const std::basic_string<WCHAR> before = Text();
        const size_t nUndo = m_palimp.UndoDepth();
        const size_t nRedo = m_palimp.RedoDepth();
        failing_allocator::FailAllocation(n);
        try {
            c.action(*this);
        } catch (CException* e) {  // from the pre-translation of a key
            e->Delete();
        }
        const bool bFailed = failing_allocator::Failed();
        failing_allocator::FailAllocation(0);
        Pump();
        // A failure that the layer below absorbed (the message functions' presenting of the
        // windows) lets the operation complete as a whole.
        const bool bAbsorbed =
            bFailed && Text() != before &&
            static_cast<long>(m_palimp.UndoDepth()) == static_cast<long>(nUndo) + c.undoDelta;
        if (!bFailed || bAbsorbed) {
            bCompleted = true;
            EXPECT_NE(Text(), before) << "the operation did its work once memory sufficed";
            EXPECT_EQ(static_cast<long>(m_palimp.UndoDepth()),
                      static_cast<long>(nUndo) + c.undoDelta);
            break;
        }
        ASSERT_EQ(Text(), before) << "allocation " << n << " failed";
        ASSERT_EQ(m_palimp.UndoDepth(), nUndo) << "allocation " << n << " failed";
        ASSERT_EQ(m_palimp.RedoDepth(), nRedo) << "allocation " << n << " failed";
        SetSel(c.selStart, c.selEnd);
    }
    EXPECT_TRUE(bCompleted);
    const std::basic_string<WCHAR> latest = Text();
    UndoAll();
    EXPECT_EQ(Text(), c.initial);
    RedoAll();
    EXPECT_EQ(Text(), latest);
}

INSTANTIATE_TEST_SUITE_P(Exhaustion, MemoryTest, ::testing::ValuesIn(kRecordingCases),
                         [](const ::testing::TestParamInfo<ExhaustionCase>& info) {
                             return CaseName(info.param.name);
                         });

// Replacement, set-text, selection and character commands, each undone and then redone while every
// allocation fails in turn: a failed move leaves the text and the command where they were.
TEST_F(ExhaustionTest, UndoAndRedoKeepTheCommandOnItsStackWhenTheyFail) {
    CreateControl(kMultiLine, _T("abcdef"));
    SetSel(1, 4);
    Char(_T('x'));
    SetText(_T("whole new text"));
    SetSel(0, 6);
    Send(WM_CLEAR);
    SetSel(3, 3);
    PressKey({{}, VK_DELETE});
    ASSERT_EQ(m_palimp.UndoDepth(), 4u);
    const std::basic_string<WCHAR> latest = Text();
    for (const UINT message : {static_cast<UINT>(WM_UNDO), static_cast<UINT>(ID_EDIT_REDO)}) {
        for (int nStep = 0; nStep < 4; ++nStep) {
            for (long n = 1; n < 5000; ++n) {
                const std::basic_string<WCHAR> before = Text();
                const size_t nUndo = m_palimp.UndoDepth();
                failing_allocator::FailAllocation(n);
                Send(message);
                const bool bFailed = failing_allocator::Failed();
                failing_allocator::FailAllocation(0);
                if (!bFailed) {
                    EXPECT_NE(Text(), before);
                    break;
                }
                ASSERT_EQ(Text(), before) << "allocation " << n;
                ASSERT_EQ(m_palimp.UndoDepth(), nUndo) << "allocation " << n;
                ASSERT_EQ(m_palimp.UndoDepth() + m_palimp.RedoDepth(), 4u);
            }
        }
        EXPECT_EQ(Text(), message == WM_UNDO ? _T("abcdef") : latest);
    }
}

// A change that fails inside the EDIT control's own processing (memory runs out while it copies a
// large pasted, replacing or set text) leaves no record: each allocation of a large block, the
// EDIT control's included, fails in turn, and after each failure either the text is as before and
// so are both stacks (the pending redo included), or the change happened and is one step.
struct FailedChangeCase {
    const char* name;
    DWORD style;
    int selStart;
    int selEnd;
    std::function<void(PalimpTest&)> action;
};

void PrintTo(const FailedChangeCase& c, std::ostream* os) {
    *os << c.name;
}

const std::basic_string<WCHAR>& LargeText() {
    static const std::basic_string<WCHAR> text(512 * 1024, _T('p'));  // 1 MiB
    return text;
}

const FailedChangeCase kFailedChangeCases[] = {
    {"paste over a selection", PalimpTest::kSingleLine, 1, 2,
     [](PalimpTest& t) { t.Send(WM_PASTE); }},
    {"paste multi-line", PalimpTest::kMultiLine, 1, 1, [](PalimpTest& t) { t.Send(WM_PASTE); }},
    {"replacesel", PalimpTest::kMultiLine, 0, 2,
     [](PalimpTest& t) {
         t.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(LargeText().c_str()));
     }},
    {"text set", PalimpTest::kSingleLine, 0, 0, [](PalimpTest& t) { t.SetText(LargeText()); }},
};

class FailedChangeTest : public PalimpTest,
                         public ::testing::WithParamInterface<FailedChangeCase> {};

TEST_P(FailedChangeTest, LeavesNoRecord) {
    const FailedChangeCase& c = GetParam();
    Create(c.style, _T("abc"));
    Send(EM_LIMITTEXT, 0);
    SetClipboard(LargeText());
    SetSel(0, 0);
    Char(_T('q'));
    Send(WM_UNDO);  // a pending redo
    bool bCompleted = false;
    int nFailures = 0;
    for (long n = 1; n < 200 && !bCompleted; ++n) {
        SetSel(c.selStart, c.selEnd);
        const std::basic_string<WCHAR> before = Text();
        const size_t nUndo = m_palimp.UndoDepth();
        const size_t nRedo = m_palimp.RedoDepth();
        const auto* pTopRedo = m_palimp.m_history.GetRedoStack().empty()
                                   ? nullptr
                                   : m_palimp.m_history.GetRedoStack().back();
        failing_allocator::FailAllocation(n, 256 * 1024);
        try {
            c.action(*this);
        } catch (CException* e) {
            e->Delete();
        }
        const bool bFailed = failing_allocator::Failed();
        failing_allocator::FailAllocation(0);
        bCompleted = !bFailed;
        nFailures += bFailed ? 1 : 0;
        const std::basic_string<WCHAR> after = Text();
        if (after == before) {
            ASSERT_EQ(m_palimp.UndoDepth(), nUndo) << "allocation " << n << ": a record was left";
            ASSERT_EQ(m_palimp.RedoDepth(), nRedo) << "allocation " << n;
            if (nRedo > 0) {
                ASSERT_EQ(m_palimp.m_history.GetRedoStack().back(), pTopRedo);
            }
            ASSERT_TRUE(bFailed) << "the operation changed nothing with enough memory";
            continue;
        }
        ASSERT_EQ(m_palimp.UndoDepth(), nUndo + 1) << "allocation " << n;
        ASSERT_EQ(m_palimp.RedoDepth(), 0u) << "allocation " << n;
        Send(WM_UNDO);
        ASSERT_EQ(Text(), before) << "allocation " << n;
        Send(ID_EDIT_REDO);
        ASSERT_EQ(Text(), after) << "allocation " << n;
        Send(WM_UNDO);
    }
    EXPECT_TRUE(bCompleted);
    EXPECT_GT(nFailures, 0);
}

INSTANTIATE_TEST_SUITE_P(Exhaustion, FailedChangeTest, ::testing::ValuesIn(kFailedChangeCases),
                         [](const ::testing::TestParamInfo<FailedChangeCase>& info) {
                             return CaseName(info.param.name);
                         });

// The control reads no more of a large clipboard than the room that the text limit leaves (and one
// unit more), whatever the clipboard holds.
class PasteRoomTest : public ExhaustionTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(PasteRoomTest, PasteReadsOnlyTheRoomTheLimitLeaves) {
    CreateControl(GetParam(), _T("ab"));
    Send(EM_LIMITTEXT, 100);
    SetSel(2, 2);
    SetClipboard(std::basic_string<WCHAR>(2 * 1024 * 1024, _T('p')));  // 4 MiB of text
    failing_allocator::ResetCount();
    Send(WM_PASTE);
    EXPECT_LT(failing_allocator::LiveBytes(), 16u * 1024u) << "bytes the control allocated";
    EXPECT_EQ(Text(), _T("ab") + std::basic_string<WCHAR>(98, _T('p')));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("ab"));
}

INSTANTIATE_TEST_SUITE_P(Styles, PasteRoomTest,
                         ::testing::Values(PalimpTest::kSingleLine, PalimpTest::kMultiLine));

}  // namespace
