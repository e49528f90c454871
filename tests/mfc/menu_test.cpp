// CMenu: the menu functions through the wrapper, labels of any length, the failure
// results of missing items and bad handles, ownership (an attached menu is destroyed with
// its object, a temporary wrapper destroys nothing), and TrackPopupMenu with input.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <memory>

#include "mfc/mfc_fixture.h"

namespace {

// The tests make real menus and drive them through CMenu, then ask the system with IsMenu which
// handles survived. A CMenu that created or attached a handle owns it until Detach or DestroyMenu,
// while the wrappers from FromHandle and GetSubMenu only refer to one and last until idle time.
// The popup test also needs an idle handler, since tracking does not return until a choice is
// made.
class MenuTest : public mfc_test::MfcTest {};

TEST_F(MenuTest, ItemsLabelsAndStates) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.CreatePopupMenu());  // already has one
    // 6 + 400 characters make 406, more than a fixed buffer of 256 would hold.
    const CString longLabel = CString(u"&Long ") + CString(u'l', 400);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 10, u"&First"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 11, longLabel));
    // Inserting at position 0 moves the others down, giving 9, 10, the separator and 11; hence id
    // 11 at position 3.
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 9, u"Zero"));
    EXPECT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.GetMenuItemID(0), 9u);
    EXPECT_EQ(menu.GetMenuItemID(3), 11u);

    CString label(u"stale");
    // The ampersand counts as a character: "&First" has 6.
    EXPECT_EQ(menu.GetMenuString(10, label, MF_BYCOMMAND), 6);
    EXPECT_EQ(label, CString(u"&First"));
    EXPECT_EQ(menu.GetMenuString(11, label, MF_BYCOMMAND), longLabel.GetLength());
    EXPECT_EQ(label, longLabel);  // the whole label
    EXPECT_EQ(menu.GetMenuString(0, label, MF_BYPOSITION), 4);
    // label still holds "Zero" from the call above, so the empty result shows that a failed lookup
    // clears it.
    EXPECT_EQ(menu.GetMenuString(99, label, MF_BYCOMMAND), 0);
    EXPECT_TRUE(label.IsEmpty());

    // The return value is the state before the call, so greying an enabled item gives MF_ENABLED
    // and enabling it again gives MF_GRAYED.
    EXPECT_EQ(menu.EnableMenuItem(10, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(menu.EnableMenuItem(10, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.EnableMenuItem(99, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
    EXPECT_TRUE(menu.DeleteMenu(9, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuItemCount(), 3u);
}

TEST_F(MenuTest, ABadHandleGivesTheFailureResults) {
    CMenu menu;
    HMENU hMenu = CreatePopupMenu();
    ASSERT_TRUE(menu.Attach(hMenu));
    ASSERT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_FALSE(menu.Attach(hMenu));  // stale
    // A stale handle that is not null still gets a wrapper, so the failures show up in the calls
    // made through it. Only a null handle gives a null pointer.
    CMenu* wrapper = CMenu::FromHandle(hMenu);
    EXPECT_EQ(wrapper->GetMenuItemCount(), static_cast<UINT>(-1));
    CString label;
    EXPECT_EQ(wrapper->GetMenuString(0, label, MF_BYPOSITION), 0);
    EXPECT_FALSE(wrapper->AppendMenu(MF_STRING, 1, u"x"));
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
}

TEST_F(MenuTest, AnAttachedMenuGoesWithItsObjectATemporaryWrapperDestroysNothing) {
    HMENU owned = CreatePopupMenu();
    {
        CMenu menu;
        ASSERT_TRUE(menu.Attach(owned));
        EXPECT_EQ(CMenu::FromHandle(owned), &menu);
    }
    EXPECT_FALSE(IsMenu(owned));

    HMENU shared = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    // With MF_POPUP the id argument carries the submenu's handle. From here sub belongs to shared,
    // and destroying shared at the end destroys both.
    AppendMenuW(shared, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), u"&Sub");
    CMenu* wrapper = CMenu::FromHandle(shared);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CMenu::FromHandle(shared), wrapper);
    EXPECT_EQ(wrapper->GetSubMenu(0)->m_hMenu, sub);
    EXPECT_EQ(wrapper->GetSubMenu(5), nullptr);
    {
        CWinApp app;
        // The wrapper pointer must not be used after this call.
        app.OnIdle(0);  // the framework's idle time discards temporary wrappers
    }
    EXPECT_TRUE(IsMenu(shared));
    EXPECT_TRUE(IsMenu(sub));

    CMenu detached;
    ASSERT_TRUE(detached.Attach(shared));
    // Detach gives the ownership back, so the test has to destroy the menu itself.
    EXPECT_EQ(detached.Detach(), shared);
    EXPECT_TRUE(IsMenu(shared));
    DestroyMenu(shared);
}

TEST_F(MenuTest, TrackPopupMenuReturnsTheItemChosenWithTheKeyboard) {
    HWND owner = CreateParent();
    SetFocus(owner);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 21, u"&Alpha");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 22, u"&Beta");
    menu.AppendMenu(MF_STRING, 23, u"&Gamma");
    auto pressed = std::make_shared<int>(0);
    // TrackPopupMenu runs its own loop, so the key has to come from inside it. The first idle call
    // presses G and returns true; later calls return false. The shared counter lives as long as
    // the handler.
    win32host::SetIdleHandler([pressed] {
        if ((*pressed)++ > 0) return false;
        Press('G');
        return true;
    });
    // TPM_RETURNCMD makes the result the chosen id: G is the mnemonic of "&Gamma", so 23.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 20, 20, CWnd::FromHandle(owner)),
              23);
    // Removed so that the handler does not run in later tests.
    win32host::SetIdleHandler(nullptr);
}

}  // namespace
