// CStringW: the text inside the string or in a block of its own (afxstr.h), with
// the framework's interface. Every operation clamps its positions as the framework
// documents; an index that the interface cannot clamp raises CInvalidArgException,
// and memory running out raises CMemoryException. Every change keeps a NUL after
// the text.
#include <afxwin.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string_view>

namespace {

// Runs an operation that allocates, turning the standard library's allocation
// failures into the framework's memory exception.
template <typename F>
auto Allocating(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        // The framework's throw function does not return, so this path needs no value even though
        // the lambda may yield one.
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
}

// The longest text a string holds: its length is an int, and a NUL follows it.
constexpr long long kMaxLength = INT_MAX - 1;

// A block for nCapacity units and the NUL after them.
WCHAR* AllocateBlock(long long nCapacity) {
    // The limit leaves room for the NUL: the longest text, INT_MAX - 1 units, makes a block of
    // exactly INT_MAX units.
    if (nCapacity > kMaxLength) AfxThrowMemoryException();
    WCHAR* block = Allocating([&] { return new WCHAR[static_cast<size_t>(nCapacity) + 1]; });
    // Only the last unit is set; the rest stays uninitialised until the caller writes it. This
    // final NUL is what bounds the search in ReleaseBuffer.
    block[nCapacity] = 0;
    return block;
}

// A null pointer counts as empty text, which is why Assign, Insert and Replace can take null
// without a test of their own.
size_t LengthOf(const WCHAR* psz) noexcept {
    return psz == nullptr ? 0 : std::char_traits<WCHAR>::length(psz);
}

bool IsSpace(WCHAR ch) noexcept {
    WORD type = 0;
    // If the system cannot classify the character, only the blank and the control characters 9 to
    // 13 (tab to carriage return) count as space.
    if (!::GetStringTypeW(CT_CTYPE1, &ch, 1, &type)) return ch == _T(' ') || (ch >= 9 && ch <= 13);
    return (type & C1_SPACE) != 0;
}

// A null or empty set matches nothing, so trimming with one leaves the text as it is.
bool InSet(WCHAR ch, const WCHAR* set) noexcept {
    for (; set != nullptr && *set != 0; ++set)
        if (*set == ch) return true;
    return false;
}

// Converts one unit through a buffer of length 1, so no NUL is needed after it. CompareNoCase
// folds both sides with this.
WCHAR LowerUnit(WCHAR ch) noexcept {
    ::CharLowerBuffW(&ch, 1);
    return ch;
}

}  // namespace

// ---- storage --------------------------------------------------------------------------

void CStringW::Reserve(long long nCapacity) {
    // Capacity only grows here; a smaller request keeps the present storage, so pointers into it
    // stay valid.
    if (nCapacity <= Capacity()) return;
    // Allocation comes before any member changes, so if it throws the string still holds its old
    // text and storage.
    WCHAR* block = AllocateBlock(nCapacity);
    std::memcpy(block, Data(), static_cast<size_t>(m_nLength) * sizeof(WCHAR));
    block[m_nLength] = 0;
    // The old block may be where Data() points, so it can go only after the text has been copied
    // out.
    FreeBlock();
    m_pHeap = block;
    m_nCapacity = static_cast<int>(nCapacity);
}

