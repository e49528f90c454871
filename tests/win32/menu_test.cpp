// Menu objects: handles, items, states, texts and their copy rules, the window
// menu.
#include <gtest/gtest.h>
#include <win32/host.h>
#include <windows.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

// Exercises the Win32 menu calls from the outside, judging them by return values, last-error codes
// and what a later query reads back. Most tests build a new menu, often the fixed eight-item one
// from EditLikeMenu, change it, and read it again through MenuString, Ids or Items. One test
// mirrors random edits in a plain vector and compares both after each step. The last tests create
// windows through MakeWindow and follow the system menu and the menu bar attached to them. The
// fixture resets the desktop after each test, so a test must build its own menus and windows.
class MenuTest : public ::testing::Test {
protected:
    // GoogleTest runs this even when a failed ASSERT ends the test body early, so the reset does
    // not depend on a test reaching its last line.
    void TearDown() override { win32host::ResetDesktop(); }
};

// Reads through a 128-unit buffer, so at most 127 units come back. A missing item and an item
// without text both give an empty string; tests that must tell them apart call GetMenuStringW
// directly.
std::u16string MenuString(HMENU menu, UINT item, UINT flags) {
    WCHAR buffer[128] = {};
    const int n = GetMenuStringW(menu, item, buffer, 128, flags);
    // The count is clamped before the cast because a negative int would turn into a huge size_t
    // length.
    return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

// Everything but the size and the mask starts at zero. A text query therefore has a null
// dwTypeData and cch 0 until the caller supplies a buffer.
MENUITEMINFOW FullInfo(UINT mask) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

// The edit control's context menu, as it builds it.
HMENU EditLikeMenu() {
    // The tests below rely on these positions: 0 Undo, 1 separator, 2 Cut, 3 Copy, 4 Paste, 5
    // Delete, 6 separator, 7 Select All. The count is 8, so 8 is the first position out of range;
    // adding or moving an item here breaks their expectations.
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, WM_UNDO, u"&Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, WM_CUT, u"Cu&t");
    AppendMenuW(menu, MF_STRING, WM_COPY, u"&Copy");
    AppendMenuW(menu, MF_STRING, WM_PASTE, u"&Paste");
    AppendMenuW(menu, MF_STRING, WM_CLEAR, u"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, EM_SETSEL, u"Select &All");
    return menu;
}

// Lists the ids of the top level only, in order. Separators made by EditLikeMenu show as 0, and a
// popup item would show as UINT(-1) because it has no id to report.
std::vector<UINT> Ids(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

// The same calls run against a null handle, a handle that was valid until destroyed, and two
// invented values. Each function has its own failure value: -1 for counts, states and ids, 0 for a
// text length, null for a submenu, FALSE for the rest.
TEST_F(MenuTest, BadHandlesGetWin32FailureResults) {
    HMENU stale = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(stale));
    const HMENU handles[] = {nullptr, stale, reinterpret_cast<HMENU>(0x1234),
                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(-1))};
    for (HMENU menu : handles) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(menu));
        MENUITEMINFOW info = FullInfo(MIIM_ID);
        WCHAR text[8];
        EXPECT_FALSE(IsMenu(menu));
        // Cleared in each round so that the code checked below comes from GetMenuItemCount and not
        // from the handle tried before.
        SetLastError(0);
        EXPECT_EQ(GetMenuItemCount(menu), -1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
        EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYCOMMAND | MF_GRAYED), -1);
        EXPECT_EQ(CheckMenuItem(menu, 1, MF_CHECKED), static_cast<DWORD>(-1));
        EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), static_cast<UINT>(-1));
        EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
        EXPECT_EQ(GetMenuStringW(menu, 0, text, 8, MF_BYPOSITION), 0);
        EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
        EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &info));
        EXPECT_FALSE(SetMenuItemInfoW(menu, 0, TRUE, &info));
        EXPECT_FALSE(InsertMenuItemW(menu, 0, TRUE, &info));
        EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, u"x"));
        EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYPOSITION));
        EXPECT_FALSE(DestroyMenu(menu));
        EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
    }
}

