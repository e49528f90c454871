// Every way that a program or a person changes the text keeps the history in agreement with it:
// the ordinary Win32 and MFC calls (EM_REPLACESEL, WM_CHAR from code with any repeat count, key
// messages sent, posted into a plain message loop or through a dialog loop), the clipboard
// messages, text sets visible and hidden, and the changes the EDIT control refuses. Each road is
// taken from a state with a history and a pending redo; then the whole history is walked, undoing
// to the start and redoing to the end, and at every state the text, CanUndo/CanRedo, EM_CANUNDO and
// the context menu's Undo and Redo items must agree.
#include "palimp_fixture.h"

#include <functional>

namespace {

class RoadFixture : public PalimpTest {
public:
    // The enabled state of the context menu's Undo and Redo items, read from the open menu.
    std::pair<bool, bool> MenuUndoRedo() {
        std::vector<MenuItem> seen;
        int nRound = 0;
        testhost::SetIdleHandler([&]() {
            if (seen.empty()) seen = ReadMenu(m_palimp.m_hLastIdleMenuWnd);
            if (++nRound <= 3)
                QueueKey({{}, VK_ESCAPE});
            else
                ::EndMenu();  // a menu that Esc did not close
            return true;
        });
        Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hEdit), -1);
        testhost::SetIdleHandler(nullptr);
        Pump();
        const MenuItem* pUndo = FindUndoItem(seen);
        const MenuItem* pRedo = FindItem(seen, ID_EDIT_REDO);
        const auto enabled = [](const MenuItem* pItem) {
            return pItem != nullptr && (pItem->state & (MF_GRAYED | MF_DISABLED)) == 0;
        };
        return {enabled(pUndo), enabled(pRedo)};
    }

    // Checks that every way of asking says the same about the state of the history.
    void ExpectAgreement(const std::string& where, bool bMenu) {
        const bool bCanUndo = m_palimp.m_history.CanUndo();
        const bool bCanRedo = m_palimp.m_history.CanRedo();
        EXPECT_EQ(Send(EM_CANUNDO) != 0, bCanUndo) << where;
        if (!bMenu) return;
        const std::pair<bool, bool> menu = MenuUndoRedo();
        EXPECT_EQ(menu.first, bCanUndo) << where << ": the menu's Undo";
        EXPECT_EQ(menu.second, bCanRedo) << where << ": the menu's Redo";
    }

    // Undoes to the start and redoes to the end, expecting the texts in order, the agreement at
    // each state, and the step counts.
    void WalkHistory(const std::vector<std::basic_string<WCHAR>>& texts, bool bMenu) {
        ASSERT_FALSE(texts.empty());
        ASSERT_EQ(m_palimp.UndoDepth() + 1 + m_palimp.RedoDepth(), texts.size())
            << "steps recorded: " << m_palimp.UndoDepth() << ", pending redo "
            << m_palimp.RedoDepth();
        const size_t nAt = m_palimp.UndoDepth();
        ASSERT_EQ(Text(), texts[nAt]);
        for (size_t i = nAt; i > 0; --i) {
            ExpectAgreement("before undo " + std::to_string(i), bMenu && i == nAt);
            EXPECT_EQ(Send(EM_UNDO), TRUE);
            ASSERT_EQ(Text(), texts[i - 1]) << "after undo to state " << i - 1;
        }
        ExpectAgreement("at the start", bMenu);
        EXPECT_EQ(Send(EM_UNDO), FALSE);
        for (size_t i = 1; i < texts.size(); ++i) {
            Send(ID_EDIT_REDO);
            ASSERT_EQ(Text(), texts[i]) << "after redo to state " << i;
        }
        ExpectAgreement("at the end", bMenu);
    }
};

struct RoadCase {
    const char* name;
    DWORD extraStyle;
    bool multiLine;
    const WCHAR* text;  // the text when the road is taken
    int selStart;
    int selEnd;
    std::function<void(RoadFixture&)> road;
    const WCHAR* expected;  // the text after it
    int limit = 0;          // EM_LIMITTEXT before the road (0: none)
    bool readOnly = false;  // EM_SETREADONLY before the road
};

