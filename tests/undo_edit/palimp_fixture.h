// The fixture of the control's tests: a visible top-level window with one child EDIT window
// subclassed by a CPalimp, plus helpers that drive it the way a program and a person would
// (messages, the clipboard, real keyboard input pumped through the framework's loop) and that read
// the history.
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Palimp.h"
#include "PalimpCommands.h"
#include "failing_allocator.h"
#include "support/test_host.h"
#include "support/framework.h"
#include "support/messages.h"

// A CPalimp that lets the tests see its history and notes the menu window of every idle
// notification it receives.
class CTestPalimp : public CPalimp {
public:
    using CPalimp::m_bContextMenuPending;
    using CPalimp::m_history;

    size_t UndoDepth() const { return m_history.GetUndoStack().size(); }
    size_t RedoDepth() const { return m_history.GetRedoStack().size(); }
    CPalimpCommand* TopUndo() const {
        return m_history.GetUndoStack().empty() ? nullptr : m_history.GetUndoStack().back();
    }

    HWND m_hLastIdleMenuWnd = NULL;
    int m_nEnterIdleCount = 0;
    // Gives the open menu's Undo item the id EM_UNDO before the control extends the menu, as
    // some systems' edit controls number it.
    bool m_bUndoItemIsEmUndo = false;
    // Makes the failing allocator live inside the control's own code only.
    bool m_bLiveAllocator = false;

    BOOL PreTranslateMessage(MSG* pMsg) override {
        failing_allocator::LiveScope live(m_bLiveAllocator || failing_allocator::IsLive());
        return CPalimp::PreTranslateMessage(pMsg);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        failing_allocator::LiveScope live(m_bLiveAllocator || failing_allocator::IsLive());
        if (message == WM_ENTERIDLE) {
            ++m_nEnterIdleCount;
            if (wParam == MSGF_MENU) m_hLastIdleMenuWnd = reinterpret_cast<HWND>(lParam);
            if (wParam == MSGF_MENU && m_bUndoItemIsEmUndo && m_bContextMenuPending)
                RenumberUndoItem(reinterpret_cast<HWND>(lParam));
        }
        return CPalimp::WindowProc(message, wParam, lParam);
    }

private:
    static void RenumberUndoItem(HWND hMenuWnd) {
        MENUBARINFO mbi = {};
        mbi.cbSize = sizeof(mbi);
        if (!::GetMenuBarInfo(hMenuWnd, OBJID_CLIENT, 0, &mbi) || mbi.hMenu == NULL) return;
        MENUITEMINFOW mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID;
        mii.wID = EM_UNDO;
        ::SetMenuItemInfoW(mbi.hMenu, WM_UNDO, FALSE, &mii);
    }
};

// One keystroke for PressKey: the modifiers held while the key goes down and up.
struct KeyChord {
    std::vector<WORD> modifiers;
    WORD vk;
};

// Names a chord by its virtual-key codes in test listings and failure messages.
inline void PrintTo(const KeyChord& chord, std::ostream* os) {
    for (WORD vk : chord.modifiers) *os << vk << "+";
    *os << chord.vk;
}

// How a key-down reaches the control.
enum class KeyRoad {
    Loop,    // real input through the framework's loop (PreTranslateMessage first)
    Plain,   // posted, then a plain GetMessage/TranslateMessage/DispatchMessage loop
    Dialog,  // posted, then IsDialogMessage on the parent
    Sent     // SendMessage of the key-down alone, no character follows
};

class PalimpTest : public ::testing::Test {
public:
    static constexpr DWORD kSingleLine = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    static constexpr DWORD kMultiLine =
        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

    void TearDown() override {
        testhost::SetIdleHandler(nullptr);
        testhost::ResetDesktop();
    }