// Here the menu is valid but the item is not: 0xE12C and 99 are ids it does not hold, and 8 is one
// past its last position. The final count shows that none of the failed calls changed the menu.
TEST_F(MenuTest, MissingItemsGetWin32FailureResults) {
    HMENU menu = EditLikeMenu();
    MENUITEMINFOW info = FullInfo(MIIM_ID);
    // Filled beforehand so that a failed GetMenuStringW can be seen to leave the caller's buffer
    // alone.
    WCHAR text[8] = u"keep";
    SetLastError(0);
    EXPECT_EQ(EnableMenuItem(menu, 0xE12C, MF_BYCOMMAND | MF_ENABLED), -1);
    EXPECT_EQ(EnableMenuItem(menu, 8, MF_BYPOSITION | MF_GRAYED), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
    EXPECT_EQ(GetMenuStringW(menu, 0xE12C, text, 8, MF_BYCOMMAND), 0);
    EXPECT_EQ(std::u16string(text), u"keep");
    EXPECT_EQ(GetMenuItemID(menu, 8), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(menu, -1), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, 0xE12C, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_FALSE(GetMenuItemInfoW(menu, 8, TRUE, &info));
    // For a query, UINT(-1) is just a position out of range; InsertMenuItemW takes the same value
    // as a request to append.
    EXPECT_FALSE(GetMenuItemInfoW(menu, static_cast<UINT>(-1), TRUE, &info));
    EXPECT_FALSE(SetMenuItemInfoW(menu, 0xE12C, FALSE, &info));
    EXPECT_FALSE(RemoveMenu(menu, 99, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(menu), 8);
}

// cbSize: the full structure and the older one without hbmpItem; nothing else.
TEST_F(MenuTest, MenuItemInfoSizeIsChecked) {
    const UINT full = sizeof(MENUITEMINFOW);
    // The offset of hbmpItem is the size of a structure that ends just before it. With 8-byte
    // pointers full is 80 and old is 72, so the rejected full - 4 is 76 and matches neither; the
    // table counts on that pointer size.
    const UINT old = offsetof(MENUITEMINFOW, hbmpItem);
    struct Case {
        UINT size;
        UINT mask;
        bool accepted;
    };
    // The two MIIM_BITMAP rows show that size and mask are checked together: hbmpItem lies outside
    // the older structure, so asking for it with that size is refused.
    const Case cases[] = {
        {full, MIIM_ID | MIIM_STRING, true},
        {old, MIIM_ID | MIIM_STRING, true},
        {full, MIIM_BITMAP, true},
        {old, MIIM_BITMAP, false},
        {0, MIIM_ID, false},
        {old - 4, MIIM_ID, false},
        {full - 4, MIIM_ID, false},
        {full + 4, MIIM_ID, false},
        {full, 0x1000, false},  // an unknown mask bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cbSize " << c.size << " mask " << c.mask);
        // A new menu for each row, since an accepted insert leaves nine items and would upset the
        // count expected in the next row.
        HMENU menu = EditLikeMenu();
        MENUITEMINFOW info = FullInfo(c.mask);
        info.cbSize = c.size;
        info.wID = 0xE12C;
        WCHAR text[] = u"&Redo";
        // One structure serves all three calls. Insert and set read the text from dwTypeData,
        // whereas the query writes to it, so the pointer is moved to a separate buffer before the
        // query.
        info.dwTypeData = text;
        SetLastError(0);
        EXPECT_EQ(InsertMenuItemW(menu, 1, TRUE, &info) != FALSE, c.accepted);
        EXPECT_EQ(GetMenuItemCount(menu), c.accepted ? 9 : 8);
        // In the accepted rows with MIIM_ID this also gives Cut the id 0xE12C, the same as the
        // item just inserted. The query after it goes by position, so the duplicate does not
        // matter.
        EXPECT_EQ(SetMenuItemInfoW(menu, WM_CUT, FALSE, &info) != FALSE, c.accepted);
        WCHAR buffer[16];
        info.dwTypeData = buffer;
        info.cch = 16;
        EXPECT_EQ(GetMenuItemInfoW(menu, 0, TRUE, &info) != FALSE, c.accepted);
        if (!c.accepted) {
            // Read after all three refused calls, so it sees the code left by the last one that
            // set it.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    }
    EXPECT_FALSE(InsertMenuItemW(EditLikeMenu(), 0, TRUE, nullptr));
    EXPECT_FALSE(GetMenuItemInfoW(EditLikeMenu(), 0, TRUE, nullptr));
}

// EnableMenuItem answers the previous state's MF_GRAYED / MF_DISABLED bits.
TEST_F(MenuTest, EnableMenuItemReturnsThePreviousState) {
    HMENU menu = EditLikeMenu();
    struct Step {
        UINT item;
        UINT flags;
        BOOL previous;
    };
    // The rows form a chain on one menu: each expected value is the state left by an earlier row,
    // so they cannot be reordered. Row three expects MF_DISABLED alone, which shows that row two
    // replaced the grey bit instead of adding to it.
    const Step steps[] = {
        {WM_UNDO, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {WM_UNDO, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED},
        {WM_UNDO, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED, MF_DISABLED},
        {WM_UNDO, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED | MF_DISABLED},
        {WM_UNDO, MF_BYCOMMAND | MF_ENABLED, MF_ENABLED},
        {2, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},  // Cut
        {WM_CUT, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "item " << s.item << " flags " << s.flags);
        EXPECT_EQ(EnableMenuItem(menu, s.item, s.flags), s.previous);
    }
    // The state shows in GetMenuState and MIIM_STATE, and checking keeps it
    // apart.
    EnableMenuItem(menu, WM_COPY, MF_BYCOMMAND | MF_GRAYED);
    // CheckMenuItem reports only the earlier check mark. The item is greyed at this point, yet the
    // answer is plain MF_UNCHECKED.
    EXPECT_EQ(CheckMenuItem(menu, WM_COPY, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, WM_COPY, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, WM_COPY, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    MENUITEMINFOW info = FullInfo(MIIM_STATE);
    ASSERT_TRUE(GetMenuItemInfoW(menu, WM_COPY, FALSE, &info));
    // MFS_GRAYED would be both the MF_GRAYED and MF_DISABLED bits; the single bit given to
    // EnableMenuItem comes back as it was set.
    EXPECT_EQ(info.fState, static_cast<UINT>(MF_GRAYED));
}

TEST_F(MenuTest, GetMenuStringByCommandAndPosition) {
    HMENU menu = EditLikeMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 501, u"&Inner item");
    // With MF_POPUP the id argument carries the submenu handle. The item lands at position 8,
    // after the eight from EditLikeMenu.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
    EXPECT_EQ(MenuString(menu, WM_UNDO, MF_BYCOMMAND), u"&Undo");
    EXPECT_EQ(MenuString(menu, 2, MF_BYPOSITION), u"Cu&t");
    EXPECT_EQ(MenuString(menu, 1, MF_BYPOSITION), u"");  // a separator has no text
    EXPECT_EQ(MenuString(menu, 8, MF_BYPOSITION), u"&More");
    // A lookup by command descends into submenus, while a lookup by position sees only the menu it
    // is given.
    EXPECT_EQ(MenuString(menu, 501, MF_BYCOMMAND),
              u"&Inner item");  // found in the submenu
    EXPECT_EQ(MenuString(menu, 0, MF_BYPOSITION), u"&Undo");

    // Lengths and truncation: no buffer or no room gives the length; else cchMax
    // - 1 units.
    WCHAR buffer[8] = u"zzzzzzz";
    // "Select &All" is 11 units: the ampersand that marks the mnemonic counts, the closing NUL
    // does not.
    EXPECT_EQ(GetMenuStringW(menu, EM_SETSEL, nullptr, 0, MF_BYCOMMAND), 11);
    EXPECT_EQ(GetMenuStringW(menu, EM_SETSEL, buffer, 0, MF_BYCOMMAND), 11);
    EXPECT_EQ(std::u16string(buffer), u"zzzzzzz");
    // A size of 5 holds four units and the NUL, and the result is the number copied, 4, not the
    // full length of 11.
    EXPECT_EQ(GetMenuStringW(menu, EM_SETSEL, buffer, 5, MF_BYCOMMAND), 4);
    EXPECT_EQ(std::u16string(buffer), u"Sele");
    // One unit has room for the NUL only, so the result is 0 but the buffer is written, unlike the
    // call with size 0 above.
    EXPECT_EQ(GetMenuStringW(menu, EM_SETSEL, buffer, 1, MF_BYCOMMAND), 0);
    EXPECT_EQ(buffer[0], u'\0');
}

// The cch member works both ways: on entry it is the room in the buffer, on return the length. The
// length is the full one when nothing could be copied, and the copied one when the text was cut
// short.
TEST_F(MenuTest, GetMenuItemInfoCopiesTextByTheCchRules) {
    HMENU menu = EditLikeMenu();
    struct Case {
        UINT mask;
        UINT position;
        bool buffer;
        UINT cch;
        UINT expectedCch;
        // Null means that no buffer was passed and its contents are not compared.
        const char16_t* expectedText;
    };
    const Case cases[] = {
        {MIIM_STRING, 7, false, 0, 11, nullptr},      // no buffer: the length
        {MIIM_STRING, 7, true, 0, 11, u"untouched"},  // no room: the length, nothing written
        {MIIM_STRING, 7, true, 32, 11, u"Select &All"},
        {MIIM_STRING, 7, true, 5, 4, u"Sele"},  // truncated: cch - 1 units and a NUL
        {MIIM_TYPE, 0, true, 32, 5, u"&Undo"},
        {MIIM_TYPE, 1, true, 32, 0, u"untouched"},  // a separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mask " << c.mask << " position " << c.position << " cch " << c.cch);
        // Refilled for each row; finding "untouched" afterwards proves that the call wrote
        // nothing.
        WCHAR buffer[32] = u"untouched";
        MENUITEMINFOW info = FullInfo(c.mask);
        info.dwTypeData = c.buffer ? buffer : nullptr;
        info.cch = c.cch;
        // A truncated copy still succeeds, so a caller cannot learn from the result that text was
        // lost.
        ASSERT_TRUE(GetMenuItemInfoW(menu, c.position, TRUE, &info));
        EXPECT_EQ(info.cch, c.expectedCch);
        if (c.expectedText) {
            EXPECT_EQ(std::u16string(buffer), c.expectedText);
        }
    }
    // No buffer is set here, so the old-style MIIM_TYPE query has to work with a null dwTypeData
    // as well.
    MENUITEMINFOW info = FullInfo(MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU);
    ASSERT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &info));
    EXPECT_EQ(info.fType, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(info.hSubMenu, nullptr);
}

TEST_F(MenuTest, InsertMenuItemAtAPositionAtTheEndAndBeforeACommand) {
    struct Case {
        UINT item;
        BOOL byPosition;
        std::vector<UINT> expected;
    };
    // Both separators were appended with id 0, so Ids reports them as 0.
    const UINT sep = 0;
    // Position 8 equals the item count and UINT(-1) lies far beyond it; both append. With
    // byPosition FALSE the new item goes in front of the one with that id, so WM_PASTE puts it at
    // position 4.
    const Case cases[] = {
        {1, TRUE, {WM_UNDO, 0xE12C, sep, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, sep, EM_SETSEL}},
        {0, TRUE, {0xE12C, WM_UNDO, sep, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, sep, EM_SETSEL}},
        {8, TRUE, {WM_UNDO, sep, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, sep, EM_SETSEL, 0xE12C}},
        {static_cast<UINT>(-1),
         TRUE,
         {WM_UNDO, sep, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, sep, EM_SETSEL, 0xE12C}},
        {WM_PASTE,
         FALSE,
         {WM_UNDO, sep, WM_CUT, WM_COPY, 0xE12C, WM_PASTE, WM_CLEAR, sep, EM_SETSEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item " << c.item << " by position " << c.byPosition);
        HMENU menu = EditLikeMenu();
        MENUITEMINFOW info = FullInfo(MIIM_STATE | MIIM_ID | MIIM_STRING);
        // MF_DISABLED is given without the grey bit, and the exact comparison below would fail if
        // the insert added one.
        info.fState = MF_DISABLED;
        info.wID = 0xE12C;
        WCHAR text[] = u"&Redo";
        info.dwTypeData = text;
        ASSERT_TRUE(InsertMenuItemW(menu, c.item, c.byPosition, &info));
        EXPECT_EQ(Ids(menu), c.expected);
        EXPECT_EQ(MenuString(menu, 0xE12C, MF_BYCOMMAND), u"&Redo");
        EXPECT_EQ(GetMenuState(menu, 0xE12C, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
    }
}

TEST_F(MenuTest, SetMenuItemInfoChangesStringsAndStates) {
    HMENU menu = EditLikeMenu();
    // Appending a shortcut after a tab, as a label extension does.
    MENUITEMINFOW info = FullInfo(MIIM_STRING);
    // The label must stay alive until the call returns, as dwTypeData points into it. That member
    // is a non-const pointer, which is why the text sits in a mutable string or array and not in a
    // literal.
    std::u16string label = MenuString(menu, WM_UNDO, MF_BYCOMMAND) + u"\tCtrl+Z";
    info.dwTypeData = label.data();
    ASSERT_TRUE(SetMenuItemInfoW(menu, WM_UNDO, FALSE, &info));
    EXPECT_EQ(MenuString(menu, WM_UNDO, MF_BYCOMMAND), u"&Undo\tCtrl+Z");
    EXPECT_EQ(GetMenuItemID(menu, 0),
              static_cast<UINT>(WM_UNDO));  // only the text changed

    // MIIM_TYPE with MFT_STRING sets the text too; a null string removes it.
    info = FullInfo(MIIM_TYPE);
    info.fType = MFT_STRING;
    WCHAR cut[] = u"Cut &it";
    info.dwTypeData = cut;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 2, TRUE, &info));
    EXPECT_EQ(MenuString(menu, WM_CUT, MF_BYCOMMAND), u"Cut &it");
    info = FullInfo(MIIM_STRING);
    info.dwTypeData = nullptr;
    ASSERT_TRUE(SetMenuItemInfoW(menu, WM_CUT, FALSE, &info));
    EXPECT_EQ(GetMenuStringW(menu, WM_CUT, nullptr, 0, MF_BYCOMMAND), 0);

    // MIIM_TYPE cannot be combined with the members that replace it.
    info = FullInfo(MIIM_TYPE | MIIM_STRING);
    info.dwTypeData = cut;
    // The buffer still holds "Cut &it", so a call that failed only after applying the text would
    // show in the next check.
    EXPECT_FALSE(SetMenuItemInfoW(menu, WM_COPY, FALSE, &info));
    EXPECT_EQ(MenuString(menu, WM_COPY, MF_BYCOMMAND), u"&Copy");

    // State and id.
    info = FullInfo(MIIM_STATE | MIIM_ID);
    // MFS_GRAYED is 3, the MF_GRAYED and MF_DISABLED bits together, and MFS_CHECKED is 8. The
    // state read back below is therefore 11, with both lower bits present.
    info.fState = MFS_GRAYED | MFS_CHECKED;
    info.wID = 900;
    ASSERT_TRUE(SetMenuItemInfoW(menu, WM_PASTE, FALSE, &info));
    // The old id no longer finds this item, so it is read by position 4 and then looked up under
    // 900.
    EXPECT_EQ(GetMenuItemID(menu, 4), 900u);
    EXPECT_EQ(GetMenuState(menu, 900, MF_BYCOMMAND),
              static_cast<UINT>(MF_GRAYED | MF_DISABLED | MF_CHECKED));
}

// Builds three levels, menu over sub over inner, and follows which handles survive as items are
// removed, replaced or destroyed.
TEST_F(MenuTest, SubmenusLiveAndDieWithTheirItems) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, 7, u"Seven");
    AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"Inner");
    AppendMenuW(sub, MF_STRING, 8, u"Eight");
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(sub), u"&Sub"));
    EXPECT_EQ(GetSubMenu(menu, 0), sub);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    // For a popup item the submenu's item count is returned above the low byte. The submenu holds
    // two items, Inner and Eight, so the value is 0x200 + 0x10 + 0x1 = 0x211.
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION),
              static_cast<UINT>((2 << 8) | MF_POPUP | MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(menu, 7, MF_BYCOMMAND | MF_GRAYED),
              MF_ENABLED);  // nested

    // A menu cannot contain itself, directly or through a submenu.
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"self"));
    // This would close the ring menu, sub, inner, menu, so the check has to look further down than
    // the direct children.
    EXPECT_FALSE(AppendMenuW(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"loop"));
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 0x4321, u"no such menu"));

    // RemoveMenu keeps the submenu alive; DeleteMenu and DestroyMenu destroy it
    // with its own.
    ASSERT_TRUE(RemoveMenu(sub, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(inner));
    // The inner menu is attached again so that destroying the outermost one reaches it through
    // sub; left detached, it would survive and the last IsMenu check would fail.
    ASSERT_TRUE(
        InsertMenuW(sub, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"Inner"));
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(IsMenu(inner));

    HMENU other = CreatePopupMenu();
    HMENU otherSub = CreatePopupMenu();
    AppendMenuW(other, MF_POPUP, reinterpret_cast<UINT_PTR>(otherSub), u"Sub");
    // Turning a popup item into a plain string also destroys the submenu it held, as deleting the
    // item would.
    ASSERT_TRUE(ModifyMenuW(other, 0, MF_BYPOSITION | MF_STRING, 5, u"Plain"));
    EXPECT_FALSE(IsMenu(otherSub));
    EXPECT_EQ(GetMenuItemID(other, 0), 5u);
    EXPECT_EQ(MenuString(other, 5, MF_BYCOMMAND), u"Plain");
    ASSERT_TRUE(DeleteMenu(other, 5, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(other), 0);
}

// Random edits by position, out-of-range positions included, against a plain list.
TEST_F(MenuTest, RandomEditsByPositionMatchAListModel) {
    struct ModelItem {
        UINT id;
        std::u16string text;
        bool operator==(const ModelItem&) const = default;
    };
    // The mt19937 sequence is fixed by the C++ standard, so the seed shown in a failure is enough
    // to repeat it.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        // Gives 0 to n - 1 and needs n above zero; the calls below pass 6 or at least 3.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        HMENU menu = CreatePopupMenu();
        std::vector<ModelItem> model;
        for (int step = 0; step < 60; ++step) {
            const int count = static_cast<int>(model.size());
            // With five items pick(8) gives 0 to 7, so position runs from -1 to 6 and only 0 to 4
            // are in range. Cast to UINT, -1 becomes the largest value.
            const int position = pick(count + 3) - 1;  // -1 … count + 1
            // Ids run from 100 to 159 and do not repeat within a seed, so a misplaced item is
            // noticed even though the texts recur after 26 steps.
            const UINT id = 100 + static_cast<UINT>(step);
            std::u16string text = u"item ";
            text += static_cast<char16_t>(u'A' + step % 26);
            const bool inRange = position >= 0 && position < count;
            switch (pick(6)) {
                case 0:
                    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, id, text.c_str()));
                    model.push_back({id, text});
                    break;
                case 1:
                    // Inserting never fails for a bad position: it appends instead, and the model
                    // does the same by using end().
                    ASSERT_TRUE(InsertMenuW(menu, static_cast<UINT>(position),
                                            MF_BYPOSITION | MF_STRING, id, text.c_str()));
                    model.insert(inRange ? model.begin() + position : model.end(), {id, text});
                    break;
                case 2: {
                    MENUITEMINFOW info = FullInfo(MIIM_ID | MIIM_STRING);
                    info.wID = id;
                    info.dwTypeData = text.data();
                    ASSERT_TRUE(InsertMenuItemW(menu, static_cast<UINT>(position), TRUE, &info));
                    model.insert(inRange ? model.begin() + position : model.end(), {id, text});
                    break;
                }
                case 3:
                    // Delete, modify and set are stricter than insert: out of range they return
                    // FALSE, and the model stays as it was.
                    EXPECT_EQ(DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION) != FALSE,
                              inRange);
                    if (inRange) model.erase(model.begin() + position);
                    break;
                case 4:
                    EXPECT_EQ(ModifyMenuW(menu, static_cast<UINT>(position),
                                          MF_BYPOSITION | MF_STRING, id, text.c_str()) != FALSE,
                              inRange);
                    if (inRange) model[static_cast<size_t>(position)] = {id, text};
                    break;
                default: {
                    // Only the text is in the mask, so the model keeps the old id, unlike the
                    // modify case, which replaces both.
                    MENUITEMINFOW info = FullInfo(MIIM_STRING);
                    info.dwTypeData = text.data();
                    EXPECT_EQ(
                        SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info) != FALSE,
                        inRange);
                    if (inRange) model[static_cast<size_t>(position)].text = text;
                    break;
                }
            }
            std::vector<ModelItem> actual;
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                actual.push_back({GetMenuItemID(menu, i),
                                  MenuString(menu, static_cast<UINT>(i), MF_BYPOSITION)});
            }
            // Fatal on purpose of the comparison: once the menu and the model differ, later steps
            // would edit two different lists and their results would mean nothing.
            ASSERT_EQ(actual, model) << "after step " << step;
        }
        DestroyMenu(menu);
    }
}

