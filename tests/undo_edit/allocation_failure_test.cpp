// Running out of memory anywhere in an operation on the control: the control's own code, the EDIT
// window's procedure below it, the framework and the platform. Each operation runs on a fresh
// control once for every allocation it makes, the 1st, 2nd, … of them failing, until a run needs no
// failure. After each failure nothing has crashed; the operation either did not happen (everything
// as before) or happened exactly as it does with enough memory, and a memory exception reached the
// caller only in the first case; and the history agrees with the text: undoing everything gives the
// text the control started with, redoing everything the text it has now. The sanitizer builds'
// leak checker sees every run.
#include "failing_allocator.h"
#include "palimp_fixture.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

using String = std::basic_string<WCHAR>;

struct Snapshot {
    String text;
    std::pair<int, int> sel;
    size_t nUndo;
    size_t nRedo;

    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << Printable(s.text.substr(0, 40)) << (s.text.size() > 40 ? "…" : "") << " ("
        << s.text.size() << " units), selection " << s.sel.first << "-" << s.sel.second << ", undo "
        << s.nUndo << ", redo " << s.nRedo;
}

struct FailureCase {
    const char* name;
    DWORD style;
    const WCHAR* initial;
    // Before the operation: one change recorded ("q" typed at the start), and undone when a redo
    // is to be pending.
    bool bUndoFirst;
    int selStart;
    int selEnd;
    std::function<void(PalimpTest&)> action;
    bool bChanges = true;  // with enough memory, the operation changes the text or the history
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

using test_support::CaseName;

constexpr DWORD kMulti = PalimpTest::kMultiLine;
constexpr DWORD kSingle = PalimpTest::kSingleLine;

KeyChord Chord(std::vector<WORD> modifiers, WORD vk) {
    return KeyChord{std::move(modifiers), vk};
}

const FailureCase kCases[] = {
    {"typing at the caret", kSingle, _T("abc"), false, 3, 3, [](PalimpTest& t) { t.Char('x'); }},
    {"typing over a selection", kSingle, _T("abcdef"), false, 1, 4,
     [](PalimpTest& t) { t.Char('x'); }},
    {"typing through the keyboard", kMulti, _T("abc"), false, 1, 1,
     [](PalimpTest& t) { t.PressKey(Chord({}, 'K')); }},
    {"Backspace", kMulti, _T("ab\r\ncd"), false, 4, 4,
     [](PalimpTest& t) { t.PressKey(Chord({}, VK_BACK)); }},
    {"Delete", kSingle, _T("abc"), false, 1, 1,
     [](PalimpTest& t) { t.PressKey(Chord({}, VK_DELETE)); }},
    {"previous word", kSingle, _T("one two"), false, 7, 7,
     [](PalimpTest& t) { t.PressKey(Chord({VK_CONTROL}, VK_BACK)); }},
    {"next word", kSingle, _T("one two"), false, 0, 0,
     [](PalimpTest& t) { t.PressKey(Chord({VK_CONTROL}, VK_DELETE)); }},
    {"to the start", kMulti, _T("one\r\ntwo"), false, 6, 6,
     [](PalimpTest& t) {
         t.PressKey(Chord({VK_CONTROL, VK_SHIFT}, VK_BACK));
     }},
    {"to the end", kMulti, _T("one\r\ntwo"), false, 2, 2,
     [](PalimpTest& t) {
         t.PressKey(Chord({VK_CONTROL, VK_SHIFT}, VK_DELETE));
     }},
    {"cut", kSingle, _T("abcdef"), false, 1, 4, [](PalimpTest& t) { t.Send(WM_CUT); }},
    {"clear", kMulti, _T("abcdef"), false, 1, 4, [](PalimpTest& t) { t.Send(WM_CLEAR); }},
    {"paste of 1 MiB", kMulti, _T("abc"), false, 1, 2, [](PalimpTest& t) { t.Send(WM_PASTE); }},
    {"text set", kMulti, _T("abc"), false, 0, 0,
     [](PalimpTest& t) { t.SetText(_T("a new text")); }},
    {"undo", kMulti, _T("abc"), false, 2, 2, [](PalimpTest& t) { t.Send(WM_UNDO); }},
    {"redo", kMulti, _T("abc"), true, 2, 2, [](PalimpTest& t) { t.Send(ID_EDIT_REDO); }},
    {"context menu", kMulti, _T("abc"), false, 1, 2,
     [](PalimpTest& t) {
         // Esc closes the menu at its first idle moment.
         testhost::SetIdleHandler([]() {
             PalimpTest::QueueKey(Chord({}, VK_ESCAPE));
             return true;
         });
         t.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(t.m_hEdit), -1);
         testhost::SetIdleHandler(nullptr);
         t.Pump();
     },
     false},
};

