// The dialog manager: dialogs made from templates, WM_INITDIALOG and the first focus,
// centring, the modal loop and its owner, the default dialog procedure, and the keyboard
// interface driven by real input through the modal loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/messages.h"
#include "win32/dialog_template_builder.h"
#include "win32/host.h"

using namespace testing_dialogs;

namespace {

// Edit controls and push buttons are tab stops and group boxes are not, so Tab goes round 1000 to
// 1005 only. WS_BORDER on the edits is what the dialog manager turns into a client edge.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kGroupStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;

// The layout of the program's main dialog: two group boxes, four edit controls and two
// push buttons, at the program's own figures.
DialogTemplateBuilder DemoTemplate(DWORD extraStyle = 0, short x = 0, short y = 0) {
    // Positions and sizes are in dialog units. The tables in the tests repeat these figures, so a
    // change here has to be made there too. Only the extra style and the position vary between
    // tests.
    DialogTemplateBuilder b(
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_FIXEDSYS | extraStyle,
        x, y, 313, 228, u"PalimpApp");
    b.ExStyle(WS_EX_APPWINDOW).Font(8, u"MS Shell Dlg", 0, 0, 1);
    // The group boxes share an id that no test looks up. Its low 16 bits read back as 0xFFFF.
    b.Item(
        Control(Ord(kButton), Str(u"CPalimp controls"), 0xFFFFFFFF, kGroupStyle, 7, 7, 299, 104));
    b.Item(Control(Ord(kEdit), Field{}, 1000, kEditStyle, 17, 20, 221, 14));
    b.Item(Control(Ord(kEdit), Field{}, 1001, kEditStyle | ES_MULTILINE, 17, 41, 220, 61));
    b.Item(
        Control(Ord(kButton), Str(u"CEdit controls"), 0xFFFFFFFF, kGroupStyle, 7, 117, 299, 104));
    b.Item(Control(Ord(kEdit), Field{}, 1002, kEditStyle, 17, 131, 280, 14));
    b.Item(Control(Ord(kEdit), Field{}, 1003, kEditStyle | ES_MULTILINE, 17, 151, 280, 61));
    // The buttons come last although they stand beside the upper edits, because the Tab order
    // follows the template and not the layout. Their mnemonics are S for 1004 and T for 1005.
    b.Item(Control(Ord(kButton), Str(u"&Set text"), 1004, kButtonStyle, 245, 20, 50, 14));
    b.Item(Control(Ord(kButton), Str(u"Set &text"), 1005, kButtonStyle, 246, 42, 50, 14));
    // The builder is returned unfinished, so the caller can still choose a class and either
    // template format.
    return b;
}

// One message as the dialog procedure got it. An lParam that was a pointer may be stale when a
// test reads it, so it is fit for comparing but not for following.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Collects across every dialog of a test until it is cleared, so a test with several dialogs must
// clear it or count from a known start.
std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}
// The commands (WM_COMMAND with BN_CLICKED) that the dialog procedure received, in order,
// with the control handle; the edit controls' notifications are left out.
std::vector<std::pair<WORD, HWND>>& Commands() {
    static std::vector<std::pair<WORD, HWND>> commands;
    return commands;
}
using Behaviour = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;
// Holds the running test's handler. std::nullopt passes the message on to the handling in
// TestDialogProc, and any other value becomes the procedure's result. Handlers often capture the
// test's locals by reference, so one must not outlive them.
Behaviour& Custom() {
    static Behaviour behaviour;
    return behaviour;
}

// Logs every message; WM_INITDIALOG returns TRUE; IDOK and IDCANCEL end the dialog with
// their id. A test's own behaviour comes first.
INT_PTR CALLBACK TestDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logging comes before the test's handler, so a message that the handler answers, or throws
    // on, is recorded as well.
    Log().push_back({message, wParam, lParam});
    // BN_CLICKED is 0, so a command that Enter, Esc or WM_CLOSE produces counts here just like a
    // real click.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        Commands().push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
    if (Custom()) {
        if (std::optional<INT_PTR> r = Custom()(dlg, message, wParam, lParam)) return *r;
    }
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            // The notification code isn't checked. That does no harm because the edit controls,
            // which also send WM_COMMAND, have other ids than IDOK and IDCANCEL.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                EndDialog(dlg, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

