// The clipboard: who may open it, who owns it, the formats and their blocks (which the
// clipboard frees), delayed rendering, and the bridge to a desktop's clipboard.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>

#include "../../platform/win32/src/clipboard_bridge.h"
#include "test_windows.h"

namespace wm_test {
namespace {

using ::testing::ElementsAre;

// Builds a movable global block holding the text plus a terminating zero unit, so its size is
// (length + 1) * 2 bytes: 4 for u"x" and 14 for u"second", the sizes the tests check later. The
// block belongs to the caller until SetClipboardData accepts it; from then on the clipboard frees
// it.
HGLOBAL TextBlock(const std::u16string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    auto* units = static_cast<WCHAR*>(GlobalLock(block));
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = 0;
    GlobalUnlock(block);
    return block;
}

std::u16string ClipboardText() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return u"<none>";
    std::u16string text(static_cast<const WCHAR*>(GlobalLock(data)));
    GlobalUnlock(data);
    return text;
}

using ClipboardTest = WindowTest;

TEST_F(ClipboardTest, CallsThatNeedTheClipboardOpenFailWithoutIt) {
    // A refused block stays the caller's.
    HGLOBAL block = TextBlock(u"x");
    struct Case {
        const char* name;
        std::function<bool()> fails;
    };
    // Each entry wraps one call in a lambda that is true when the call reports failure, because
    // the calls signal it differently: FALSE, a null handle or a format of 0.
    const Case cases[] = {
        {"CloseClipboard", [] { return !CloseClipboard(); }},
        {"EmptyClipboard", [] { return !EmptyClipboard(); }},
        {"SetClipboardData", [block] { return !SetClipboardData(CF_UNICODETEXT, block); }},
        {"GetClipboardData", [] { return !GetClipboardData(CF_UNICODETEXT); }},
        {"EnumClipboardFormats", [] { return EnumClipboardFormats(0) == 0; }},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so an error left by the previous case cannot satisfy the check
        // below.
        SetLastError(0);
        EXPECT_TRUE(c.fails()) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN)) << c.name;
    }
    // Two units of two bytes: the refused SetClipboardData neither freed nor took the block, so
    // the test has to free it itself.
    EXPECT_EQ(GlobalSize(block), 4u);
    GlobalFree(block);
}

TEST_F(ClipboardTest, OneWindowAtATimeHasItOpen) {
    HWND a = Top();
    HWND b = Top();
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EXPECT_TRUE(OpenClipboard(a));  // the same window again
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A null window counts as another opener here, so it is refused while a window has the
    // clipboard open.
    EXPECT_FALSE(OpenClipboard(nullptr));
    // One close is enough although the same window opened the clipboard twice: opens are not
    // counted.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_TRUE(CloseClipboard());
    DestroyWindow(a);
    EXPECT_FALSE(OpenClipboard(a));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The task itself may open it without a window.
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
}

// Ownership passes in EmptyClipboard, not in OpenClipboard. The previous owner gets
// WM_DESTROYCLIPBOARD at that moment, and destroying the owner's window leaves the clipboard
// without an owner.
TEST_F(ClipboardTest, EmptyingMakesTheOpenerTheOwnerAndTellsThePreviousOne) {
    HWND first = Top();
    HWND second = Top();
    ASSERT_TRUE(OpenClipboard(first));
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(GetClipboardOwner(), first);
    // Drops what was logged while the first window took over, so the check below sees only the
    // messages caused by the second.
    Log().clear();
    ASSERT_TRUE(OpenClipboard(second));
    EXPECT_EQ(GetClipboardOwner(), first);  // opening alone changes nothing
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_THAT(ReceiversOf(WM_DESTROYCLIPBOARD), ElementsAre(first));
    EXPECT_EQ(GetClipboardOwner(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
}

TEST_F(ClipboardTest, DataRoundTripsAndTheClipboardOwnsTheBlocks) {
    HWND hwnd = Top();
    // Taken before any change, so that the comparison after closing shows that the changes
    // advanced the number.
    const DWORD sequence = GetClipboardSequenceNumber();
    ASSERT_TRUE(OpenClipboard(hwnd));
    EmptyClipboard();
    HGLOBAL first = TextBlock(u"first");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, first), first);
    HGLOBAL second = TextBlock(u"second");
    SetClipboardData(CF_UNICODETEXT, second);  // replaces, and frees, the first block
    // GlobalSize returns 0 with ERROR_INVALID_HANDLE for a freed handle, which is how these tests
    // observe that the clipboard released a block.
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Its contents are never read. It only puts a real CF_TEXT on the clipboard beside the Unicode
    // text.
    HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4);
    SetClipboardData(CF_TEXT, other);
    EXPECT_EQ(ClipboardText(), u"second");
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    EXPECT_EQ(CountClipboardFormats(), 2);
    // Enumeration starts from 0 and follows the order in which the formats were set. The end also
    // returns 0, and only the last error, ERROR_SUCCESS, tells it from a failure.
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_UNICODETEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseClipboard();
    EXPECT_GT(GetClipboardSequenceNumber(), sequence);

    // Available without opening; the data stays until the next EmptyClipboard frees it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(GlobalSize(second), 14u);
    OpenClipboard(hwnd);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(GlobalSize(second), 0u);
    EXPECT_EQ(GlobalSize(other), 0u);
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, TextFormatsAreMadeFromEachOther) {
    HWND hwnd = Top();
    OpenClipboard(hwnd);
    EmptyClipboard();
    // Setting the Unicode text alone makes CF_TEXT available too, and the made format is counted
    // and enumerated after the one that was set.
    SetClipboardData(CF_UNICODETEXT, TextBlock(u"Gr\u00FC\u00DFe \u20AC5 \U0001F600!"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), static_cast<UINT>(CF_TEXT));
    HANDLE ansi = GetClipboardData(CF_TEXT);
    ASSERT_NE(ansi, nullptr);
    // In code page 1252 the u-umlaut, sharp s and euro sign become FC, DF and 80, and the emoji's
    // surrogate pair becomes a single question mark. The literal is split because a hex escape
    // would otherwise swallow the following "e" or "5".
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(ansi))),
              "Gr\xFC\xDF"
              "e \x80"
              "5 ?!");  // the emoji has no byte of its own
    GlobalUnlock(ansi);
    EXPECT_EQ(GetClipboardData(CF_TEXT), ansi);  // made once, then kept

    EmptyClipboard();
    EXPECT_EQ(GlobalSize(ansi), 0u);  // the made block is the clipboard's too
    // Eight characters and the terminator. This is the opposite direction: E9, 93 and 94 have to
    // come back as e-acute and the two curly double quotes.
    HGLOBAL bytes = GlobalAlloc(GMEM_MOVEABLE, 9);
    std::memcpy(GlobalLock(bytes), "caf\xE9 \x93q\x94", 9);
    GlobalUnlock(bytes);
    SetClipboardData(CF_TEXT, bytes);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(ClipboardText(), u"caf\u00E9 \u201Cq\u201D");
    CloseClipboard();
}

