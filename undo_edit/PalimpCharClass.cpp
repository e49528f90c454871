// Character classes of CPalimp, as the Windows C runtime's wide-character tests give them: the
// first 256 characters from fixed tables, every character above from GetStringTypeW with CT_CTYPE1.
// The host's C library is never asked, so the classes are the same on every host and in every
// locale.
//
// White space among the first 256 characters: tab, line feed, vertical tab, form feed, carriage
// return (9 to 13), space (32) and no-break space (160). The no-break space is taken as white space
// because its CT_CTYPE1 class is space and blank, which is what the runtime's Latin-1 table
// follows; a word-wise deletion thus treats it as the gap between words that it looks like. NEL
// (133) is a C1 control, not white space.
#include "Palimp.h"

namespace {

WORD CharType1(WCHAR ch) {
    WORD wType = 0;
    if (!::GetStringTypeW(CT_CTYPE1, &ch, 1, &wType)) return 0;
    return wType;
}

}  // namespace

bool CPalimp::IsSpaceChar(WCHAR ch) {
    if (ch < 256) return (ch >= 9 && ch <= 13) || ch == 32 || ch == 160;
    return (CharType1(ch) & C1_SPACE) != 0;
}

// Punctuation among the first 256: the ASCII signs and Latin-1's 161 to 191, 215 and 247.
bool CPalimp::IsPunctChar(WCHAR ch) {
    if (ch < 256)
        return (ch >= 33 && ch <= 47) || (ch >= 58 && ch <= 64) || (ch >= 91 && ch <= 96) ||
               (ch >= 123 && ch <= 126) || (ch >= 161 && ch <= 191) || ch == 215 || ch == 247;
    return (CharType1(ch) & C1_PUNCT) != 0;
}

// Printable: every character of the first 256 but 0 to 8, 10 to 31 and 127 to 159 (tab, space and
// no-break space are printable); above, any letter, digit, punctuation or blank class; 0xFFFF
// never.
bool CPalimp::IsPrintableChar(WCHAR ch) {
    if (ch < 256) return !(ch <= 8 || (ch >= 10 && ch <= 31) || (ch >= 127 && ch <= 159));
    if (ch == 0xFFFF) return false;
    return (CharType1(ch) & (C1_UPPER | C1_LOWER | C1_DIGIT | C1_PUNCT | C1_BLANK | C1_ALPHA)) != 0;
}

// White space first; punctuation only for what is not white space; everything else is part of a
// word (letters and digits alike).
int CPalimp::GetCharClass(WCHAR ch) {
    if (IsSpaceChar(ch)) return CharClassSpace;
    if (IsPunctChar(ch)) return CharClassPunct;
    return CharClassWord;
}
