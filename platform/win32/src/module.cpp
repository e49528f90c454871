// Modules: the program is the one module there is. Its handle is a fixed value, and its
// file name is the executable that the process runs.
#include <unicode/ustring.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <windows.h>
#include "failure.h"

using win32::internal::Fail;

namespace {

// The classic image base: a non-null value that no other handle of this layer takes.
HMODULE const kProgramModule = reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x00400000));

std::u16string ExecutablePath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::u16string result(static_cast<size_t>(length) * 2 + 1, u'\0');
    int32_t produced = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(result.data()),
                         static_cast<int32_t>(result.size()), &produced, path,
                         static_cast<int32_t>(length), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    result.resize(static_cast<size_t>(produced));
    return result;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// Whether a module name names the program: its file name, with or without the
// directory and with or without ".exe".
bool NamesProgram(std::u16string_view name) {
    const std::u16string path = ExecutablePath();
    std::u16string_view base(path);
    if (auto slash = base.find_last_of(u'/'); slash != std::u16string_view::npos)
        base.remove_prefix(slash + 1);
    if (auto sep = name.find_last_of(u"\\/"); sep != std::u16string_view::npos)
        name.remove_prefix(sep + 1);
    if (EqualNoCase(name, base)) return true;
    if (name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), u".exe"))
        return EqualNoCase(name.substr(0, name.size() - 4), base);
    return false;
}

}  // namespace

// GetModuleHandleW: NULL (or the program's own name) gives the program's module handle.
HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
    if (!lpModuleName || NamesProgram(lpModuleName)) return kProgramModule;
    return Fail(ERROR_MOD_NOT_FOUND, nullptr);
}

// GetModuleFileNameW: the executable's path. A buffer too small gets nSize − 1 units and
// a NUL, the result nSize and ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    if (hModule && hModule != kProgramModule) {
        return Fail(ERROR_MOD_NOT_FOUND, 0);
    }
    if (!lpFilename || nSize == 0) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    }
    const std::u16string path = ExecutablePath();
    if (path.empty()) {
        return Fail(ERROR_FILE_NOT_FOUND, 0);
    }
    if (path.size() >= nSize) {
        std::copy_n(path.data(), nSize - 1, lpFilename);
        lpFilename[nSize - 1] = 0;
        return Fail(ERROR_INSUFFICIENT_BUFFER, nSize);
    }
    std::copy(path.begin(), path.end(), lpFilename);
    lpFilename[path.size()] = 0;
    return static_cast<DWORD>(path.size());
}
