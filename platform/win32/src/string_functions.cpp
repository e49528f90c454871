// Character classes and string helpers of kernel32 and user32, answered from ICU.
//
// Strings are UTF-16 and are handled unit by unit, as the Win32 functions do: a surrogate
// half is classified and case-mapped on its own (it has no case, so it stays as it is).
// Comparisons are those of the user's locale (US English), through an ICU collator; a
// NULL string compares as the empty one.
#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <memory>

#include <windows.h>
#include "failure.h"

using win32::internal::Fail;

namespace {

bool IsSurrogate(WCHAR c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsSymbol(UChar32 c) noexcept {
    switch (u_charType(c)) {
        case U_MATH_SYMBOL:
        case U_CURRENCY_SYMBOL:
        case U_MODIFIER_SYMBOL:
        case U_OTHER_SYMBOL:
            return true;
        default:
            return false;
    }
}

WORD CharType1(WCHAR unit) noexcept {
    const UChar32 c = unit;
    WORD type = 0;
    if (u_isupper(c)) type |= C1_UPPER;
    if (u_islower(c)) type |= C1_LOWER;
    if (u_isdigit(c)) type |= C1_DIGIT;
    if (u_isspace(c)) type |= C1_SPACE;
    if (u_ispunct(c) || IsSymbol(c)) type |= C1_PUNCT;
    if (u_iscntrl(c)) type |= C1_CNTRL;
    if (u_isblank(c)) type |= C1_BLANK;
    if (u_isxdigit(c)) type |= C1_XDIGIT;
    if (u_isalpha(c)) type |= C1_ALPHA;
    if (u_isdefined(c)) type |= C1_DEFINED;
    return type;
}

struct CollatorCloser {
    void operator()(UCollator* c) const noexcept { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The user's locale's collator: tertiary strength tells case apart, secondary does not.
UCollator* LocaleCollator(bool ignoreCase) {
    auto make = [](UColAttributeValue strength) {
        UErrorCode status = U_ZERO_ERROR;
        Collator collator(ucol_open("en_US", &status));
        if (U_FAILURE(status)) return Collator();
        ucol_setStrength(collator.get(), strength);
        return collator;
    };
    static const Collator exact = make(UCOL_TERTIARY);
    static const Collator caseless = make(UCOL_SECONDARY);
    return ignoreCase ? caseless.get() : exact.get();
}

int Compare(LPCWSTR a, LPCWSTR b, bool ignoreCase) {
    if (!a) a = u"";
    if (!b) b = u"";
    if (UCollator* collator = LocaleCollator(ignoreCase)) {
        switch (ucol_strcoll(collator, a, -1, b, -1)) {
            case UCOL_LESS:
                return -1;
            case UCOL_GREATER:
                return 1;
            default:
                return 0;
        }
    }
    // Without locale data: by code unit, case folded when asked.
    for (;; ++a, ++b) {
        WCHAR x = *a, y = *b;
        if (ignoreCase && !IsSurrogate(x) && !IsSurrogate(y)) {
            x = static_cast<WCHAR>(u_foldCase(x, U_FOLD_CASE_DEFAULT));
            y = static_cast<WCHAR>(u_foldCase(y, U_FOLD_CASE_DEFAULT));
        }
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

template <typename Map>
DWORD MapCase(LPWSTR text, DWORD length, Map map) {
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i) {
        if (IsSurrogate(text[i])) continue;
        const UChar32 mapped = map(text[i]);
        if (mapped <= 0xFFFF) text[i] = static_cast<WCHAR>(mapped);
    }
    return length;
}

}  // namespace

// GetStringTypeW: CT_CTYPE1 classes for each unit; a negative cchSrc reads up to and
// including the terminating NUL. Other info types fail with ERROR_INVALID_FLAGS.
BOOL WINAPI GetStringTypeW(DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType) {
    if (!lpSrcStr || !lpCharType || cchSrc == 0 ||
        static_cast<const void*>(lpSrcStr) == static_cast<const void*>(lpCharType)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (dwInfoType != CT_CTYPE1) {
        return Fail(ERROR_INVALID_FLAGS);
    }
    const int count = cchSrc < 0 ? lstrlenW(lpSrcStr) + 1 : cchSrc;
    for (int i = 0; i < count; ++i) lpCharType[i] = CharType1(lpSrcStr[i]);
    return TRUE;
}

// lstrlenW: the units before the NUL; 0 for NULL.
int WINAPI lstrlenW(LPCWSTR lpString) {
    if (!lpString) return 0;
    const WCHAR* end = lpString;
    while (*end) ++end;
    return static_cast<int>(end - lpString);
}

// lstrcmpW: the locale's order, case telling apart; −1, 0 or 1.
int WINAPI lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) {
    return Compare(lpString1, lpString2, false);
}

// lstrcmpiW: the locale's order, case ignored; −1, 0 or 1.
int WINAPI lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) {
    return Compare(lpString1, lpString2, true);
}

// lstrcpynW: copies at most iMaxLength − 1 units and always ends with a NUL.
LPWSTR WINAPI lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
    if (!lpString1) return nullptr;
    if (iMaxLength <= 0) return lpString1;
    int i = 0;
    if (lpString2) {
        for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
    }
    lpString1[i] = 0;
    return lpString1;
}

// CharUpperBuffW: upper case in place, unit by unit; returns the units processed.
DWORD WINAPI CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) {
    return MapCase(lpsz, cchLength, [](WCHAR c) { return u_toupper(c); });
}

// CharLowerBuffW: lower case in place, unit by unit; returns the units processed.
DWORD WINAPI CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) {
    return MapCase(lpsz, cchLength, [](WCHAR c) { return u_tolower(c); });
}

// CharNextW: the next unit; at the terminating NUL the same position.
LPWSTR WINAPI CharNextW(LPCWSTR lpsz) {
    if (!lpsz) return nullptr;
    return const_cast<LPWSTR>(*lpsz ? lpsz + 1 : lpsz);
}

// CharPrevW: the unit before lpszCurrent, never before lpszStart.
LPWSTR WINAPI CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent) {
    if (!lpszStart || !lpszCurrent) return nullptr;
    return const_cast<LPWSTR>(lpszCurrent > lpszStart ? lpszCurrent - 1 : lpszStart);
}