std::vector<UINT>& OwnerLog() {
    static std::vector<UINT> log;
    return log;
}
// Each entry holds the two parameters of a WM_ENTERIDLE: the reason for the wait and the handle of
// the waiting dialog.
std::vector<std::pair<WPARAM, LPARAM>>& OwnerIdle() {
    static std::vector<std::pair<WPARAM, LPARAM>> idle;
    return idle;
}
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    OwnerLog().push_back(message);
    if (message == WM_ENTERIDLE) OwnerIdle().push_back({wParam, lParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

INPUT Key(WORD vk, bool up = false) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}
std::vector<INPUT> Tap(WORD vk) {
    return {Key(vk), Key(vk, true)};
}
// The modifier goes down first and comes up last, so it is held for both events of the inner key.
// The result is four events, against two from Tap.
std::vector<INPUT> With(WORD modifier, WORD vk) {
    return {Key(modifier), Key(vk), Key(vk, true), Key(modifier, true)};
}
// SendInput returns the number of events it inserted, so a smaller number means lost input. A
// failed assertion leaves only this function, and the calling test goes on.
void Send(std::vector<INPUT> inputs) {
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}
// No position is given, so the button acts wherever the cursor stands. Call SetCursorPos first.
INPUT Mouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// 0 stands for "no window has the focus", which no control in these templates uses as its id.
int FocusId() {
    return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
}

// Text beyond 255 characters is cut, which is longer than any text used here.
std::u16string Text(HWND hwnd) {
    WCHAR buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

// Dialogs are tested in two ways. Modeless returns a dialog at once, and input sent to it waits
// until Pump delivers it. RunModal returns only when the dialog has ended, so Script must be
// called before it to supply what happens inside the loop.
class DialogTest : public ::testing::Test {
protected:
    // The logs and the handler are static and outlast a test, so each test starts by emptying
    // them. The class name must be free again each time, since registering it twice would fail.
    void SetUp() override {
        Log().clear();
        Commands().clear();
        OwnerLog().clear();
        OwnerIdle().clear();
        Custom() = nullptr;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = u"DialogTestOwner";
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    // The handler goes first: the test's locals are already gone, and a dialog that is still open
    // may get messages while the desktop is reset.
    void TearDown() override {
        Custom() = nullptr;
        win32host::ResetDesktop();
    }

    // Stands at 40,30 with a caption, so its client area doesn't begin at the screen's origin and
    // a position counted from the wrong one shows up.
    HWND Owner() {
        HWND owner = CreateWindowExW(0, u"DialogTestOwner", u"owner",
                                     WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 30, 500, 400,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(owner, nullptr);
        return owner;
    }

    // Runs one step each time the loop would wait; the loop fails when the steps run out.
    static void Script(std::vector<std::function<void()>> steps) {
        // The steps and the position are shared, so a copy of the handler carries on from the same
        // place instead of starting again.
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        auto next = std::make_shared<std::size_t>(0);
        // The position moves on before the step runs. If a step leads to a nested loop that waits,
        // as pressing the close box does, the next step runs there and not the same one again.
        win32host::SetIdleHandler([shared, next] {
            if (*next >= shared->size()) return false;
            (*shared)[(*next)++]();
            return true;
        });
    }

    // Returns the value given to EndDialog, or -1 when the dialog could not be made.
    static INT_PTR RunModal(const std::vector<BYTE>& bytes, HWND owner = nullptr,
                            LPARAM param = 0) {
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                       reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                       TestDialogProc, param);
    }

    // WM_INITDIALOG has been handled by the time this returns, so what a test's handler should do
    // then has to be set before the call.
    static HWND Modeless(const std::vector<BYTE>& bytes, HWND owner = nullptr, LPARAM param = 0) {
        return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                          reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                          TestDialogProc, param);
    }

    // A modeless dialog's own loop: every waiting message through IsDialogMessageW.
    static void Pump(HWND dlg) { test_support::PumpDialogMessages(dlg); }

    // The dialog's own font sets the scale, so expected positions are converted through the same
    // dialog that is measured. Units run in quarters of the average character width across and
    // eighths of the character height down.
    static RECT DialogUnits(HWND dlg, RECT r) {
        EXPECT_TRUE(MapDialogRect(dlg, &r));
        return r;
    }
};

// ---------------------------------------------------------------------------------------
// Creation

TEST_F(DialogTest, ControlsComeInTemplateOrderWithIdsTextsStylesAndPositions) {
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    ASSERT_NE(dlg, nullptr);
    WCHAR cls[32] = {};
    GetClassNameW(dlg, cls, 32);
    EXPECT_EQ(std::u16string(cls), u"#32770");
    EXPECT_EQ(Text(dlg), u"PalimpApp");
    EXPECT_TRUE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    struct Expected {
        int id;
        const char16_t* cls;
        const char16_t* text;
        DWORD style;
        RECT units;
    };
    // The template gives x, y, width and height, while these are edges: the first group box at 7,7
    // with 299 by 104 ends at 306,111.
    const Expected expected[] = {
        {0xFFFF, u"Button", u"CPalimp controls", kGroupStyle, {7, 7, 306, 111}},
        {1000, u"Edit", u"", kEditStyle, {17, 20, 238, 34}},
        {1001, u"Edit", u"", kEditStyle | ES_MULTILINE, {17, 41, 237, 102}},
        {0xFFFF, u"Button", u"CEdit controls", kGroupStyle, {7, 117, 306, 221}},
        {1002, u"Edit", u"", kEditStyle, {17, 131, 297, 145}},
        {1003, u"Edit", u"", kEditStyle | ES_MULTILINE, {17, 151, 297, 212}},
        {1004, u"Button", u"&Set text", kButtonStyle, {245, 20, 295, 34}},
        {1005, u"Button", u"Set &text", kButtonStyle, {246, 42, 296, 56}},
    };
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dlg, WM_GETFONT, 0, 0));
    EXPECT_NE(font, nullptr);
    // The walk starts at the top of the Z order and goes down, so it meets the controls in
    // template order only if each was placed below the one before.
    HWND child = GetWindow(dlg, GW_CHILD);
    for (const Expected& e : expected) {
        ASSERT_NE(child, nullptr) << e.id;
        // The mask lets the group boxes' id match 0xFFFF whether or not it is kept as 32 bits.
        EXPECT_EQ(GetDlgCtrlID(child) & 0xFFFF, e.id);
        GetClassNameW(child, cls, 32);
        EXPECT_EQ(std::u16string(cls), e.cls) << e.id;
        EXPECT_EQ(Text(child), e.text) << e.id;
        // The three-dimensional look: a bordered edit control gets a client edge instead.
        DWORD style = e.style;
        bool edit = std::u16string(e.cls) == u"Edit";
        if (edit) style &= ~static_cast<DWORD>(WS_BORDER);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), style) << e.id;
        EXPECT_EQ((GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, edit) << e.id;
        RECT r{};
        GetWindowRect(child, &r);
        // With null as the source the points are screen coordinates. The rectangle is passed as
        // two points, its top left and bottom right, and comes back relative to the dialog's
        // client area.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        RECT want = DialogUnits(dlg, e.units);
        EXPECT_TRUE(EqualRect(&r, &want))
            << e.id << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), font) << e.id;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // Nothing may follow the eighth control.
    EXPECT_EQ(child, nullptr);

    RECT client{};
    GetClientRect(dlg, &client);
    // The template's 313 by 228 units describe the client area. The caption and frame come on top
    // of that.
    RECT want = DialogUnits(dlg, RECT{0, 0, 313, 228});
    EXPECT_EQ(client.right, want.right);
    EXPECT_EQ(client.bottom, want.bottom);
}

TEST_F(DialogTest, ClassicTemplatesAndTemplateClassesMakeTheSameDialog) {
    // A class of the program's own, whose procedure is the default dialog procedure.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefDlgProcW;
    // The default dialog procedure keeps its state for each dialog in the window's extra bytes, so
    // a class that uses it must reserve at least this many.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"OwnDialogClass";
    ASSERT_NE(RegisterClassExW(&wc), 0);

    std::vector<BYTE> ex = DemoTemplate().BuildEx();
    std::vector<BYTE> classic = DemoTemplate().Class(Str(u"OwnDialogClass")).BuildClassic();
    HWND a = Modeless(ex);
    // Both dialogs write to the same log, so the count after the first is kept and the second must
    // add exactly one.
    std::size_t initsBefore = std::count_if(
        Log().begin(), Log().end(), [](const Seen& s) { return s.message == WM_INITDIALOG; });
    HWND b = Modeless(classic);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    WCHAR cls[32] = {};
    GetClassNameW(b, cls, 32);
    EXPECT_EQ(std::u16string(cls), u"OwnDialogClass");
    std::size_t inits = std::count_if(Log().begin(), Log().end(),
                                      [](const Seen& s) { return s.message == WM_INITDIALOG; });
    EXPECT_EQ(inits, initsBefore + 1);  // the template's class still runs the procedure
    for (int id : {1000, 1001, 1002, 1003, 1004, 1005}) {
        RECT ra{}, rb{};
        GetWindowRect(GetDlgItem(a, id), &ra);
        GetWindowRect(GetDlgItem(b, id), &rb);
        // Only sizes and texts are compared, because they don't depend on where each dialog stands
        // on the screen.
        EXPECT_EQ(ra.right - ra.left, rb.right - rb.left) << id;
        EXPECT_EQ(ra.bottom - ra.top, rb.bottom - rb.top) << id;
        EXPECT_EQ(Text(GetDlgItem(a, id)), Text(GetDlgItem(b, id))) << id;
    }
}

