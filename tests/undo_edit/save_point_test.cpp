// The save point and the notifications a parent hears: EM_GETMODIFY follows the save point through
// undo and redo, and the parent is told when CanUndo, CanRedo or the save point state change, and
// only then.
#include "palimp_fixture.h"

namespace {

std::vector<WORD> g_codes;

// Notes the codes of the control's own notifications.
LRESULT CALLBACK ListeningParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) >= PALIMPN_CANUNDOCHANGE &&
        HIWORD(wParam) <= PALIMPN_STEPSDROPPED)
        g_codes.push_back(HIWORD(wParam));
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

class NotificationTest : public PalimpTest {
public:
    void Listen() {
        g_codes.clear();
        ::SetWindowLongPtrW(m_hParent, GWLP_WNDPROC,
                            reinterpret_cast<LONG_PTR>(ListeningParentProc));
    }
    // The codes heard since the last call.
    std::vector<WORD> Heard() {
        std::vector<WORD> codes;
        codes.swap(g_codes);
        return codes;
    }
};

const WORD kUndo = PALIMPN_CANUNDOCHANGE;
const WORD kRedo = PALIMPN_CANREDOCHANGE;
const WORD kReached = PALIMPN_SAVEPOINTREACHED;
const WORD kLeft = PALIMPN_SAVEPOINTLEFT;

TEST_F(NotificationTest, EachChangeOfStateIsToldOnce) {
    Create(kSingleLine, _T("abc"));
    Listen();
    SetSel(3, 3);
    Char('d');
    EXPECT_EQ(Heard(), (std::vector<WORD>{kUndo, kLeft}));
    Char('e');
    EXPECT_EQ(Heard(), std::vector<WORD>{}) << "nothing changed that a parent shows";
    PressKey({{VK_CONTROL}, 'Z'});
    EXPECT_EQ(Heard(), std::vector<WORD>{kRedo});
    Send(EM_UNDO);
    EXPECT_EQ(Heard(), (std::vector<WORD>{kUndo, kReached}));
    m_palimp.Redo();
    EXPECT_EQ(Heard(), (std::vector<WORD>{kUndo, kLeft}));
    m_palimp.SetSavePoint();
    EXPECT_EQ(Heard(), std::vector<WORD>{kReached});
    Send(EM_SETREADONLY, TRUE);  // nothing can be undone or redone in a read-only control
    Send(WM_NULL);
    EXPECT_EQ(Heard(), (std::vector<WORD>{kUndo, kRedo}));
    Send(EM_SETREADONLY, FALSE);
    EXPECT_EQ(Heard(), (std::vector<WORD>{kUndo, kRedo}));
    m_palimp.EmptyHistory();
    EXPECT_EQ(Heard(), (std::vector<WORD>{kUndo, kRedo}));
}

// EM_GETMODIFY reads the save point: undoing back to the saved text is unmodified, redoing away
// from it modified; a change after undoing past the save point loses it.
TEST_F(PalimpTest, ModifiedFollowsTheSavePoint) {
    Create(kSingleLine, _T("abc"));
    EXPECT_EQ(Send(EM_GETMODIFY), FALSE);
    SetSel(3, 3);
    Type(_T("de"));
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    Send(WM_UNDO);
    Send(WM_UNDO);
    EXPECT_EQ(Send(EM_GETMODIFY), FALSE) << "back at the start";
    Send(ID_EDIT_REDO);
    Send(EM_SETMODIFY, FALSE);  // saved "abcd"
    EXPECT_TRUE(m_palimp.IsAtSavePoint());
    Send(ID_EDIT_REDO);
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    Send(WM_UNDO);
    EXPECT_EQ(Send(EM_GETMODIFY), FALSE);
    Send(WM_UNDO);
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    Char('x');  // "abcx": the saved "abcd" can no longer be reached
    Send(WM_UNDO);
    Send(ID_EDIT_REDO);
    Send(WM_UNDO);
    EXPECT_EQ(Text(), _T("abc"));
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    Send(EM_SETMODIFY, TRUE);
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    // A text set from outside clears the modified flag, as it does for a plain edit control.
    SetText(_T("loaded"));
    EXPECT_EQ(Send(EM_GETMODIFY), FALSE);
    Send(WM_UNDO);
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    // Emptying the history keeps the state: unmodified only when it was at the save point.
    m_palimp.EmptyHistory();
    EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
    m_palimp.SetSavePoint();
    m_palimp.EmptyHistory();
    EXPECT_EQ(Send(EM_GETMODIFY), FALSE);
}

// A group that ends where the save point was is the save point; one that contains it loses it.
TEST_F(PalimpTest, SavePointAndGroups) {
    Create(kSingleLine, _T(""));
    m_palimp.BeginUndoGroup();
    Type(_T("ab"));
    m_palimp.SetSavePoint();
    m_palimp.EndUndoGroup();
    EXPECT_TRUE(m_palimp.IsAtSavePoint());
    Send(WM_UNDO);
    Send(ID_EDIT_REDO);
    EXPECT_TRUE(m_palimp.IsAtSavePoint());
    m_palimp.BeginUndoGroup();
    Char('c');
    m_palimp.SetSavePoint();
    Char('d');
    m_palimp.EndUndoGroup();
    Send(WM_UNDO);
    EXPECT_FALSE(m_palimp.IsAtSavePoint()) << "\"abc\" is not a state of the history any more";
    Send(ID_EDIT_REDO);
    EXPECT_FALSE(m_palimp.IsAtSavePoint());
}

}  // namespace