class AllocationFailureTest : public PalimpTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // A fresh control in the case's starting state, its history holding the case's one change.
    void Start(const FailureCase& c) {
        testhost::SetIdleHandler(nullptr);
        testhost::ResetDesktop();
        m_palimp.m_history.Clear();
        Create(c.style, c.initial);
        Send(EM_LIMITTEXT, 0, 0);
        SetClipboard(String(512 * 1024, 'p'));  // 1 MiB of UTF-16
        SetSel(0, 0);
        Char('q');
        if (c.bUndoFirst) Send(WM_UNDO);
        SetSel(c.selStart, c.selEnd);
        Pump();
    }

    Snapshot Take() { return Snapshot{Text(), Sel(), m_palimp.UndoDepth(), m_palimp.RedoDepth()}; }

    // Runs the action with the nth allocation failing (0: none); true when a memory exception
    // reached the caller. bFailed tells whether the armed allocation was reached.
    bool Run(const FailureCase& c, long n, bool& bFailed) {
        bool bThrown = false;
        failing_allocator::FailAllocation(n);
        try {
            c.action(*this);
        } catch (CException* e) {
            bThrown = e->IsKindOf(RUNTIME_CLASS(CMemoryException)) != FALSE;
            EXPECT_TRUE(bThrown) << "another exception than the memory exception";
            e->Delete();
        }
        bFailed = failing_allocator::Failed();
        failing_allocator::FailAllocation(0);
        try {
            Pump();
        } catch (CException* e) {
            ADD_FAILURE() << "an exception came after the operation";
            e->Delete();
        }
        return bThrown;
    }

    // Undoing everything gives the starting text, redoing everything the latest text.
    void ExpectHistoryAgrees(const FailureCase& c, const String& latest, const std::string& where) {
        UndoAll();
        EXPECT_EQ(Text(), String(c.initial)) << where << ": undo-all";
        RedoAll();
        EXPECT_EQ(Text(), latest) << where << ": redo-all";
    }

    // The latest text that redoing everything gives from here, the history left as it was.
    String Latest() {
        const Snapshot here = Take();
        RedoAll();
        const String latest = Text();
        for (size_t i = here.nRedo; i > 0; --i) Send(WM_UNDO);
        EXPECT_EQ(Take().text, here.text);
        return latest;
    }
};

TEST_P(AllocationFailureTest,
       EveryFailedAllocationLeavesTheOperationDoneOrUndoneAndTheHistoryTrue) {
    const FailureCase& c = GetParam();
    // The outcomes with enough memory.
    bool bFailed = false;
    Start(c);
    const Snapshot before = Take();
    const String latestBefore = Latest();
    ASSERT_FALSE(Run(c, 0, bFailed));
    const Snapshot after = Take();
    const String latestAfter = Latest();
    ASSERT_EQ(after != before, c.bChanges);
    ExpectHistoryAgrees(c, latestAfter, "with enough memory");

    bool bCompleted = false;
    for (long n = 1; n < 20000 && !bCompleted; ++n) {
        Start(c);
        ASSERT_EQ(Take(), before) << "the start is not the same every time";
        const bool bThrown = Run(c, n, bFailed);
        const Snapshot result = Take();
        const std::string where = "allocation " + std::to_string(n);
        if (!bFailed) {
            bCompleted = true;
            EXPECT_FALSE(bThrown) << where;
            EXPECT_EQ(result, after) << where << ": no failure, yet another outcome";
        } else if (bThrown) {
            EXPECT_EQ(result, before) << where << ": the memory exception came, yet it changed";
        } else {
            EXPECT_TRUE(result == before || result == after)
                << where << ": half done: " << ::testing::PrintToString(result);
        }
        ExpectHistoryAgrees(c,
                            result == before  ? latestBefore
                            : result == after ? latestAfter
                                              : result.text,
                            where);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(bCompleted);
}

INSTANTIATE_TEST_SUITE_P(Operations, AllocationFailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return CaseName(info.param.name);
                         });

}  // namespace