TEST_F(DialogTest, DialogUnitsFollowTheTemplateFont) {
    auto unitsWith = [](WORD points) {
        DialogTemplateBuilder b(WS_POPUP, 0, 0, 100, 100);
        b.Font(points, u"MS Shell Dlg");
        std::vector<BYTE> bytes = b.BuildEx();
        HWND dlg = Modeless(bytes);
        EXPECT_NE(dlg, nullptr);
        // Four units across and eight down are one average character width and one character
        // height, so this rectangle gives the font's base units directly.
        RECT r = DialogUnits(dlg, RECT{0, 0, 4, 8});
        DestroyWindow(dlg);
        return r;
    };
    // The exact pixels depend on the fonts present, so the test asks only for sensible lower
    // bounds and for the 20 point font to give larger units than the 8 point one.
    RECT small = unitsWith(8), large = unitsWith(20);
    EXPECT_GT(small.right, 2);
    EXPECT_GT(small.bottom, 8);
    EXPECT_GT(large.right, small.right);
    EXPECT_GT(large.bottom, small.bottom);

    LONG base = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(base), 0);
    EXPECT_GT(HIWORD(base), LOWORD(base));
    // Without a font of its own a dialog uses the system font's base units.
    std::vector<BYTE> bytes = DialogTemplateBuilder(WS_POPUP, 0, 0, 100, 100).BuildEx();
    HWND dlg = Modeless(bytes);
    RECT r = DialogUnits(dlg, RECT{0, 0, 4, 8});
    EXPECT_EQ(r.right, LOWORD(base));
    EXPECT_EQ(r.bottom, HIWORD(base));
}

TEST_F(DialogTest, InitDialogComesHiddenWithTheFirstTabStopAndItsParameter) {
    bool visibleDuringInit = true;
    HWND controlAtInit = nullptr;
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // The template has WS_VISIBLE, yet the window must stay hidden until WM_INITDIALOG
            // returns, so that changes made there don't flicker.
            visibleDuringInit = IsWindowVisible(dlg);
            controlAtInit = GetDlgItem(dlg, 1004);
            // The text is set here, before the dialog manager gives out the focus. The selection
            // of 0 to 11 found below covers these 11 characters, so it must have been made after
            // this message.
            SetWindowTextW(GetDlgItem(dlg, 1000), u"Single-line");
        }
        return std::nullopt;
    };
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes, nullptr, 0x1234);
    ASSERT_NE(dlg, nullptr);
    ASSERT_FALSE(Log().empty());
    auto init = std::find_if(Log().begin(), Log().end(),
                             [](const Seen& s) { return s.message == WM_INITDIALOG; });
    ASSERT_NE(init, Log().end());
    // wParam names the control that is about to get the focus: the first edit control, not the
    // group box before it.
    EXPECT_EQ(reinterpret_cast<HWND>(init->wParam), GetDlgItem(dlg, 1000));
    EXPECT_EQ(init->lParam, 0x1234);
    EXPECT_NE(controlAtInit, nullptr);  // the controls exist already
    EXPECT_FALSE(visibleDuringInit);
    EXPECT_TRUE(IsWindowVisible(dlg));
    // TRUE from WM_INITDIALOG: the focus on the first tab stop, its text selected.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1000));
    DWORD start = 0, end = 0;
    SendMessageW(GetDlgItem(dlg, 1000), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 11u);
}

TEST_F(DialogTest, FocusChosenDuringInitDialogStays) {
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SetFocus(GetDlgItem(dlg, 1003));
            // FALSE tells the dialog manager to leave the focus alone. 1003 is not its own choice,
            // which would be 1000, so the two can be told apart.
            return FALSE;
        }
        return std::nullopt;
    };
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1003));
}

TEST_F(DialogTest, CentredInTheWorkAreaOnlyWhenTheTemplateAsks) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    struct Case {
        const char* what;
        DWORD style;
        short x, y;
        bool owned;
        bool moveDuringInit;
        bool centred;
    };
    // Only the style decides. Position 0, 0 means nothing special, with or without an owner, and
    // DS_CENTER overrides both the template's position and the owner's.
    const Case cases[] = {
        {"at 0, 0 without owner", 0, 0, 0, false, false, false},
        {"elsewhere", 0, 10, 10, false, false, false},
        {"at 0, 0 with an owner", 0, 0, 0, true, false, false},
        {"DS_CENTER elsewhere", DS_CENTER, 10, 10, false, false, true},
        {"DS_CENTER with an owner", DS_CENTER, 10, 10, true, false, true},
        {"DS_ABSALIGN at 0, 0", DS_ABSALIGN, 0, 0, false, false, false},
        {"moved during WM_INITDIALOG", 0, 0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        // The handler refers to this pass's case, so it is set anew before each dialog is made.
        Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG && c.moveDuringInit)
                SetWindowPos(dlg, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return std::nullopt;
        };
        HWND owner = c.owned ? Owner() : nullptr;
        std::vector<BYTE> bytes = DemoTemplate(c.style, c.x, c.y).BuildEx();
        HWND dlg = Modeless(bytes, owner);
        ASSERT_NE(dlg, nullptr) << c.what;
        RECT r{};
        GetWindowRect(dlg, &r);
        // Comparing the middles with one pixel to spare allows for halves lost when a size is odd.
        int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
        bool centred = std::abs((r.left + r.right) / 2 - cx) <= 1 &&
                       std::abs((r.top + r.bottom) / 2 - cy) <= 1;
        EXPECT_EQ(centred, c.centred) << c.what << ": " << r.left << "," << r.top;
        if (c.moveDuringInit) {
            EXPECT_EQ(r.left, 3) << c.what;
            EXPECT_EQ(r.top, 4) << c.what;
        }
        if (!c.centred && !c.moveDuringInit) {
            // Elsewhere the template position counts from the owner's client area (or the
            // screen), in dialog units.
            POINT origin{0, 0};
            // Without an owner, or with DS_ABSALIGN, the origin stays at 0, 0, which is the
            // screen's.
            if (owner && !(c.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
            RECT units = DialogUnits(dlg, RECT{c.x, c.y, 0, 0});
            EXPECT_EQ(r.left, origin.x + units.left) << c.what;
            EXPECT_EQ(r.top, origin.y + units.top) << c.what;
        }
        // The dialog goes first, since destroying an owner destroys the windows it owns too.
        DestroyWindow(dlg);
        if (owner) DestroyWindow(owner);
    }
}

TEST_F(DialogTest, CentreMouseCentresOnTheCursorInsideTheWorkArea) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    // The position 10, 10 in the template has to give way to the cursor.
    std::vector<BYTE> bytes = DemoTemplate(DS_CENTERMOUSE, 10, 10).BuildEx();
    SetCursorPos(area.left + 400, area.top + 300);
    HWND dlg = Modeless(bytes);
    RECT r{};
    GetWindowRect(dlg, &r);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (area.left + 400)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (area.top + 300)), 1);
    DestroyWindow(dlg);
    // Near a corner the dialog stays whole on the work area.
    SetCursorPos(area.left + 2, area.top + 2);
    dlg = Modeless(bytes);
    GetWindowRect(dlg, &r);
    // Centred at 2 pixels from the corner, most of the dialog would lie outside the area, so it is
    // pushed back until its top left meets the area's.
    EXPECT_EQ(r.left, area.left);
    EXPECT_EQ(r.top, area.top);
}

