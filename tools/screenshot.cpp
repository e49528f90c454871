// Writes pictures of the real main dialog, run modelessly on the headless display:
//   dialog.png        the dialog as it opens (focus, selection and caret in the first box)
//   context-menu.png  the multi-line box after typing, Ctrl+Backspace and an undo, its
//                     context menu open
//                     (the Redo item and the shortcut labels), the menu over the dialog
//   scripts.png       the dialog holding text in many scripts and emoji, each drawn from
//                     a face that has its glyphs
//   wrap-and-scroll-bars.png  a multi-line box that wraps its lines, with a vertical
//                     scroll bar, beside one that scrolls sideways with both bars
// Usage: palimp_screenshot [output directory]   (default: the current directory)
#include <afxwin.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PalimpAppDlg.h"
#include "display/backend.h"
#include "win32/host.h"

namespace {

void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void Press(WORD vk, WORD modifier = 0) {
    if (modifier) Key(modifier, false);
    Key(vk, false);
    Key(vk, true);
    if (modifier) Key(modifier, true);
}

void Type(const std::u16string& text) {
    for (char16_t ch : text) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = inputs[1].ki.wScan = ch;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
        if (!AfxPumpMessage()) break;
}

bool Capture(HWND hwnd, display::Frame& frame) {
    return win32host::ReadWindowPixels(hwnd, frame.pixels, frame.width, frame.height);
}

// The dialog with a popup drawn over it at their places on the screen; the canvas grows
// to hold the popup where it reaches past the dialog.
display::Frame Composite(HWND dialog, HWND popup) {
    display::Frame base, over;
    Capture(dialog, base);
    if (!popup || !Capture(popup, over)) return base;
    RECT d, p;
    GetWindowRect(dialog, &d);
    GetWindowRect(popup, &p);
    const int ox = p.left - d.left, oy = p.top - d.top;
    display::Frame out;
    out.width = std::max(base.width, ox + over.width);
    out.height = std::max(base.height, oy + over.height);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0xFFFFFFFFu);
    auto blit = [&](const display::Frame& f, int x0, int y0) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const int tx = x0 + x, ty = y0 + y;
                if (tx >= 0 && ty >= 0 && tx < out.width && ty < out.height)
                    out.pixels[static_cast<size_t>(ty) * out.width + tx] =
                        f.pixels[static_cast<size_t>(y) * f.width + x];
            }
    };
    blit(base, 0, 0);
    blit(over, ox, oy);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("PALIMP_DISPLAY", "headless", 1);
    const std::string dir = argc > 1 ? argv[1] : ".";
    std::error_code error;
    std::filesystem::create_directories(dir, error);  // a failure shows when writing
    CPalimpAppDlg dialog;
    if (!dialog.Create(IDD_PALIMPAPP_DIALOG)) {
        std::fprintf(stderr, "palimp_screenshot: the dialog could not be created\n");
        return 1;
    }
    dialog.ShowWindow(SW_SHOW);
    Pump();
    const std::string first = dir + "/dialog.png";
    if (!win32host::WriteWindowPng(dialog.m_hWnd, first.c_str())) {
        std::fprintf(stderr, "palimp_screenshot: cannot write %s\n", first.c_str());
        return 1;
    }

    // Type into the multi-line box, delete a word and undo that, and open its context menu.
    HWND multi = ::GetDlgItem(dialog.m_hWnd, IDC_PALIMP_MULTILINE);
    ::SetFocus(multi);
    Press(VK_END, VK_CONTROL);
    Type(u" typed here");
    Pump();
    Press(VK_BACK, VK_CONTROL);
    Pump();
    Press('Z', VK_CONTROL);
    Pump();
    RECT box;
    ::GetWindowRect(multi, &box);
    ::SetCursorPos(box.left + 60, box.top + 30);
    bool written = false;
    int idles = 0;
    const std::string second = dir + "/context-menu.png";
    win32host::SetIdleHandler([&]() {
        HWND menu = ::FindWindowW(u"#32768", nullptr);
        if (!menu || !::IsWindowVisible(menu)) return false;
        if (idles++ == 0) {  // let the menu take the changes of its first idle moment
            ::PostMessageW(menu, WM_NULL, 0, 0);
            return true;
        }
        display::Frame picture = Composite(dialog.m_hWnd, menu);
        written = display::WritePng(picture, second);
        Press(VK_ESCAPE);
        return true;
    });
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, click, sizeof(INPUT));
    Pump();
    win32host::SetIdleHandler(nullptr);
    if (!written) {
        std::fprintf(stderr, "palimp_screenshot: the context menu did not open\n");
        return 1;
    }

    // Every box holds text of other scripts.
    ::SetDlgItemTextW(dialog.m_hWnd, IDC_PALIMP_SINGLELINE,
                      u"\u4E2D\u6587 \u65E5\u672C\u8A9E \uD55C\uAD6D\uC5B4 \U0001F600\U0001F980");
    ::SetDlgItemTextW(
        dialog.m_hWnd, IDC_PALIMP_MULTILINE,
        u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u05E2\u05D1\u05E8\u05D9\u05EA\r\n"
        u"\u0939\u093F\u0928\u094D\u0926\u0940 \u0E44\u0E17\u0E22 "
        u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC");
    ::SetDlgItemTextW(dialog.m_hWnd, IDC_EDIT_SINGLELINE,
                      u"\U0001F44D \u2764 \U0001F389 caf\u00E9");
    ::SetDlgItemTextW(dialog.m_hWnd, IDC_EDIT_MULTILINE,
                      u"\u041F\u0440\u0438\u0432\u0435\u0442\r\n\u3053\u3093\u306B\u3061\u306F");
    Pump();
    const std::string third = dir + "/scripts.png";
    if (!win32host::WriteWindowPng(dialog.m_hWnd, third.c_str())) {
        std::fprintf(stderr, "palimp_screenshot: cannot write %s\n", third.c_str());
        return 1;
    }
    dialog.DestroyWindow();

    // Word wrap and scroll bars: a multi-line box that wraps its lines, with a vertical
    // scroll bar, beside one that scrolls sideways, with both bars.
    const std::string fourth = dir + "/wrap-and-scroll-bars.png";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hbrBackground = ::GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = u"PalimpScreenshotFrame";
    ::RegisterClassExW(&wc);
    HWND frame = ::CreateWindowExW(0, wc.lpszClassName, u"Word wrap and scroll bars",
                                   WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 470, 200, nullptr,
                                   nullptr, nullptr, nullptr);
    const char16_t* story =
        u"A multi-line box without ES_AUTOHSCROLL wraps each line at a word to its width, "
        u"and a word too long for a row, such as pneumonoultramicroscopicsilicovolcanoconiosis, "
        u"breaks where the row ends.\r\n\r\nResizing the box wraps the text again; the "
        u"scroll bar beside it follows the rows.\r\nMore lines below.\r\nAnd more.";
    HWND wrapped = ::CreateWindowExW(WS_EX_CLIENTEDGE, u"Edit", story,
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 8, 8, 215,
                                     150, frame, nullptr, nullptr, nullptr);
    HWND sideways = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, u"Edit", story,
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, 231, 8,
        215, 150, frame, nullptr, nullptr, nullptr);
    for (HWND box : {wrapped, sideways})
        ::SendMessageW(box, WM_SETFONT,
                       reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ::SendMessageW(wrapped, WM_VSCROLL, SB_LINEDOWN, 0);
    ::SendMessageW(sideways, WM_HSCROLL, SB_PAGERIGHT, 0);
    ::SetFocus(wrapped);
    ::SendMessageW(wrapped, EM_SETSEL, 120, 133);
    Pump();
    const bool fourthWritten = win32host::WriteWindowPng(frame, fourth.c_str());
    ::DestroyWindow(frame);
    if (!fourthWritten) {
        std::fprintf(stderr, "palimp_screenshot: cannot write %s\n", fourth.c_str());
        return 1;
    }
    std::printf("%s\n%s\n%s\n%s\n", first.c_str(), second.c_str(), third.c_str(), fourth.c_str());
    return 0;
}