void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.name;
}

auto CharRoad(WCHAR ch, WORD nRepeat) {
    return [=](RoadFixture& f) { f.Char(ch, nRepeat); };
}
auto ReplaceSelRoad(BOOL bCanUndo, const WCHAR* pszText) {
    return [=](RoadFixture& f) {
        f.Send(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(pszText));
    };
}
auto CEditReplaceSelRoad(const WCHAR* pszText) {
    return [=](RoadFixture& f) { f.m_palimp.ReplaceSel(pszText, TRUE); };
}
auto MessageRoad(UINT message) {
    return [=](RoadFixture& f) { f.Send(message); };
}
auto PasteRoad(const WCHAR* pszClip) {
    return [=](RoadFixture& f) {
        f.SetClipboard(pszClip);
        f.Send(WM_PASTE);
    };
}
auto KeyRoadOf(KeyChord chord, KeyRoad road) {
    return [=](RoadFixture& f) { f.TakeKey(chord, road); };
}
auto SetTextRoad(const WCHAR* pszText, bool bHidden, bool bOwnHandle = false) {
    return [=](RoadFixture& f) {
        if (bHidden) ::ShowWindow(f.m_hParent, SW_HIDE);
        f.Send(WM_SETTEXT, bOwnHandle ? reinterpret_cast<WPARAM>(f.m_hEdit) : 0,
               reinterpret_cast<LPARAM>(pszText));
        if (bHidden) ::ShowWindow(f.m_hParent, SW_SHOW);
    };
}

const std::vector<WORD> kNone;
const std::vector<WORD> kCtrl = {VK_CONTROL};
const std::vector<WORD> kShift = {VK_SHIFT};
const std::vector<WORD> kCtrlShift = {VK_CONTROL, VK_SHIFT};

