// The Edit class's context menu: its items and their greying read while the menu loop
// runs (from WM_ENTERIDLE, which the control receives as the menu's owner), and the
// chosen id arriving at the control as a message, keys being queued as real input.
#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "win32/edit_test_fixture.h"

namespace {

using edit_test::EditFixture;
using edit_test::Selection;
using edit_test::SelOf;
using edit_test::SetClipboardUnits;
using edit_test::TextOf;

// Id of the item that one test adds to the menu. ObserverProc lists it beside the edit messages,
// so its arrival is recorded in the same way as a standard command.
constexpr UINT kRedo = 0xE12C;

// One menu item as ReadItems found it. A separator is stored as id 0 with empty text, and the
// defaulted comparison lets a whole menu be checked with a single EXPECT_EQ.
struct MenuItemSeen {
    UINT id;
    std::u16string text;
    bool greyed;
    bool operator==(const MenuItemSeen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. The id is printed in
// hex, as message numbers usually are, and std::dec then restores the stream for whatever follows.
void PrintTo(const MenuItemSeen& item, std::ostream* os) {
    *os << std::hex << item.id << std::dec << (item.greyed ? " greyed" : " enabled");
}

// What a subclass of the control sees while its menu runs.
struct Observer {
    WNDPROC original = nullptr;
    std::vector<MenuItemSeen> items;
    HWND menuWindow = nullptr;
    HWND focusDuringMenu = nullptr;
    // Counts the menu's idle messages, and only the first one reads the menu. A test that opens a
    // second menu on the same control must set this back to 0, or neither the reading nor the
    // callback happens again.
    int idles = 0;
    int initMenuPopups = 0;
    int menuSelects = 0;
    int exitMenuLoops = 0;
    std::vector<std::pair<UINT, LPARAM>> commands;  // ids arriving as messages, with lParam
    // A callback set here takes over closing the menu: it must call EndMenu or queue keys that
    // close it.
    std::function<void(HMENU)> onFirstIdle;         // default: read the items and close
};
// Global because a window procedure receives no context pointer of its own. It serves one observed
// control at a time, and MakeObservedEdit resets it.
Observer g_observer;

// Walks the menu by position, since separators have no id of their own to look up.
std::vector<MenuItemSeen> ReadItems(HMENU menu) {
    std::vector<MenuItemSeen> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        WCHAR text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Separators are given a fixed id of 0, so that the expected lists can name them.
        const UINT id = (state & MF_SEPARATOR) ? 0 : GetMenuItemID(menu, i);
        items.push_back({id, text, (state & MF_GRAYED) != 0});
    }
    return items;
}

// Records what it sees and then hands every message to the control's own procedure, so observing
// does not alter the behaviour under test.
LRESULT CALLBACK ObserverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Observer& o = g_observer;
    switch (msg) {
        case WM_ENTERIDLE:
            // The increment runs only for menu idles, because && stops at a failed first test. The
            // first idle finds 0 and enters; the twenty-first raises the count to 21, which the
            // branch below takes as the signal to give up.
            if (wParam == MSGF_MENU && o.idles++ == 0) {
                o.menuWindow = reinterpret_cast<HWND>(lParam);
                o.focusDuringMenu = GetFocus();
                // For a menu, lParam of WM_ENTERIDLE is the popup's window, and MN_GETHMENU asks
                // that window for the menu handle it shows.
                HMENU menu = reinterpret_cast<HMENU>(SendMessageW(o.menuWindow, MN_GETHMENU, 0, 0));
                // Read before the callback runs, so items that a callback adds do not show up in
                // this list.
                o.items = ReadItems(menu);
                if (o.onFirstIdle)
                    o.onFirstIdle(menu);
                else
                    EndMenu();
            } else if (o.idles > 20) {
                EndMenu();  // never hang a test
            }
            break;
        case WM_INITMENUPOPUP:
            ++o.initMenuPopups;
            break;
        case WM_MENUSELECT:
            ++o.menuSelects;
            break;
        case WM_EXITMENULOOP:
            ++o.exitMenuLoops;
            break;
        case WM_UNDO:
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
        case EM_SETSEL:
        case kRedo:
            // Messages that a test sends itself, such as EM_SETSEL during set-up, land here too.
            // That is why tests clear the list just before opening the menu.
            o.commands.emplace_back(msg, lParam);
            break;
        default:
            break;
    }
    return CallWindowProcW(o.original, hwnd, msg, wParam, lParam);
}

// Puts a press and a release for each key into one SendInput call, so no other input can come
// between them. Two keys make four records: down, up, down, up.
void QueueKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = vk;
            in.ki.dwFlags = flags;
            inputs.push_back(in);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class EditContextMenu : public EditFixture {
protected:
    // Creates the control first and subclasses it afterwards, so messages from its creation are
    // not recorded. The observer must be reset before the old procedure is stored, as the reset
    // would wipe it.
    HWND MakeObservedEdit(DWORD style, const char16_t* text) {
        HWND edit = MakeEdit(style, text);
        g_observer = Observer{};
        g_observer.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ObserverProc)));
        return edit;
    }
    // Sends rather than posts, so the caller gets control back once the control has dealt with the
    // request, and can check the results at once. The position is in screen coordinates.
    static void Open(HWND edit, LPARAM at = MAKELPARAM(30, 30)) {
        SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), at);
    }
};

