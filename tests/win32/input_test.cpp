// Keyboard and mouse input: SendInput becoming messages with Win32's lParam bits, the key
// state as each message is processed, TranslateMessage for the US layout, MapVirtualKeyW,
// mouse routing, capture and double-clicks.
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "queue_fixture.h"

namespace queue_test {
namespace {

using InputTest = QueueTest;

// The last key message that a focused window received for a sequence of inputs.
TEST_F(InputTest, KeyMessagesCarryWin32LParamBits) {
    // The inputs go in as one batch, and message, vk and lParam describe what the last of them
    // produced. The earlier inputs set up the state, such as Alt being held before F is pressed.
    struct Case {
        const char* name;
        std::vector<INPUT> inputs;
        UINT message;
        WPARAM vk;
        DWORD lParam;
    };
    // In lParam the low word is the repeat count, bits 16 to 23 the scan code, bit 24 the extended
    // key, bit 29 Alt held, bit 30 the key was down before and bit 31 a release. Alt+F up is thus
    // 0xE0210001: bits 31, 30 and 29, scan code 0x21, count 1. Home and keypad 7 share scan code
    // 0x47 and differ in bit 24 alone.
    const Case cases[] = {
        {"letter down", {Key('A')}, WM_KEYDOWN, 'A', 0x001E0001},
        {"letter up", {Key('A'), Key('A', true)}, WM_KEYUP, 'A', 0xC01E0001},
        {"auto-repeat", {Key('A'), Key('A')}, WM_KEYDOWN, 'A', 0x401E0001},
        {"Enter", {Key(VK_RETURN)}, WM_KEYDOWN, VK_RETURN, 0x001C0001},
        {"left arrow", {Key(VK_LEFT)}, WM_KEYDOWN, VK_LEFT, 0x014B0001},
        {"Delete", {Key(VK_DELETE)}, WM_KEYDOWN, VK_DELETE, 0x01530001},
        {"Home", {Key(VK_HOME)}, WM_KEYDOWN, VK_HOME, 0x01470001},
        {"keypad 7", {Key(VK_NUMPAD0 + 7)}, WM_KEYDOWN, VK_NUMPAD0 + 7, 0x00470001},
        {"Page Down", {Key(VK_NEXT)}, WM_KEYDOWN, VK_NEXT, 0x01510001},
        {"Insert", {Key(VK_INSERT)}, WM_KEYDOWN, VK_INSERT, 0x01520001},
        {"Apps", {Key(VK_APPS)}, WM_KEYDOWN, VK_APPS, 0x015D0001},
        {"Shift", {Key(VK_SHIFT)}, WM_KEYDOWN, VK_SHIFT, 0x002A0001},
        {"right Shift", {Key(VK_RSHIFT)}, WM_KEYDOWN, VK_SHIFT, 0x00360001},
        {"right Ctrl", {Key(VK_RCONTROL)}, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
        {"extended Ctrl",
         {Key(VK_CONTROL, false, KEYEVENTF_EXTENDEDKEY)},
         WM_KEYDOWN,
         VK_CONTROL,
         0x011D0001},
        {"Alt", {Key(VK_MENU)}, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {"right Alt", {Key(VK_RMENU)}, WM_SYSKEYDOWN, VK_MENU, 0x21380001},
        {"Alt up", {Key(VK_MENU), Key(VK_MENU, true)}, WM_SYSKEYUP, VK_MENU, 0xC0380001},
        {"Alt+F", {Key(VK_MENU), Key('F')}, WM_SYSKEYDOWN, 'F', 0x20210001},
        {"Alt+F up", {Key(VK_MENU), Key('F'), Key('F', true)}, WM_SYSKEYUP, 'F', 0xE0210001},
        {"Alt+Backspace", {Key(VK_MENU), Key(VK_BACK)}, WM_SYSKEYDOWN, VK_BACK, 0x200E0001},
        {"F10", {Key(VK_F10)}, WM_SYSKEYDOWN, VK_F10, 0x00440001},
        {"Ctrl+Alt", {Key(VK_CONTROL), Key(VK_MENU)}, WM_KEYDOWN, VK_MENU, 0x20380001},
        {"Ctrl+Alt+A", {Key(VK_CONTROL), Key(VK_MENU), Key('A')}, WM_KEYDOWN, 'A', 0x201E0001},
        {"Ctrl+A", {Key(VK_CONTROL), Key('A')}, WM_KEYDOWN, 'A', 0x001E0001},
        {"scan code",
         {[] {
             // The virtual key is left at 0, so the 'A' expected in wParam can come from nothing
             // but the scan code 0x1E.
             INPUT input = Key(0, false, KEYEVENTF_SCANCODE);
             input.ki.wScan = 0x1E;
             return input;
         }()},
         WM_KEYDOWN,
         'A',
         0x001E0001},
        {"typed character", {Character(u'\u00E9')}, WM_KEYDOWN, VK_PACKET, 0x00E90001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Many cases end with a key still held. The next case relies on a fresh start, since a
        // leftover A would turn a first press into a repeat with bit 30 set.
        Fresh();
        HWND hwnd = TopLevel(0, 0, 100, 100);
        SetFocus(hwnd);
        // Messages from creating and focusing the window are processed and dropped from the log
        // before the input goes in.
        Drain();
        Log().clear();
        ASSERT_EQ(Send(c.inputs), c.inputs.size());
        Drain();
        const auto keys = Picked({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
        // One key message per input is what makes back() the answer to the last input. A lost or
        // doubled message stops the test here, before back() could be read from an empty list.
        ASSERT_EQ(keys.size(), c.inputs.size());
        EXPECT_EQ(keys.back().hwnd, hwnd);
        EXPECT_EQ(keys.back().message, c.message);
        EXPECT_EQ(keys.back().wParam, c.vk);
        // The cast compares the low 32 bits, so a value with bit 31 set, such as 0xC01E0001,
        // matches whether or not the 64-bit LPARAM was sign-extended.
        EXPECT_EQ(static_cast<DWORD>(keys.back().lParam), c.lParam);
    }
}

// The messages are system keys although Alt is up, so bit 29 stays clear: the press carries
// 0x001E0001, the same lParam as an ordinary A.
TEST_F(InputTest, WithoutAFocusWindowKeysGoToTheActiveWindowAsSystemKeys) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetActiveWindow(hwnd);
    // Activation can hand the window the focus, so the focus is taken away after it; in the other
    // order the keys could arrive as plain WM_KEYDOWN.
    SetFocus(nullptr);
    Drain();
    Log().clear();
    Send({Key('A'), Key('A', true)});
    Drain();
    const auto keys = Picked({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, hwnd);
    EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), 0x001E0001u);
    EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_SYSKEYUP));

    // With no active window either, the input is dropped (and the key state still follows).
    SetActiveWindow(nullptr);
    // Deactivation logs messages of its own, and the two A messages are still in the log. Without
    // this the empty check below would find the old WM_SYSKEYDOWN.
    Log().clear();
    Send({Key('B')});
    Drain();
    EXPECT_TRUE(Picked({WM_KEYDOWN, WM_SYSKEYDOWN}).empty());
    EXPECT_TRUE(GetKeyState('B') & 0x8000);
}

// Two key states are compared: GetKeyState moves as messages are taken from the queue,
// GetAsyncKeyState as soon as the input is sent. Where Drain() stands between the checks therefore
// decides what they see.
TEST_F(InputTest, KeyStateAnswersForTheMessageBeingProcessed) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetFocus(hwnd);
    Drain();
    Log().clear();

    // No Drain() follows, so both presses stay queued for the checks below.
    Send({Key(VK_SHIFT), Key('A')});
    // Queued, not yet processed: only the asynchronous state knows.
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    // The input named VK_SHIFT without a side, and it counts as the left key.
    EXPECT_TRUE(GetAsyncKeyState(VK_LSHIFT) & 0x8000);

    // A look that leaves the message in the queue does not move the state.
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);