std::vector<RoadCase> RoadCases() {
    std::vector<RoadCase> cases = {
        // Typing and characters from code.
        {"char", 0, false, _T("abc"), 1, 1, CharRoad('x', 1), _T("axbc")},
        {"char repeat 3 inserts once", 0, false, _T("abc"), 1, 1, CharRoad('x', 3), _T("axbc")},
        {"char over selection", 0, false, _T("abc"), 0, 2, CharRoad('x', 1), _T("xc")},
        {"char uppercase", ES_UPPERCASE, false, _T("ABC"), 3, 3, CharRoad('q', 1), _T("ABCQ")},
        {"char number refused", ES_NUMBER, false, _T("123"), 3, 3, CharRoad('q', 1), _T("123")},
        {"char number digit", ES_NUMBER, false, _T("123"), 0, 0, CharRoad('9', 1), _T("9123")},
        {"char read-only", 0, false, _T("abc"), 1, 1, CharRoad('x', 1), _T("abc"), 0, true},
        {"char limit full", 0, false, _T("abc"), 3, 3, CharRoad('x', 1), _T("abc"), 3},
        {"char limit full over selection", 0, false, _T("abc"), 0, 1, CharRoad('x', 1), _T("xbc"),
         3},
        {"enter multi", 0, true, _T("ab"), 1, 1, CharRoad('\r', 1), _T("a\r\nb")},
        {"enter single ignored", 0, false, _T("ab"), 1, 1, CharRoad('\r', 1), _T("ab")},
        {"control char ignored over selection", 0, false, _T("abc"), 0, 2, CharRoad(2, 1),
         _T("abc")},
        {"backspace char count 0", 0, false, _T("abc"), 2, 2, CharRoad(8, 0), _T("ac")},
        {"backspace char count 1", 0, false, _T("abc"), 2, 2, CharRoad(8, 1), _T("ac")},
        {"backspace char count 5", 0, false, _T("abc"), 2, 2, CharRoad(8, 5), _T("ac")},
        {"backspace char selection", 0, false, _T("abcd"), 1, 3, CharRoad(8, 1), _T("ad")},
        {"backspace char CR LF", 0, true, _T("a\r\nb"), 3, 3, CharRoad(8, 1), _T("ab")},
        {"backspace char at 0", 0, false, _T("abc"), 0, 0, CharRoad(8, 1), _T("abc")},
        {"backspace char read-only", 0, false, _T("abc"), 2, 2, CharRoad(8, 1), _T("abc"), 0, true},
        {"ctrl V char pastes once", 0, false, _T("abc"), 3, 3,
         [](RoadFixture& f) {
             f.SetClipboard(_T("PQ"));
             f.Char(22, 1);
         },
         _T("abcPQ")},

        // EM_REPLACESEL and CEdit::ReplaceSel.
        {"replacesel TRUE", 0, false, _T("abc"), 1, 1, ReplaceSelRoad(TRUE, _T("XY")), _T("aXYbc")},
        {"replacesel FALSE", 0, false, _T("abc"), 1, 1, ReplaceSelRoad(FALSE, _T("XY")),
         _T("aXYbc")},
        {"replacesel over selection", 0, false, _T("abc"), 0, 2, ReplaceSelRoad(FALSE, _T("Z")),
         _T("Zc")},
        {"replacesel empty deletes selection", 0, false, _T("abc"), 0, 2,
         ReplaceSelRoad(TRUE, _T("")), _T("c")},
        {"replacesel empty at caret", 0, false, _T("abc"), 1, 1, ReplaceSelRoad(TRUE, _T("")),
         _T("abc")},
        {"replacesel read-only still replaces", 0, false, _T("abc"), 3, 3,
         ReplaceSelRoad(TRUE, _T("de")), _T("abcde"), 0, true},
        {"replacesel limit cuts", 0, false, _T("abc"), 3, 3, ReplaceSelRoad(TRUE, _T("defg")),
         _T("abcde"), 5},
        {"replacesel limit full", 0, false, _T("abc"), 3, 3, ReplaceSelRoad(TRUE, _T("de")),
         _T("abc"), 3},
        {"replacesel multi line break", 0, true, _T("ab"), 1, 1, ReplaceSelRoad(TRUE, _T("1\r\n2")),
         _T("a1\r\n2b")},
        {"CEdit ReplaceSel", 0, true, _T("abc"), 3, 3, CEditReplaceSelRoad(_T("!")), _T("abc!")},
        {"replacesel uppercase", ES_UPPERCASE, false, _T("AB"), 2, 2,
         ReplaceSelRoad(TRUE, _T("cd")), _T("ABCD")},

        // Clipboard messages.
        {"cut", 0, false, _T("abcd"), 1, 3, MessageRoad(WM_CUT), _T("ad")},
        {"cut nothing selected", 0, false, _T("abcd"), 1, 1, MessageRoad(WM_CUT), _T("abcd")},
        {"cut read-only copies only", 0, false, _T("abcd"), 1, 3, MessageRoad(WM_CUT), _T("abcd"),
         0, true},
        {"clear", 0, false, _T("abcd"), 0, 4, MessageRoad(WM_CLEAR), _T("")},
        // The key-down passes the cut on as WM_CUT, and neither deletes: both are refused.
        {"shift delete over a selection read-only", 0, false, _T("abcd"), 1, 3,
         KeyRoadOf(KeyChord{{VK_SHIFT}, VK_DELETE}, KeyRoad::Sent), _T("abcd"), 0, true},
        {"shift delete over a selection password", ES_PASSWORD, false, _T("abcd"), 1, 3,
         KeyRoadOf(KeyChord{{VK_SHIFT}, VK_DELETE}, KeyRoad::Sent), _T("abcd")},
        {"shift insert over a selection read-only", 0, false, _T("abcd"), 1, 3,
         [](RoadFixture& f) {
             f.SetClipboard(_T("PQ"));
             KeyRoadOf(KeyChord{{VK_SHIFT}, VK_INSERT}, KeyRoad::Sent)(f);
         },
         _T("abcd"), 0, true},
        {"paste", 0, false, _T("abc"), 1, 1, PasteRoad(_T("XY")), _T("aXYbc")},
        {"paste over selection", 0, false, _T("abc"), 0, 3, PasteRoad(_T("Z")), _T("Z")},
        {"paste single line cut at LF", 0, false, _T("ab"), 2, 2, PasteRoad(_T("cd\r\nef")),
         _T("abcd")},
        {"paste limit cuts", 0, false, _T("ab"), 2, 2, PasteRoad(_T("cdef")), _T("abc"), 3},
        {"paste limit full", 0, false, _T("ab"), 2, 2, PasteRoad(_T("cdef")), _T("ab"), 2},
        {"paste read-only", 0, false, _T("ab"), 2, 2, PasteRoad(_T("cd")), _T("ab"), 0, true},
        {"paste empty clipboard", 0, false, _T("ab"), 2, 2,
         [](RoadFixture& f) {
             f.EmptyTheClipboard();
             f.Send(WM_PASTE);
         },
         _T("ab")},

        // Text sets.
        {"text set visible", 0, false, _T("abc"), 1, 1, SetTextRoad(_T("new"), false), _T("new")},
        {"text set hidden over a history", 0, false, _T("abc"), 1, 1, SetTextRoad(_T("new"), true),
         _T("new")},
        {"text set carrying the control's handle", 0, false, _T("abc"), 1, 1,
         SetTextRoad(_T("new"), false, true), _T("new")},
        {"text set read-only", 0, true, _T("abc"), 1, 1, SetTextRoad(_T("new"), false), _T("new"),
         0, true},
    };

    // Every deletion key through the framework's loop, a plain loop, a dialog loop and sent alone.
    struct KeyRoadCase {
        const char* name;
        std::vector<WORD> modifiers;
        WORD vk;
        bool multiLine;
        const WCHAR* text;
        int selStart;
        int selEnd;
        const WCHAR* expected;      // through a loop
        const WCHAR* sentExpected;  // sent alone: no character is translated
    };
    const KeyRoadCase keys[] = {
        {"backspace", kNone, VK_BACK, false, _T("one two"), 3, 3, _T("on two"), _T("one two")},
        {"backspace selection", kNone, VK_BACK, false, _T("one two"), 1, 5, _T("owo"),
         _T("one two")},
        {"backspace CR LF", kNone, VK_BACK, true, _T("a\r\nb"), 3, 3, _T("ab"), _T("a\r\nb")},
        {"delete", kNone, VK_DELETE, false, _T("one two"), 3, 3, _T("onetwo"), _T("onetwo")},
        {"delete CR LF", kNone, VK_DELETE, true, _T("a\r\nb"), 1, 1, _T("ab"), _T("ab")},
        {"delete at end", kNone, VK_DELETE, false, _T("one"), 3, 3, _T("one"), _T("one")},
        {"shift delete cuts", kShift, VK_DELETE, false, _T("one two"), 1, 3, _T("o two"),
         _T("o two")},
        {"ctrl backspace", kCtrl, VK_BACK, false, _T("one two"), 7, 7, _T("one "), _T("one ")},
        {"ctrl backspace at 0", kCtrl, VK_BACK, false, _T("one"), 0, 0, _T("one"), _T("one")},
        {"ctrl delete", kCtrl, VK_DELETE, true, _T("one two"), 0, 0, _T("two"), _T("two")},
        {"ctrl shift backspace", kCtrlShift, VK_BACK, false, _T("one two"), 4, 4, _T("two"),
         _T("two")},
        {"ctrl shift delete", kCtrlShift, VK_DELETE, true, _T("one\r\ntwo"), 3, 3, _T("one"),
         _T("one")},
    };
    const std::pair<KeyRoad, const char*> roads[] = {{KeyRoad::Loop, "loop"},
                                                     {KeyRoad::Plain, "plain loop"},
                                                     {KeyRoad::Dialog, "dialog loop"},
                                                     {KeyRoad::Sent, "sent"}};
    static std::vector<std::string> names;
    names.reserve(std::size(keys) * std::size(roads));
    for (const KeyRoadCase& k : keys) {
        for (const auto& road : roads) {
            names.push_back(std::string(k.name) + " " + road.second);
            cases.push_back({names.back().c_str(), 0, k.multiLine, k.text, k.selStart, k.selEnd,
                             KeyRoadOf(KeyChord{k.modifiers, k.vk}, road.first),
                             road.first == KeyRoad::Sent ? k.sentExpected : k.expected});
        }
    }
    return cases;
}