TEST_F(ClipboardTest, AFreshDesktopHasAnEmptyClosedClipboard) {
    HWND hwnd = Top();
    OpenClipboard(hwnd);
    EmptyClipboard();
    HGLOBAL block = TextBlock(u"left behind");
    SetClipboardData(CF_UNICODETEXT, block);
    // The reset comes while the clipboard is open and holds data: it has to close it, forget the
    // formats and free the block.
    win32host::ResetDesktop();
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(GlobalSize(block), 0u);
    // The reset happened in the middle of the test, so the fixture is set up again before its
    // teardown runs.
    SetUp();
}

TEST_F(ClipboardTest, APromisedFormatIsRenderedByItsOwner) {
    HWND owner = Top();
    Answers() = [](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_RENDERFORMAT && w == CF_UNICODETEXT) {
            // The owner sets the data without opening the clipboard, because the reader that
            // caused the message still has it open.
            SetClipboardData(CF_UNICODETEXT, TextBlock(u"rendered late"));
            return 0;
        }
        return std::nullopt;
    };
    OpenClipboard(owner);
    EmptyClipboard();
    // A null handle promises the format: it counts as available at once, but no data exists until
    // someone asks for it.
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    OpenClipboard(nullptr);
    // GetClipboardData sends WM_RENDERFORMAT to the owner and returns the block set during that
    // message. The second read finds the block already there, so the owner is asked just once.
    EXPECT_EQ(ClipboardText(), u"rendered late");
    EXPECT_THAT(ReceiversOf(WM_RENDERFORMAT), ElementsAre(owner));
    EXPECT_EQ(ClipboardText(), u"rendered late");  // rendered once
    EXPECT_EQ(ReceiversOf(WM_RENDERFORMAT).size(), 1u);
    CloseClipboard();
}

// The desktop's side of the bridge. It is kept in a global because Pull and Push are plain
// functions with no context argument.
struct FakeDesktop {
    std::u16string text;
    bool fresh = false;  // the desktop holds text that we have not taken yet
    std::vector<std::u16string> pushed;
};
FakeDesktop g_desktop;

// Hands over each new desktop text once: taking it clears the fresh flag, and further calls return
// false and leave the argument untouched until the flag is set again.
bool Pull(std::u16string& text) {
    if (!g_desktop.fresh) return false;
    g_desktop.fresh = false;
    text = g_desktop.text;
    return true;
}
void Push(const std::u16string& text) {
    g_desktop.pushed.push_back(text);
}

TEST_F(ClipboardTest, TheDesktopBridgeBringsTextInAndTakesChangesOut) {
    // Static, because the bridge is installed by address and has to outlive the call that installs
    // it.
    static const win32::internal::ClipboardBridge bridge{&Pull, &Push};
    win32::internal::InstallClipboardBridge(&bridge);
    g_desktop = FakeDesktop{u"from another program", true, {}};
    HWND hwnd = Top();

    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_EQ(ClipboardText(), u"from another program");
    CloseClipboard();
    EXPECT_TRUE(g_desktop.pushed.empty());  // reading changes nothing on the desktop

    OpenClipboard(hwnd);
    EmptyClipboard();
    // Exactly 12 bytes, so whoever reads the text has to stop at the block's size instead of
    // searching for a terminator.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6 * sizeof(WCHAR));  // no NUL inside
    std::copy_n(u"cut me", 6, static_cast<WCHAR*>(GlobalLock(block)));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    // Emptying and setting are two changes, yet the desktop receives one push, with the final
    // text.
    EXPECT_THAT(g_desktop.pushed, ElementsAre(u"cut me"));
    // Uninstalled so that later tests do not exchange text with the fake desktop.
    win32::internal::InstallClipboardBridge(nullptr);
}

}  // namespace
}  // namespace wm_test
