// The context menu through the real menu loop: the EDIT control opens its menu, the control extends
// it at the first idle notification, and the test reads the open menu and works it with keys queued
// from the idle handler, as a person would.
#include "palimp_fixture.h"

namespace {

class ContextMenuTest : public PalimpTest {
protected:
    // Opens the context menu from the keyboard position; each time the loop waits, the open menu is
    // read and the next chord of `keys` is queued (Esc when none is left; a menu that stays open
    // after a few of those is ended, so that the test goes on whatever the menu does).
    // With a chord to open it, the menu is opened through real input instead.
    std::vector<MenuItem> OpenMenu(std::vector<KeyChord> keys, int nIdleRounds = 1,
                                   const KeyChord* pOpenChord = nullptr) {
        std::vector<MenuItem> seen;
        int nRound = 0;
        testhost::SetIdleHandler([&, keys]() mutable {
            ++nRound;
            if (nRound < nIdleRounds) {  // hold the menu open: move the highlight
                QueueKey({{}, VK_DOWN});
                return true;
            }
            if (nRound == nIdleRounds) seen = ReadMenu(m_palimp.m_hLastIdleMenuWnd);
            const int nKey = nRound - nIdleRounds;
            if (nKey < static_cast<int>(keys.size()))
                QueueKey(keys[static_cast<size_t>(nKey)]);
            else if (nKey < static_cast<int>(keys.size()) + 3)
                QueueKey({{}, VK_ESCAPE});
            else
                ::EndMenu();
            return true;
        });
        if (pOpenChord != nullptr)
            PressKey(*pOpenChord);
        else
            Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hEdit), -1);
        testhost::SetIdleHandler(nullptr);
        Pump();
        return seen;
    }
};

TEST_F(ContextMenuTest, EmptyHistoryGreysUndoAndAddsARedoThatCannotBeChosen) {
    Create(kSingleLine, _T("text"));
    const std::vector<MenuItem> items = OpenMenu({{{}, 'R'}});
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].id, static_cast<UINT>(WM_UNDO));
    EXPECT_NE(items[0].state & MF_GRAYED, 0u);
    EXPECT_EQ(items[1].id, static_cast<UINT>(ID_EDIT_REDO));
    EXPECT_EQ(items[1].state, static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(items[1].label, _T("&Redo\tCtrl+Y"));
    EXPECT_EQ(Text(), _T("text")) << "the disabled Redo could not be chosen";
    EXPECT_FALSE(m_palimp.m_bContextMenuPending);
}

TEST_F(ContextMenuTest, EveryItemShowsItsShortcutOnce) {
    Create(kSingleLine, _T("text"));
    const std::vector<MenuItem> items = OpenMenu({}, 6);
    const struct {
        UINT id;
        const WCHAR* label;
    } expected[] = {
        {WM_UNDO, _T("&Undo\tCtrl+Z")},         {ID_EDIT_REDO, _T("&Redo\tCtrl+Y")},
        {WM_CUT, _T("Cu&t\tCtrl+X")},           {WM_COPY, _T("&Copy\tCtrl+C")},
        {WM_PASTE, _T("&Paste\tCtrl+V")},       {WM_CLEAR, _T("&Delete\tDel")},
        {EM_SETSEL, _T("Select &All\tCtrl+A")},
    };
    size_t nRedo = 0;
    for (const MenuItem& item : items) nRedo += item.id == ID_EDIT_REDO ? 1 : 0;
    EXPECT_EQ(nRedo, 1u) << "held open through many idle notifications";
    EXPECT_GE(m_palimp.m_nEnterIdleCount, 6);
    for (const auto& e : expected) {
        const MenuItem* pItem = FindItem(items, e.id);
        ASSERT_NE(pItem, nullptr) << e.id;
        EXPECT_EQ(pItem->label, e.label);
    }
    // Opening it again shows the same menu.
    const std::vector<MenuItem> again = OpenMenu({});
    ASSERT_EQ(again.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(again[i].id, items[i].id);
        EXPECT_EQ(again[i].label, items[i].label);
    }
}