class RoadTest : public RoadFixture, public ::testing::WithParamInterface<RoadCase> {};

// The history before the road: the empty start, a visible text set to the case's text, and a typed
// character undone again (the pending redo).
TEST_P(RoadTest, HistoryAgreesWithTheTextAtEveryStep) {
    const RoadCase& c = GetParam();
    const DWORD dwStyle = (c.multiLine ? kMultiLine : kSingleLine) | c.extraStyle;
    Create(dwStyle);
    SetText(c.text);
    ASSERT_EQ(Text(), c.text);
    SetSel(-1, -1);
    Char('7');
    const std::basic_string<WCHAR> withRedo = Text();
    Send(WM_UNDO);
    ASSERT_EQ(Text(), c.text);
    if (c.limit != 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(c.limit));
    if (c.readOnly) Send(EM_SETREADONLY, TRUE);
    SetSel(c.selStart, c.selEnd);

    const size_t nUndo = m_palimp.UndoDepth();
    c.road(*this);
    const std::basic_string<WCHAR> after = Text();
    if (c.expected != nullptr) {
        ASSERT_EQ(after, c.expected);
    }
    // Nothing of the history is offered while read-only; the walk needs a writable control.
    if (c.readOnly) {
        EXPECT_EQ(Send(EM_CANUNDO), FALSE);
        const std::pair<bool, bool> menu = MenuUndoRedo();
        EXPECT_FALSE(menu.first);
        EXPECT_FALSE(menu.second);
        Send(EM_SETREADONLY, FALSE);
    }
    if (after == c.text) {
        // A refused change: the history and the pending redo are as before.
        EXPECT_EQ(m_palimp.UndoDepth(), nUndo);
        WalkHistory({_T(""), c.text, withRedo}, true);
    } else {
        EXPECT_EQ(m_palimp.UndoDepth(), nUndo + 1) << "recorded exactly once";
        WalkHistory({_T(""), c.text, after}, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadTest, ::testing::ValuesIn(RoadCases()),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             return test_support::CaseName(info.param.name);
                         });

// EM_UNDO and CEdit::Undo undo one step of the history and say whether they did; EM_CANUNDO and
// CEdit::CanUndo answer from it; EM_EMPTYUNDOBUFFER and CEdit::EmptyUndoBuffer empty both stacks.
TEST_F(RoadFixture, UndoMessagesWorkOnTheHistory) {
    Create(kSingleLine, _T("hello"));
    SetSel(5, 5);
    Char('x');
    EXPECT_TRUE(m_palimp.CanUndo());
    EXPECT_TRUE(m_palimp.Undo());
    EXPECT_EQ(Text(), _T("hello"));
    EXPECT_TRUE(m_palimp.m_history.CanRedo()) << "the undone step can be redone";
    EXPECT_FALSE(m_palimp.CanUndo());
    EXPECT_EQ(Send(EM_UNDO), FALSE);
    EXPECT_EQ(Text(), _T("hello"));
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Text(), _T("hellox"));

    // After a text set from code the history can undo, and says so.
    SetText(_T("set"));
    EXPECT_EQ(Send(EM_CANUNDO), TRUE);
    EXPECT_EQ(Send(EM_UNDO), TRUE);
    EXPECT_EQ(Text(), _T("hellox"));

    m_palimp.EmptyUndoBuffer();
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
    EXPECT_FALSE(m_palimp.m_history.CanRedo());
    EXPECT_EQ(Send(EM_CANUNDO), FALSE);
    EXPECT_EQ(Text(), _T("hellox"));
    const std::pair<bool, bool> menu = MenuUndoRedo();
    EXPECT_FALSE(menu.first);
    EXPECT_FALSE(menu.second);
    SetSel(-1, -1);
    Char('!');
    Send(EM_EMPTYUNDOBUFFER);
    EXPECT_EQ(Send(EM_UNDO), FALSE);
    EXPECT_EQ(Text(), _T("hellox!"));
}