TEST_F(DialogTest, BadTemplatesAndHandlesFailCleanly) {
    // The last error is cleared before each failing call, so the code read afterwards can't be a
    // leftover from an earlier one.
    SetLastError(0);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, nullptr, TestDialogProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    DialogTemplateBuilder noClass(WS_POPUP, 0, 0, 10, 10);
    // The control's class field is empty, and a control can't be made without a class, so the
    // template is refused as a whole.
    noClass.Item(Control(Field{}, Str(u"x"), 1));
    std::vector<BYTE> malformed = noClass.BuildEx();
    SetLastError(0);
    EXPECT_EQ(Modeless(malformed), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The modal call reports failure as -1, as 0 is a value that EndDialog may pass.
    EXPECT_EQ(RunModal(malformed), -1);

    // A template in a global memory block is read only within the block: cut short, it
    // is refused.
    std::vector<BYTE> whole = DemoTemplate().BuildEx();
    // The cuts lose the last byte, fall in the middle, and leave 10 bytes, which is less than a
    // template's header.
    for (std::size_t size : {whole.size() - 1, whole.size() / 2, std::size_t{10}}) {
        // A movable block's handle is not its address, so it is locked and the template pointer
        // comes from the lock. The fixed block further down serves as its own address.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
        std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size), bytes);
        SetLastError(0);
        EXPECT_EQ(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes),
                                             nullptr, TestDialogProc, 0),
                  nullptr)
            << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    // The complete template in a block must work, which shows that the refusals above came from
    // the missing bytes and not from the use of a block.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, whole.size());
    std::copy(whole.begin(), whole.end(), static_cast<BYTE*>(block));
    HWND fromBlock = CreateDialogIndirectParamW(nullptr, static_cast<LPCDLGTEMPLATEW>(block),
                                                nullptr, TestDialogProc, 0);
    EXPECT_NE(fromBlock, nullptr);
    DestroyWindow(fromBlock);
    GlobalFree(block);

    // A control of an unknown class fails the dialog, unless DS_NOFAILCREATE.
    for (DWORD style : {0ul, static_cast<unsigned long>(DS_NOFAILCREATE)}) {
        DialogTemplateBuilder b(WS_POPUP | style, 0, 0, 10, 10);
        b.Item(Control(Str(u"NoSuchClass"), Str(u"x"), 1));
        // The valid button comes after the unknown class, so finding it proves that
        // DS_NOFAILCREATE skips the bad control and goes on with the rest.
        b.Item(Control(Ord(kButton), Str(u"ok"), IDOK));
        std::vector<BYTE> bytes = b.BuildEx();
        HWND dlg = Modeless(bytes);
        EXPECT_EQ(dlg != nullptr, style == DS_NOFAILCREATE);
        if (dlg) {
            EXPECT_NE(GetDlgItem(dlg, IDOK), nullptr);
        }
    }
    // No such resource exists, so the lookup fails before any window is made. Ids and names are
    // both tried, with the modal call giving -1 and the modeless one null.
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(4321), nullptr,
                              TestDialogProc, 0),
              -1);
    EXPECT_EQ(
        CreateDialogParamW(GetModuleHandleW(nullptr), u"NOSUCHDIALOG", nullptr, TestDialogProc, 0),
        nullptr);

    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    HWND plain = Owner();
    HWND stale = Modeless(bytes);
    DestroyWindow(stale);
    RECT r{0, 0, 4, 8};
    // Three kinds of wrong handle: none at all, a dialog that has been destroyed, and a live
    // window that isn't a dialog.
    for (HWND bad : {static_cast<HWND>(nullptr), stale, plain}) {
        EXPECT_FALSE(EndDialog(bad, 1));
        EXPECT_FALSE(MapDialogRect(bad, &r));
    }
    EXPECT_FALSE(MapDialogRect(dlg, nullptr));
    EXPECT_EQ(GetNextDlgTabItem(stale, nullptr, FALSE), nullptr);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, stale, FALSE), nullptr);
    EXPECT_FALSE(IsDialogMessageW(dlg, nullptr));
    // Tab is a key the dialog would act on, but the message is addressed to another window. FALSE
    // tells the caller to dispatch the message itself.
    MSG other{plain, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageW(dlg, &other));  // not a message of this dialog
    EXPECT_FALSE(SetDlgItemTextW(dlg, 4242, u"x"));
    // The buffer starts with a letter to show that a failed read still leaves an empty string and
    // not old contents.
    WCHAR buffer[8] = {u'z'};
    EXPECT_EQ(GetDlgItemTextW(dlg, 4242, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(SendDlgItemMessageW(dlg, 4242, WM_GETTEXTLENGTH, 0, 0), 0);
}

// ---------------------------------------------------------------------------------------
// The default dialog procedure

TEST_F(DialogTest, DialogProcedureResultsGoThroughMsgResult) {
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_APP) {
            // A dialog procedure returns only whether it handled the message. The real result goes
            // into this slot, from which SendMessageW's caller gets 1234.
            SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        // The colour messages are the exception: the brush is returned directly and does not pass
        // through DWLP_MSGRESULT.
        if (message == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(brush);
        return std::nullopt;
    };
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    EXPECT_EQ(SendMessageW(dlg, WM_APP, 0, 0), 1234);
    EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(dlg)),
              reinterpret_cast<LRESULT>(brush));
    // DWLP_USER is left to the program, so the dialog manager must keep the value as it is.
    SetWindowLongPtrW(dlg, DWLP_USER, 77);
    EXPECT_EQ(GetWindowLongPtrW(dlg, DWLP_USER), 77);
    EXPECT_EQ(GetWindowLongPtrW(dlg, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProc));
}

TEST_F(DialogTest, CloseSendsCancelWithTheCancelButton) {
    struct Case {
        const char* what;
        bool cancelButton;
        bool disabled;
        bool expectCommand;
    };
    // WM_CLOSE acts as if Cancel had been pressed, so a disabled Cancel button blocks it, while a
    // dialog without the button still gets the command.
    for (const Case& c :
         {Case{"no Cancel button", false, false, true}, Case{"a Cancel button", true, false, true},
          Case{"a disabled Cancel button", true, true, false}}) {
        Commands().clear();
        DialogTemplateBuilder b(WS_POPUP, 0, 0, 100, 50);
        if (c.cancelButton) {
            b.Item(Control(Ord(kButton), Str(u"Cancel"), IDCANCEL,
                           kButtonStyle | (c.disabled ? WS_DISABLED : 0)));
        }
        std::vector<BYTE> bytes = b.BuildEx();
        Custom() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_COMMAND) return TRUE;  // keep the dialog
            return std::nullopt;
        };
        HWND dlg = Modeless(bytes);
        SendMessageW(dlg, WM_CLOSE, 0, 0);
        ASSERT_EQ(Commands().size(), c.expectCommand ? 1u : 0u) << c.what;
        if (c.expectCommand) {
            EXPECT_EQ(Commands()[0].first, IDCANCEL) << c.what;
            // Without a Cancel button both sides are null, so this also checks that the command
            // carries no control handle then.
            EXPECT_EQ(Commands()[0].second, GetDlgItem(dlg, IDCANCEL)) << c.what;
        }
        EXPECT_TRUE(IsWindow(dlg)) << c.what;
        DestroyWindow(dlg);
    }
}