// The one routine behind assignment, insertion, deletion and appending: nRemove units at iIndex
// give way to nInsert units from pInsert. Callers must already have clamped iIndex and nRemove to
// the text. With "abcdef", index 2, three removed and one inserted, the new length is 4 and a tail
// of 1 moves from 5 to 3.
void CStringW::Splice(int iIndex, int nRemove, PCXSTR pInsert, long long nInsert) {
    // Computed in 64 bits because the sum of two int lengths can exceed an int before the limit is
    // checked.
    const long long nNewLength = static_cast<long long>(m_nLength) - nRemove + nInsert;
    if (nNewLength > kMaxLength) AfxThrowMemoryException();
    const int nTail = m_nLength - iIndex - nRemove;
    WCHAR* data = Data();
    // The inserted text may lie in this string's own buffer, as in s += s. Moving the tail in
    // place could overwrite it before it is copied, so such a call goes to a new block even when
    // there is room.
    const bool bAliased = nInsert > 0 && pInsert >= data && pInsert <= data + Capacity();
    if (nNewLength > Capacity() || bAliased) {
        // A new block: the part before, the inserted text, the part after. Growing
        // geometrically keeps a run of appends or inserts linear.
        long long nCapacity = Capacity();
        // From a capacity of 100, a need of 101 gives 150 and a need of 400 gives 400. A block
        // made only because of aliasing keeps the present capacity.
        if (nNewLength > nCapacity)
            nCapacity = std::min(kMaxLength, std::max(nNewLength, nCapacity + nCapacity / 2));
        WCHAR* block = AllocateBlock(nCapacity);
        std::memcpy(block, data, static_cast<size_t>(iIndex) * sizeof(WCHAR));
        // pInsert may be null when nothing is inserted, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (nInsert > 0)
            std::memcpy(block + iIndex, pInsert, static_cast<size_t>(nInsert) * sizeof(WCHAR));
        std::memcpy(block + iIndex + nInsert, data + iIndex + nRemove,
                    static_cast<size_t>(nTail) * sizeof(WCHAR));
        // Both data and an aliased pInsert may point into the old block, so it is released after
        // the last of the three copies.
        FreeBlock();
        m_pHeap = block;
        m_nCapacity = static_cast<int>(nCapacity);
    } else {
        // The tail moves first, since the inserted text may land on its old place. Source and
        // destination can overlap, hence memmove.
        std::memmove(data + iIndex + nInsert, data + iIndex + nRemove,
                     static_cast<size_t>(nTail) * sizeof(WCHAR));
        if (nInsert > 0)
            std::memcpy(data + iIndex, pInsert, static_cast<size_t>(nInsert) * sizeof(WCHAR));
    }
    // nTail does not count the NUL, so neither branch carried it along; setting the length ends
    // the text again.
    SetLength(static_cast<int>(nNewLength));
}

// Replaces the whole text through Splice, which keeps a block that is large enough and copes with
// a source inside this string. A null pch is fine when nLength is 0.
void CStringW::Assign(PCXSTR pch, long long nLength) {
    Splice(0, m_nLength, pch, nLength);
}

// Gives the block back as well, unlike assigning empty text, which keeps the storage for reuse.
void CStringW::Empty() noexcept {
    FreeBlock();
    m_nCapacity = 0;
    m_nLength = 0;
    m_inline[0] = 0;
}

void CStringW::Preallocate(int nLength) {
    if (nLength < 0) AfxThrowInvalidArgException();
    Reserve(nLength);
}

// ---- construction and assignment ------------------------------------------------------

CStringW::CStringW(const CStringW& other) {
    // Room is taken for the other string's text only, not for its spare capacity.
    Reserve(other.m_nLength);
    std::memcpy(Data(), other.Data(), static_cast<size_t>(other.m_nLength) * sizeof(WCHAR));
    SetLength(other.m_nLength);
}

// A pointer value below 65536 is a resource id in the manner of MAKEINTRESOURCE, not an address,
// and must not be read as text. Null is left out of that test and gives an empty string.
CStringW::CStringW(PCXSTR psz) {
    if (psz != nullptr && IS_INTRESOURCE(psz)) {
        // The result is not examined: an id without a string leaves the new object empty.
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        return;
    }
    Assign(psz, static_cast<long long>(LengthOf(psz)));
}

// Takes exactly nLength units, so the source needs no NUL and may contain some. Null is accepted
// only with a length of 0.
CStringW::CStringW(PCXSTR pch, int nLength) {
    if (nLength < 0 || (pch == nullptr && nLength > 0)) AfxThrowInvalidArgException();
    Assign(pch, nLength);
}