// One row of the greying table: how to prepare the control and the clipboard, and which of the six
// commands must then be grey.
struct GreyCase {
    const char* name;
    DWORD style;
    bool clipboardText;
    bool typeFirst;    // type a character first, so that the control can undo
    bool setReadOnly;  // then make the control read-only with EM_SETREADONLY
    DWORD selStart;
    DWORD selEnd;
    // Undo, Cut, Copy, Paste, Delete, Select All: greyed?
    std::array<bool, 6> greyed;
};

TEST_F(EditContextMenu, ItemsAndGreying) {
    // The text has four units, so selecting 0 to 4 covers everything and greys Select All, while 0
    // to 2 leaves it enabled. Typing first makes the text five units long. A password control
    // greys Cut and Copy even with a selection, but keeps Delete.
    const std::vector<GreyCase> cases = {
        {"fresh", ES_AUTOHSCROLL, true, false, false, 0, 0, {true, true, true, false, true, false}},
        {"selection and undo",
         ES_AUTOHSCROLL,
         true,
         true,
         false,
         0,
         2,
         {false, false, false, false, false, false}},
        {"all selected",
         ES_AUTOHSCROLL,
         false,
         false,
         false,
         0,
         4,
         {true, false, false, true, false, true}},
        {"read-only",
         ES_READONLY,
         true,
         false,
         false,
         0,
         2,
         {true, true, false, true, true, false}},
        {"read-only after typing",
         ES_AUTOHSCROLL,
         true,
         true,
         true,
         0,
         2,
         {true, true, false, true, true, false}},
        {"password",
         ES_PASSWORD,
         true,
         false,
         false,
         0,
         2,
         {true, true, true, false, false, false}},
    };
    for (const GreyCase& c : cases) {
        if (c.clipboardText)
            SetClipboardUnits(u"clip");
        else
            edit_test::EmptyTheClipboard();
        HWND edit = MakeObservedEdit(c.style, u"text");
        if (c.typeFirst) {
            SendMessageW(edit, EM_SETSEL, 4, 4);
            SendMessageW(edit, WM_CHAR, u'!', 1);
        }
        // Comes after the typing, which needs a writable control. The row expects Undo to be grey
        // although a change was made.
        if (c.setReadOnly) SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
        // Set last, because typing moves the caret and would drop an earlier selection.
        SendMessageW(edit, EM_SETSEL, c.selStart, c.selEnd);
        g_observer.commands.clear();
        Open(edit);

        const auto& g = c.greyed;
        // Each command's id is the very message it stands for, with EM_SETSEL serving for Select
        // All.
        const std::vector<MenuItemSeen> expected = {
            {WM_UNDO, u"&Undo", g[0]},
            {0, u"", false},
            {WM_CUT, u"Cu&t", g[1]},
            {WM_COPY, u"&Copy", g[2]},
            {WM_PASTE, u"&Paste", g[3]},
            {WM_CLEAR, u"&Delete", g[4]},
            {0, u"", false},
            {EM_SETSEL, u"Select &All", g[5]},
        };
        EXPECT_EQ(g_observer.items, expected) << c.name;
        EXPECT_EQ(g_observer.focusDuringMenu, edit) << c.name;
        EXPECT_EQ(g_observer.initMenuPopups, 0) << c.name;  // tracked without notifications
        // EndMenu closes the menu without a choice, so no message may follow.
        EXPECT_TRUE(g_observer.commands.empty()) << c.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditContextMenu, ChosenItemArrivesAsItsMessage) {
    struct ChoiceCase {
        const char* name;
        std::vector<WORD> keys;
        std::vector<std::pair<UINT, LPARAM>> commands;
        std::u16string text;
        Selection sel;
    };
    // Every row starts from "hello" with the "e" at 1 to 2 selected. Pasting "clip" over it gives
    // "hclipllo" with the caret at 1 + 4 = 5. Select All arrives with lParam -1, the end value
    // EM_SETSEL takes as the end of the text.
    const std::vector<ChoiceCase> cases = {
        {"select all by mnemonic", {'A'}, {{EM_SETSEL, -1}}, u"hello", {0, 5}},
        {"paste by mnemonic", {'P'}, {{WM_PASTE, 0}}, u"hclipllo", {5, 5}},
        {"cut by arrows and enter", {VK_DOWN, VK_DOWN, VK_RETURN}, {{WM_CUT, 0}}, u"hllo", {1, 1}},
        {"escape chooses nothing", {VK_ESCAPE}, {}, u"hello", {1, 2}},
        {"greyed undo cannot be chosen", {'U', VK_ESCAPE}, {}, u"hello", {1, 2}},
    };
    for (const ChoiceCase& c : cases) {
        // Filled again for each row, since the cut row replaces the clipboard's content.
        SetClipboardUnits(u"clip");
        HWND edit = MakeObservedEdit(ES_AUTOHSCROLL, u"hello");
        SendMessageW(edit, EM_SETSEL, 1, 2);
        g_observer.commands.clear();
        QueueKeys(c.keys);  // the loop takes them before it is ever idle
        Open(edit);
        EXPECT_EQ(g_observer.commands, c.commands) << c.name;
        EXPECT_GT(g_observer.menuSelects, 0) << c.name;  // the highlight moved, or the menu closed
        EXPECT_EQ(g_observer.exitMenuLoops, 1) << c.name;
        EXPECT_EQ(TextOf(edit), c.text) << c.name;
        EXPECT_EQ(SelOf(edit), c.sel) << c.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditContextMenu, AnItemAddedBySubclassArrivesAsAMessage) {
    HWND edit = MakeObservedEdit(ES_AUTOHSCROLL, u"hello");
    // Does not end the menu itself: the queued R picks the new item by its mnemonic, and that
    // closes the menu.
    g_observer.onFirstIdle = [](HMENU menu) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STRING;
        info.wID = kRedo;
        info.dwTypeData = const_cast<LPWSTR>(u"&Redo");
        // TRUE makes the 1 a position rather than an id, so the item goes in right after Undo.
        InsertMenuItemW(menu, 1, TRUE, &info);
        QueueKeys({'R'});
    };
    g_observer.commands.clear();
    Open(edit);
    EXPECT_EQ(g_observer.commands, (std::vector<std::pair<UINT, LPARAM>>{{kRedo, 0}}));
}

TEST_F(EditContextMenu, KeyboardRequestOpensAtTheCaret) {
    HWND edit = MakeObservedEdit(ES_AUTOHSCROLL, u"hello");
    SendMessageW(edit, EM_SETSEL, 3, 3);
    // The reply packs client coordinates, x in the low word and y in the high word, so they are
    // converted to screen coordinates before being compared with the menu's rectangle.
    const LRESULT packed = SendMessageW(edit, EM_POSFROMCHAR, 3, 0);
    POINT caret{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)};
    ClientToScreen(edit, &caret);
    RECT menuRect{};
    g_observer.onFirstIdle = [&menuRect](HMENU) {
        GetWindowRect(g_observer.menuWindow, &menuRect);
        EndMenu();
    };
    // An lParam of -1 is how WM_CONTEXTMENU marks a request from the keyboard, which carries no
    // mouse position.
    Open(edit, -1);
    EXPECT_EQ(menuRect.left, caret.x);
    EXPECT_GT(menuRect.top, caret.y);  // below the caret's line

    // Lets the same callback run again for the second menu and overwrite menuRect.
    g_observer.idles = 0;
    Open(edit, MAKELPARAM(150, 120));
    EXPECT_EQ(menuRect.left, 150);
    EXPECT_EQ(menuRect.top, 120);
}

