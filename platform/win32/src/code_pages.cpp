// Code pages: MultiByteToWideChar and WideCharToMultiByte between UTF-16 and the byte
// encodings this layer knows — UTF-8 and the Western code page 1252 (the ANSI code page
// here) — converted by ICU, with Win32's counting, sizing and substitution rules.
#include <unicode/ucnv.h>

#include <cstring>
#include <memory>

#include <windows.h>
#include "failure.h"

using win32::internal::Fail;

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The ICU converter of a code page, or null for one that is not supported.
Converter OpenConverter(UINT codePage) {
    const char* name = nullptr;
    switch (codePage) {
        case CP_UTF8:
            name = "UTF-8";
            break;
        case CP_ACP:
        case CP_OEMCP:
        case CP_THREAD_ACP:
        case 1252:
            name = "windows-1252";
            break;
        default:
            return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

template <class Unit>
int LengthWithTerminator(const Unit* text) noexcept {
    int length = 0;
    while (text[length] != 0) ++length;
    return length + 1;
}

}  // namespace

// MultiByteToWideChar: -1 as the source length takes the text with its NUL; a destination
// size of 0 asks for the size needed; a destination that is too small fails with
// ERROR_INSUFFICIENT_BUFFER. Malformed input becomes U+FFFD, or fails with
// ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS.
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && lpWideCharStr == nullptr)) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    Converter converter = OpenConverter(CodePage);
    if (converter == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    UErrorCode status = U_ZERO_ERROR;
    if ((dwFlags & MB_ERR_INVALID_CHARS) != 0) {
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
    }
    const int length = cbMultiByte == -1 ? LengthWithTerminator(lpMultiByteStr) : cbMultiByte;
    // ICU stops at nothing: the terminator, when counted, is converted like any unit.
    const int32_t needed =
        ucnv_toUChars(converter.get(), nullptr, 0, lpMultiByteStr, length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING)
        status = U_ZERO_ERROR;
    if (U_FAILURE(status)) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
    }
    if (cchWideChar == 0) return needed;
    if (needed > cchWideChar) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    }
    ucnv_reset(converter.get());
    ucnv_toUChars(converter.get(), lpWideCharStr, cchWideChar, lpMultiByteStr, length, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
    }
    return needed;
}

// WideCharToMultiByte: the same rules the other way. A unit the code page cannot show (or a
// lone surrogate) becomes lpDefaultChar's character or '?' in code page 1252 — and then
// *lpUsedDefaultChar is TRUE — and U+FFFD in UTF-8, where both last arguments must be NULL.
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) {
    (void)dwFlags;
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && lpMultiByteStr == nullptr) ||
        (CodePage == CP_UTF8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    Converter converter = OpenConverter(CodePage);
    if (converter == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    UErrorCode status = U_ZERO_ERROR;
    if (CodePage == CP_UTF8) {
        static const UChar replacement = 0xFFFD;
        ucnv_setSubstString(converter.get(), &replacement, 1, &status);
    } else {
        const char substitute = lpDefaultChar != nullptr ? *lpDefaultChar : '?';
        ucnv_setSubstChars(converter.get(), &substitute, 1, &status);
    }
    if (U_FAILURE(status)) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    const int length = cchWideChar == -1 ? LengthWithTerminator(lpWideCharStr) : cchWideChar;
    auto convert = [&](char* out, int capacity) {
        ucnv_reset(converter.get());
        UErrorCode error = U_ZERO_ERROR;
        const int32_t written =
            ucnv_fromUChars(converter.get(), out, capacity, lpWideCharStr, length, &error);
        if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING)
            error = U_ZERO_ERROR;
        return U_FAILURE(error) ? -1 : written;
    };
    const int needed = convert(nullptr, 0);
    if (needed < 0) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
    }
    if (lpUsedDefaultChar != nullptr) {
        // A unit was substituted when the text does not come back unchanged.
        std::unique_ptr<char[]> bytes(new char[size_t(needed) + 1]);
        convert(bytes.get(), needed);
        std::unique_ptr<WCHAR[]> back(new WCHAR[size_t(length) + 1]);
        Converter reverse = OpenConverter(CodePage);
        UErrorCode error = U_ZERO_ERROR;
        const int32_t units =
            ucnv_toUChars(reverse.get(), back.get(), length + 1, bytes.get(), needed, &error);
        *lpUsedDefaultChar = (units != length || std::memcmp(back.get(), lpWideCharStr,
                                                             size_t(length) * sizeof(WCHAR)) != 0)
                                 ? TRUE
                                 : FALSE;
    }
    if (cbMultiByte == 0) return needed;
    if (needed > cbMultiByte) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    }
    return convert(lpMultiByteStr, cbMultiByte);
}
