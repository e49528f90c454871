// CStringW: a std::u16string with the framework's interface. Every operation
// clamps its positions as the framework documents; an index that the interface
// cannot clamp raises CInvalidArgException, and memory running out raises
// CMemoryException.
#include <afxwin.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

// Runs an operation that allocates, turning the standard library's allocation
// failures into the framework's memory exception.
template <typename F>
auto Allocating(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
}

size_t LengthOf(const WCHAR* psz) noexcept {
    return psz == nullptr ? 0 : std::char_traits<char16_t>::length(psz);
}

bool IsSpace(WCHAR ch) noexcept {
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &ch, 1, &type)) return ch == u' ' || (ch >= 9 && ch <= 13);
    return (type & C1_SPACE) != 0;
}

bool InSet(WCHAR ch, const WCHAR* set) noexcept {
    for (; set != nullptr && *set != 0; ++set)
        if (*set == ch) return true;
    return false;
}

WCHAR LowerUnit(WCHAR ch) noexcept {
    CharLowerBuffW(&ch, 1);
    return ch;
}

}  // namespace

CStringW::CStringW(const CStringW& other) : m_str(Allocating([&] { return other.m_str; })) {}

CStringW::CStringW(PCXSTR psz) {
    if (psz != nullptr && IS_INTRESOURCE(psz)) {
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        return;
    }
    Allocating([&] { m_str.assign(psz, LengthOf(psz)); });
}

CStringW::CStringW(PCXSTR pch, int nLength) {
    if (nLength < 0 || (pch == nullptr && nLength > 0)) AfxThrowInvalidArgException();
    Allocating([&] { m_str.assign(pch, static_cast<size_t>(nLength)); });
}

CStringW::CStringW(WCHAR ch, int nRepeat) {
    if (nRepeat > 0) Allocating([&] { m_str.assign(static_cast<size_t>(nRepeat), ch); });
}

CStringW& CStringW::operator=(const CStringW& other) {
    if (this != &other) Allocating([&] { m_str = other.m_str; });
    return *this;
}

CStringW& CStringW::operator=(PCXSTR psz) {
    if (psz != nullptr && IS_INTRESOURCE(psz)) {
        Empty();
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        return *this;
    }
    Allocating([&] { m_str.assign(psz == nullptr ? u"" : psz, LengthOf(psz)); });
    return *this;
}

CStringW& CStringW::operator=(WCHAR ch) {
    Allocating([&] { m_str.assign(1, ch); });
    return *this;
}

WCHAR CStringW::GetAt(int iChar) const {
    if (iChar < 0 || iChar > GetLength()) AfxThrowInvalidArgException();
    return m_str.c_str()[iChar];
}

void CStringW::SetAt(int iChar, WCHAR ch) {
    if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(iChar)] = ch;
}

CStringW CStringW::Mid(int iFirst) const {
    return Mid(iFirst, INT_MAX);
}

CStringW CStringW::Mid(int iFirst, int nCount) const {
    const int length = GetLength();
    if (iFirst < 0) iFirst = 0;
    if (nCount < 0) nCount = 0;
    if (iFirst >= length) return CStringW();
    if (nCount > length - iFirst) nCount = length - iFirst;
    return CStringW(m_str.data() + iFirst, nCount);
}

CStringW CStringW::Left(int nCount) const {
    return Mid(0, nCount);
}

CStringW CStringW::Right(int nCount) const {
    const int length = GetLength();
    if (nCount < 0) nCount = 0;
    if (nCount > length) nCount = length;
    return Mid(length - nCount, nCount);
}

int CStringW::Insert(int iIndex, PCXSTR psz) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    Allocating([&] { m_str.insert(static_cast<size_t>(iIndex), psz == nullptr ? u"" : psz); });
    return GetLength();
}

int CStringW::Insert(int iIndex, WCHAR ch) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    Allocating([&] { m_str.insert(static_cast<size_t>(iIndex), 1, ch); });
    return GetLength();
}

int CStringW::Delete(int iIndex, int nCount) {
    const int length = GetLength();
    if (iIndex < 0) iIndex = 0;
    if (nCount < 0) nCount = 0;
    if (iIndex < length && nCount > 0) {
        if (nCount > length - iIndex) nCount = length - iIndex;
        m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    }
    return GetLength();
}

