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
    const char16_t* initial;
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

std::string CaseName(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

const ExhaustionCase kRecordingCases[] = {
    {"insertion", PalimpTest::kSingleLine, u"abc", 3, 3, [](PalimpTest& t) { t.Char(u'x'); }, 1},
    {"replacement", PalimpTest::kSingleLine, u"abcdef", 1, 4, [](PalimpTest& t) { t.Char(u'x'); },
     1},
    {"text from outside", PalimpTest::kMultiLine, u"abc", 0, 0,
     [](PalimpTest& t) { t.SetText(u"new"); }, 1},
    {"cut", PalimpTest::kSingleLine, u"abcdef", 1, 4, [](PalimpTest& t) { t.Send(WM_CUT); }, 1},
    {"paste", PalimpTest::kMultiLine, u"abc", 1, 2, [](PalimpTest& t) { t.Send(WM_PASTE); }, 1},
    {"backspace character", PalimpTest::kSingleLine, u"abc", 2, 2,
     [](PalimpTest& t) { t.Char(8, 0); }, 1},
    {"backspace key over CR LF", PalimpTest::kMultiLine, u"ab\r\ncd", 4, 4,
     [](PalimpTest& t) {
         t.PressKey({{}, VK_BACK});
     },
     1},
    {"word deletion", PalimpTest::kSingleLine, u"one two", 7, 7,
     [](PalimpTest& t) {
         t.PressKey({{VK_CONTROL}, VK_BACK});
     },
     1},
};

// Allocations fail only in the control's own code: the EDIT window's procedure, below the control,
// runs with the failures paused.
class ExhaustionTest : public PalimpTest {
public:
    void CreateControl(DWORD style, const std::u16string& text) {
        Create(style, text);
        m_palimp.UnsubclassWindow();
        s_pfnEditProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PausingEditProc)));
        ASSERT_TRUE(m_palimp.SubclassWindow(m_hEdit));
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
    SetClipboard(u"pasted");
    // A pending redo that a failed recording must leave in place.
    SetSel(0, 0);
    Char(u'q');
    Send(WM_UNDO);
    SetSel(c.selStart, c.selEnd);
    bool bCompleted = false;
    for (long n = 1; n < 5000 && !bCompleted; ++n) {
        const std::u16string before = Text();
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
        if (!bFailed) {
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
    const std::u16string latest = Text();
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
    CreateControl(kMultiLine, u"abcdef");
    SetSel(1, 4);
    Char(u'x');
    SetText(u"whole new text");
    SetSel(0, 6);
    Send(WM_CLEAR);
    SetSel(3, 3);
    PressKey({{}, VK_DELETE});
    ASSERT_EQ(m_palimp.UndoDepth(), 4u);
    const std::u16string latest = Text();
    for (const UINT message : {static_cast<UINT>(WM_UNDO), static_cast<UINT>(ID_EDIT_REDO)}) {
        for (int nStep = 0; nStep < 4; ++nStep) {
            for (long n = 1; n < 5000; ++n) {
                const std::u16string before = Text();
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
        EXPECT_EQ(Text(), message == WM_UNDO ? u"abcdef" : latest);
    }
}

}  // namespace