CStringW::CStringW(WCHAR ch, int nRepeat) {
    // A zero or negative count gives an empty string rather than an exception.
    if (nRepeat <= 0) return;
    Reserve(nRepeat);
    std::fill_n(Data(), nRepeat, ch);
    SetLength(nRepeat);
}

CStringW& CStringW::operator=(const CStringW& other) {
    // Without this test, Splice would see the source as its own buffer and allocate a new block
    // just to copy the text onto itself.
    if (this != &other) Assign(other.Data(), other.m_nLength);
    return *this;
}

CStringW& CStringW::operator=(PCXSTR psz) {
    if (psz != nullptr && IS_INTRESOURCE(psz)) {
        // The old text goes first, so an id that cannot be loaded leaves an empty string and not
        // the previous value.
        Empty();
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
        return *this;
    }
    // psz may point into this string's own text; Splice copies it before letting go of the old
    // storage.
    Assign(psz, static_cast<long long>(LengthOf(psz)));
    return *this;
}

CStringW& CStringW::operator=(WCHAR ch) {
    Assign(&ch, 1);
    return *this;
}

// ---- access and substrings ------------------------------------------------------------

WCHAR CStringW::GetAt(int iChar) const {
    // The index equal to the length is allowed and reads the NUL after the text.
    if (iChar < 0 || iChar > GetLength()) AfxThrowInvalidArgException();
    return Data()[iChar];
}

void CStringW::SetAt(int iChar, WCHAR ch) {
    // Stricter than GetAt: writing at the length would overwrite the NUL that ends the text.
    if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
    Data()[iChar] = ch;
}

CStringW CStringW::Mid(int iFirst) const {
    // INT_MAX stands for "to the end"; the other overload cuts it to what is left.
    return Mid(iFirst, INT_MAX);
}

CStringW CStringW::Mid(int iFirst, int nCount) const {
    const int length = GetLength();
    if (iFirst < 0) iFirst = 0;
    if (nCount < 0) nCount = 0;
    if (iFirst >= length) return CStringW();
    // Compared by subtraction because iFirst + nCount would overflow when nCount is INT_MAX. For a
    // text of 6, Mid(4, 10) becomes two units from index 4.
    if (nCount > length - iFirst) nCount = length - iFirst;
    return CStringW(Data() + iFirst, nCount);
}

CStringW CStringW::Left(int nCount) const {
    return Mid(0, nCount);
}

CStringW CStringW::Right(int nCount) const {
    const int length = GetLength();
    if (nCount < 0) nCount = 0;
    if (nCount > length) nCount = length;
    // With a length of 6 and a count of 2 this is Mid(4, 2). A count of 0 starts at the length,
    // which Mid answers with an empty string.
    return Mid(length - nCount, nCount);
}

// A position before the start inserts at the front and one past the end appends. Null inserts
// nothing, and the unchanged length is returned.
int CStringW::Insert(int iIndex, PCXSTR psz) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    Splice(iIndex, 0, psz, static_cast<long long>(LengthOf(psz)));
    return GetLength();
}

int CStringW::Insert(int iIndex, WCHAR ch) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    Splice(iIndex, 0, &ch, 1);
    return GetLength();
}

int CStringW::Delete(int iIndex, int nCount) {
    const int length = GetLength();
    // A negative index moves to the front without shortening the count: Delete(-2, 3) removes the
    // first three units.
    if (iIndex < 0) iIndex = 0;
    if (nCount < 0) nCount = 0;
    if (iIndex < length && nCount > 0) {
        if (nCount > length - iIndex) nCount = length - iIndex;
        Splice(iIndex, nCount, nullptr, 0);  // in place: never allocates
    }
    return GetLength();
}

// ---- searching and changing in place --------------------------------------------------

int CStringW::Find(WCHAR ch, int iStart) const noexcept {
    // A start at the very end finds nothing, as no unit is left to look at. A hit is counted from
    // the start of the text, not from iStart.
    if (iStart < 0 || iStart >= GetLength()) return -1;
    const size_t at =
        std::basic_string_view<WCHAR>(Data(), m_nLength).find(ch, static_cast<size_t>(iStart));
    return at == std::basic_string_view<WCHAR>::npos ? -1 : static_cast<int>(at);
}