TEST_F(DialogTest, DefaultButtonIdAndItsLook) {
    DialogTemplateBuilder b(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
    b.Item(Control(Ord(kEdit), Field{}, 10, kEditStyle));
    b.Item(Control(Ord(kButton), Str(u"A"), 20, kButtonStyle));
    b.Item(Control(Ord(kButton), Str(u"B"), 30, kButtonStyle | BS_DEFPUSHBUTTON));
    std::vector<BYTE> bytes = b.BuildEx();
    HWND dlg = Modeless(bytes);
    HWND a = GetDlgItem(dlg, 20), bButton = GetDlgItem(dlg, 30);
    // The button type is a number in the low bits of the style and not a set of flags, so it has
    // to be masked out before comparing.
    auto type = [](HWND h) { return GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK; };
    // The low word is the default button's id and the high word says that there is one.
    // BS_DEFPUSHBUTTON in the template was enough to make it 30.
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(30, DC_HASDEFID));

    // While a push button has the focus it looks like the default; then the default again.
    SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(a), TRUE);
    EXPECT_EQ(GetFocus(), a);
    // Only the look moves with the focus. The stored default stays 30, which is how B gets its
    // look back when the focus goes to the edit control.
    EXPECT_EQ(type(a), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(bButton), BS_PUSHBUTTON);
    // With FALSE as lParam, wParam is a direction and not a handle: nonzero goes to the previous
    // tab stop, zero to the next.
    SendMessageW(dlg, WM_NEXTDLGCTL, 1, FALSE);  // previous: the edit control
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 10));
    EXPECT_EQ(type(a), BS_PUSHBUTTON);
    EXPECT_EQ(type(bButton), BS_DEFPUSHBUTTON);

    // The same when the focus moves by other means than the dialog manager.
    SetFocus(a);
    EXPECT_EQ(type(a), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(bButton), BS_PUSHBUTTON);
    SetFocus(GetDlgItem(dlg, 10));
    EXPECT_EQ(type(a), BS_PUSHBUTTON);
    EXPECT_EQ(type(bButton), BS_DEFPUSHBUTTON);

    // The focus is on the edit control at this point, so the new default has to show its look at
    // once, with no move of the focus to cause it.
    EXPECT_TRUE(SendMessageW(dlg, DM_SETDEFID, 20, 0));
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(20, DC_HASDEFID));
    EXPECT_EQ(type(a), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(bButton), BS_PUSHBUTTON);

    // Enter from the edit control: the default button's command.
    Custom() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_COMMAND) return TRUE;
        return std::nullopt;
    };
    // The focus is still on the edit control, which lets the dialog have the key. The input waits
    // in the queue until Pump passes it through IsDialogMessageW.
    Send(Tap(VK_RETURN));
    Pump(dlg);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, 20);
    EXPECT_EQ(Commands()[0].second, a);
    // A disabled default button takes no Enter.
    EnableWindow(a, FALSE);
    Send(Tap(VK_RETURN));
    Pump(dlg);
    // Still the one command from before: the second Enter added none.
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(DialogTest, ActivationGivesTheFocusBackToTheLastControl) {
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    // Creating this visible window may change the activation, so the dialog is made active
    // explicitly before the control to be remembered is chosen.
    HWND other = Owner();
    SetActiveWindow(dlg);
    SetFocus(GetDlgItem(dlg, 1002));
    // On losing the activation the dialog stores the control that had the focus. 1002 is used
    // because the first tab stop, 1000, would also result if nothing had been remembered.
    SetActiveWindow(other);
    EXPECT_NE(GetFocus(), GetDlgItem(dlg, 1002));
    SetActiveWindow(dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1002));
    // The focus given to the dialog itself goes on to that control too.
    SetFocus(dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1002));
}

TEST_F(DialogTest, BackgroundIsTheFaceColourOrTheDialogsOwnBrush) {
    // Null at first, so the first dialog gets the standard background. The handler reads the
    // variable by reference, so setting it later is enough to change the answer.
    HBRUSH own = nullptr;
    Custom() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_CTLCOLORDLG && own) return reinterpret_cast<INT_PTR>(own);
        return std::nullopt;
    };
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    auto pixelBetweenTheGroups = [](HWND dlg) {
        // The upper group box ends at 111 units and the lower begins at 117, so a point at 113
        // shows nothing but the background.
        RECT r = DialogUnits(dlg, RECT{150, 113, 0, 0});  // between the two group boxes
        // Paints at once. Without it the pixel would be read before any WM_PAINT had been handled.
        UpdateWindow(dlg);
        HDC dc = GetDC(dlg);
        COLORREF c = GetPixel(dc, r.left, r.top);
        ReleaseDC(dlg, dc);
        return c;
    };
    HWND dlg = Modeless(bytes);
    EXPECT_EQ(pixelBetweenTheGroups(dlg), GetSysColor(COLOR_3DFACE));
    DestroyWindow(dlg);
    own = CreateSolidBrush(RGB(10, 200, 30));
    dlg = Modeless(bytes);
    EXPECT_EQ(pixelBetweenTheGroups(dlg), RGB(10, 200, 30));
    DestroyWindow(dlg);
    // The brush is deleted only after the dialog that paints with it is gone.
    DeleteObject(own);
}

TEST_F(DialogTest, BorderedEditsShowASunkenEdge) {
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    HWND edit = GetDlgItem(dlg, 1002);
    UpdateWindow(dlg);
    UpdateWindow(edit);
    RECT r{};
    GetWindowRect(edit, &r);
    // The pixels are read through the dialog's DC, so the edge's position is needed in the
    // dialog's client coordinates. The dialog lacks WS_CLIPCHILDREN, so its DC also covers the
    // area of its controls.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    HDC dc = GetDC(dlg);
    // Shadow outside and dark shadow inside at the top left, highlight and light at the
    // bottom right; white inside.
    EXPECT_EQ(GetPixel(dc, r.left + 5, r.top), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(dc, r.left + 5, r.top + 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(dc, r.left + 5, r.bottom - 1), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, r.left + 5, r.bottom - 2), GetSysColor(COLOR_3DLIGHT));
    // The edge is two pixels thick, so four pixels down is inside the control, and five across
    // keeps clear of the corners.
    EXPECT_EQ(GetPixel(dc, r.left + 5, r.top + 4), GetSysColor(COLOR_WINDOW));
    ReleaseDC(dlg, dc);
}

// ---------------------------------------------------------------------------------------
// The modal loop

TEST_F(DialogTest, ModalLoopDisablesTheOwnerSendsIdleAndReturnsTheResult) {
    HWND owner = Owner();
    HWND dialog = nullptr;
    bool ownerEnabledInside = true;
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        // RunModal doesn't return while the dialog lives, so the handle has to be caught here for
        // the step that uses it.
        if (message == WM_INITDIALOG) dialog = dlg;
        return std::nullopt;
    };
    Script({[&] {
        ownerEnabledInside = IsWindowEnabled(owner);
        // Posting lets the step return first, and the loop then fetches the command as it would
        // any other. IDOK makes TestDialogProc end the dialog with that value.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }});
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_EQ(RunModal(bytes, owner), IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_FALSE(OwnerIdle().empty());
    // The owner hears of the wait before the idle handler runs its step. It gets the reason in
    // wParam and the dialog's handle in lParam.
    EXPECT_EQ(OwnerIdle()[0].first, static_cast<WPARAM>(MSGF_DIALOGBOX));
    EXPECT_EQ(reinterpret_cast<HWND>(OwnerIdle()[0].second), dialog);
}

TEST_F(DialogTest, NoIdleMessageWithDsNoIdleMsg) {
    HWND owner = Owner();
    // Esc alone ends this dialog, so the loop waits at least once and had the chance to send the
    // message that must not come.
    Script({[] { Send(Tap(VK_ESCAPE)); }});
    std::vector<BYTE> bytes = DemoTemplate(DS_NOIDLEMSG).BuildEx();
    EXPECT_EQ(RunModal(bytes, owner), IDCANCEL);
    EXPECT_TRUE(OwnerIdle().empty());
}

TEST_F(DialogTest, TheOwnersIdleMessageCanDriveTheDialog) {
    HWND owner = Owner();
    // The owner ends the dialog from its first WM_ENTERIDLE: no idle handler is needed.
    SetWindowLongPtrW(
        owner, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // The handle in lParam is enough to end the dialog from another window's procedure.
            // This procedure replaces OwnerProc, so nothing is added to OwnerIdle here.
            if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX) EndDialog(reinterpret_cast<HWND>(l), 99);
            return DefWindowProcW(h, m, w, l);
        }));
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_EQ(RunModal(bytes, owner), 99);
}