TEST_F(EditContextMenu, ShiftF10MenuKeyAndRightClickOpenIt) {
    HWND edit = MakeObservedEdit(ES_AUTOHSCROLL, u"hello");
    struct Request {
        const char* name;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool shift;
    };
    // These are the raw messages behind a request, not WM_CONTEXTMENU itself, so the rows also
    // cover the step from one to the other.
    const std::vector<Request> requests = {
        {"Shift+F10", WM_SYSKEYDOWN, VK_F10, 1, true},
        {"menu key", WM_KEYUP, VK_APPS, 1, false},
        {"right click", WM_RBUTTONUP, 0, MAKELPARAM(20, 5), false},
    };
    for (const Request& r : requests) {
        g_observer.idles = 0;
        // Emptied so that a request which opens no menu cannot pass on the items of the previous
        // one.
        g_observer.items.clear();
        edit_test::SetModifiers(r.shift, false);
        SendMessageW(edit, r.msg, r.wParam, r.lParam);
        edit_test::SetModifiers(false, false);
        // Six commands and two separators.
        EXPECT_EQ(g_observer.items.size(), 8u) << r.name;
    }
    // The right click opens it at the click, in screen coordinates.
    RECT menuRect{};
    g_observer.idles = 0;
    g_observer.onFirstIdle = [&menuRect](HMENU) {
        GetWindowRect(g_observer.menuWindow, &menuRect);
        EndMenu();
    };
    SendMessageW(edit, WM_RBUTTONUP, 0, MAKELPARAM(20, 5));
    POINT click{20, 5};
    ClientToScreen(edit, &click);
    EXPECT_EQ(menuRect.left, click.x);
    EXPECT_EQ(menuRect.top, click.y);
}

TEST_F(EditContextMenu, MenuIsBuiltAfreshEachTime) {
    HWND edit = MakeObservedEdit(ES_AUTOHSCROLL, u"hello");
    g_observer.onFirstIdle = [](HMENU menu) {
        AppendMenuW(menu, MF_STRING, 0x9999, u"extra");
        EndMenu();
    };
    Open(edit);
    g_observer.idles = 0;
    g_observer.onFirstIdle = nullptr;
    Open(edit);
    // The first menu was given a ninth item; if it were kept and shown again, this would count 9.
    EXPECT_EQ(g_observer.items.size(), 8u);
}

}  // namespace
