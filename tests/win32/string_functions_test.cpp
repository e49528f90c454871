// Character classes and string helpers: GetStringTypeW across scripts and special units,
// the locale's comparisons, bounded copies and case mapping unit by unit.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(StringFunctions, GetStringTypeClassifiesEachUnit) {
    struct Case {
        WCHAR unit;
        WORD type;
    };
    constexpr WORD kDefined = C1_DEFINED;
    const Case cases[] = {
        {u'A', C1_UPPER | C1_XDIGIT | C1_ALPHA | kDefined},
        {u'g', C1_LOWER | C1_ALPHA | kDefined},
        {u'7', C1_DIGIT | C1_XDIGIT | kDefined},
        {u' ', C1_SPACE | C1_BLANK | kDefined},
        {u'\t', C1_SPACE | C1_CNTRL | C1_BLANK | kDefined},
        {u'\n', C1_SPACE | C1_CNTRL | kDefined},
        {0x0000, C1_CNTRL | kDefined},
        {0x007F, C1_CNTRL | kDefined},
        {0x0085, C1_SPACE | C1_CNTRL | kDefined},  // next line: a C1 control and a space
        {u'!', C1_PUNCT | kDefined},
        {u'$', C1_PUNCT | kDefined},  // symbols count as punctuation
        {u'+', C1_PUNCT | kDefined},
        {u'_', C1_PUNCT | kDefined},
        {0x00A0, C1_SPACE | C1_BLANK | kDefined},              // no-break space
        {0x00C9, C1_UPPER | C1_ALPHA | kDefined},              // É
        {0x00DF, C1_LOWER | C1_ALPHA | kDefined},              // ß
        {0x00D7, C1_PUNCT | kDefined},                         // ×
        {0x03A9, C1_UPPER | C1_ALPHA | kDefined},              // Ω
        {0x03C9, C1_LOWER | C1_ALPHA | kDefined},              // ω
        {0x4E2D, C1_ALPHA | kDefined},                         // 中
        {0x3000, C1_SPACE | C1_BLANK | kDefined},              // ideographic space
        {0x3002, C1_PUNCT | kDefined},                         // ideographic full stop
        {0xFF21, C1_UPPER | C1_XDIGIT | C1_ALPHA | kDefined},  // fullwidth A
        {0xD83D, kDefined},                                    // surrogate halves, each on its own
        {0xDE00, kDefined},
        {0x0378, 0},  // unassigned
        {0xFFFF, 0},  // a noncharacter
    };
    for (const Case& c : cases) {
        WORD type = 0xFFFF;
        ASSERT_TRUE(GetStringTypeW(CT_CTYPE1, &c.unit, 1, &type));
        EXPECT_EQ(type, c.type) << std::hex << "U+" << static_cast<int>(c.unit);
    }
}

TEST(StringFunctions, GetStringTypeLengthsAndErrors) {
    const WCHAR text[] = u"a1";
    WORD types[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    // A negative length reads the terminating NUL too.
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE1, text, -1, types));
    EXPECT_EQ(types[0], C1_LOWER | C1_ALPHA | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[1], C1_DIGIT | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[2], C1_CNTRL | C1_DEFINED);
    EXPECT_EQ(types[3], 0xEEEE);

    struct Case {
        DWORD info;
        const WCHAR* source;
        int length;
        WORD* out;
        DWORD error;
    };
    const Case failures[] = {
        {CT_CTYPE1, nullptr, 1, types, ERROR_INVALID_PARAMETER},
        {CT_CTYPE1, text, 1, nullptr, ERROR_INVALID_PARAMETER},
        {CT_CTYPE1, text, 0, types, ERROR_INVALID_PARAMETER},
        {0x40, text, 1, types, ERROR_INVALID_FLAGS},
    };
    for (const Case& c : failures) {
        SetLastError(0);
        EXPECT_FALSE(GetStringTypeW(c.info, c.source, c.length, c.out));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(StringFunctions, ComparisonsFollowTheLocale) {
    struct Case {
        const WCHAR* a;
        const WCHAR* b;
        int exact;     // lstrcmpW
        int caseless;  // lstrcmpiW
    };
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"a", u"A", -1, 0},                       // lower case before upper case
        {u"Zebra", u"apple", 1, 1},                // letters, not code units: 'Z' < 'a' in UTF-16
        {u"resume", u"r\u00E9sum\u00E9", -1, -1},  // accents matter, after the letters
        {u"ab", u"abc", -1, -1},
        {u"10", u"9", -1, -1},  // text, not numbers
        {nullptr, u"", 0, 0},   // NULL is the empty string
        {nullptr, u"a", -1, -1},
        {u"a", nullptr, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lstrcmpW(c.a, c.b), c.exact) << (c.a ? "" : "(null)");
        EXPECT_EQ(lstrcmpiW(c.a, c.b), c.caseless);
        EXPECT_EQ(lstrcmpW(c.b, c.a), -c.exact);
    }
    EXPECT_EQ(lstrcmpiW(u"\u00C9T\u00C9", u"\u00E9t\u00E9"), 0);
}

TEST(StringFunctions, LengthAndBoundedCopy) {
    EXPECT_EQ(lstrlenW(u"hello"), 5);
    EXPECT_EQ(lstrlenW(u""), 0);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    struct Case {
        int max;
        std::u16string expected;
    };
    for (const Case& c : {Case{1, u""}, Case{3, u"ab"}, Case{5, u"abcd"}, Case{10, u"abcd"}}) {
        WCHAR buffer[12];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(lstrcpynW(buffer, u"abcd", c.max), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.max;
        EXPECT_EQ(buffer[c.max], u'#') << c.max;
    }
    WCHAR untouched[2] = {u'#', 0};
    EXPECT_EQ(lstrcpynW(untouched, u"abc", 0), untouched);
    EXPECT_EQ(untouched[0], u'#');
    EXPECT_EQ(lstrcpynW(nullptr, u"abc", 4), nullptr);
    EXPECT_EQ(lstrcpynW(untouched, nullptr, 2), untouched);
    EXPECT_EQ(untouched[0], 0);
}

TEST(StringFunctions, CaseMappingGoesUnitByUnit) {
    // "abc é ß ω" and a Deseret letter written as a surrogate pair, which has a case
    // mapping only as a whole character and so stays as it is.
    std::u16string text = u"abc \u00E9 \u00DF \u03C9 \xD801\xDC28 z";
    const DWORD length = static_cast<DWORD>(text.size()) - 1;  // leave the last 'z'
    EXPECT_EQ(CharUpperBuffW(text.data(), length), length);
    EXPECT_EQ(text, u"ABC \u00C9 \u00DF \u03A9 \xD801\xDC28 z");
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    EXPECT_EQ(text, u"abc \u00E9 \u00DF \u03C9 \xD801\xDC28 z");
    EXPECT_EQ(CharUpperBuffW(nullptr, 5), 0u);
}

TEST(StringFunctions, CharNextAndCharPrevStayInsideTheString) {
    const WCHAR text[] = u"ab";
    EXPECT_EQ(CharNextW(text), text + 1);
    EXPECT_EQ(CharNextW(text + 2), text + 2);  // at the NUL
    EXPECT_EQ(CharPrevW(text, text + 2), text + 1);
    EXPECT_EQ(CharPrevW(text, text), text);
    EXPECT_EQ(CharNextW(nullptr), nullptr);
}

}  // namespace