TEST_F(DialogTest, EndDialogDuringInitDialogEndsBeforeTheLoop) {
    bool shown = false;
    Custom() = [&](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // The result must be kept although the modal loop hasn't started. The dialog is then
            // destroyed without being shown, and 42 is returned.
            EndDialog(dlg, 42);
            return TRUE;
        }
        if (message == WM_SHOWWINDOW && wParam) shown = true;
        return std::nullopt;
    };
    // With no steps, the first wait would make the loop fail, so this turns "must not wait" into a
    // check.
    Script({});  // the loop must not wait
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_EQ(RunModal(bytes), 42);
    EXPECT_FALSE(shown);
}

TEST_F(DialogTest, AnExceptionLeavesTheModalLoopWithTheOwnerEnabledAndTheDialogGone) {
    HWND owner = Owner();
    HWND dialog = nullptr;
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) dialog = dlg;
        if (message == WM_APP) throw std::runtime_error("from the dialog procedure");
        return std::nullopt;
    };
    // The message is posted so that the throw happens while the modal loop dispatches it. The
    // exception then has to pass through the loop, which must destroy the dialog and enable the
    // owner on the way out.
    Script({[&] { PostMessageW(dialog, WM_APP, 0, 0); }});
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_THROW(RunModal(bytes, owner), std::runtime_error);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
}

// ---------------------------------------------------------------------------------------
// The keyboard interface through the modal loop

TEST_F(DialogTest, TabAndShiftTabFollowTheTemplateOrderAndSkipGroupBoxes) {
    std::vector<int> forward, backward;
    std::vector<std::function<void()>> steps;
    // Each step notes the focus and then sends a key, whose effect the next step sees. Six Tabs
    // give 1000 to 1005, and the sixth goes round to 1000 again, where the way back starts.
    for (int i = 0; i < 6; ++i)
        steps.push_back([&] {
            forward.push_back(FocusId());
            Send(Tap(VK_TAB));
        });
    for (int i = 0; i < 6; ++i)
        steps.push_back([&] {
            backward.push_back(FocusId());
            Send(With(VK_SHIFT, VK_TAB));
        });
    // Notes where the last Shift+Tab led, which is why the backward list has seven entries and
    // begins and ends with 1000.
    steps.push_back([&] {
        backward.push_back(FocusId());
        Send(Tap(VK_ESCAPE));
    });
    Script(std::move(steps));
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_EQ(RunModal(bytes), IDCANCEL);
    EXPECT_EQ(forward, (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(backward, (std::vector<int>{1000, 1005, 1004, 1003, 1002, 1001, 1000}));
}

TEST_F(DialogTest, TabIntoAnEditSelectsItsText) {
    // Both start values differ from the expected ones, so a message that wrote nothing would be
    // noticed.
    DWORD start = 1, end = 0;
    HWND dialog = nullptr;
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            dialog = dlg;
            // Three letters, the two characters of the line break and five letters make 10, the
            // end of the selection expected below.
            SetWindowTextW(GetDlgItem(dlg, 1001), u"two\r\nlines");
        }
        return std::nullopt;
    };
    // The focus starts on 1000, so one Tab leads to 1001.
    Script({[] { Send(Tap(VK_TAB)); },
            [&] {
                SendMessageW(GetDlgItem(dialog, 1001), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
                Send(Tap(VK_ESCAPE));
            }});
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_EQ(RunModal(bytes), IDCANCEL);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 10u);
}

TEST_F(DialogTest, KeysThatEndOrPressThroughTheDialog) {
    struct Case {
        const char* what;
        int focus;
        std::vector<INPUT> keys;
        std::vector<WORD> commands;  // after the keys, Esc ends any dialog still running
        int focusAfter;              // 0: the dialog ended at once
    };
    // Where focusAfter is 0, the first step's keys end the dialog, so the second step doesn't run
    // and the variable keeps its start value. In the other rows the second step's Esc adds the
    // final IDCANCEL.
    const Case cases[] = {
        {"Enter in a single-line edit", 1000, Tap(VK_RETURN), {IDOK}, 0},
        {"Enter in a multi-line edit without ES_WANTRETURN", 1001, Tap(VK_RETURN), {IDOK}, 0},
        {"Enter in a plain multi-line edit", 1003, Tap(VK_RETURN), {IDOK}, 0},
        {"Esc", 1002, Tap(VK_ESCAPE), {IDCANCEL}, 0},
        {"Enter on a focused button", 1004, Tap(VK_RETURN), {1004, IDCANCEL}, 1004},
        {"Space on a focused button", 1005, Tap(VK_SPACE), {1005, IDCANCEL}, 1005},
        {"Alt+S from an edit", 1000, With(VK_MENU, 'S'), {1004, IDCANCEL}, 1000},
        {"Alt+T from a multi-line edit", 1001, With(VK_MENU, 'T'), {1005, IDCANCEL}, 1001},
        {"Alt+T from a button", 1004, With(VK_MENU, 'T'), {1005, IDCANCEL}, 1004},
        {"a letter in an edit is typed", 1000, Tap('S'), {IDCANCEL}, 1000},
        {"a letter on a button is a mnemonic", 1004, Tap('T'), {1005, IDCANCEL}, 1004},
        {"an arrow on a button moves on", 1004, Tap(VK_DOWN), {IDCANCEL}, 1005},
    };
    for (const Case& c : cases) {
        Commands().clear();
        HWND dialog = nullptr;
        Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                dialog = dlg;
                SetFocus(GetDlgItem(dlg, c.focus));
                // FALSE keeps the focus on the control that the case asks for.
                return FALSE;
            }
            return std::nullopt;
        };
        int focusAfter = 0;
        std::u16string typed;
        Script({[&] { Send(c.keys); },
                [&] {
                    focusAfter = FocusId();
                    typed = Text(GetDlgItem(dialog, 1000));
                    Send(Tap(VK_ESCAPE));
                }});
        std::vector<BYTE> bytes = DemoTemplate().BuildEx();
        INT_PTR result = RunModal(bytes);
        // Only IDOK and IDCANCEL end the dialog, each with its own id, so the last command
        // received is also the result.
        EXPECT_EQ(result, c.commands.back()) << c.what;
        std::vector<WORD> ids;
        for (auto [id, hwnd] : Commands()) ids.push_back(id);
        EXPECT_EQ(ids, c.commands) << c.what;
        EXPECT_EQ(focusAfter, c.focusAfter) << c.what;
        // Picks out the row that types a plain S. Alt+S starts from the same edit but has four
        // events. Without Shift the letter arrives in lower case.
        if (c.keys.size() == 2 && c.keys[0].ki.wVk == 'S' && c.focus == 1000) {
            EXPECT_EQ(typed, u"s") << c.what;
        }
    }
}

