// The commands on their own: what each captures from the text and selection, and where Execute and
// Unexecute leave the text and the caret, also when the text no longer matches the stored
// positions.
#include "palimp_fixture.h"

namespace {

using Palimp = CPalimp;

TEST_F(PalimpTest, InsertTextCommandRemovesAndReinserts) {
    Create(kSingleLine, _T("abcdef"));
    SetSel(3, 3);
    Palimp::CInsertTextCommand command(&m_palimp, _T("xy"));
    EXPECT_EQ(command.GetPos(), 3);
    command.Execute();
    EXPECT_EQ(Text(), _T("abcxydef"));
    EXPECT_EQ(Sel(), std::make_pair(5, 5));
    command.Unexecute();
    EXPECT_EQ(Text(), _T("abcdef"));
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
}

struct CharacterCase {
    bool backspace;
    int caret;
    WCHAR deleted;
    int position;
    const WCHAR* afterExecute;
    int caretAfterUnexecute;
};

TEST_F(PalimpTest, DeleteCharacterCommandCapturesTheUnitNextToTheCaret) {
    const CharacterCase cases[] = {
        {true, 1, _T('a'), 0, _T("bc"), 1},
        {false, 0, _T('a'), 0, _T("bc"), 0},
        {true, 3, _T('c'), 2, _T("ab"), 3},
        {false, 2, _T('c'), 2, _T("ab"), 2},
    };
    Create(kSingleLine, _T("abc"));
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "backspace " << c.backspace << " caret " << c.caret);
        SetSel(c.caret, c.caret);
        Palimp::CDeleteCharacterCommand command(&m_palimp, c.backspace);
        EXPECT_EQ(command.GetChar(), c.deleted);
        EXPECT_EQ(command.GetPos(), c.position);
        command.Execute();
        EXPECT_EQ(Text(), c.afterExecute);
        EXPECT_EQ(Sel(), std::make_pair(c.position, c.position));
        command.Unexecute();
        EXPECT_EQ(Text(), _T("abc"));
        EXPECT_EQ(Sel(), std::make_pair(c.caretAfterUnexecute, c.caretAfterUnexecute));
    }
}

TEST_F(PalimpTest, DeleteCharacterCommandRefusesAPositionOutsideTheText) {
    Create(kSingleLine, _T("abc"));
    SetSel(0, 0);
    CInvalidArgException* pCaught = nullptr;
    try {
        Palimp::CDeleteCharacterCommand command(&m_palimp, true);
    } catch (CInvalidArgException* e) {
        pCaught = e;
    }
    ASSERT_NE(pCaught, nullptr);
    pCaught->Delete();
    // At the end, Delete captures the terminator and changes nothing when undone.
    SetSel(3, 3);
    Palimp::CDeleteCharacterCommand atEnd(&m_palimp, false);
    EXPECT_EQ(atEnd.GetChar(), 0);
    atEnd.Unexecute();
    EXPECT_EQ(Text(), _T("abc"));
}

TEST_F(PalimpTest, DeleteSelectionCommandPlacesTheCaretByItsRestoreValue) {
    const struct {
        Palimp::RestoreSelection restore;
        std::pair<int, int> after;
    } cases[] = {
        {Palimp::RestoreCaretAtStart, {1, 1}},
        {Palimp::RestoreCaretAtEnd, {4, 4}},
        {Palimp::RestoreSelected, {1, 4}},
    };
    Create(kSingleLine, _T("abcdef"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restore);
        SetSel(1, 4);
        Palimp::CDeleteSelectionCommand command(&m_palimp, c.restore);
        EXPECT_EQ(command.GetText(), _T("bcd"));
        command.Execute();
        EXPECT_EQ(Text(), _T("aef"));
        EXPECT_EQ(Sel(), std::make_pair(1, 1));
        command.Unexecute();
        EXPECT_EQ(Text(), _T("abcdef"));
        EXPECT_EQ(Sel(), c.after);
    }
}

TEST_F(PalimpTest, ReplaceSelectionCommandIsADeletionAndAnInsertion) {
    Create(kSingleLine, _T("xxabcyy"));
    SetSel(2, 5);
    Palimp::CReplaceSelectionCommand command(&m_palimp, _T("Z"));
    command.Execute();
    EXPECT_EQ(Text(), _T("xxZyy"));
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
    command.Unexecute();
    EXPECT_EQ(Text(), _T("xxabcyy"));
    EXPECT_EQ(Sel(), std::make_pair(2, 5));

    Palimp::CReplaceSelectionCommand empty(&m_palimp, _T(""));
    empty.Execute();
    EXPECT_EQ(Text(), _T("xxyy"));
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
    empty.Unexecute();
    EXPECT_EQ(Text(), _T("xxabcyy"));
}

// After a change that was not recorded, commands still apply at their stored positions, clamped to
// the text, and nothing fails.
TEST_F(PalimpTest, CommandsClampToATextThatNoLongerMatches) {
    Create(kSingleLine, _T("abcdefgh"));
    SetSel(6, 8);
    Palimp::CDeleteSelectionCommand deletion(&m_palimp, Palimp::RestoreSelected);
    SetSel(7, 7);
    Palimp::CInsertTextCommand insertion(&m_palimp, _T("XYZ"));
    SetSel(8, 8);
    Palimp::CDeleteCharacterCommand backspace(&m_palimp, true);

    ::ShowWindow(m_hEdit, SW_HIDE);  // a hidden text set over an empty history is not recorded
    SetText(_T("ab"));
    ::ShowWindow(m_hEdit, SW_SHOW);
    insertion.Execute();
    EXPECT_EQ(Text(), _T("abXYZ"));
    insertion.Unexecute();  // removes 3 units at 7: nothing there
    EXPECT_EQ(Text(), _T("abXYZ"));
    deletion.Execute();
    EXPECT_EQ(Text(), _T("abXYZ"));
    deletion.Unexecute();
    EXPECT_EQ(Text(), _T("abXYZgh"));
    backspace.Execute();  // position 7 lies at the end: nothing to remove
    EXPECT_EQ(Text(), _T("abXYZgh"));
    backspace.Unexecute();
    EXPECT_EQ(Text(), _T("abXYZghh"));
    EXPECT_FALSE(m_palimp.m_history.CanUndo()) << "the commands' own writes are not recorded";
}

}  // namespace