int CStringW::Find(PCXSTR pszSub, int iStart) const noexcept {
    // Unlike the search for one character, a start equal to the length is accepted, because an
    // empty pszSub is found there.
    if (pszSub == nullptr || iStart < 0 || iStart > GetLength()) return -1;
    const size_t at =
        std::basic_string_view<WCHAR>(Data(), m_nLength).find(pszSub, static_cast<size_t>(iStart));
    return at == std::basic_string_view<WCHAR>::npos ? -1 : static_cast<int>(at);
}

int CStringW::ReverseFind(WCHAR ch) const noexcept {
    const size_t at = std::basic_string_view<WCHAR>(Data(), m_nLength).rfind(ch);
    return at == std::basic_string_view<WCHAR>::npos ? -1 : static_cast<int>(at);
}

int CStringW::FindOneOf(PCXSTR pszCharSet) const noexcept {
    // A view cannot be made from a null pointer, so null is answered here as "not found".
    if (pszCharSet == nullptr) return -1;
    const size_t at = std::basic_string_view<WCHAR>(Data(), m_nLength).find_first_of(pszCharSet);
    return at == std::basic_string_view<WCHAR>::npos ? -1 : static_cast<int>(at);
}

// Builds the new text apart from the old and assigns it at the end, so pszOld and pszNew may point
// into this string, and running out of memory leaves it unchanged. In "aXbXc", replacing "X" by
// "--" finds 1 and 3, and yields "a--b--c" with a count of 2.
int CStringW::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const size_t oldLength = LengthOf(pszOld);
    // An empty pattern would match at every position without moving from forward, and the loop
    // would not end.
    if (oldLength == 0) return 0;
    const std::basic_string_view<WCHAR> text(Data(), m_nLength);
    const std::basic_string_view<WCHAR> replacement(pszNew == nullptr ? _T("") : pszNew);
    int count = 0;
    std::basic_string<WCHAR> result;
    Allocating([&] {
        size_t from = 0;
        // The search resumes after the match in the old text, so replacements are not searched
        // again and matches do not overlap: "aa" is found twice in "aaaa".
        for (size_t at;
             (at = text.find(pszOld, from, oldLength)) != std::basic_string_view<WCHAR>::npos;
             from = at + oldLength) {
            result.append(text.substr(from, at - from)).append(replacement);
            ++count;
        }
        // The rest after the last match is needed only when there was one; otherwise result is
        // dropped and the string left alone.
        if (count > 0) result.append(text.substr(from));
    });
    if (count > 0) Assign(result.data(), static_cast<long long>(result.size()));
    return count;
}

// One unit for one unit keeps the length, so nothing is allocated. Equal arguments still count the
// occurrences.
int CStringW::Replace(WCHAR chOld, WCHAR chNew) noexcept {
    int count = 0;
    WCHAR* data = Data();
    for (int i = 0; i < m_nLength; ++i)
        if (data[i] == chOld) {
            data[i] = chNew;
            ++count;
        }
    return count;
}

int CStringW::Remove(WCHAR ch) noexcept {
    WCHAR* data = Data();
    // std::remove moves the kept units forward and returns their new end; what lies behind is
    // stale until SetLength cuts it off. "a-b-c" without '-' keeps 3 and removes 2.
    const int kept = static_cast<int>(std::remove(data, data + m_nLength, ch) - data);
    const int removed = m_nLength - kept;
    SetLength(kept);
    return removed;
}

CStringW& CStringW::MakeUpper() noexcept {
    // The call takes a count instead of stopping at a NUL, so the whole text is converted,
    // including any part after an embedded NUL.
    if (m_nLength > 0) ::CharUpperBuffW(Data(), static_cast<DWORD>(m_nLength));
    return *this;
}