TEST_F(ContextMenuTest, UndoAndRedoFollowTheHistoryAndWorkLikeTheShortcuts) {
    Create(kMultiLine);
    Type(_T("ab"));
    std::vector<MenuItem> items = OpenMenu({});
    ASSERT_NE(FindUndoItem(items), nullptr);
    ASSERT_NE(FindItem(items, ID_EDIT_REDO), nullptr);
    EXPECT_EQ(FindUndoItem(items)->state & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(FindItem(items, ID_EDIT_REDO)->state, static_cast<UINT>(MF_DISABLED));

    items = OpenMenu({{{}, 'U'}});  // Undo through the menu
    EXPECT_EQ(Text(), _T("a"));
    items = OpenMenu({{{}, 'R'}});  // both enabled now; Redo chosen
    ASSERT_NE(FindUndoItem(items), nullptr);
    ASSERT_NE(FindItem(items, ID_EDIT_REDO), nullptr);
    EXPECT_EQ(FindUndoItem(items)->state & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(FindItem(items, ID_EDIT_REDO)->state, static_cast<UINT>(MFS_ENABLED));
    EXPECT_EQ(Text(), _T("ab"));
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
    EXPECT_EQ(m_palimp.UndoDepth(), 2u);
    EXPECT_EQ(m_palimp.RedoDepth(), 0u);
}

// An edit control that numbers its Undo item EM_UNDO (not WM_UNDO) gets the same extension: the
// item follows the history, Redo comes after it, both show their shortcuts, and choosing the item
// (which sends EM_UNDO) undoes from the history.
TEST_F(ContextMenuTest, AnUndoItemNumberedEmUndoIsExtendedAndUndoesFromTheHistory) {
    Create(kMultiLine);
    Type(_T("ab"));
    m_palimp.m_bUndoItemIsEmUndo = true;
    std::vector<MenuItem> items = OpenMenu({});
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].id, static_cast<UINT>(EM_UNDO));
    EXPECT_EQ(items[0].state & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(items[0].label, _T("&Undo\tCtrl+Z"));
    EXPECT_EQ(items[1].id, static_cast<UINT>(ID_EDIT_REDO));
    EXPECT_EQ(items[1].label, _T("&Redo\tCtrl+Y"));
    EXPECT_EQ(FindItem(items, WM_UNDO), nullptr);

    items = OpenMenu({{{}, 'U'}});
    EXPECT_EQ(Text(), _T("a"));
    EXPECT_EQ(m_palimp.UndoDepth(), 1u);
    EXPECT_EQ(m_palimp.RedoDepth(), 1u);
    items = OpenMenu({{{}, 'R'}});
    EXPECT_EQ(Text(), _T("ab"));

    // With nothing left to undo the renumbered item is greyed like the usual one.
    Send(WM_UNDO);
    Send(WM_UNDO);
    items = OpenMenu({});
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].id, static_cast<UINT>(EM_UNDO));
    EXPECT_NE(items[0].state & MF_GRAYED, 0u);
}

class KeyboardContextMenuTest : public ContextMenuTest,
                                public ::testing::WithParamInterface<KeyChord> {};

TEST_P(KeyboardContextMenuTest, KeyOpensTheExtendedMenu) {
    Create(kMultiLine);
    Type(_T("xy"));
    Send(WM_UNDO);
    const std::vector<MenuItem> items = OpenMenu({{{}, 'R'}}, 1, &GetParam());
    ASSERT_NE(FindItem(items, ID_EDIT_REDO), nullptr);
    EXPECT_EQ(Text(), _T("xy")) << "Redo chosen in the menu";
}

// Shift+F10 and the menu key.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardContextMenuTest,
                         ::testing::Values(KeyChord{{VK_SHIFT}, VK_F10}, KeyChord{{}, VK_APPS}));

TEST_F(ContextMenuTest, ReadOnlyControlOffersNeitherUndoNorRedo) {
    Create(kSingleLine | ES_READONLY, _T("old"));
    SetText(_T("new"));
    const std::vector<MenuItem> items = OpenMenu({{{}, 'U'}});
    ASSERT_NE(FindUndoItem(items), nullptr);
    ASSERT_NE(FindItem(items, ID_EDIT_REDO), nullptr);
    EXPECT_NE(FindUndoItem(items)->state & MF_GRAYED, 0u);
    EXPECT_EQ(FindItem(items, ID_EDIT_REDO)->state, static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(Text(), _T("new"));
}

TEST_F(ContextMenuTest, IdleNotificationsThatDoNotExtendChangeNothing) {
    Create(kSingleLine, _T("text"));
    m_palimp.m_bContextMenuPending = true;
    Send(WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hParent));
    EXPECT_TRUE(m_palimp.m_bContextMenuPending) << "another reason leaves the flag";
    // A window without a menu behind it: the flag is used up and nothing else happens.
    Send(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(m_hParent));
    EXPECT_FALSE(m_palimp.m_bContextMenuPending);
    Send(WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_EQ(Text(), _T("text"));
}

}  // namespace