    // Creates the parent and the EDIT child with the text (set before the control is subclassed, so
    // not recorded) and subclasses it; the child gets the focus.
    HWND Create(DWORD style, const std::basic_string<WCHAR>& text = _T("")) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.lpszClassName = _T("PalimpTestParent");
        ::RegisterClassExW(&wc);  // fails harmlessly when the class is still registered
        m_hParent = ::CreateWindowExW(0, _T("PalimpTestParent"), _T("parent"),
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, NULL,
                                      NULL, NULL, NULL);
        m_hEdit = ::CreateWindowExW(0, _T("Edit"), text.c_str(), style, 5, 5, 300, 200, m_hParent,
                                    reinterpret_cast<HMENU>(1000), NULL, NULL);
        EXPECT_NE(m_hEdit, nullptr);
        EXPECT_TRUE(m_palimp.SubclassWindow(m_hEdit));
        ::SetFocus(m_hEdit);
        return m_hEdit;
    }

    // Puts pfnBelow between the control and the EDIT window's own procedure, which is returned in
    // pfnEdit for pfnBelow to pass messages on to (as a procedure subclassed before the control
    // would).
    void PutBelowPalimp(WNDPROC pfnBelow, WNDPROC& pfnEdit) {
        m_palimp.UnsubclassWindow();
        pfnEdit = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnBelow)));
        ASSERT_TRUE(m_palimp.SubclassWindow(m_hEdit));
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hEdit, message, wParam, lParam);
    }

    std::basic_string<WCHAR> Text() const {
        const int nLength = ::GetWindowTextLengthW(m_hEdit);
        std::basic_string<WCHAR> text(static_cast<size_t>(nLength) + 1, _T('\0'));
        const int nCopied = ::GetWindowTextW(m_hEdit, text.data(), nLength + 1);
        text.resize(static_cast<size_t>(nCopied));
        return text;
    }

    std::pair<int, int> Sel() {
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        return {static_cast<int>(dwStart), static_cast<int>(dwEnd)};
    }

    void SetSel(int nStart, int nEnd) {
        Send(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
    }

    // A text set from outside (recorded while the control is visible).
    void SetText(const std::basic_string<WCHAR>& text) {
        Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    void Char(WCHAR ch, WORD nRepeat = 1) { Send(WM_CHAR, ch, nRepeat); }

    void Type(const std::basic_string<WCHAR>& text) {
        for (WCHAR ch : text) Char(ch);
    }

    // Puts a block on the clipboard as CF_UNICODETEXT: the units, then a NUL unless bTerminate is
    // false, then nExtraBytes more bytes (an odd size when 1).
    static void SetClipboard(const std::basic_string<WCHAR>& text, bool bTerminate = true,
                             size_t nExtraBytes = 0) {
        test_support::SetClipboardUnits(text, bTerminate, nExtraBytes);
    }

    static void EmptyTheClipboard() { test_support::EmptyTheClipboard(); }

    // The clipboard's text; empty when it holds none.
    static std::basic_string<WCHAR> ClipboardText() { return test_support::ClipboardText(_T("")); }

    // Sets the state of keys for messages sent directly (not through the queue).
    static void HoldKeys(std::initializer_list<int> keys) {
        BYTE state[256] = {};
        for (int vk : keys) state[vk] = 0x80;
        ::SetKeyboardState(state);
    }

    // Runs every queued message through the framework's loop (pre-translation, translation,
    // dispatch).
    static void Pump() { test_support::PumpFrameworkMessages(); }

    static INPUT KeyInput(WORD vk, bool bUp) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        return input;
    }

    // Queues the chord as hardware input: modifiers down, key down and up, modifiers up.
    static void QueueKey(const KeyChord& chord) {
        std::vector<INPUT> inputs;
        for (WORD vk : chord.modifiers) inputs.push_back(KeyInput(vk, false));
        inputs.push_back(KeyInput(chord.vk, false));
        inputs.push_back(KeyInput(chord.vk, true));
        for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it)
            inputs.push_back(KeyInput(*it, true));
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    void PressKey(const KeyChord& chord) {
        QueueKey(chord);
        Pump();
    }

    // Posts the chord's key-down and key-up with the modifiers held, then runs a loop that never
    // offers the messages to the framework.
    void PostKey(const KeyChord& chord, KeyRoad road) {
        std::vector<int> keys(chord.modifiers.begin(), chord.modifiers.end());
        BYTE state[256] = {};
        for (int vk : keys) state[vk] = 0x80;
        state[chord.vk] = 0x80;
        ::SetKeyboardState(state);
        if (road == KeyRoad::Sent) {
            Send(WM_KEYDOWN, chord.vk, 1);
        } else {
            ::PostMessageW(m_hEdit, WM_KEYDOWN, chord.vk, 1);
            MSG msg;
            while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (road == KeyRoad::Dialog && ::IsDialogMessageW(m_hParent, &msg)) continue;
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        state[chord.vk] = 0;
        for (int vk : keys) state[vk] = 0;
        ::SetKeyboardState(state);
    }

    void TakeKey(const KeyChord& chord, KeyRoad road) {
        if (road == KeyRoad::Loop)
            PressKey(chord);
        else
            PostKey(chord, road);
    }

    void UndoAll() {
        for (int i = 0; i < 100000 && m_palimp.m_history.CanUndo(); ++i) Send(WM_UNDO);
    }

    void RedoAll() {
        for (int i = 0; i < 100000 && m_palimp.m_history.CanRedo(); ++i) Send(ID_EDIT_REDO);
    }

    // Runs an action and checks that the history agrees with what it did to the text: the text
    // becomes `expected`; when that is a change, exactly one step was recorded, and undoing it
    // gives the text before and redoing it the text after; when it is not, nothing was recorded and
    // the redo stack is untouched.
    template <class TAction>
    void ExpectStep(TAction action, const std::basic_string<WCHAR>& expected) {
        const std::basic_string<WCHAR> before = Text();
        const size_t nUndo = m_palimp.UndoDepth();
        const size_t nRedo = m_palimp.RedoDepth();
        action();
        ASSERT_EQ(Text(), expected) << "before: " << ::testing::PrintToString(before);
        if (expected == before) {
            EXPECT_EQ(m_palimp.UndoDepth(), nUndo) << "a change that did not happen was recorded";
            EXPECT_EQ(m_palimp.RedoDepth(), nRedo);
            return;
        }
        ASSERT_EQ(m_palimp.UndoDepth(), nUndo + 1);
        EXPECT_EQ(m_palimp.RedoDepth(), 0u);
        Send(WM_UNDO);
        EXPECT_EQ(Text(), before);
        Send(ID_EDIT_REDO);
        EXPECT_EQ(Text(), expected);
    }

    HWND m_hParent = NULL;
    HWND m_hEdit = NULL;
    CTestPalimp m_palimp;
};

// One item of an open menu, as the menu loop shows it.
struct MenuItem {
    UINT id;
    UINT state;
    std::basic_string<WCHAR> label;
    bool separator;
};

inline std::vector<MenuItem> ReadMenu(HWND hMenuWnd) {
    std::vector<MenuItem> items;
    MENUBARINFO mbi = {};
    mbi.cbSize = sizeof(mbi);
    if (!::GetMenuBarInfo(hMenuWnd, OBJID_CLIENT, 0, &mbi) || mbi.hMenu == NULL) return items;
    const int nCount = ::GetMenuItemCount(mbi.hMenu);
    for (int i = 0; i < nCount; ++i) {
        WCHAR buffer[128] = {};
        MENUITEMINFOW mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_FTYPE;
        mii.dwTypeData = buffer;
        mii.cch = 128;
        ::GetMenuItemInfoW(mbi.hMenu, static_cast<UINT>(i), TRUE, &mii);
        items.push_back({mii.wID, mii.fState & ~static_cast<UINT>(MFS_HILITE), buffer,
                         (mii.fType & MFT_SEPARATOR) != 0});
    }
    return items;
}

inline const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
    for (const MenuItem& item : items)
        if (!item.separator && item.id == id) return &item;
    return nullptr;
}

// The item the control takes for Undo: the id WM_UNDO, or EM_UNDO where the edit control numbers
// it so (the context menu's own tests state which id the menu has).
inline const MenuItem* FindUndoItem(const std::vector<MenuItem>& items) {
    const MenuItem* pItem = FindItem(items, WM_UNDO);
    return pItem != nullptr ? pItem : FindItem(items, EM_UNDO);
}

// Prints UTF-16 text readably in failure messages.
inline std::string Printable(const std::basic_string<WCHAR>& text) {
    std::string out;
    for (WCHAR ch : text) {
        if (ch >= 0x20 && ch < 0x7F) {
            out.push_back(static_cast<char>(ch));
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof(buffer), "\\x%04X", static_cast<unsigned>(ch));
            out += buffer;
        }
    }
    return out;
}