    // Drain() takes the two presses, the peeked one included, and the releases follow as a second
    // batch. Together they make the four messages asserted below.
    Drain();
    Send({Key('A', true), Key(VK_SHIFT, true)});
    Drain();
    const auto keys = Picked({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 4u);
    // The two flags are checked against the key states stored in the log entry, so they tell what
    // the window saw while it handled that message, not what holds after the loop.
    struct Seen {
        UINT message;
        WPARAM vk;
        bool shiftDown;
        bool keyDown;
    };
    // A message's own change is already in the state when it is handled: Shift reads as down in
    // its own WM_KEYDOWN and as up in its own WM_KEYUP. The A release still sees Shift held
    // because Shift goes up after it.
    const Seen expected[] = {{WM_KEYDOWN, VK_SHIFT, true, true},
                             {WM_KEYDOWN, 'A', true, true},
                             {WM_KEYUP, 'A', true, false},
                             {WM_KEYUP, VK_SHIFT, false, false}};
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].message, expected[i].message);
        EXPECT_EQ(keys[i].wParam, expected[i].vk);
        EXPECT_EQ((keys[i].shift & 0x8000) != 0, expected[i].shiftDown);
        EXPECT_EQ((keys[i].key & 0x8000) != 0, expected[i].keyDown);
    }
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