CStringW& CStringW::MakeLower() noexcept {
    if (m_nLength > 0) ::CharLowerBuffW(Data(), static_cast<DWORD>(m_nLength));
    return *this;
}

CStringW& CStringW::MakeReverse() noexcept {
    std::reverse(Data(), Data() + m_nLength);
    return *this;
}

CStringW& CStringW::Trim() {
    // The right end goes first because it only shortens the text, leaving TrimLeft fewer units to
    // move to the front.
    return TrimRight().TrimLeft();
}
CStringW& CStringW::Trim(WCHAR chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}
CStringW& CStringW::Trim(PCXSTR pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

namespace {

// How many units at the start (or the end) of a text the predicate accepts.
template <typename Predicate>
int LeadingRun(const WCHAR* data, int length, Predicate accepts) {
    // If every unit is accepted the search returns the end, and the run is the whole length.
    return static_cast<int>(std::find_if_not(data, data + length, accepts) - data);
}

template <typename Predicate>
int TrailingRun(const WCHAR* data, int length, Predicate accepts) {
    // end is one past the last unit kept. For "ab" and two blanks it falls from 4 to 2, giving a
    // run of 2.
    int end = length;
    while (end > 0 && accepts(data[end - 1])) --end;
    return length - end;
}

}  // namespace

CStringW& CStringW::TrimLeft() {
    // Removing the run moves the rest of the text to the front; a run of 0 makes Delete do
    // nothing.
    Delete(0, LeadingRun(Data(), m_nLength, IsSpace));
    return *this;
}

CStringW& CStringW::TrimLeft(WCHAR chTarget) {
    Delete(0, LeadingRun(Data(), m_nLength, [&](WCHAR ch) { return ch == chTarget; }));
    return *this;
}

CStringW& CStringW::TrimLeft(PCXSTR pszTargets) {
    Delete(0, LeadingRun(Data(), m_nLength, [&](WCHAR ch) { return InSet(ch, pszTargets); }));
    return *this;
}

CStringW& CStringW::TrimRight() {
    // Trimming this end moves no text: the shorter length is enough, and the storage stays.
    SetLength(m_nLength - TrailingRun(Data(), m_nLength, IsSpace));
    return *this;
}

CStringW& CStringW::TrimRight(WCHAR chTarget) {
    SetLength(m_nLength - TrailingRun(Data(), m_nLength, [&](WCHAR ch) { return ch == chTarget; }));
    return *this;
}

CStringW& CStringW::TrimRight(PCXSTR pszTargets) {
    SetLength(m_nLength -
              TrailingRun(Data(), m_nLength, [&](WCHAR ch) { return InSet(ch, pszTargets); }));
    return *this;
}

// ---- formatting -----------------------------------------------------------------------

namespace {

// One conversion of a format string: flags, width, precision, size and type.
struct Conversion {
    // Kept as narrow characters in the order read, because AppendNumber passes them to snprintf
    // unchanged.
    std::string flags;
    int width = -1;
    // Negative means that none applies, whereas 0 is a real precision: no decimals, or no text at
    // all.
    int precision = -1;
    int bits = 32;            // integer size: 16, 32 or 64
    bool narrowText = false;  // %hs, %S, %hc, %C
    WCHAR type = 0;
};

// The width is a minimum and does not cut: a body of 3 in a width of 5 gets two blanks, a body of
// 8 gets none. Of the flags, only '-' matters for text.
void Pad(std::basic_string<WCHAR>& out, const std::basic_string<WCHAR>& body, const Conversion& c) {
    const bool left = c.flags.find('-') != std::string::npos;
    const size_t width = c.width > 0 ? static_cast<size_t>(c.width) : 0;
    const size_t fill = body.size() < width ? width - body.size() : 0;
    if (!left) out.append(fill, _T(' '));
    out += body;
    if (left) out.append(fill, _T(' '));
}

void AppendNumber(std::basic_string<WCHAR>& out, const Conversion& c, va_list& args) {
    // Built by appending only: GCC 12 at -O3 takes `"." + std::string` for an overlapping copy.
    std::string printfFormat = "%";
    // Rebuilds the conversion for the narrow snprintf with a length of its own choosing:
    // "%-8.3I64d" becomes "%-8.3lld".
    printfFormat += c.flags;
    if (c.width >= 0) printfFormat += std::to_string(c.width);
    if (c.precision >= 0) {
        printfFormat += '.';
        printfFormat += std::to_string(c.precision);
    }
    char buffer[512];
    int n = 0;
    // Nothing is lost in the cast, since FormatInto sends only plain ASCII type letters here.
    const char type = static_cast<char>(c.type);
    if (type == 'e' || type == 'E' || type == 'f' || type == 'g' || type == 'G' || type == 'a' ||
        type == 'A') {
        n = std::snprintf(buffer, sizeof buffer, (printfFormat + type).c_str(),
                          va_arg(args, double));
    } else if (type == 'p') {
        // Pointers print as upper-case hexadecimal digits without a prefix.
        n = std::snprintf(
            buffer, sizeof buffer, (printfFormat + "llX").c_str(),
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(args, void*))));
    } else if (type == 'd' || type == 'i') {
        // The argument must be read with the type it was passed as, or later ones would be read
        // from the wrong place. It is then widened, so that "lld" serves for all sizes.
        long long value = c.bits == 64 ? va_arg(args, long long) : va_arg(args, int);
        // A short arrives promoted to int, so the upper half is dropped here: 70000 prints as
        // 4464.
        if (c.bits == 16) value = static_cast<short>(value);
        n = std::snprintf(buffer, sizeof buffer, (printfFormat + "lld").c_str(), value);
    } else {
        // Reading 32-bit values as unsigned before widening keeps -1 under %x at eight f digits
        // instead of sixteen.
        unsigned long long value =
            c.bits == 64 ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
        if (c.bits == 16) value = static_cast<unsigned short>(value);
        n = std::snprintf(buffer, sizeof buffer, (printfFormat + "ll" + type).c_str(), value);
    }
    if (n < 0) AfxThrowInvalidArgException();
    // snprintf returns the length it wanted, which can exceed the buffer. The minimum keeps the
    // loop within what was written: 600 becomes 511.
    const size_t length = std::min(static_cast<size_t>(n), sizeof buffer - 1);
    for (size_t i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(buffer[i]));
}

