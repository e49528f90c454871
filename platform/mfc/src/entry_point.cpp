// The program's entry point for programs that have an application object: it hands over to
// the framework's AfxWinMain. The program takes no command line of its own; on a host that
// is not Windows the arguments become the command line that the application object can
// read. Whatever escapes the framework ends the program with a report and a failure code,
// instead of an abort.
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#ifdef _WIN32

// The wide-character GUI entry point of a Unicode program.
extern "C" int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine,
                               int nCmdShow) {
    try {
        return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "PalimpApp: %s\n", e.what());
    }
    return EXIT_FAILURE;
}

#else

int main(int argc, char** argv) {
    std::basic_string<WCHAR> commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += _T(' ');
        for (const char* p = argv[i]; *p != 0; ++p)
            commandLine += static_cast<WCHAR>(static_cast<unsigned char>(*p));
    }
    try {
        return AfxWinMain(::GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", e.what());
    }
    return EXIT_FAILURE;
}

#endif
