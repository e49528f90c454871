// The commands on their own: what each captures from the text and selection, and where Execute and
// Unexecute leave the text and the caret, also when the text no longer matches the stored
// positions.
#include "palimp_fixture.h"

namespace {

using Palimp = CPalimp;

TEST_F(PalimpTest, InsertTextCommandRemovesAndReinserts) {
    Create(kSingleLine, u"abcdef");
    SetSel(3, 3);
    Palimp::CInsertTextCommand command(&m_palimp, _T("xy"));
    EXPECT_EQ(command.GetPos(), 3);
    command.Execute();
    EXPECT_EQ(Text(), u"abcxydef");
    EXPECT_EQ(Sel(), std::make_pair(5, 5));
    command.Unexecute();
    EXPECT_EQ(Text(), u"abcdef");
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
}

struct CharacterCase {
    bool backspace;
    int caret;
    WCHAR deleted;
    int position;
    const char16_t* afterExecute;
    int caretAfterUnexecute;
};

TEST_F(PalimpTest, DeleteCharacterCommandCapturesTheUnitNextToTheCaret) {
    const CharacterCase cases[] = {
        {true, 1, u'a', 0, u"bc", 1},
        {false, 0, u'a', 0, u"bc", 0},
        {true, 3, u'c', 2, u"ab", 3},
        {false, 2, u'c', 2, u"ab", 2},
    };
    Create(kSingleLine, u"abc");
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
        EXPECT_EQ(Text(), u"abc");
        EXPECT_EQ(Sel(), std::make_pair(c.caretAfterUnexecute, c.caretAfterUnexecute));
    }
}

TEST_F(PalimpTest, DeleteCharacterCommandRefusesAPositionOutsideTheText) {
    Create(kSingleLine, u"abc");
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
    EXPECT_EQ(Text(), u"abc");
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
    Create(kSingleLine, u"abcdef");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restore);
        SetSel(1, 4);
        Palimp::CDeleteSelectionCommand command(&m_palimp, c.restore);
        EXPECT_EQ(command.GetText(), _T("bcd"));
        command.Execute();
        EXPECT_EQ(Text(), u"aef");
        EXPECT_EQ(Sel(), std::make_pair(1, 1));
        command.Unexecute();
        EXPECT_EQ(Text(), u"abcdef");
        EXPECT_EQ(Sel(), c.after);
    }
}

TEST_F(PalimpTest, ReplaceSelectionCommandIsADeletionAndAnInsertion) {
    Create(kSingleLine, u"xxabcyy");
    SetSel(2, 5);
    Palimp::CReplaceSelectionCommand command(&m_palimp, _T("Z"));
    command.Execute();
    EXPECT_EQ(Text(), u"xxZyy");
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
    command.Unexecute();
    EXPECT_EQ(Text(), u"xxabcyy");
    EXPECT_EQ(Sel(), std::make_pair(2, 5));

    Palimp::CReplaceSelectionCommand empty(&m_palimp, _T(""));
    empty.Execute();
    EXPECT_EQ(Text(), u"xxyy");
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
    empty.Unexecute();
    EXPECT_EQ(Text(), u"xxabcyy");
}

// After a change that was not recorded, commands still apply at their stored positions, clamped to
// the text, and nothing fails.
TEST_F(PalimpTest, CommandsClampToATextThatNoLongerMatches) {
    Create(kSingleLine, u"abcdefgh");
    SetSel(6, 8);
    Palimp::CDeleteSelectionCommand deletion(&m_palimp, Palimp::RestoreSelected);
    SetSel(7, 7);
    Palimp::CInsertTextCommand insertion(&m_palimp, _T("XYZ"));
    SetSel(8, 8);
    Palimp::CDeleteCharacterCommand backspace(&m_palimp, true);

    ::ShowWindow(m_hEdit, SW_HIDE);  // a hidden text set over an empty history is not recorded
    SetText(u"ab");
    ::ShowWindow(m_hEdit, SW_SHOW);
    insertion.Execute();
    EXPECT_EQ(Text(), u"abXYZ");
    insertion.Unexecute();  // removes 3 units at 7: nothing there
    EXPECT_EQ(Text(), u"abXYZ");
    deletion.Execute();
    EXPECT_EQ(Text(), u"abXYZ");
    deletion.Unexecute();
    EXPECT_EQ(Text(), u"abXYZgh");
    backspace.Execute();  // position 7 lies at the end: nothing to remove
    EXPECT_EQ(Text(), u"abXYZgh");
    backspace.Unexecute();
    EXPECT_EQ(Text(), u"abXYZghh");
    EXPECT_FALSE(m_palimp.m_history.CanUndo()) << "the commands' own writes are not recorded";
}

}  // namespace