void AppendText(std::basic_string<WCHAR>& out, const Conversion& c, va_list& args) {
    std::basic_string<WCHAR> body;
    if (c.type == _T('c') || c.type == _T('C')) {
        // A character passed through "..." is promoted to int, so it must be read as one in both
        // widths.
        const int ch = va_arg(args, int);
        body.push_back(c.narrowText ? static_cast<unsigned char>(ch) : static_cast<WCHAR>(ch));
    } else if (c.narrowText) {
        const char* p = va_arg(args, const char*);
        if (p == nullptr) p = "(null)";
        // Each byte becomes one unit of the same value. The cast to unsigned char keeps bytes
        // above 127 from turning negative and widening wrongly.
        for (; *p != 0 && (c.precision < 0 || body.size() < static_cast<size_t>(c.precision)); ++p)
            body.push_back(static_cast<unsigned char>(*p));
    } else {
        const WCHAR* p = va_arg(args, const WCHAR*);
        if (p == nullptr) p = _T("(null)");
        size_t length = std::char_traits<WCHAR>::length(p);
        // The precision is an upper limit: "%.3s" takes "abc" from "abcdef" and leaves a shorter
        // text whole.
        if (c.precision >= 0) length = std::min(length, static_cast<size_t>(c.precision));
        body.assign(p, length);
    }
    Pad(out, body, c);
}

// Reads a width or precision: digits, or '*' taken from the arguments.
int ReadCount(const WCHAR*& p, va_list& args) {
    if (*p == _T('*')) {
        ++p;
        return va_arg(args, int);
    }
    int value = 0;
    for (; *p >= _T('0') && *p <= _T('9'); ++p) {
        // Tested before the multiplication, so the int cannot overflow: 100000 may take one more
        // digit, and any after that raises the exception.
        if (value > 100000) AfxThrowInvalidArgException();
        value = value * 10 + (*p - _T('0'));
    }
    return value;
}

