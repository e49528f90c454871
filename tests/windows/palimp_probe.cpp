// A small Windows console program that looks at a running PalimpApp from outside, through
// its window handles, for the scripted session under Wine:
//
//   palimp_probe wait        waits (20 s at most) until the main dialog is visible
//   palimp_probe text ID     prints the text of the dialog's control ID (UTF-8)
//   palimp_probe rect ID     prints the screen rectangle of control ID: left top right bottom
//   palimp_probe placement   prints the dialog's screen rectangle and then the work area of
//                            its monitor, each as left top right bottom
//   palimp_probe gone        waits (10 s at most) until the main dialog has gone
//   palimp_probe menu        waits (5 s at most) until a popup menu is open
//   palimp_probe nomenu      waits (5 s at most) until no popup menu is open
//
// A menu's items cannot be read from here: under Wine a menu handle belongs to the process
// that made it.
//
// Exit status 0 on success, 1 when the dialog or the control is not there.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HWND FindDialog() {
    return ::FindWindowW(L"#32770", L"PalimpApp");
}

void PrintUtf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes(static_cast<size_t>(size) + 1);
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, static_cast<size_t>(size), stdout);
    std::fputc('\n', stdout);
}

// The text of a window of another process: WM_GETTEXT is carried across processes.
bool ReadText(HWND hWnd, std::wstring& text) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return false;
    std::vector<wchar_t> buffer(length + 1);
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(hWnd, WM_GETTEXT, buffer.size(),
                               reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, 2000,
                               &copied))
        return false;
    text.assign(buffer.data(), copied);
    return true;
}

// The open popup menu's window, if one is shown.
HWND OpenMenuWindow() {
    const HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu) ? menu : nullptr;
}

HWND Control(const char* id) {
    const HWND dialog = FindDialog();
    return dialog == nullptr ? nullptr : ::GetDlgItem(dialog, std::atoi(id));
}

}  // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);  // the text as it is, without CR before LF
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "wait") {
        for (int i = 0; i < 400; ++i) {
            const HWND dialog = FindDialog();
            if (dialog != nullptr && ::IsWindowVisible(dialog)) return 0;
            ::Sleep(50);
        }
        std::fprintf(stderr, "no visible PalimpApp dialog\n");
        return 1;
    }
    if (command == "gone") {
        for (int i = 0; i < 200; ++i) {
            if (FindDialog() == nullptr) return 0;
            ::Sleep(50);
        }
        std::fprintf(stderr, "the PalimpApp dialog is still there\n");
        return 1;
    }
    if (command == "menu" || command == "nomenu") {
        for (int i = 0; i < 100; ++i) {
            const HWND menu = OpenMenuWindow();
            if (command == "nomenu" && menu == nullptr) return 0;
            if (command == "menu" && menu != nullptr) return 0;
            ::Sleep(50);
        }
        std::fprintf(stderr,
                     command == "menu" ? "no popup menu opened\n" : "a popup menu is still open\n");
        return 1;
    }
    if (command == "placement") {
        const HWND dialog = FindDialog();
        RECT rect{};
        if (dialog == nullptr || !::GetWindowRect(dialog, &rect)) return 1;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor))
            return 1;
        const RECT& work = monitor.rcWork;
        std::printf("%ld %ld %ld %ld\n%ld %ld %ld %ld\n", rect.left, rect.top, rect.right,
                    rect.bottom, work.left, work.top, work.right, work.bottom);
        return 0;
    }
    if ((command == "text" || command == "rect") && argc > 2) {
        const HWND control = Control(argv[2]);
        if (control == nullptr) {
            std::fprintf(stderr, "no control %s in the PalimpApp dialog\n", argv[2]);
            return 1;
        }
        if (command == "rect") {
            RECT rect{};
            if (!::GetWindowRect(control, &rect)) return 1;
            std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
            return 0;
        }
        std::wstring text;
        if (!ReadText(control, text)) return 1;
        PrintUtf8(text);
        return 0;
    }
    std::fprintf(
        stderr,
        "usage: palimp_probe wait | gone | text ID | rect ID | placement | menu | nomenu\n");
    return 2;
}