// Each menu is destroyed before the next is created, so a handle value put back into use would
// match an earlier entry. Both kinds of menu take turns, so neither may repeat a value of the
// other.
TEST_F(MenuTest, NewMenusGetHandlesNeverSeenBefore) {
    std::vector<HMENU> seen;
    for (int i = 0; i < 20; ++i) {
        HMENU menu = (i % 2) ? CreateMenu() : CreatePopupMenu();
        ASSERT_TRUE(IsMenu(menu));
        for (HMENU earlier : seen) EXPECT_NE(menu, earlier);
        seen.push_back(menu);
        DestroyMenu(menu);
    }
}

TEST_F(MenuTest, RadioChecksAndDefaultItems) {
    HMENU menu = CreatePopupMenu();
    for (UINT id = 10; id < 14; ++id) AppendMenuW(menu, MF_STRING, id, u"choice");
    // The first call marks id 12, the second marks position 1, which is id 11, and must clear the
    // earlier mark. The loop then finds 11 as the only checked item.
    ASSERT_TRUE(CheckMenuRadioItem(menu, 10, 13, 12, MF_BYCOMMAND));
    ASSERT_TRUE(CheckMenuRadioItem(menu, 0, 3, 1, MF_BYPOSITION));
    for (UINT id = 10; id < 14; ++id) {
        EXPECT_EQ((GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == 11) << id;
    }
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
    ASSERT_TRUE(SetMenuDefaultItem(menu, 13, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 13u);
    // The same default item is reported as id 13 or as position 3, depending on the second
    // argument.
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 3u);
    EnableMenuItem(menu, 13, MF_BYCOMMAND | MF_GRAYED);
    // Greying hides the default item from an ordinary query but does not remove it:
    // GMDI_USEDISABLED still finds it.
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED), 13u);
    EXPECT_FALSE(SetMenuDefaultItem(menu, 99, FALSE));
}