// VK_SHIFT stands for either side, so it must stay down until both VK_LSHIFT and VK_RSHIFT are up.
TEST_F(InputTest, ModifierSidesAndTogglesStayConsistent) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetFocus(hwnd);
    Drain();

    struct Step {
        INPUT input;
        bool shift, left, right;
    };
    // The steps build on one another and must run in this order. In the third the left key goes up
    // while the right one is still held, so VK_SHIFT remains down.
    const Step steps[] = {
        {Key(VK_RSHIFT), true, false, true},
        {Key(VK_LSHIFT), true, true, true},
        {Key(VK_LSHIFT, true), true, false, true},
        {Key(VK_RSHIFT, true), false, false, false},
    };
    for (const Step& step : steps) {
        Send({step.input});
        Drain();
        EXPECT_EQ((GetKeyState(VK_SHIFT) & 0x8000) != 0, step.shift);
        EXPECT_EQ((GetKeyState(VK_LSHIFT) & 0x8000) != 0, step.left);
        EXPECT_EQ((GetKeyState(VK_RSHIFT) & 0x8000) != 0, step.right);
    }

    // Caps Lock toggles with each press; the toggle bit is the low bit.
    Send({Key(VK_CAPITAL), Key(VK_CAPITAL, true)});
    // After press and release the key is up with its toggle on, which gives exactly 1. The next
    // press gives 0x8000, down with the toggle off again, so the toggle flips on the press and the
    // release leaves it alone.
    Drain();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    Send({Key(VK_CAPITAL)});
    Drain();
    // GetKeyState returns a signed SHORT, so 0x8000 would be negative; the cast makes it
    // comparable with the unsigned constant.
    EXPECT_EQ(static_cast<USHORT>(GetKeyState(VK_CAPITAL)), 0x8000u);
    Send({Key(VK_CAPITAL, true)});
    Drain();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(InputTest, KeyboardStateCanBeReadAndReplaced) {
    BYTE state[256] = {};
    // VK_LCONTROL and VK_RCONTROL stay 0. The comparison of all 256 bytes below therefore also
    // proves that setting the general key does not fill in a side.
    state[VK_CONTROL] = 0x80;
    state[VK_NUMLOCK] = 0x01;
    ASSERT_TRUE(SetKeyboardState(state));
    EXPECT_EQ(static_cast<USHORT>(GetKeyState(VK_CONTROL)), 0x8000u);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);  // the asynchronous state is the input's

    BYTE copy[256];
    ASSERT_TRUE(GetKeyboardState(copy));
    EXPECT_EQ(std::vector<BYTE>(copy, copy + 256), std::vector<BYTE>(state, state + 256));
    EXPECT_FALSE(GetKeyboardState(nullptr));
    EXPECT_FALSE(SetKeyboardState(nullptr));
}

// No Drain() is needed, as the asynchronous state does not wait for messages to be retrieved. The
// low bit records a press since the previous call, and reading it clears it, hence 1 and then 0.
TEST_F(InputTest, AsyncKeyStateReportsAPressOnce) {
    Send({Key('Q'), Key('Q', true)});
    EXPECT_EQ(GetAsyncKeyState('Q'), 1);  // up now, pressed since the last question
    EXPECT_EQ(GetAsyncKeyState('Q'), 0);
}