int CStringW::Find(WCHAR ch, int iStart) const noexcept {
    if (iStart < 0 || iStart >= GetLength()) return -1;
    const size_t at = m_str.find(ch, static_cast<size_t>(iStart));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CStringW::Find(PCXSTR pszSub, int iStart) const noexcept {
    if (pszSub == nullptr || iStart < 0 || iStart > GetLength()) return -1;
    const size_t at = m_str.find(pszSub, static_cast<size_t>(iStart));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CStringW::ReverseFind(WCHAR ch) const noexcept {
    const size_t at = m_str.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CStringW::FindOneOf(PCXSTR pszCharSet) const noexcept {
    if (pszCharSet == nullptr) return -1;
    const size_t at = m_str.find_first_of(pszCharSet);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CStringW::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const size_t oldLength = LengthOf(pszOld);
    if (oldLength == 0) return 0;
    const std::u16string replacement(pszNew == nullptr ? u"" : pszNew);
    int count = 0;
    Allocating([&] {
        std::u16string result;
        size_t from = 0;
        for (size_t at; (at = m_str.find(pszOld, from, oldLength)) != std::u16string::npos;
             from = at + oldLength) {
            result.append(m_str, from, at - from).append(replacement);
            ++count;
        }
        if (count == 0) return;
        result.append(m_str, from, std::u16string::npos);
        m_str.swap(result);
    });
    return count;
}

int CStringW::Replace(WCHAR chOld, WCHAR chNew) noexcept {
    int count = 0;
    for (WCHAR& ch : m_str)
        if (ch == chOld) {
            ch = chNew;
            ++count;
        }
    return count;
}

int CStringW::Remove(WCHAR ch) noexcept {
    const size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

CStringW& CStringW::MakeUpper() noexcept {
    if (!m_str.empty()) CharUpperBuffW(m_str.data(), static_cast<DWORD>(m_str.size()));
    return *this;
}

CStringW& CStringW::MakeLower() noexcept {
    if (!m_str.empty()) CharLowerBuffW(m_str.data(), static_cast<DWORD>(m_str.size()));
    return *this;
}

CStringW& CStringW::MakeReverse() noexcept {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CStringW& CStringW::Trim() {
    return TrimRight().TrimLeft();
}
CStringW& CStringW::Trim(WCHAR chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}
CStringW& CStringW::Trim(PCXSTR pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CStringW& CStringW::TrimLeft() {
    m_str.erase(m_str.begin(), std::find_if_not(m_str.begin(), m_str.end(), IsSpace));
    return *this;
}

CStringW& CStringW::TrimLeft(WCHAR chTarget) {
    m_str.erase(0, m_str.find_first_not_of(chTarget));
    return *this;
}

CStringW& CStringW::TrimLeft(PCXSTR pszTargets) {
    m_str.erase(m_str.begin(), std::find_if_not(m_str.begin(), m_str.end(),
                                                [&](WCHAR ch) { return InSet(ch, pszTargets); }));
    return *this;
}

CStringW& CStringW::TrimRight() {
    m_str.erase(std::find_if_not(m_str.rbegin(), m_str.rend(), IsSpace).base(), m_str.end());
    return *this;
}

CStringW& CStringW::TrimRight(WCHAR chTarget) {
    const size_t last = m_str.find_last_not_of(chTarget);
    m_str.erase(last == std::u16string::npos ? 0 : last + 1);
    return *this;
}

CStringW& CStringW::TrimRight(PCXSTR pszTargets) {
    m_str.erase(std::find_if_not(m_str.rbegin(), m_str.rend(),
                                 [&](WCHAR ch) { return InSet(ch, pszTargets); })
                    .base(),
                m_str.end());
    return *this;
}

// ---- formatting -----------------------------------------------------------------------

namespace {

// One conversion of a format string: flags, width, precision, size and type.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    int bits = 32;            // integer size: 16, 32 or 64
    bool narrowText = false;  // %hs, %S, %hc, %C
    WCHAR type = 0;
};

void Pad(std::u16string& out, const std::u16string& body, const Conversion& c) {
    const bool left = c.flags.find('-') != std::string::npos;
    const size_t width = c.width > 0 ? static_cast<size_t>(c.width) : 0;
    const size_t fill = body.size() < width ? width - body.size() : 0;
    if (!left) out.append(fill, u' ');
    out += body;
    if (left) out.append(fill, u' ');
}

void AppendNumber(std::u16string& out, const Conversion& c, va_list& args) {
    std::string printfFormat = "%" + c.flags;
    if (c.width >= 0) printfFormat += std::to_string(c.width);
    if (c.precision >= 0) printfFormat += "." + std::to_string(c.precision);
    char buffer[512];
    int n = 0;
    const char type = static_cast<char>(c.type);
    if (type == 'e' || type == 'E' || type == 'f' || type == 'g' || type == 'G' || type == 'a' ||
        type == 'A') {
        n = std::snprintf(buffer, sizeof buffer, (printfFormat + type).c_str(),
                          va_arg(args, double));
    } else if (type == 'p') {
        n = std::snprintf(
            buffer, sizeof buffer, (printfFormat + "llX").c_str(),
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(args, void*))));
    } else if (type == 'd' || type == 'i') {
        long long value = c.bits == 64 ? va_arg(args, long long) : va_arg(args, int);
        if (c.bits == 16) value = static_cast<short>(value);
        n = std::snprintf(buffer, sizeof buffer, (printfFormat + "lld").c_str(), value);
    } else {
        unsigned long long value =
            c.bits == 64 ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
        if (c.bits == 16) value = static_cast<unsigned short>(value);
        n = std::snprintf(buffer, sizeof buffer, (printfFormat + "ll" + type).c_str(), value);
    }
    if (n < 0) AfxThrowInvalidArgException();
    const size_t length = std::min(static_cast<size_t>(n), sizeof buffer - 1);
    for (size_t i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(buffer[i]));
}

void AppendText(std::u16string& out, const Conversion& c, va_list& args) {
    std::u16string body;
    if (c.type == u'c' || c.type == u'C') {
        const int ch = va_arg(args, int);
        body.push_back(c.narrowText ? static_cast<unsigned char>(ch) : static_cast<WCHAR>(ch));
    } else if (c.narrowText) {
        const char* p = va_arg(args, const char*);
        if (p == nullptr) p = "(null)";
        for (; *p != 0 && (c.precision < 0 || body.size() < static_cast<size_t>(c.precision)); ++p)
            body.push_back(static_cast<unsigned char>(*p));
    } else {
        const WCHAR* p = va_arg(args, const WCHAR*);
        if (p == nullptr) p = u"(null)";
        size_t length = std::char_traits<char16_t>::length(p);
        if (c.precision >= 0) length = std::min(length, static_cast<size_t>(c.precision));
        body.assign(p, length);
    }
    Pad(out, body, c);
}

// Reads a width or precision: digits, or '*' taken from the arguments.
int ReadCount(const WCHAR*& p, va_list& args) {
    if (*p == u'*') {
        ++p;
        return va_arg(args, int);
    }
    int value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        if (value > 100000) AfxThrowInvalidArgException();
        value = value * 10 + (*p - u'0');
    }
    return value;
}

void FormatInto(std::u16string& out, const WCHAR* p, va_list& args) {
    if (p == nullptr) AfxThrowInvalidArgException();
    while (*p != 0) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        if (*p == u'%') {
            out.push_back(*p++);
            continue;
        }
        Conversion c;
        for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p)
            c.flags.push_back(static_cast<char>(*p));
        if (*p == u'*' || (*p >= u'0' && *p <= u'9')) {
            c.width = ReadCount(p, args);
            if (c.width < 0) {  // a negative '*' width means left alignment
                c.flags.push_back('-');
                c.width = -c.width;
            }
        }
        if (*p == u'.') {
            ++p;
            c.precision = ReadCount(p, args);
        }
        if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            c.bits = 64, p += 3;
        } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
            c.bits = 32, p += 3;
        } else if (p[0] == u'l' && p[1] == u'l') {
            c.bits = 64, p += 2;
        } else if (*p == u'I' || *p == u'z' || *p == u'j' || *p == u't') {
            c.bits = sizeof(void*) * 8, ++p;
        } else if (*p == u'h') {
            c.bits = 16, c.narrowText = true, ++p;
        } else if (*p == u'l' || *p == u'w') {
            ++p;  // 32-bit integers, wide text: the defaults
        }
        c.type = *p;
        if (c.type == 0) AfxThrowInvalidArgException();
        ++p;
        switch (c.type) {
            case u'S':
            case u'C':
                c.narrowText = true;
                [[fallthrough]];
            case u's':
            case u'c':
                AppendText(out, c, args);
                break;
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
            case u'o':
            case u'e':
            case u'E':
            case u'f':
            case u'g':
            case u'G':
            case u'a':
            case u'A':
            case u'p':
                AppendNumber(out, c, args);
                break;
            default:
                AfxThrowInvalidArgException();
        }
    }
}

}  // namespace

