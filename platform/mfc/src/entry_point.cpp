// The program's entry point for programs that have an application object: main hands over
// to the framework's AfxWinMain. The program takes no command line of its own; the
// arguments become the command line that the application object can read. Whatever
// escapes the framework ends the program with a message on the error stream and a failure
// code, instead of an abort.
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::u16string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += u' ';
        for (const char* p = argv[i]; *p != 0; ++p)
            commandLine += static_cast<char16_t>(static_cast<unsigned char>(*p));
    }
    try {
        return AfxWinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", e.what());
    }
    return EXIT_FAILURE;
}