// TranslateMessage on a key-down, with the key state set for the case.
TEST_F(InputTest, TranslateMessageFollowsTheUSLayout) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    // The values are separate bits so that a case can combine them: Ctrl | Shift is 3.
    enum Mods { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Caps = 8, Num = 16 };
    struct Case {
        UINT vk;
        int mods;
        UINT message;  // 0: no character
        WCHAR ch;
    };
    // Caps Lock and Shift cancel out for letters. Ctrl with a letter gives its place in the
    // alphabet, A being 1, H 8 and Z 26, with or without Shift. Ctrl+Shift+2 does produce a
    // WM_CHAR whose character is 0, which differs from the rows with message 0, where nothing may
    // be posted.
    std::vector<Case> cases = {
        {'A', None, WM_CHAR, u'a'},
        {'A', Shift, WM_CHAR, u'A'},
        {'A', Caps, WM_CHAR, u'A'},
        {'A', Shift | Caps, WM_CHAR, u'a'},
        {'A', Ctrl, WM_CHAR, 1},
        {'Z', Ctrl, WM_CHAR, 26},
        {'H', Ctrl | Shift, WM_CHAR, 8},
        {'A', Alt, WM_SYSCHAR, u'a'},
        {'A', Alt | Shift, WM_SYSCHAR, u'A'},
        {'A', Ctrl | Alt, 0, 0},
        {'1', Ctrl, 0, 0},
        {'1', Alt, WM_SYSCHAR, u'1'},
        {'2', Ctrl | Shift, WM_CHAR, 0},
        {'6', Ctrl | Shift, WM_CHAR, 30},
        {VK_OEM_MINUS, Ctrl | Shift, WM_CHAR, 31},
        {VK_OEM_4, Ctrl, WM_CHAR, 27},
        {VK_OEM_5, Ctrl, WM_CHAR, 28},
        {VK_OEM_6, Ctrl, WM_CHAR, 29},
        {VK_OEM_4, Ctrl | Shift, 0, 0},
        {VK_SPACE, None, WM_CHAR, u' '},
        {VK_SPACE, Ctrl, WM_CHAR, u' '},
        {VK_SPACE, Alt, WM_SYSCHAR, u' '},
        {VK_BACK, None, WM_CHAR, 8},
        {VK_BACK, Shift, WM_CHAR, 8},
        {VK_BACK, Ctrl, WM_CHAR, 0x7F},
        {VK_BACK, Alt, WM_SYSCHAR, 8},
        {VK_RETURN, None, WM_CHAR, 13},
        {VK_RETURN, Ctrl, WM_CHAR, 10},
        {VK_TAB, None, WM_CHAR, 9},
        {VK_ESCAPE, None, WM_CHAR, 27},
        {VK_NUMPAD0 + 5, Num, WM_CHAR, u'5'},
        {VK_NUMPAD0 + 5, None, 0, 0},
        {VK_DECIMAL, Num, WM_CHAR, u'.'},
        {VK_MULTIPLY, None, WM_CHAR, u'*'},
        {VK_DIVIDE, None, WM_CHAR, u'/'},
    };
    // These keys make no character, plain or shifted. Among them are keys whose codes could be
    // mistaken for characters: VK_DELETE is 0x2E, the code of a full stop.
    for (UINT vk :
         {VK_DELETE, VK_INSERT, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR,
          VK_NEXT, VK_F1, VK_F12, VK_SHIFT, VK_CONTROL, VK_CAPITAL, VK_NUMLOCK, VK_APPS}) {
        cases.push_back({vk, None, 0, 0});
        cases.push_back({vk, Shift, 0, 0});
    }
    // Alt turns these into system key-downs, and still no WM_SYSCHAR may follow.
    cases.push_back({VK_F10, Alt, 0, 0});
    cases.push_back({VK_MENU, Alt, 0, 0});
    // The printable row and the punctuation, plain and shifted.
    const std::u16string plain = u"1234567890-=[]\\;',./`";
    // plain, shifted and punctuation run in parallel, 21 entries each: index 1 is 2, @ and the '2'
    // key. The loop is bounded by plain alone, so a character added there needs its partner in the
    // other two.
    const std::u16string shifted = u"!@#$%^&*()_+{}|:\"<>?~";
    const UINT punctuation[] = {
        '1',      '2',      '3',      '4',          '5',           '6',      '7',
        '8',      '9',      '0',      VK_OEM_MINUS, VK_OEM_PLUS,   VK_OEM_4, VK_OEM_6,
        VK_OEM_5, VK_OEM_1, VK_OEM_7, VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3};
    for (size_t i = 0; i < plain.size(); ++i) {
        cases.push_back({punctuation[i], None, WM_CHAR, plain[i]});
        cases.push_back({punctuation[i], Shift, WM_CHAR, shifted[i]});
        // Caps Lock affects letters and not these keys, so the plain character is expected again.
        cases.push_back({punctuation[i], Caps, WM_CHAR, plain[i]});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << c.vk << " mods " << c.mods);
        BYTE state[256] = {};
        // The general key and its left side are set together, the same picture a real press leaves
        // behind.
        if (c.mods & Shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
        if (c.mods & Ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        if (c.mods & Alt) state[VK_MENU] = state[VK_LMENU] = 0x80;
        if (c.mods & Caps) state[VK_CAPITAL] = 0x01;
        if (c.mods & Num) state[VK_NUMLOCK] = 0x01;
        // The key being translated is itself down while its message is handled. OR-ing the bit in
        // keeps a toggle bit that may already be set for it.
        state[c.vk] |= 0x80;
        ASSERT_TRUE(SetKeyboardState(state));

        // Alt alone makes a system key, while Ctrl+Alt counts as an ordinary one, matching the
        // Ctrl+Alt rows of KeyMessagesCarryWin32LParamBits.
        const bool system = (c.mods & Alt) && !(c.mods & Ctrl);
        // The message is built by hand and never queued. Its lParam is the same for all cases, so
        // the character has to follow from the virtual key and the key state, and lParam is merely
        // handed on to the character message.
        const MSG keyDown{
            hwnd, static_cast<UINT>(system ? WM_SYSKEYDOWN : WM_KEYDOWN), c.vk, 0x00120001, 0, {}};
        // The result is nonzero even for the cases that make no character: it tells that a key
        // message was passed in, not that something was posted.
        EXPECT_TRUE(TranslateMessage(&keyDown));
        MSG msg;
        // The queue was drained at the start and a passing case takes out what it made, so
        // anything found here belongs to this case. An unexpected message would be removed as well
        // and not upset the next one.
        const BOOL made = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        if (c.message == 0) {
            EXPECT_FALSE(made) << "made message 0x" << std::hex << msg.message;
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(msg.message, c.message);
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.ch));
        EXPECT_EQ(msg.lParam, keyDown.lParam);
        EXPECT_EQ(msg.hwnd, hwnd);
    }
}

// Posted messages come before queued input, whichever was there first, but a translated character
// comes before both. The test interleaves the three kinds to pin that order down.
TEST_F(InputTest, TheCharacterMessageIsRetrievedNext) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    SetFocus(hwnd);
    Drain();
    // The input is sent first and WM_USER posted after it, yet WM_USER is the first message
    // retrieved.
    Send({Character(u'\u263A'), Character(u'\u263A', true)});
    PostMessageW(hwnd, WM_USER, 0, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(TranslateMessage(&msg));
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_PACKET));
    EXPECT_TRUE(TranslateMessage(&msg));
    // The next peek overwrites msg, so the key's lParam is saved for comparison with the one on
    // WM_CHAR.
    const LPARAM keyLParam = msg.lParam;
    // Posted after the translation and before the character is retrieved, this message must still
    // wait behind the WM_CHAR.
    PostMessageW(hwnd, WM_USER + 2, 0, 0);

    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(0x263A));
    EXPECT_EQ(msg.lParam, keyLParam);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
    EXPECT_TRUE(TranslateMessage(&msg));  // nonzero for every key message
    // The key-up was translated too, but a release makes no character, so the queue is now empty.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Every translation puts its character at the front, so characters left waiting come out in
