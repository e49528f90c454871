// CString: clamping of substrings, insertion and deletion, formatting, checked indexes,
// direct buffer access and comparison.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

// Passes the length explicitly, so a text with an embedded NUL is compared whole and not just up
// to that NUL.
std::u16string S(const CString& s) {
    return std::u16string(s.GetString(), s.GetLength());
}

struct MidCase {
    // -1 has to stay usable as a real count, because Mid(2, -1) is one of the cases; hence the
    // marker for "no count" lies far below it.
    int first, count;  // count < -100: Mid(first) without a count
    const char16_t* expected;
};

// GoogleTest finds this overload by the argument's namespace, so it has to stay beside MidCase; a
// failing case then prints its arguments instead of raw bytes.
void PrintTo(const MidCase& c, std::ostream* os) {
    *os << "Mid(" << c.first << ", " << c.count << ")";
}

class CStringMid : public ::testing::TestWithParam<MidCase> {};

TEST_P(CStringMid, ClampsToTheText) {
    const MidCase& c = GetParam();
    const CString text(u"abcdef");
    const CString result = c.count < -100 ? text.Mid(c.first) : text.Mid(c.first, c.count);
    EXPECT_EQ(S(result), c.expected);
}

// A negative start moves to 0 and keeps its count: Mid(-3, 2) gives "ab", not the empty text that
// counting from -3 would give. In Mid(1, INT_MAX) the sum of start and count does not fit an int,
// so the count must be clamped without forming that sum.
INSTANTIATE_TEST_SUITE_P(Cases, CStringMid,
                         ::testing::Values(MidCase{0, 3, u"abc"}, MidCase{2, 2, u"cd"},
                                           MidCase{4, 10, u"ef"}, MidCase{-3, 2, u"ab"},
                                           MidCase{2, -1, u""}, MidCase{6, 1, u""},
                                           MidCase{9, 2, u""}, MidCase{1, INT_MAX, u"bcdef"},
                                           MidCase{3, -1000, u"def"},
                                           MidCase{-5, -1000, u"abcdef"}));

TEST(CString, LeftAndRightClamp) {
    const CString text(u"abcdef");
    EXPECT_EQ(S(text.Left(2)), u"ab");
    EXPECT_EQ(S(text.Left(-1)), u"");
    EXPECT_EQ(S(text.Left(99)), u"abcdef");
    EXPECT_EQ(S(text.Right(2)), u"ef");
    EXPECT_EQ(S(text.Right(-4)), u"");
    EXPECT_EQ(S(text.Right(99)), u"abcdef");
}

struct EditCase {
    // Selects which fields count: an Insert case uses text and ignores count, a Delete case uses
    // count and ignores text.
    bool insert;  // Insert(index, text) or Delete(index, count)
    int index;
    const char16_t* text;
    int count;
    const char16_t* expected;
};

// The inserted text is not printed, so the three Insert cases at index 2 look alike in a failure
// message; tell them apart by the expected text.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << (c.insert ? "Insert(" : "Delete(") << c.index << ", " << c.count << ")";
}

class CStringEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(CStringEdit, ClampsAndReturnsTheNewLength) {
    const EditCase& c = GetParam();
    CString text(u"hello");
    // Both calls return the length after the edit, not the number of characters touched: Delete(3,
    // 99) turns "hello" into "hel" and returns 3.
    const int length = c.insert ? text.Insert(c.index, c.text) : text.Delete(c.index, c.count);
    EXPECT_EQ(S(text), c.expected);
    EXPECT_EQ(length, text.GetLength());
}

// Insert moves an index of -4 to 0 and one of 99 to the end, and a null text counts as an empty
// one. Delete(-2, 1) starts at 0 with its full count and removes the "h"; a start at or past the
// end, or a count of zero or less, removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CStringEdit,
    ::testing::Values(
        EditCase{true, 0, u"<", 0, u"<hello"}, EditCase{true, 5, u">", 0, u"hello>"},
        EditCase{true, 2, u"--", 0, u"he--llo"}, EditCase{true, -4, u"x", 0, u"xhello"},
        EditCase{true, 99, u"x", 0, u"hellox"}, EditCase{true, 2, u"", 0, u"hello"},
        EditCase{true, 2, nullptr, 0, u"hello"}, EditCase{false, 1, nullptr, 2, u"hlo"},
        EditCase{false, 0, nullptr, 1, u"ello"}, EditCase{false, 3, nullptr, 99, u"hel"},
        EditCase{false, -2, nullptr, 1, u"ello"}, EditCase{false, 2, nullptr, 0, u"hello"},
        EditCase{false, 2, nullptr, -3, u"hello"}, EditCase{false, 5, nullptr, 1, u"hello"},
        EditCase{false, 8, nullptr, 1, u"hello"}));

// The edits build on one another: "ab" becomes "axb", then "<axb", then "<axb>", which is why the
// returned lengths run 3, 4, 5.
TEST(CString, InsertOfACharacterClampsToo) {
    CString text(u"ab");
    EXPECT_EQ(text.Insert(1, u'x'), 3);
    EXPECT_EQ(text.Insert(-1, u'<'), 4);
    EXPECT_EQ(text.Insert(100, u'>'), 5);
    EXPECT_EQ(S(text), u"<axb>");
}