// A shortcut that a plain loop translates leaves no character behind: Ctrl+Z undoes once (its
// character would undo again), Ctrl+Backspace inserts no DEL.
TEST_F(RoadFixture, HandledShortcutsLeaveNoCharacter) {
    Create(kSingleLine, _T(""));
    Type(_T("ab cd"));
    PostKey({kCtrl, 'Z'}, KeyRoad::Plain);
    EXPECT_EQ(Text(), _T("ab c"));
    PostKey({kCtrl, 'Y'}, KeyRoad::Plain);
    EXPECT_EQ(Text(), _T("ab cd"));
    PostKey({kCtrl, VK_BACK}, KeyRoad::Plain);
    EXPECT_EQ(Text(), _T("ab "));
    PostKey({kCtrl, 'A'}, KeyRoad::Dialog);
    EXPECT_EQ(Sel(), std::make_pair(0, 3));
    EXPECT_EQ(m_palimp.UndoDepth(), 6u);
}

// A change made by the parent while it hears of another one (a program that reformats the text on
// EN_CHANGE) is one more step on top of it, and the walk still gives every text.
CPalimp* g_pReformatted = nullptr;

// A parent that appends "!" whenever the control's text reaches three units.
LRESULT CALLBACK ReformattingParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && g_pReformatted != nullptr &&
        g_pReformatted->GetWindowTextLength() == 3) {
        g_pReformatted->SetSel(3, 3);
        g_pReformatted->ReplaceSel(_T("!"));
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

TEST_F(RoadFixture, ChangeMadeOnTheChangeNotificationIsItsOwnStep) {
    Create(kSingleLine, _T("ab"));
    g_pReformatted = &m_palimp;
    const LONG_PTR pfnOld = ::SetWindowLongPtrW(m_hParent, GWLP_WNDPROC,
                                                reinterpret_cast<LONG_PTR>(ReformattingParentProc));
    SetSel(2, 2);
    Char('c');
    ::SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, pfnOld);
    g_pReformatted = nullptr;
    EXPECT_EQ(Text(), _T("abc!"));
    WalkHistory({_T("ab"), _T("abc"), _T("abc!")}, false);
}

}  // namespace