// reverse order, with the posted WM_USER behind them all.
TEST_F(InputTest, EachTranslatedCharacterGoesAheadOfEverythingQueued) {
    HWND hwnd = TopLevel(0, 0, 100, 100);
    Drain();
    PostMessageW(hwnd, WM_USER, 0, 0);
    // An all-up state with no toggles, so the letters come out in lower case.
    BYTE state[256] = {};
    ASSERT_TRUE(SetKeyboardState(state));
    // More translations than any small store holds, none retrieved in between.
    const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz";
    for (WCHAR letter : letters) {
        // The virtual key of a letter is the code of its capital: 'c' - 'a' + 'A' is 'C'.
        const MSG keyDown{hwnd, WM_KEYDOWN, static_cast<WPARAM>(letter - u'a' + 'A'), 1, 0, {}};
        ASSERT_TRUE(TranslateMessage(&keyDown));
    }
    std::u16string typed;
    MSG msg;
    // The loop ends by removing the first message that is not a character. It stays in msg, where
    // the last check expects WM_USER.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_CHAR) {
        typed += static_cast<WCHAR>(msg.wParam);
    }
    // 'a' was translated first and then pushed back by 25 others, so typed must read from z down
    // to a.
    EXPECT_EQ(typed, std::u16string(letters.rbegin(), letters.rend()));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
}

TEST_F(InputTest, MapVirtualKeyUsesUSScanCodes) {
    struct Case {
        UINT code, type, expected;
    };
    // The plain types drop what the _EX types keep. Scan code 0x36 is VK_SHIFT for one and
    // VK_RSHIFT for the other, and extended keys gain the prefix 0xE0, as in 0xE053 for Delete. A
    // bare 0x47 means Home, not keypad 7. An unknown key or an unknown type, such as 99, gives 0.
    const Case cases[] = {
        {'A', MAPVK_VK_TO_VSC, 0x1E},
        {VK_LEFT, MAPVK_VK_TO_VSC, 0x4B},
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
        {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
        {VK_F12, MAPVK_VK_TO_VSC, 0x58},
        {0x1E, MAPVK_VSC_TO_VK, 'A'},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0x47, MAPVK_VSC_TO_VK, VK_HOME},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {0xE035, MAPVK_VSC_TO_VK_EX, VK_DIVIDE},
        {VK_DELETE, MAPVK_VK_TO_VSC_EX, 0xE053},
        {VK_NUMPAD0 + 3, MAPVK_VK_TO_VSC_EX, 0x51},
        {'A', MAPVK_VK_TO_CHAR, 'A'},
        {VK_OEM_2, MAPVK_VK_TO_CHAR, '/'},
        {VK_NUMPAD0 + 3, MAPVK_VK_TO_CHAR, '3'},
        {VK_F1, MAPVK_VK_TO_CHAR, 0},
        {0xFF, MAPVK_VK_TO_VSC, 0},
        {'A', 99, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapVirtualKeyW(c.code, c.type), c.expected)
            << "code 0x" << std::hex << c.code << " type " << c.type;
    }
}

TEST_F(InputTest, SendInputChecksItsRecordSizeAndCountsWhatItQueued) {
    INPUT inputs[] = {Key('A'), Mouse(MOUSEEVENTF_MOVE, 1, 1), Key('A', true)};
    // Clearing the error first makes sure that ERROR_INVALID_PARAMETER comes from the call below.
    SetLastError(0);
    EXPECT_EQ(SendInput(3, inputs, sizeof(INPUT) - 1), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SendInput(1, nullptr, sizeof(INPUT)), 0u);
    // The refused calls must have no partial effect: the first record in the array presses A, and
    // A is still up.
    EXPECT_FALSE(GetAsyncKeyState('A') & 0x8000);
    EXPECT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
}