struct FormatCase {
    const char16_t* expected;
    // A plain function pointer, to which lambdas without captures convert. It puts off the
    // formatting until the test body runs, so a failure there belongs to its case and not to the
    // registration of the tests.
    CString (*make)();
};

// The stream is narrow, so units from 0x80 up are shown as "?"; this affects the printed name, not
// the comparison.
void PrintTo(const FormatCase& c, std::ostream* os) {
    for (const char16_t* p = c.expected; *p != 0; ++p)
        *os << (*p < 0x80 ? static_cast<char>(*p) : '?');
}

class CStringFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CStringFormat, ProducesTheText) {
    EXPECT_EQ(S(GetParam().make()), GetParam().expected);
}

// Taking the arguments by value turns string literals into pointers, the form in which %s and %hs
// expect them.
template <typename... A>
CString Formatted(const WCHAR* format, A... args) {
    CString s;
    s.Format(format, args...);
    return s;
}

// %s reads UTF-16 text and %hs narrow text, and a null pointer prints as "(null)". %*d takes its
// width from the arguments, so 4 and 7 give "   7". 9000000000 needs more than 32 bits: a %I64d
// that read just the low half would print 410065408.
INSTANTIATE_TEST_SUITE_P(
    Cases, CStringFormat,
    ::testing::Values(
        FormatCase{u"[Text]", [] { return Formatted(u"[%s]", u"Text"); }},
        FormatCase{u"[  ab]", [] { return Formatted(u"[%4s]", u"ab"); }},
        FormatCase{u"[ab  ]", [] { return Formatted(u"[%-4s]", u"ab"); }},
        FormatCase{u"[ab]", [] { return Formatted(u"[%.2s]", u"abcdef"); }},
        FormatCase{u"[(null)]",
                   [] { return Formatted(u"[%s]", static_cast<const WCHAR*>(nullptr)); }},
        FormatCase{u"-42|42|0042", [] { return Formatted(u"%d|%u|%04d", -42, 42u, 42); }},
        FormatCase{u"ff|FF|  1f", [] { return Formatted(u"%x|%X|%4x", 255, 255, 31); }},
        FormatCase{u"-1|4294967295", [] { return Formatted(u"%ld|%lu", -1, 0xFFFFFFFFu); }},
        FormatCase{u"9000000000", [] { return Formatted(u"%I64d", 9000000000LL); }},
        FormatCase{u"\u00e9|x|%", [] { return Formatted(u"%c|%c|%%", u'\u00e9', u'x'); }},
        FormatCase{u"   7", [] { return Formatted(u"%*d", 4, 7); }},
        FormatCase{u"narrow", [] { return Formatted(u"%hs", "narrow"); }},
        FormatCase{u"1.50", [] { return Formatted(u"%.2f", 1.5); }}));

TEST(CString, AppendFormatAddsToTheText) {
    CString text(u"n=");
    text.AppendFormat(u"%d, s=%s", 3, u"x");
    EXPECT_EQ(S(text), u"n=3, s=x");
}

TEST(CString, MalformedFormatRaisesInvalidArgument) {
    CString text(u"kept");
    // A lone percent sign, an unknown conversion, and a width with no conversion after it. The
    // last one has valid text in front, which must not reach the string either.
    for (const WCHAR* format : {u"%", u"%q", u"abc %5"}) {
        try {
            text.Format(format, 1);
            ADD_FAILURE() << "no exception";
        } catch (CInvalidArgException* e) {
            // Framework exceptions are thrown as pointers, so the handler that ends one has to
            // call Delete() on it.
            e->Delete();
        }
        // The old text survives a failed Format, so the result may replace it only once the whole
        // format has been accepted.
        EXPECT_EQ(S(text), u"kept");
    }
}

TEST(CString, IndexesAreChecked) {
    CString text(u"abc");
    EXPECT_EQ(text.GetAt(0), u'a');
    EXPECT_EQ(text[2], u'c');
    EXPECT_EQ(text.GetAt(3), u'\0');  // the terminating NUL may be read
    // Index 4 is the first one past the terminating NUL of "abc".
    for (int bad : {-1, 4, INT_MAX}) {
        try {
            (void)text.GetAt(bad);
            ADD_FAILURE() << bad;
        } catch (CInvalidArgException* e) {
            EXPECT_EQ(e->GetHResult(), E_INVALIDARG);
            e->Delete();
        }
    }
    text.SetAt(1, u'X');
    EXPECT_EQ(S(text), u"aXc");
    // Index 3 may be read but not written: overwriting the NUL there would leave the text
    // unterminated.
    for (int bad : {-1, 3}) {
        try {
            text.SetAt(bad, u'!');
            ADD_FAILURE() << bad;
        } catch (CInvalidArgException* e) {
            e->Delete();
        }
    }
    EXPECT_EQ(S(text), u"aXc");
}