TEST_F(DialogTest, GroupBoxesNeverTakeTheFocus) {
    // A group box with a mnemonic passes the focus to the control after it; a click on it
    // leaves the focus where it was.
    DialogTemplateBuilder b(WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 10, 10, 200, 100);
    b.Item(Control(Ord(kEdit), Field{}, 10, kEditStyle, 5, 5, 50, 12));
    // The group box is given WS_TABSTOP on purpose, to show that what it answers to WM_GETDLGCODE
    // counts for more than its style.
    b.Item(Control(Ord(kButton), Str(u"&Group"), 20, kGroupStyle | WS_TABSTOP, 5, 20, 150, 70));
    b.Item(Control(Ord(kEdit), Field{}, 30, kEditStyle, 15, 35, 50, 12));
    std::vector<BYTE> bytes = b.BuildEx();
    HWND dlg = Modeless(bytes);
    ASSERT_EQ(FocusId(), 10);
    HWND group = GetDlgItem(dlg, 20);
    EXPECT_EQ(SendMessageW(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    Send(Tap(VK_TAB));  // a tab stop on a group box still does not take it
    Pump(dlg);
    EXPECT_NE(FocusId(), 20);
    // The focus is put back first, so that reaching 30 below is the work of the mnemonic and not
    // of the Tab before it.
    SetFocus(GetDlgItem(dlg, 10));
    Send(With(VK_MENU, 'G'));
    Pump(dlg);
    EXPECT_EQ(FocusId(), 30);

    SetFocus(GetDlgItem(dlg, 10));
    RECT r{};
    GetWindowRect(group, &r);
    SetCursorPos(r.right - 3, r.bottom - 3);  // on the frame, clear of the edit inside
    // Both events act at the cursor position set just above. The edit with the focus must keep it,
    // and the group box must not report a click.
    Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
    Pump(dlg);
    EXPECT_EQ(FocusId(), 10);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, TextTypedIntoAnEditIsNoMnemonic) {
    Custom() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_COMMAND) return TRUE;
        return std::nullopt;
    };
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    // The search for a mnemonic must look only at controls whose text is a label. If it took this
    // edit's contents for one, Alt+S would move the focus here and send no command.
    SetWindowTextW(GetDlgItem(dlg, 1002), u"&So typed");  // comes before 1004 from 1001
    SetFocus(GetDlgItem(dlg, 1001));
    Send(With(VK_MENU, 'S'));
    Pump(dlg);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, 1004);
    EXPECT_EQ(FocusId(), 1001);
}

TEST_F(DialogTest, ArrowsMoveWithinGroups) {
    DialogTemplateBuilder b(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    const DWORD button = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    // A group runs from a control with WS_GROUP to just before the next such control, so 1 to 4
    // form one group and 5 to 7 the other.
    b.Item(Control(Ord(kButton), Str(u"a"), 1, button | WS_GROUP | WS_TABSTOP));
    b.Item(Control(Ord(kButton), Str(u"b"), 2, button));
    b.Item(Control(Ord(kButton), Str(u"hidden"), 3, WS_CHILD | BS_PUSHBUTTON));
    b.Item(Control(Ord(kButton), Str(u"c"), 4, button));
    b.Item(Control(Ord(kButton), Str(u"d"), 5, button | WS_GROUP | WS_TABSTOP));
    b.Item(Control(Ord(kButton), Str(u"e"), 6, button | WS_DISABLED));
    b.Item(Control(Ord(kButton), Str(u"f"), 7, button));
    std::vector<BYTE> bytes = b.BuildEx();
    HWND dlg = Modeless(bytes);
    auto item = [&](int id) { return GetDlgItem(dlg, id); };
    struct Case {
        int from;
        BOOL previous;
        int to;
    };
    // Item 3 is hidden and item 6 disabled, so 2 leads to 4 and 5 leads to 7. At the ends the
    // search goes round within the group: 4 leads to 1, and 5 backwards to 7.
    for (const Case& c : {Case{1, FALSE, 2}, Case{2, FALSE, 4}, Case{4, FALSE, 1}, Case{1, TRUE, 4},
                          Case{5, FALSE, 7}, Case{7, FALSE, 5}, Case{5, TRUE, 7}}) {
        EXPECT_EQ(GetNextDlgGroupItem(dlg, item(c.from), c.previous), item(c.to))
            << c.from << (c.previous ? " back" : " on");
    }
    // Tab goes by WS_TABSTOP alone, so only 1 and 5 take part. With no starting control, a search
    // backwards begins at the end and finds 5.
    EXPECT_EQ(GetNextDlgTabItem(dlg, item(1), FALSE), item(5));
    EXPECT_EQ(GetNextDlgTabItem(dlg, item(5), FALSE), item(1));
    EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, TRUE), item(5));

    SetFocus(item(2));
    // Right and down mean the next control, left and up the previous one. From 2 the arrow skips
    // the hidden item to 4, and up comes back the same way.
    Send(Tap(VK_RIGHT));
    Pump(dlg);
    EXPECT_EQ(GetFocus(), item(4));
    Send(Tap(VK_UP));
    Pump(dlg);
    EXPECT_EQ(GetFocus(), item(2));
}

TEST_F(DialogTest, F1InAControlReachesTheDialogAsHelp) {
    int helpCtrlId = 0;
    HANDLE helpItem = nullptr;
    HWND edit = nullptr;
    Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) edit = GetDlgItem(dlg, 1000);
        if (message == WM_HELP) {
            const HELPINFO* info = reinterpret_cast<const HELPINFO*>(lParam);
            // The id and handle are copied out, because the structure is only sure to exist during
            // the message.
            helpCtrlId = info->iCtrlId;
            helpItem = info->hItemHandle;
            return TRUE;
        }
        return std::nullopt;
    };
    // The focus starts on 1000, so F1 goes to that edit control, and its default handling passes
    // the help request up to the dialog.
    Script({[] { Send(Tap(VK_F1)); }, [] { Send(Tap(VK_ESCAPE)); }});
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    EXPECT_EQ(RunModal(bytes), IDCANCEL);
    EXPECT_EQ(helpCtrlId, 1000);
    EXPECT_EQ(helpItem, edit);
}

// ---------------------------------------------------------------------------------------
// The caption's close box