// The position is read straight after Send(), without Drain(), because the cursor moves when the
// input is sent and not when WM_MOUSEMOVE is retrieved.
TEST_F(InputTest, MouseMovesAreScaledAndKeptOnTheScreen) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        DWORD flags;
        LONG dx, dy;
        POINT expected;
    };
    const DWORD absolute = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // On a screen 1920 wide, pixel 1000 truncates to 34133, which scales back to 999.99, and pixel
    // 999 rounded up is 34100, which gives 999.02; both must find their pixel. The far edge 65535
    // gives 1919.97 and must end at 1919, inside the screen. The fixed pixels need a screen of at
    // least 1001 by 702.
    const Case cases[] = {
        {absolute, 0, 0, {0, 0}},
        {absolute, 65535, 65535, {width - 1, height - 1}},
        {absolute, 32768, 32768, {width / 2, height / 2}},
        // A pixel normalised as x · 65536 / width, truncated, rounded or rounded up, is
        // found again.
        {absolute, 1000 * 65536 / width, 700 * 65536 / height, {1000, 700}},
        {absolute,
         (1000 * 65536 + width / 2) / width,
         (700 * 65536 + height / 2) / height,
         {1000, 700}},
        {absolute,
         (999 * 65536 + width - 1) / width,
         (701 * 65536 + height - 1) / height,
         {999, 701}},
        {absolute, 65535, 0, {width - 1, 0}},
        {absolute, 32768, 32768, {width / 2, height / 2}},
        {MOUSEEVENTF_MOVE, 10, -5, {width / 2 + 10, height / 2 - 5}},
        {MOUSEEVENTF_MOVE, -100000, 100000, {0, height - 1}},
        {absolute, 0, 0, {0, 0}},
        {MOUSEEVENTF_MOVE, -3, -3, {0, 0}},
    };
    // The cursor carries over from case to case, so the order matters: the relative moves start
    // from the position that the absolute case before them has set.
    for (const Case& c : cases) {
        Send({Mouse(c.flags, c.dx, c.dy)});
        POINT pt{};
        ASSERT_TRUE(GetCursorPos(&pt));
        EXPECT_EQ(pt.x, c.expected.x);
        EXPECT_EQ(pt.y, c.expected.y);
    }
    EXPECT_FALSE(GetCursorPos(nullptr));
}

// A top-level window at (100, 100), 300 × 200, with an ordinary, a disabled and a
// hidden child.
class MouseTest : public QueueTest {
protected:
    // With the top window's client area starting at (100, 100), the child covers screen (110, 110)
    // to (210, 160), the disabled one (250, 110) to (300, 160) and the hidden one (110, 200) to
    // (160, 250). The points used in the tests depend on these places. Creation and activation
    // messages are gone from the log before a test begins.
    void SetUp() override {
        QueueTest::SetUp();
        top = TopLevel(100, 100, 300, 200);
        child = Child(top, 10, 10, 100, 50, 1);
        disabled = Child(top, 150, 10, 50, 50, 2, kPlainClass, WS_VISIBLE | WS_DISABLED);
        hidden = Child(top, 10, 100, 50, 50, 3, kPlainClass, 0);
        SetActiveWindow(top);
        Drain();
        Log().clear();
    }

    // Clicks the left button at a screen point; returns the button messages logged.
    std::vector<queue_test::Logged> ClickAt(int x, int y) {
        // The log is cleared after the cursor is placed, so what is returned stems from the click.
        // An empty result means that no window of the log received it. The release leaves the
        // button up for the next call.
        PlaceCursor(x, y);
        Log().clear();
        Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
        Drain();
        return Picked({WM_LBUTTONDOWN, WM_LBUTTONUP});
    }

public:
    // Public because the tests derive from this class and form pointers such as &MouseTest::child,
    // which C++ does not allow a derived class to do with a protected member.
    HWND top = nullptr, child = nullptr, disabled = nullptr, hidden = nullptr;
};

