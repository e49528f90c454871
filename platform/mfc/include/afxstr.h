// The framework's string: CStringW (CString in this Unicode-only build), a
// value type holding UTF-16 text. Lengths and indexes count UTF-16 units. An
// index outside the text raises CInvalidArgException; memory running out raises
// CMemoryException.
//
// A string is 16 bytes: a text of up to three units lives inside it, a longer
// one in a block of its own that grows geometrically as text is appended or
// inserted. The text is always followed by a NUL.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowMemoryException();

class CStringW {
public:
    typedef WCHAR XCHAR;
    typedef WCHAR* PXSTR;
    typedef const WCHAR* PCXSTR;

    CStringW() noexcept = default;
    CStringW(const CStringW& other);
    CStringW(CStringW&& other) noexcept { TakeFrom(other); }
    // A null pointer is the empty string; MAKEINTRESOURCE(id) loads string
    // resource id.
    CStringW(PCXSTR psz);
    // The first nLength units of pch (which need not be terminated).
    CStringW(PCXSTR pch, int nLength);
    // nRepeat copies of ch.
    explicit CStringW(WCHAR ch, int nRepeat = 1);
    ~CStringW() { FreeBlock(); }

    CStringW& operator=(const CStringW& other);
    CStringW& operator=(CStringW&& other) noexcept {
        if (this != &other) {
            FreeBlock();
            TakeFrom(other);
        }
        return *this;
    }
    CStringW& operator=(PCXSTR psz);
    CStringW& operator=(WCHAR ch);

    int GetLength() const noexcept { return m_nLength; }
    BOOL IsEmpty() const noexcept { return m_nLength == 0; }
    // Removes the text and gives back its block.
    void Empty() noexcept;

    // Index 0 to GetLength(): the character there (the terminating NUL at
    // GetLength()).
    WCHAR GetAt(int iChar) const;
    WCHAR operator[](int iChar) const { return GetAt(iChar); }
    // Index 0 to GetLength() - 1.
    void SetAt(int iChar, WCHAR ch);

    operator PCXSTR() const noexcept { return Data(); }
    PCXSTR GetString() const noexcept { return Data(); }

    // Substrings, clamped to the text: a negative start or count counts as 0, a
    // count that reaches past the end stops there, a start past the end gives the
    // empty string.
    CStringW Mid(int iFirst) const;
    CStringW Mid(int iFirst, int nCount) const;
    CStringW Left(int nCount) const;
    CStringW Right(int nCount) const;

    // Inserts at iIndex (clamped to 0 .. GetLength()); returns the new length.
    int Insert(int iIndex, PCXSTR psz);
    int Insert(int iIndex, WCHAR ch);
    // Removes up to nCount units from iIndex (clamped); returns the new length.
    int Delete(int iIndex, int nCount = 1);

    // The index of the first match at or after iStart, or -1.
    int Find(WCHAR ch, int iStart = 0) const noexcept;
    int Find(PCXSTR pszSub, int iStart = 0) const noexcept;
    int ReverseFind(WCHAR ch) const noexcept;
    int FindOneOf(PCXSTR pszCharSet) const noexcept;

    // Replaces every occurrence; returns how many were replaced.
    int Replace(PCXSTR pszOld, PCXSTR pszNew);
    int Replace(WCHAR chOld, WCHAR chNew) noexcept;
    // Removes every occurrence of ch; returns how many were removed.
    int Remove(WCHAR ch) noexcept;

    CStringW& MakeUpper() noexcept;
    CStringW& MakeLower() noexcept;
    CStringW& MakeReverse() noexcept;

    // White space as the character classes define it, or the given characters.
    CStringW& Trim();
    CStringW& Trim(WCHAR chTarget);
    CStringW& Trim(PCXSTR pszTargets);
    CStringW& TrimLeft();
    CStringW& TrimLeft(WCHAR chTarget);
    CStringW& TrimLeft(PCXSTR pszTargets);
    CStringW& TrimRight();
    CStringW& TrimRight(WCHAR chTarget);
    CStringW& TrimRight(PCXSTR pszTargets);

    // printf-style formatting with the Windows meaning of the size prefixes: %s
    // is a wide string, %hs / %S a narrow one, %c a wide character, l is 32 bits,
    // ll and I64 64 bits. A malformed format raises CInvalidArgException.
    void Format(PCXSTR pszFormat, ...);
    void FormatV(PCXSTR pszFormat, va_list args);
    void AppendFormat(PCXSTR pszFormat, ...);
    void AppendFormatV(PCXSTR pszFormat, va_list args);