namespace {

// A paste reads no more of the clipboard than the room the text limit leaves: with 1 MiB on the
// clipboard and room for a few units, the plain EDIT control and the undoable control allocate a
// small part of what the clipboard holds.
TEST_F(PalimpTest, APasteAllocatesForTheRoomNotForTheWholeClipboard) {
    for (const bool bPalimp : {false, true}) {
        Create(kMultiLine, _T("abc"));
        if (!bPalimp) m_palimp.UnsubclassWindow();
        Send(EM_LIMITTEXT, 10, 0);
        SetClipboard(String(512 * 1024, 'p'));
        SetSel(1, 1);
        failing_allocator::ResetCount();
        Send(WM_PASTE);
        const size_t nBytes = failing_allocator::Bytes();
        EXPECT_EQ(Text(), _T("apppppppbc")) << (bPalimp ? "undoable" : "plain");
        EXPECT_LT(nBytes, 64u * 1024) << (bPalimp ? "undoable" : "plain");
        testhost::ResetDesktop();
        m_palimp.m_history.Clear();
    }
}

// Making an EDIT control while memory runs out: each allocation fails in turn; the control is
// then either made whole, with its text, or not at all (no half-made window stays among the
// parent's children), and a memory exception reaches the caller only in the second case.
TEST_F(PalimpTest, ACreationThatRunsOutOfMemoryLeavesNoHalfMadeWindow) {
    Create(kSingleLine, _T(""));
    const auto children = [this]() {
        int nCount = 0;
        for (HWND h = ::GetWindow(m_hParent, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            ++nCount;
        return nCount;
    };
    bool bCompleted = false;
    for (long n = 1; n < 5000 && !bCompleted; ++n) {
        HWND hEdit = NULL;
        bool bThrown = false;
        failing_allocator::FailAllocation(n);
        try {
            hEdit = ::CreateWindowExW(0, _T("Edit"), _T("made"), WS_CHILD | WS_VISIBLE, 0, 0, 100,
                                      20, m_hParent, NULL, NULL, NULL);
        } catch (CException* e) {
            bThrown = true;
            e->Delete();
        }
        const bool bFailed = failing_allocator::Failed();
        failing_allocator::FailAllocation(0);
        bCompleted = !bFailed;
        if (hEdit != NULL) {
            EXPECT_FALSE(bThrown) << "allocation " << n;
            EXPECT_EQ(children(), 2) << "allocation " << n;
            EXPECT_EQ(::GetWindowTextLengthW(hEdit), 4) << "allocation " << n;
            ::DestroyWindow(hEdit);
        } else {
            EXPECT_FALSE(bCompleted) << "no window though nothing failed";
            EXPECT_EQ(children(), 1) << "allocation " << n << ": a half-made window stays";
        }
    }
    EXPECT_TRUE(bCompleted);
}

// Painting an EDIT control while memory runs out, each allocation failing in turn: nothing is
// raised to the one who asked for the paint, and the next paint draws the text again.
TEST_F(PalimpTest, PaintingThatRunsOutOfMemoryRaisesNothing) {
    Create(kMultiLine, _T("some text\r\nand a second line"));
    m_palimp.UnsubclassWindow();
    Send(EM_SETSEL, 2, 12);
    bool bCompleted = false;
    for (long n = 1; n < 5000 && !bCompleted; ++n) {
        ::InvalidateRect(m_hEdit, NULL, TRUE);
        failing_allocator::FailAllocation(n);
        try {
            ::UpdateWindow(m_hEdit);
        } catch (CException* e) {
            ADD_FAILURE() << "allocation " << n << ": painting raised";
            e->Delete();
        }
        bCompleted = !failing_allocator::Failed();
        failing_allocator::FailAllocation(0);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(bCompleted);
    EXPECT_EQ(Text(), _T("some text\r\nand a second line"));
}

// Measuring a long line while memory runs out, each allocation failing in turn: once memory
// suffices again, every position stands where it stands in a control that measured with enough
// memory from the start (no width measured without a context is kept). The line is not wrapped:
// wrapped rows found with such widths are still kept (not mended yet).
TEST_F(PalimpTest, PositionsMeasuredWhileMemoryRunsOutAreNotKept) {
    String text;
    for (int i = 0; i < 300; ++i) text += _T("Wide MMM ii ");
    const auto positions = [](HWND hEdit) {
        std::vector<LRESULT> at;
        for (WPARAM pos : {0, 5, 100, 1000, 2000, 3000, 3599})
            at.push_back(::SendMessageW(hEdit, EM_POSFROMCHAR, pos, 0));
        return at;
    };
    const auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
    Create(kMultiLine | ES_AUTOHSCROLL, text);
    m_palimp.UnsubclassWindow();
    Send(WM_SETFONT, font, FALSE);
    const std::vector<LRESULT> expected = positions(m_hEdit);
    bool bCompleted = false;
    for (long n = 1; n < 5000 && !bCompleted; ++n) {
        testhost::ResetDesktop();
        Create(kMultiLine | ES_AUTOHSCROLL, text);
        m_palimp.UnsubclassWindow();
        failing_allocator::FailAllocation(n);
        try {
            // A new font forgets every width, so that the next question measures again.
            Send(WM_SETFONT, font, FALSE);
            Send(EM_POSFROMCHAR, 3000, 0);
        } catch (CException* e) {
            e->Delete();
        }
        bCompleted = !failing_allocator::Failed();
        failing_allocator::FailAllocation(0);
        if (::SendMessageW(m_hEdit, WM_GETFONT, 0, 0) != static_cast<LRESULT>(font)) continue;
        ASSERT_EQ(positions(m_hEdit), expected) << "allocation " << n;
    }
    EXPECT_TRUE(bCompleted);
}

}  // namespace