namespace {

bool g_bAppendOnChange = false;

// A parent that appends "!" to the control's text each time it hears of a change, once.
LRESULT CALLBACK AppendingParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && g_bAppendOnChange) {
        g_bAppendOnChange = false;
        HWND hEdit = reinterpret_cast<HWND>(lParam);
        const int nLength = ::GetWindowTextLengthW(hEdit);
        ::SendMessageW(hEdit, EM_SETSEL, static_cast<WPARAM>(nLength), nLength);
        ::SendMessageW(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(_T("!")));
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// A change that the parent makes while one of the history's own undo steps is writing the text
// cannot be placed among the steps: the history is emptied, so that no later undo builds a text
// that never existed, and recording goes on from there.
TEST_F(RoadFixture, ChangeMadeWhileAnUndoWritesEmptiesTheHistory) {
    Create(kSingleLine, _T(""));
    Type(_T("ab"));
    ::SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AppendingParentProc));
    g_bAppendOnChange = true;
    Send(WM_UNDO);
    g_bAppendOnChange = false;
    EXPECT_EQ(Text(), _T("a!"));
    EXPECT_FALSE(m_palimp.m_history.CanUndo());
    EXPECT_FALSE(m_palimp.m_history.CanRedo());
    SetSel(2, 2);
    Char('c');
    WalkHistory({_T("a!"), _T("a!c")}, false);
}

}  // namespace