TEST_F(MouseTest, ButtonsGoToTheWindowUnderTheCursorInClientCoordinates) {
    struct Case {
        const char* name;
        POINT screen;
        HWND MouseTest::*target;
        POINT client;
    };
    // Client coordinates are the screen point less the origin of the receiving window. (120, 120)
    // less the child's (110, 110) is (10, 10). (260, 120) lies on the disabled child but goes to
    // the parent, so (100, 100) is taken off and (160, 20) remains.
    const Case cases[] = {
        {"a child", {120, 120}, &MouseTest::child, {10, 10}},
        {"the parent", {350, 250}, &MouseTest::top, {250, 150}},
        {"over a disabled child: its parent", {260, 120}, &MouseTest::top, {160, 20}},
        {"over a hidden child: its parent", {120, 210}, &MouseTest::top, {20, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buttons = ClickAt(c.screen.x, c.screen.y);
        ASSERT_EQ(buttons.size(), 2u);
        for (const auto& entry : buttons) {
            EXPECT_EQ(entry.hwnd, this->*c.target);
            EXPECT_EQ(GET_X_LPARAM(entry.lParam), c.client.x);
            EXPECT_EQ(GET_Y_LPARAM(entry.lParam), c.client.y);
        }
        EXPECT_EQ(buttons[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(buttons[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
        EXPECT_EQ(buttons[1].message, static_cast<UINT>(WM_LBUTTONUP));
        // wParam shows the buttons after the event: the press already includes MK_LBUTTON and the
        // release no longer does.
        EXPECT_EQ(buttons[1].wParam, 0u);
    }
    EXPECT_TRUE(ClickAt(50, 50).empty());  // over no window at all
}

TEST_F(MouseTest, TheHitTestChoosesNonClientMessagesAndTheCursorIsSetFirst) {
    // The window lies clear of the fixture's top window, which ends at (400, 300). The point (600,
    // 305) is 5 pixels below its upper edge and so falls in the caption.
    HWND framed = CreateWindowExW(0, kPlainClass, u"framed", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  500, 300, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(framed, nullptr);
    SetActiveWindow(framed);
    Drain();
    struct Case {
        POINT screen;
        HWND hwnd;
        UINT down;
        LRESULT hit;
        LPARAM lParam;  // screen coordinates for the non-client area, client ones inside
    };
    const Case cases[] = {
        {{600, 305}, framed, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(600, 305)},
        {{120, 120}, child, WM_LBUTTONDOWN, HTCLIENT, MAKELPARAM(10, 10)},
    };
    for (const Case& c : cases) {
        PlaceCursor(c.screen.x, c.screen.y);
        // The target's top-level window is activated before the log is cleared, so the press need
        // not change the activation and add messages for that.
        SetActiveWindow(GetAncestor(c.hwnd, GA_ROOT));
        Log().clear();
        Send({Mouse(MOUSEEVENTF_LEFTDOWN)});
        Drain();
        std::vector<queue_test::Logged> seen;  // a child passes WM_SETCURSOR to its parent too
        for (const auto& entry : Picked({WM_SETCURSOR, c.down})) {
            if (entry.hwnd == c.hwnd) seen.push_back(entry);
        }
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_SETCURSOR));
        EXPECT_EQ(seen[0].hwnd, c.hwnd);
        EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(c.hwnd));
        // WM_SETCURSOR carries the hit-test code in its low word and the mouse message about to
        // follow in its high word.
        EXPECT_EQ(seen[0].lParam, MAKELPARAM(c.hit, c.down));
        EXPECT_EQ(seen[1].hwnd, c.hwnd);
        // The non-client press has the hit-test code in wParam, while a client press has key and
        // button flags there, so this check applies to the caption case alone.
        if (c.down == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(c.hit));
        }
        EXPECT_EQ(seen[1].lParam, c.lParam);
        Send({Mouse(MOUSEEVENTF_LEFTUP)});
        Drain();
    }
    // The capture window sets its own cursor: no WM_SETCURSOR while it holds the mouse.
    SetCapture(child);
    Log().clear();
    Send({Mouse(MOUSEEVENTF_MOVE, 1, 0)});
    Drain();
    EXPECT_TRUE(Picked({WM_SETCURSOR}).empty());
    // The move itself must arrive; otherwise the missing WM_SETCURSOR would prove nothing.
    EXPECT_EQ(Picked({WM_MOUSEMOVE}).size(), 1u);
}

TEST_F(MouseTest, AHitTestThatRetrievesInputItselfNeitherLosesNorRepeatsIt) {
    PlaceCursor(120, 120);
    std::vector<UINT> nested;
    bool inside = false;
    // The hook retrieves mouse input while an outer retrieval is still deciding where its own
    // message goes. That retrieval may ask for a hit test in turn, and the inside flag stops the
    // hook from entering itself again.
    OnMessage() = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message != WM_NCHITTEST || inside) return;
        inside = true;  // a hit test that runs a loop of its own, as a modal one would
        MSG msg;
        if (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            nested.push_back(msg.message);
        }
        inside = false;
    };
    Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP), Mouse(MOUSEEVENTF_RIGHTDOWN),
          Mouse(MOUSEEVENTF_RIGHTUP)});
    std::vector<UINT> outer;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        outer.push_back(msg.message);
    }
    // The hook refers to the local variables nested and inside, so it is removed before they go
    // out of scope.
    OnMessage() = nullptr;
    std::vector<UINT> all = nested;
    all.insert(all.end(), outer.begin(), outer.end());
    // Which loop gets which message is left open. Sorting the joined list checks just that each of
    // the four appears once; the expected list is in ascending order of message number.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    // Without this the test could pass with the hook never having retrieved anything.
    EXPECT_FALSE(nested.empty());
}

TEST_F(MouseTest, TheCaptureWindowGetsEveryMouseMessage) {
    SetCapture(child);
    // The first point lies over the parent and the second over no window, and the child must get
    // both.
    for (POINT pt : {POINT{250, 150}, POINT{50, 50}}) {
        const auto buttons = ClickAt(pt.x, pt.y);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].hwnd, child);
        // The child's client area starts at screen (110, 110), so (50, 50) becomes (-60, -60). The
        // GET_X_LPARAM and GET_Y_LPARAM macros keep the sign, which LOWORD and HIWORD would lose.
        EXPECT_EQ(GET_X_LPARAM(buttons[0].lParam), pt.x - 110);
        EXPECT_EQ(GET_Y_LPARAM(buttons[0].lParam), pt.y - 110);
    }
    Log().clear();
    Send({Mouse(MOUSEEVENTF_MOVE, 5, 0)});
    Drain();
    const auto moves = Picked({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, child);
    ReleaseCapture();
    EXPECT_TRUE(ClickAt(50, 50).empty());
}