void CStringW::Format(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    try {
        FormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void CStringW::FormatV(PCXSTR pszFormat, va_list args) {
    std::u16string result;
    va_list copy;
    va_copy(copy, args);
    try {
        Allocating([&] { FormatInto(result, pszFormat, copy); });
    } catch (...) {
        va_end(copy);
        throw;
    }
    va_end(copy);
    m_str.swap(result);
}

void CStringW::AppendFormat(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    try {
        AppendFormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void CStringW::AppendFormatV(PCXSTR pszFormat, va_list args) {
    CStringW formatted;
    formatted.FormatV(pszFormat, args);
    *this += formatted;
}

// ---- resources ------------------------------------------------------------------------

BOOL CStringW::LoadString(UINT nID) {
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CStringW::LoadString(HINSTANCE hInstance, UINT nID) {
    // With a zero buffer size LoadStringW hands out a read-only pointer to the
    // resource's own text and returns its length, so strings of any length load
    // whole.
    const WCHAR* resource = nullptr;
    const int length = LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || resource == nullptr) return FALSE;
    Allocating([&] { m_str.assign(resource, static_cast<size_t>(length)); });
    return TRUE;
}

// ---- concatenation and comparison -----------------------------------------------------

CStringW& CStringW::operator+=(const CStringW& str) {
    Allocating([&] { m_str += str.m_str; });
    return *this;
}

CStringW& CStringW::operator+=(PCXSTR psz) {
    Append(psz);
    return *this;
}

CStringW& CStringW::operator+=(WCHAR ch) {
    AppendChar(ch);
    return *this;
}

void CStringW::Append(PCXSTR psz) {
    if (psz != nullptr) Allocating([&] { m_str.append(psz); });
}

void CStringW::Append(PCXSTR psz, int nLength) {
    if (nLength < 0 || (psz == nullptr && nLength > 0)) AfxThrowInvalidArgException();
    if (nLength > 0) Allocating([&] { m_str.append(psz, static_cast<size_t>(nLength)); });
}

void CStringW::AppendChar(WCHAR ch) {
    Allocating([&] { m_str.push_back(ch); });
}

int CStringW::Compare(PCXSTR psz) const noexcept {
    const std::u16string_view other(psz == nullptr ? u"" : psz);
    const int result = std::u16string_view(m_str).compare(other);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CStringW::CompareNoCase(PCXSTR psz) const noexcept {
    const WCHAR* a = m_str.c_str();
    const WCHAR* b = psz == nullptr ? u"" : psz;
    for (;; ++a, ++b) {
        const WCHAR x = LowerUnit(*a), y = LowerUnit(*b);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

// ---- direct buffer access -------------------------------------------------------------

CStringW::PXSTR CStringW::GetBuffer() {
    return m_str.data();
}

CStringW::PXSTR CStringW::GetBuffer(int nMinBufferLength) {
    if (nMinBufferLength < 0) AfxThrowInvalidArgException();
    if (static_cast<size_t>(nMinBufferLength) > m_str.size())
        Allocating([&] { m_str.resize(static_cast<size_t>(nMinBufferLength), u'\0'); });
    return m_str.data();
}

CStringW::PXSTR CStringW::GetBufferSetLength(int nLength) {
    if (nLength < 0) AfxThrowInvalidArgException();
    Allocating([&] { m_str.resize(static_cast<size_t>(nLength), u'\0'); });
    return m_str.data();
}

void CStringW::ReleaseBuffer(int nNewLength) noexcept {
    if (nNewLength < 0) {
        const WCHAR* begin = m_str.data();
        nNewLength = static_cast<int>(std::find(begin, begin + m_str.size(), u'\0') - begin);
    }
    m_str.resize(std::min(static_cast<size_t>(nNewLength), m_str.size()));
}

void CStringW::ReleaseBufferSetLength(int nNewLength) noexcept {
    ReleaseBuffer(nNewLength);
}

CStringW operator+(const CStringW& a, const CStringW& b) {
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(const CStringW& a, const WCHAR* b) {
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(const WCHAR* a, const CStringW& b) {
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(const CStringW& a, WCHAR b) {
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(WCHAR a, const CStringW& b) {
    CStringW result(a);
    result += b;
    return result;
}