TEST_F(DialogTest, TheCloseBoxClosesOnlyWhenReleasedOverIt) {
    for (bool releaseOver : {true, false}) {
        Log().clear();
        Commands().clear();
        HWND dialog = nullptr;
        // -1 means that no close box has been found yet. The search in the first step relies on it
        // to stop.
        POINT box{-1, -1};
        Custom() = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) dialog = dlg;
            return std::nullopt;
        };
        // The pixels around the close box, from the window's own DC.
        std::vector<COLORREF> before, pressed, left;
        // A window DC starts at the window's top left corner, so the screen position is reduced by
        // that corner. The area is 14 rows of 19 pixels, to the left of and below the point in
        // box.
        auto snapshot = [&] {
            std::vector<COLORREF> pixels;
            RECT r{};
            GetWindowRect(dialog, &r);
            HDC dc = GetWindowDC(dialog);
            for (int y = box.y - r.top; y < box.y - r.top + 14; ++y)
                for (int x = box.x - r.left - 18; x <= box.x - r.left; ++x)
                    pixels.push_back(GetPixel(dc, x, y));
            ReleaseDC(dialog, dc);
            return pixels;
        };
        Script({[&] {
                    RECT r{};
                    GetWindowRect(dialog, &r);
                    // Going down the rows and from right to left, the first hit is the box's top
                    // right pixel, which is what snapshot counts from.
                    for (int y = r.top; y < r.top + 30 && box.x < 0; ++y) {
                        for (int x = r.right - 1; x > r.right - 40; --x) {
                            LPARAM at = MAKELPARAM(x, y);
                            if (SendMessageW(dialog, WM_NCHITTEST, 0, at) == HTCLOSE) {
                                box = POINT{x, y};
                                break;
                            }
                        }
                    }
                    // A failure leaves only this step. The later steps would still run, with the
                    // box at -1.
                    ASSERT_GE(box.x, 0) << "no close box";
                    before = snapshot();
                    SetCursorPos(box.x, box.y);
                    // Only the press is sent. The tracking that it starts waits for more input,
                    // and the remaining steps run from inside that wait.
                    Send({Mouse(MOUSEEVENTF_LEFTDOWN)});
                },
                [&] {
                    pressed = snapshot();  // the tracking loop is waiting
                    // A move away, or a move that stays on the box.
                    if (releaseOver) {
                        // One pixel left and down from the top right corner is still on the box,
                        // while 60 each way is well off it.
                        SetCursorPos(box.x - 1, box.y + 1);
                    } else {
                        SetCursorPos(box.x - 60, box.y + 60);
                    }
                },
                [&] {
                    left = snapshot();
                    // Released on the box, this closes the dialog and the last step isn't used.
                    // Released elsewhere, the dialog stays and needs the Esc.
                    Send({Mouse(MOUSEEVENTF_LEFTUP)});
                },
                [] { Send(Tap(VK_ESCAPE)); }});
        std::vector<BYTE> bytes = DemoTemplate().BuildEx();
        EXPECT_EQ(RunModal(bytes), IDCANCEL);
        bool sawClose = std::any_of(Log().begin(), Log().end(), [](const Seen& s) {
            // The low four bits of a system command are reserved and may hold anything, so they
            // are masked off.
            return s.message == WM_SYSCOMMAND && (s.wParam & 0xFFF0) == SC_CLOSE;
        });
        EXPECT_EQ(sawClose, releaseOver);
        // Pushed in while pressed with the pointer over it; back out when the pointer leaves.
        EXPECT_NE(pressed, before);
        if (releaseOver) {
            EXPECT_EQ(left, pressed);
        } else {
            EXPECT_EQ(left, before);
        }
        // Either way exactly one IDCANCEL arrives, from the close box or from Esc. It is the log
        // of system commands that tells the two apart.
        ASSERT_EQ(Commands().size(), 1u);
        EXPECT_EQ(Commands()[0].first, IDCANCEL);
    }
}

// ---------------------------------------------------------------------------------------
// Controls by id

TEST_F(DialogTest, ItemTextsAndNumbers) {
    std::vector<BYTE> bytes = DemoTemplate().BuildEx();
    HWND dlg = Modeless(bytes);
    EXPECT_TRUE(SetDlgItemTextW(dlg, 1002, u"hello"));
    WCHAR buffer[4];
    // The buffer size includes the terminator, so 4 leaves room for three letters. The control
    // keeps all five, as the length below shows.
    EXPECT_EQ(GetDlgItemTextW(dlg, 1002, buffer, 4), 3u);  // cut to the buffer
    EXPECT_EQ(std::u16string(buffer), u"hel");
    EXPECT_EQ(SendDlgItemMessageW(dlg, 1002, WM_GETTEXTLENGTH, 0, 0), 5);

    struct Case {
        const char16_t* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // Spaces before and after are skipped, but a sign in unsigned mode or a trailing letter fails
    // the whole text. The limits are tried on both sides: 4294967295 fits in 32 bits and one more
    // doesn't, while signed values run from -2147483648 up to less than 2147483648.
    const Case cases[] = {
        {u"42", FALSE, 42, TRUE},
        {u"  -7 ", TRUE, static_cast<UINT>(-7), TRUE},
        {u"-7", FALSE, 0, FALSE},
        {u"4294967295", FALSE, 4294967295u, TRUE},
        {u"4294967296", FALSE, 0, FALSE},
        {u"2147483648", TRUE, 0, FALSE},
        {u"-2147483648", TRUE, 0x80000000u, TRUE},
        {u"12a", FALSE, 0, FALSE},
        {u"", FALSE, 0, FALSE},
        {u"-", TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemTextW(dlg, 1002, c.text);
        // 2 is neither TRUE nor FALSE, so the check below fails if the function leaves the
        // variable alone.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, 1002, &translated, c.isSigned), c.value)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(translated, c.translated);
    }
    // The same 32 bits are written twice: read as signed they are -5, and as unsigned 4294967296 -
    // 5 = 4294967291.
    EXPECT_TRUE(SetDlgItemInt(dlg, 1002, static_cast<UINT>(-5), TRUE));
    EXPECT_EQ(Text(GetDlgItem(dlg, 1002)), u"-5");
    EXPECT_TRUE(SetDlgItemInt(dlg, 1002, static_cast<UINT>(-5), FALSE));
    EXPECT_EQ(Text(GetDlgItem(dlg, 1002)), u"4294967291");
    // Set to TRUE so that the failure has to overwrite it. A missing control also gives 0, so only
    // this flag tells it from a real zero.
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dlg, 4242, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
}

TEST_F(DialogTest, CheckButtonsById) {
    DialogTemplateBuilder b(WS_POPUP, 0, 0, 100, 100);
    // These radio buttons aren't the automatic kind, so clearing the others is entirely the work
    // of CheckRadioButton.
    const DWORD radio = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;
    b.Item(Control(Ord(kButton), Str(u"c"), 1, WS_CHILD | WS_VISIBLE | BS_CHECKBOX));
    b.Item(Control(Ord(kButton), Str(u"r1"), 2, radio));
    b.Item(Control(Ord(kButton), Str(u"r2"), 3, radio));
    b.Item(Control(Ord(kButton), Str(u"r3"), 4, radio));
    std::vector<BYTE> bytes = b.BuildEx();
    HWND dlg = Modeless(bytes);
    EXPECT_TRUE(CheckDlgButton(dlg, 1, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1), static_cast<UINT>(BST_CHECKED));
    // Nothing has the id 99. Setting it reports failure, while reading it gives 0, the same as an
    // unchecked button.
    EXPECT_FALSE(CheckDlgButton(dlg, 99, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 99), 0u);
    // The arguments are the first and last id of the range and then the one to check. The rest of
    // the range is cleared, so the later call for 4 also clears 3.
    EXPECT_TRUE(CheckRadioButton(dlg, 2, 4, 3));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 3), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(CheckRadioButton(dlg, 2, 4, 4));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 3), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 4), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1), static_cast<UINT>(BST_CHECKED));  // outside the range
    // The range is given backwards, with its first id above its last, and is refused.
    EXPECT_FALSE(CheckRadioButton(dlg, 4, 2, 3));
}

}  // namespace