TEST_F(MouseTest, MouseMessagesCarryButtonsAndModifiers) {
    PlaceCursor(120, 120);
    // All inputs are queued before the first is processed, so the flags have to reflect the state
    // at each event's own turn. At the end of the batch Ctrl and the left button are down, which
    // must not show in the earlier messages.
    Send({Key(VK_SHIFT), Mouse(MOUSEEVENTF_RIGHTDOWN), Mouse(MOUSEEVENTF_MIDDLEDOWN),
          Mouse(MOUSEEVENTF_MOVE, 1, 1), Mouse(MOUSEEVENTF_MIDDLEUP), Mouse(MOUSEEVENTF_RIGHTUP),
          Key(VK_SHIFT, true), Key(VK_CONTROL), Mouse(MOUSEEVENTF_LEFTDOWN)});
    Drain();
    struct Expected {
        UINT message;
        WPARAM flags;
    };
    // A press includes its own button and a release leaves it out: the middle button joins at its
    // press, is still there during the move and is gone at its release, while the right button and
    // Shift remain.
    const Expected expected[] = {
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT},
        {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON | MK_SHIFT},
        {WM_MOUSEMOVE, MK_RBUTTON | MK_MBUTTON | MK_SHIFT},
        {WM_MBUTTONUP, MK_RBUTTON | MK_SHIFT},
        {WM_RBUTTONUP, MK_SHIFT},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL},
    };
    const auto mouse = Picked(
        {WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MOUSEMOVE, WM_MBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDOWN});
    ASSERT_EQ(mouse.size(), std::size(expected));
    for (size_t i = 0; i < mouse.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse[i].hwnd, child);
        EXPECT_EQ(mouse[i].message, expected[i].message);
        EXPECT_EQ(mouse[i].wParam, expected[i].flags);
    }
}

TEST_F(MouseTest, TheWheelGoesToTheFocusWindowInScreenCoordinates) {
    SetFocus(child);
    PlaceCursor(250, 150);  // over the parent: the wheel follows the focus, not the cursor
    Log().clear();
    // The delta travels in an unsigned field. A turn of -120 must come back negative from the
    // signed high word of wParam.
    Send({Mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA))});
    Drain();
    const auto wheel = Picked({WM_MOUSEWHEEL});
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].hwnd, child);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[0].wParam), 0);
    // In the child's client coordinates the point would be (140, 40), so these values show that it
    // was not converted.
    EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), 250);
    EXPECT_EQ(GET_Y_LPARAM(wheel[0].lParam), 150);
}

TEST_F(MouseTest, DoubleClicksNeedTheClassStyleATimeAndAPlace) {
    struct Case {
        const char* name;
        bool classWantsThem;
        DWORD secondAfterMs;
        LONG moved;
        DWORD secondButton;  // MOUSEEVENTF_*DOWN of the second press
        UINT expected;
    };
    // The rows straddle the limits: 500 ms still makes a double-click and 501 does not, a shift of
    // 2 pixels does and 3 does not. Each failing row breaks a single condition and must then give
    // an ordinary press.
    const Case cases[] = {
        {"quick and still", true, 100, 0, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK},
        {"at the time limit", true, 500, 0, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK},
        {"too slow", true, 501, 0, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN},
        {"moved within the box", true, 100, 2, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK},
        {"moved out of the box", true, 100, 3, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN},
        {"class without CS_DBLCLKS", false, 100, 0, MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN},
        {"another button", true, 100, 0, MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same times and place are used in every case, so a press remembered from the previous
        // case could pair with this one's first press.
        Fresh();
        HWND hwnd =
            TopLevel(100, 100, 200, 200, c.classWantsThem ? kDoubleClickClass : kPlainClass);
        SetActiveWindow(hwnd);
        PlaceCursor(150, 150);
        const DWORD up =
            c.secondButton == MOUSEEVENTF_LEFTDOWN ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
        // The times are given in the events themselves, so the test does not have to wait: with
        // secondAfterMs at 501 the presses are stamped 10000 and 10501.
        Send({Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 10000),
              Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 10010),
              Mouse(MOUSEEVENTF_MOVE, c.moved, 0, 0, 10020),
              Mouse(c.secondButton, 0, 0, 0, 10000 + c.secondAfterMs),
              Mouse(up, 0, 0, 0, 10000 + c.secondAfterMs + 10)});
        // The events are still queued, so clearing the log here drops the earlier messages and
        // keeps both presses for Drain().
        Log().clear();
        Drain();
        const auto presses =
            Picked({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK});
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(presses[1].message, c.expected);
    }
}

// A double-click uses up both of its presses. The one at 5200 is just 100 ms after the one at
// 5100, yet it begins a new pair, which the press at 5300 completes.
TEST_F(MouseTest, AThirdQuickPressStartsAgain) {
    Fresh();
    HWND hwnd = TopLevel(100, 100, 200, 200, kDoubleClickClass);
    SetActiveWindow(hwnd);
    PlaceCursor(150, 150);
    Log().clear();
    Send({Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 5000), Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 5010),
          Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 5100), Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 5110),
          Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 5200), Mouse(MOUSEEVENTF_LEFTUP, 0, 0, 0, 5210),
          Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 5300)});
    Drain();
    std::vector<UINT> presses;
    for (const auto& entry : Picked({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})) {
        presses.push_back(entry.message);
    }
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN,
                                          WM_LBUTTONDBLCLK}));
}

}  // namespace
}  // namespace queue_test