TEST(CString, ConstructionAndAssignment) {
    EXPECT_TRUE(CString(static_cast<const WCHAR*>(nullptr)).IsEmpty());
    EXPECT_EQ(S(CString(u'z', 3)), u"zzz");
    EXPECT_TRUE(CString(u'z', -1).IsEmpty());
    EXPECT_EQ(S(CString(u"abcdef", 2)), u"ab");
    const WCHAR withNul[] = {u'a', 0, u'b'};
    // The counted constructor takes all three units and does not stop at the NUL in the middle.
    EXPECT_EQ(CString(withNul, 3).GetLength(), 3);
    CString text(u"x");
    text = static_cast<const WCHAR*>(nullptr);
    EXPECT_TRUE(text.IsEmpty());
    text = u'q';
    EXPECT_EQ(S(text), u"q");
}

TEST(CString, GetBufferAndReleaseBuffer) {
    CString text(u"ab");
    WCHAR* buffer = text.GetBuffer(10);
    EXPECT_EQ(buffer[0], u'a');
    // This overwrites the NUL that ended "ab", so a new one must follow before ReleaseBuffer()
    // measures the text.
    buffer[2] = u'c';
    buffer[3] = u'\0';
    text.ReleaseBuffer();  // up to the first NUL
    EXPECT_EQ(S(text), u"abc");

    buffer = text.GetBufferSetLength(5);
    for (int i = 0; i < 5; ++i) buffer[i] = static_cast<WCHAR>(u'0' + i);
    // An explicit length cuts the text: five digits were written, and the fifth is dropped.
    text.ReleaseBuffer(4);
    EXPECT_EQ(S(text), u"0123");

    buffer = text.GetBuffer(2);  // never shorter than the text
    EXPECT_EQ(buffer[3], u'3');
    // -1 asks for the length to be measured up to the first NUL, like the call without an
    // argument.
    text.ReleaseBuffer(-1);
    EXPECT_EQ(S(text), u"0123");

    try {
        text.GetBuffer(-1);
        ADD_FAILURE();
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

TEST(CString, SearchReplaceRemoveTrim) {
    CString text(u"  one two one  ");
    // Counted from 0, the words start at 2, 6 and 10; a search from 3 therefore skips the first
    // "one" and finds the last.
    EXPECT_EQ(text.Find(u"one"), 2);
    EXPECT_EQ(text.Find(u"one", 3), 10);
    EXPECT_EQ(text.Find(u'w'), 7);
    EXPECT_EQ(text.Find(u"zzz"), -1);
    // A start beyond the end is a plain miss, not an error.
    EXPECT_EQ(text.Find(u'o', 99), -1);
    EXPECT_EQ(text.ReverseFind(u'o'), 10);
    EXPECT_EQ(text.Replace(u"one", u"1"), 2);
    EXPECT_EQ(S(text), u"  1 two 1  ");
    // An empty pattern matches nothing, so the text stays as it is and the count is 0.
    EXPECT_EQ(text.Replace(u"", u"x"), 0);
    EXPECT_EQ(text.Remove(u' '), 6);
    EXPECT_EQ(S(text), u"1two1");
    CString padded(u"\t x y \r\n");
    EXPECT_EQ(S(padded.Trim()), u"x y");
    CString dots(u"..a.b..");
    EXPECT_EQ(S(dots.Trim(u'.')), u"a.b");
}

TEST(CString, CaseAndComparison) {
    CString text(u"MiXeD \u00e4");
    // The conversion changes the string it is called on, so it is given a copy; text keeps its
    // mixed case for the checks below.
    EXPECT_EQ(S(CString(text).MakeUpper()), u"MIXED \u00c4");
    EXPECT_EQ(S(CString(text).MakeLower()), u"mixed \u00e4");
    EXPECT_EQ(text.CompareNoCase(u"mixed \u00c4"), 0);
    EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
    EXPECT_GT(CString(u"abc").Compare(u"ab"), 0);
    // A null pointer compares as an empty text.
    EXPECT_EQ(CString(u"").Compare(nullptr), 0);
    EXPECT_TRUE(CString(u"a") == u"a");
    EXPECT_TRUE(u"a" != CString(u"b"));
    EXPECT_TRUE(CString(u"a") < CString(u"b"));
    // Comparison is by UTF-16 unit, so "B" sorts before "a".
    EXPECT_TRUE(CString(u"B") < CString(u"a"));
}

TEST(CString, Concatenation) {
    CString a(u"ab");
    a += u"cd";
    a += u'e';
    a += CString(u"f");
    EXPECT_EQ(S(a), u"abcdef");
    EXPECT_EQ(S(u"<" + a + u'>'), u"<abcdef>");
    EXPECT_EQ(S(u'[' + CString(u"x") + CString(u"]")), u"[x]");
    // The pointer refers to the string's own text, so it may be used only while the string lives
    // unchanged.
    const WCHAR* view = a;  // converts to its text
    EXPECT_EQ(std::u16string(view), u"abcdef");
}

}  // namespace