    // Loads string resource nID; FALSE (and the string unchanged) when there is
    // none.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    CStringW& operator+=(const CStringW& str);
    CStringW& operator+=(PCXSTR psz);
    CStringW& operator+=(WCHAR ch);
    void Append(PCXSTR psz);
    void Append(PCXSTR psz, int nLength);
    void AppendChar(WCHAR ch);

    // Ordinal comparison by UTF-16 unit: < 0, 0 or > 0.
    int Compare(PCXSTR psz) const noexcept;
    // Ordinal comparison after lower-casing each unit.
    int CompareNoCase(PCXSTR psz) const noexcept;

    // Direct access: a buffer of at least nMinBufferLength units plus a NUL. The
    // length is fixed again by ReleaseBuffer (-1: up to the first NUL). Units past
    // the text are not cleared.
    PXSTR GetBuffer();
    PXSTR GetBuffer(int nMinBufferLength);
    PXSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1) noexcept;
    void ReleaseBufferSetLength(int nNewLength) noexcept;
    // Makes room for nLength units, so that the text can grow to that length
    // without another allocation.
    void Preallocate(int nLength);

private:
    static constexpr int kInlineCapacity = 3;

    PXSTR Data() noexcept { return m_nCapacity != 0 ? m_pHeap : m_inline; }

public:
    // The units of the allocated block before its NUL; 0 while the text is held inline.
    int GetAllocLength() const noexcept { return m_nCapacity; }

private:
    PCXSTR Data() const noexcept { return m_nCapacity != 0 ? m_pHeap : m_inline; }
    int Capacity() const noexcept { return m_nCapacity != 0 ? m_nCapacity : kInlineCapacity; }
    // The analyser loses track of the capacity that says the heap block is owned, and takes
    // the block for leaked here.
    void SetLength(int nLength) noexcept {
        m_nLength = nLength;
        Data()[nLength] = 0;
    }  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    void FreeBlock() noexcept {
        if (m_nCapacity != 0) delete[] m_pHeap;
    }
    // Takes the text of a string that is about to be overwritten and leaves it empty.
    void TakeFrom(CStringW& other) noexcept {
        m_nLength = other.m_nLength;
        m_nCapacity = other.m_nCapacity;
        if (m_nCapacity != 0) {
            m_pHeap = other.m_pHeap;
        } else {
            for (int i = 0; i <= kInlineCapacity; ++i) m_inline[i] = other.m_inline[i];
        }
        other.m_nLength = 0;
        other.m_nCapacity = 0;
        other.m_inline[0] = 0;
    }
    // Makes room for nCapacity units and a NUL, keeping the text.
    void Reserve(long long nCapacity);
    // Replaces nRemove units at iIndex by nInsert units from pInsert, which may lie in
    // this string's own text. The positions are within the text.
    void Splice(int iIndex, int nRemove, PCXSTR pInsert, long long nInsert);
    void Assign(PCXSTR pch, long long nLength);

    union {
        WCHAR* m_pHeap;                            // the block, when m_nCapacity > 0
        WCHAR m_inline[kInlineCapacity + 1] = {};  // the text, when m_nCapacity is 0
    };
    int m_nLength = 0;    // units, without the NUL
    int m_nCapacity = 0;  // units the block holds before its NUL; 0 for the inline text
};

typedef CStringW CString;

CStringW operator+(const CStringW& a, const CStringW& b);
CStringW operator+(const CStringW& a, const WCHAR* b);
CStringW operator+(const WCHAR* a, const CStringW& b);
CStringW operator+(const CStringW& a, WCHAR b);
CStringW operator+(WCHAR a, const CStringW& b);

inline bool operator==(const CStringW& a, const CStringW& b) noexcept {
    return a.Compare(b) == 0;
}
inline bool operator==(const CStringW& a, const WCHAR* b) noexcept {
    return a.Compare(b) == 0;
}
inline bool operator==(const WCHAR* a, const CStringW& b) noexcept {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CStringW& a, const CStringW& b) noexcept {
    return a.Compare(b) != 0;
}
inline bool operator!=(const CStringW& a, const WCHAR* b) noexcept {
    return a.Compare(b) != 0;
}
inline bool operator!=(const WCHAR* a, const CStringW& b) noexcept {
    return b.Compare(a) != 0;
}
inline bool operator<(const CStringW& a, const CStringW& b) noexcept {
    return a.Compare(b) < 0;
}
inline bool operator>(const CStringW& a, const CStringW& b) noexcept {
    return a.Compare(b) > 0;
}
inline bool operator<=(const CStringW& a, const CStringW& b) noexcept {
    return a.Compare(b) <= 0;
}
inline bool operator>=(const CStringW& a, const CStringW& b) noexcept {
    return a.Compare(b) >= 0;
}