void FormatInto(std::basic_string<WCHAR>& out, const WCHAR* p, va_list& args) {
    if (p == nullptr) AfxThrowInvalidArgException();
    while (*p != 0) {
        if (*p != _T('%')) {
            out.push_back(*p++);
            continue;
        }
        ++p;
        // "%%" writes one percent sign and takes no argument.
        if (*p == _T('%')) {
            out.push_back(*p++);
            continue;
        }
        Conversion c;
        for (; *p == _T('-') || *p == _T('+') || *p == _T(' ') || *p == _T('#') || *p == _T('0');
             ++p)
            c.flags.push_back(static_cast<char>(*p));
        // Leading zeros were already taken as flags, so "%08d" arrives here with the flag '0' and
        // a width of 8.
        if (*p == _T('*') || (*p >= _T('0') && *p <= _T('9'))) {
            c.width = ReadCount(p, args);
            if (c.width < 0) {  // a negative '*' width means left alignment
                c.flags.push_back('-');
                c.width = -c.width;
            }
        }
        if (*p == _T('.')) {
            ++p;
            // A negative precision from '*' needs no correction, because both append functions
            // treat any negative value as none given.
            c.precision = ReadCount(p, args);
        }
        if (p[0] == _T('I') && p[1] == _T('6') && p[2] == _T('4')) {
            c.bits = 64, p += 3;
        } else if (p[0] == _T('I') && p[1] == _T('3') && p[2] == _T('2')) {
            c.bits = 32, p += 3;
        } else if (p[0] == _T('l') && p[1] == _T('l')) {
            c.bits = 64, p += 2;
        } else if (*p == _T('I') || *p == _T('z') || *p == _T('j') || *p == _T('t')) {
            // These sizes follow the pointer: 64 bits in a 64-bit build, 32 in a 32-bit one.
            c.bits = sizeof(void*) * 8, ++p;
        } else if (*p == _T('h')) {
            // The type is not known yet, so h sets both meanings: AppendNumber looks at bits and
            // AppendText at narrowText.
            c.bits = 16, c.narrowText = true, ++p;
        } else if (*p == _T('l') || *p == _T('w')) {
            ++p;  // 32-bit integers, wide text: the defaults
        }
        c.type = *p;
        // The format ended inside a conversion. Going on would step past its NUL and read beyond
        // the string.
        if (c.type == 0) AfxThrowInvalidArgException();
        ++p;
        switch (c.type) {
            case _T('S'):
            case _T('C'):
                c.narrowText = true;
                [[fallthrough]];
            case _T('s'):
            case _T('c'):
                AppendText(out, c, args);
                break;
            case _T('d'):
            case _T('i'):
            case _T('u'):
            case _T('x'):
            case _T('X'):
            case _T('o'):
            case _T('e'):
            case _T('E'):
            case _T('f'):
            case _T('g'):
            case _T('G'):
            case _T('a'):
            case _T('A'):
            case _T('p'):
                AppendNumber(out, c, args);
                break;
            default:
                // An unknown type cannot be skipped: the size of its argument is unknown, so those
                // after it could not be read correctly.
                AfxThrowInvalidArgException();
        }
    }
}

}  // namespace

