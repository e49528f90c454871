// Typing through the desktop's input method: the display's composition events (as SDL
// reports an input method's text editing) become WM_IME_STARTCOMPOSITION,
// WM_IME_COMPOSITION and WM_IME_ENDCOMPOSITION; the composition shows at the caret,
// underlined, with the candidate window placed there; the committed text is typed into the
// control, where the undoable control records it and an undo removes it.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <imm.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Palimp.h"
#include "display/backend.h"
#include "support/fake_desktop.h"
#include "support/messages.h"
#include "win32/host.h"

namespace {

// A desktop whose input arrives in scripted batches, each event sent to the main window;
// it notes where the program put the text input rectangle.
class ScriptedDesktop final : public test_support::FakeDesktop {
public:
    RECT inputRect{-1, -1, -1, -1};

    const char* Name() const noexcept override { return "scripted"; }
    void SetTextInputRect(uint64_t, int x, int y, int width, int height) override {
        inputRect = RECT{x, y, x + width, y + height};
    }
    bool WaitEvents(int timeoutMs, display::EventSink& sink) override {
        if (!script.empty())
            for (display::Event& e : script.front()) e.window = MainWindow();
        return FakeDesktop::WaitEvents(timeoutMs, sink);
    }
};

display::Event Editing(const char* text, int cursor) {
    display::Event e;
    e.type = display::EventType::TextEditing;
    e.text = text;
    e.editStart = cursor;
    return e;
}

display::Event Committed(const char* text) {
    display::Event e;
    e.type = display::EventType::Text;
    e.text = text;
    return e;
}

display::Event KeyEvent(bool down, int vk, int scan) {
    display::Event e;
    e.type = down ? display::EventType::KeyDown : display::EventType::KeyUp;
    e.virtualKey = vk;
    e.scanCode = scan;
    e.layoutChar = vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : (vk == VK_SPACE ? ' ' : 0);
    return e;
}

std::vector<UINT>& Heard() {
    static std::vector<UINT> messages;
    return messages;
}

// What the edit control hears of the input method, with the composition it reads.
std::vector<std::u16string>& Read() {
    static std::vector<std::u16string> strings;
    return strings;
}

class InputMethodTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedDesktop>();
        desktop_ = owned.get();
        win32host::UseDisplayBackend(std::move(owned));
        win32host::ResetDesktop();
        Heard().clear();
        Read().clear();
        top_ = CreateWindowExW(0, _T("#32770"), _T("IME"), WS_POPUP | WS_CAPTION | WS_VISIBLE, 100,
                               100, 400, 160, nullptr, nullptr, nullptr, nullptr);
        HWND edit = CreateWindowExW(0, _T("Edit"), _T("ab"),
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, 10, 10, 300,
                                    80, top_, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            _T("MS Shell Dlg"));
        ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        ASSERT_TRUE(palimp_.SubclassWindow(edit));
        // Between the edit control and the Win32 layer: what the control hears and reads.
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Listen)));
        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 2, 2);
        test_support::PumpMessages();
    }
    void TearDown() override {
        if (palimp_.m_hWnd) {
            SetWindowLongPtrW(palimp_.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
            palimp_.UnsubclassWindow();
        }
        DestroyWindow(top_);
        DeleteObject(font_);
        win32host::UseDisplayBackend(nullptr);
        win32host::ResetDesktop();
    }

    static LRESULT CALLBACK Listen(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg >= WM_IME_STARTCOMPOSITION && msg <= WM_IME_COMPOSITION) {
            Heard().push_back(msg);
            if (msg == WM_IME_COMPOSITION) {
                HIMC imc = ImmGetContext(hwnd);
                const DWORD index = (lParam & GCS_RESULTSTR) ? GCS_RESULTSTR : GCS_COMPSTR;
                const LONG bytes = ImmGetCompositionStringW(imc, index, nullptr, 0);
                std::u16string text(static_cast<size_t>(bytes) / sizeof(WCHAR), u'\0');
                ImmGetCompositionStringW(imc, index, text.data(), static_cast<DWORD>(bytes));
                ImmReleaseContext(hwnd, imc);
                Read().push_back(text);
            }
        }
        return CallWindowProcW(previous_, hwnd, msg, wParam, lParam);
    }

    // Lets the program wait once (the next batch arrives) and handle what came.
    void Step() {
        WaitMessage();
        test_support::PumpMessages();
    }
    std::u16string Text() const {
        CString text;
        palimp_.GetWindowText(text);
        return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
    }
    // Undoes at most `steps` times, until the text is the one the test started with.
    void UndoAll(int steps) {
        for (int i = 0; i < steps && Text() != u"ab"; ++i) palimp_.SendMessage(WM_UNDO);
    }
    std::pair<DWORD, DWORD> SelOf() const {
        DWORD start = 0, end = 0;
        ::SendMessageW(palimp_.m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static HWND CompositionWindow() {
        HWND w = FindWindowW(_T("PalimpComposition"), nullptr);
        return w && IsWindowVisible(w) ? w : nullptr;
    }

    static inline WNDPROC previous_ = nullptr;
    ScriptedDesktop* desktop_ = nullptr;
    HWND top_ = nullptr;
    HFONT font_ = nullptr;
    CPalimp palimp_;
};

TEST_F(InputMethodTest, ACompositionShowsAtTheCaretAndItsResultIsTypedAndUndoable) {
    POINT caret{};
    GetCaretPos(&caret);
    ClientToScreen(palimp_.m_hWnd, &caret);

    // "ni" typed into a Chinese input method: its keys go to the input method.
    desktop_->script.push_back({KeyEvent(true, 'N', 0x31), Editing("n", 1)});
    desktop_->script.push_back({KeyEvent(false, 'N', 0x31), KeyEvent(true, 'I', 0x17),
                                Editing("ni", 2), KeyEvent(false, 'I', 0x17)});
    Step();
    Step();
    EXPECT_EQ(Text(), u"ab") << "no key of the composition reached the control";
    HWND shown = CompositionWindow();
    ASSERT_NE(shown, nullptr) << "the composition shows";
    RECT at{};
    GetWindowRect(shown, &at);
    EXPECT_EQ(at.left, caret.x);
    EXPECT_EQ(at.top, caret.y);

    // The candidate window goes to the caret, in the real window's coordinates.
    POINT client{0, 0};
    ClientToScreen(top_, &client);
    EXPECT_EQ(desktop_->inputRect.left, caret.x - client.x);
    EXPECT_EQ(desktop_->inputRect.top, caret.y - client.y);
    EXPECT_GT(desktop_->inputRect.bottom, desktop_->inputRect.top);

    // It shows the composition in the control's font, underlined along its width.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(win32host::ReadWindowPixels(shown, pixels, width, height));
    auto dark = [&](int x, int y) {
        return (pixels[static_cast<size_t>(y) * width + x] & 0xFF) < 0x80;
    };
    int underline = 0;
    for (int x = 0; x < width; ++x) underline += dark(x, height - 1);
    EXPECT_GE(underline, width - 2) << "the bottom row is the underline";
    int ink = 0;
    for (int y = 0; y + 1 < height; ++y)
        for (int x = 0; x < width; ++x) ink += dark(x, y);
    EXPECT_GT(ink, 10) << "the letters of the composition";

    // Converted, then committed with Space (which goes to the input method too).
    desktop_->script.push_back({Editing("\xE4\xBD\xA0\xE5\xA5\xBD", 2)});  // 你好
    desktop_->script.push_back({KeyEvent(true, VK_SPACE, 0x39),
                                Committed("\xE4\xBD\xA0\xE5\xA5\xBD"),
                                KeyEvent(false, VK_SPACE, 0x39), Editing("", 0)});
    Step();
    Step();
    EXPECT_EQ(Text(), u"ab\u4F60\u597D");
    EXPECT_EQ(CompositionWindow(), nullptr) << "the composition window is gone";
    EXPECT_EQ(Heard(),
              (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                 WM_IME_COMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
    EXPECT_EQ(Read(), (std::vector<std::u16string>{u"n", u"ni", u"\u4F60\u597D", u"\u4F60\u597D"}));

    // The control recorded the committed text as one step: one undo removes it, one redo
    // brings it back.
    palimp_.SendMessage(WM_UNDO);
    EXPECT_EQ(Text(), u"ab");
    palimp_.SendMessage(ID_EDIT_REDO);
    EXPECT_EQ(Text(), u"ab\u4F60\u597D");
    EXPECT_EQ(SelOf(), (std::pair<DWORD, DWORD>{4, 4}));

    // An emoji committed from the input method stays whole through undo and redo.
    palimp_.SendMessage(EM_SETSEL, 0, 2);  // over a selection: one replacement
    desktop_->script.push_back({Editing("\xF0\x9F\x98\x80", 1)});
    desktop_->script.push_back({Committed("\xF0\x9F\x98\x80")});
    Step();
    Step();
    EXPECT_EQ(Text(), u"\U0001F600\u4F60\u597D");
    palimp_.SendMessage(WM_UNDO);
    EXPECT_EQ(Text(), u"ab\u4F60\u597D");
    palimp_.SendMessage(ID_EDIT_REDO);
    EXPECT_EQ(Text(), u"\U0001F600\u4F60\u597D");
}

TEST_F(InputMethodTest, AGivenUpCompositionTypesNothing) {
    desktop_->script.push_back({KeyEvent(true, 'K', 0x25), Editing("k", 1)});
    desktop_->script.push_back({KeyEvent(false, 'K', 0x25), KeyEvent(true, VK_ESCAPE, 0x01),
                                Editing("", 0), KeyEvent(false, VK_ESCAPE, 0x01)});
    Step();
    Step();
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(CompositionWindow(), nullptr);
    EXPECT_EQ(Heard(), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                          WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
    EXPECT_EQ(Read(), (std::vector<std::u16string>{u"k", u""}));
}

// A character sent as WM_IME_CHAR to a window that leaves it to DefWindowProcW is typed
// (each unit a typed character, as the undoable control records it).
TEST_F(InputMethodTest, ImeCharBecomesACharacter) {
    palimp_.SendMessage(WM_IME_CHAR, u'x', 1);
    palimp_.SendMessage(WM_IME_CHAR, 0xD83D, 1);  // a pair, one unit at a time
    palimp_.SendMessage(WM_IME_CHAR, 0xDE00, 1);
    EXPECT_EQ(Text(), u"abx\U0001F600");
    UndoAll(3);
    EXPECT_EQ(Text(), u"ab");
}

}  // namespace