// Window menus
// -------------------------------------------------------------------------------

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Registers the class on each call, so no test depends on another having done it. The window
// handle is returned unchecked and is null if creation fails.
HWND MakeWindow(DWORD style, DWORD exStyle, HWND parent = nullptr) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"MenuTestWindow";
    RegisterClassExW(&wc);  // fails harmlessly once the class exists
    return CreateWindowExW(exStyle, u"MenuTestWindow", u"window", style, 10, 10, 300, 200, parent,
                           nullptr, nullptr, nullptr);
}

struct SystemMenuItem {
    UINT id;
    std::u16string text;
    bool operator==(const SystemMenuItem&) const = default;
};

// Like Ids but with the texts, so a wrong label fails too. A separator compares equal to {0, ""}.
std::vector<SystemMenuItem> Items(HMENU menu) {
    std::vector<SystemMenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        items.push_back(
            {GetMenuItemID(menu, i), MenuString(menu, static_cast<UINT>(i), MF_BYPOSITION)});
    }
    return items;
}

TEST_F(MenuTest, SystemMenuIsTrimmedToWhatTheFrameAllows) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        std::vector<SystemMenuItem> expected;
    };
    const SystemMenuItem restore{SC_RESTORE, u"&Restore"}, move{SC_MOVE, u"&Move"},
        size{SC_SIZE, u"&Size"}, minimize{SC_MINIMIZE, u"Mi&nimize"},
        maximize{SC_MAXIMIZE, u"Ma&ximize"}, separator{0, u""}, close{SC_CLOSE, u"&Close\tAlt+F4"};
    // The dialog has neither a thick frame nor minimise and maximise boxes and keeps only Move and
    // Close around the separator. The third row lacks just WS_MAXIMIZEBOX compared with a full
    // overlapped window, and only Maximize disappears.
    const Case cases[] = {
        {"dialog with a modal frame",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         WS_EX_DLGMODALFRAME,
         {move, separator, close}},
        {"overlapped window",
         WS_OVERLAPPEDWINDOW,
         0,
         {restore, move, size, minimize, maximize, separator, close}},
        {"sizable, minimise box only",
         WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
         0,
         {restore, move, size, minimize, separator, close}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = MakeWindow(c.style, c.exStyle);
        ASSERT_TRUE(IsWindow(hwnd));
        HMENU menu = GetSystemMenu(hwnd, FALSE);
        ASSERT_TRUE(IsMenu(menu));
        EXPECT_EQ(Items(menu), c.expected);
        EXPECT_EQ(GetSystemMenu(hwnd, FALSE), menu);  // the same copy while it lives
    }
}