void CStringW::Format(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    // va_end has to follow va_start on every way out, so an exception is caught just to close the
    // list and is then passed on.
    try {
        FormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void CStringW::FormatV(PCXSTR pszFormat, va_list args) {
    std::basic_string<WCHAR> result;
    va_list copy;
    // FormatInto advances the list through a reference. On platforms where va_list is an array, a
    // parameter has decayed to a pointer and cannot bind to it, but this local copy can. The copy
    // also leaves the caller's list unread.
    va_copy(copy, args);
    try {
        Allocating([&] { FormatInto(result, pszFormat, copy); });
    } catch (...) {
        va_end(copy);
        throw;
    }
    va_end(copy);
    // The text changes only after all arguments have been read, so one of them may be this string
    // itself, and a bad format leaves the old value.
    Assign(result.data(), static_cast<long long>(result.size()));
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
    // Formatting into a string of its own keeps the present text whole until the addition, both on
    // failure and when it is among the arguments.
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
    const int length = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&resource), 0);
    // An id that is missing and a string that is empty both give a length of 0. Either way the
    // result is FALSE and the current text stays.
    if (length <= 0 || resource == nullptr) return FALSE;
    // The resource text has no NUL of its own to rely on, so it is taken by length.
    Assign(resource, length);
    return TRUE;
}

// ---- concatenation and comparison -----------------------------------------------------

CStringW& CStringW::operator+=(const CStringW& str) {
    // str may be this very string; Splice recognises its own buffer and builds a new block.
    Splice(m_nLength, 0, str.Data(), str.m_nLength);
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
    if (psz != nullptr) Splice(m_nLength, 0, psz, static_cast<long long>(LengthOf(psz)));
}

void CStringW::Append(PCXSTR psz, int nLength) {
    // Null is accepted only with a length of 0, which appends nothing.
    if (nLength < 0 || (psz == nullptr && nLength > 0)) AfxThrowInvalidArgException();
    if (nLength > 0) Splice(m_nLength, 0, psz, nLength);
}

void CStringW::AppendChar(WCHAR ch) {
    Splice(m_nLength, 0, &ch, 1);
}

int CStringW::Compare(PCXSTR psz) const noexcept {
    // Compares unit values without regard to language. The whole text takes part, even past an
    // embedded NUL, while psz ends at its first one; null counts as empty.
    const std::basic_string_view<WCHAR> other(psz == nullptr ? _T("") : psz);
    const int result = std::basic_string_view<WCHAR>(Data(), m_nLength).compare(other);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CStringW::CompareNoCase(PCXSTR psz) const noexcept {
    const WCHAR* a = Data();
    const WCHAR* b = psz == nullptr ? _T("") : psz;
    for (;; ++a, ++b) {
        // Lower-casing decides the order too: "B" comes after "_" here (98 against 95), but before
        // it in Compare (66 against 95).
        const WCHAR x = LowerUnit(*a), y = LowerUnit(*b);
        if (x != y) return x < y ? -1 : 1;
        // The units are equal at this point, so a NUL in one means that both texts end here. An
        // embedded NUL ends the comparison as well.
        if (x == 0) return 0;
    }
}

// ---- direct buffer access -------------------------------------------------------------

CStringW::PXSTR CStringW::GetBuffer() {
    // The pointer is good until an operation replaces or frees the storage.
    return Data();
}

CStringW::PXSTR CStringW::GetBuffer(int nMinBufferLength) {
    if (nMinBufferLength < 0) AfxThrowInvalidArgException();
    // Existing text is kept when the buffer grows. A caller that writes a different length must
    // call ReleaseBuffer, since the stored length does not follow by itself.
    Reserve(nMinBufferLength);
    return Data();
}

CStringW::PXSTR CStringW::GetBufferSetLength(int nLength) {
    if (nLength < 0) AfxThrowInvalidArgException();
    Reserve(nLength);
    // The length is set before the caller has written anything, so units beyond the old text hold
    // whatever the storage contained.
    SetLength(nLength);
    return Data();
}

// The buffer holds Capacity() units and a NUL after them, so the search for the first
// NUL always ends inside it.
void CStringW::ReleaseBuffer(int nNewLength) noexcept {
    const WCHAR* data = Data();
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::find(data, data + Capacity(), _T('\0')) - data);
    // A length beyond the buffer is cut to its capacity: 30 in a buffer of 20 becomes 20.
    SetLength(std::min(nNewLength, Capacity()));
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
    // Goes through the pointer constructor, so a null left side counts as empty and a resource id
    // is loaded.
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