TEST_F(MenuTest, SystemMenuGreysWhatTheWindowStateForbidsAndRevertResetsIt) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW, 0);
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    // A new window is neither minimised nor maximised, so there is nothing to restore. The mask
    // keeps other state bits, such as the default mark, out of the comparison.
    EXPECT_EQ(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED,
              static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(SC_CLOSE));

    // A program's additions stay until bRevert drops the copy; then a fresh one
    // is made.
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 0x10, u"&About..."));
    EXPECT_EQ(MenuString(GetSystemMenu(hwnd, FALSE), 0x10, MF_BYCOMMAND), u"&About...");
    // Reverting answers null by design, so the new menu has to be fetched with a second call, and
    // the old handle is dead from here on.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu));
    HMENU fresh = GetSystemMenu(hwnd, FALSE);
    ASSERT_TRUE(IsMenu(fresh));
    EXPECT_NE(fresh, menu);
    // Seven is the stock list of an overlapped window; with the added separator and About item the
    // dropped copy had nine.
    EXPECT_EQ(GetMenuItemCount(fresh), 7);

    // The system menu goes with its window.
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsMenu(fresh));

    // The style has no WS_SYSMENU, so a valid window has no system menu either, just like the null
    // handle below.
    EXPECT_EQ(GetSystemMenu(MakeWindow(WS_POPUP | WS_CAPTION, 0), FALSE), nullptr);
    EXPECT_EQ(GetSystemMenu(nullptr, FALSE), nullptr);
}

TEST_F(MenuTest, MenuBarIsStoredForTopLevelWindowsOnly) {
    HWND top = MakeWindow(WS_OVERLAPPEDWINDOW, 0);
    HWND child = MakeWindow(WS_CHILD, 0, top);
    HMENU bar = CreateMenu();
    EXPECT_EQ(GetMenu(top), nullptr);
    ASSERT_TRUE(SetMenu(top, bar));
    EXPECT_EQ(GetMenu(top), bar);
    EXPECT_TRUE(DrawMenuBar(top));
    // A refused handle must not disturb the bar already set, which the next line confirms.
    EXPECT_FALSE(SetMenu(top, reinterpret_cast<HMENU>(0x77)));
    EXPECT_EQ(GetMenu(top), bar);
    // In Win32 a child window uses its menu slot for the child id, so a menu bar is refused even
    // though the handle is valid.
    EXPECT_FALSE(SetMenu(child, bar));
    ASSERT_TRUE(SetMenu(top, nullptr));
    EXPECT_EQ(GetMenu(top), nullptr);
    EXPECT_FALSE(DrawMenuBar(nullptr));
    EXPECT_EQ(GetMenu(nullptr), nullptr);
}

}  // namespace
