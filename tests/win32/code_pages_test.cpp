// MultiByteToWideChar and WideCharToMultiByte: UTF-8 and code page 1252, sizes asked for,
// buffers too small, the terminator, malformed input and substitution.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts in two calls: the first, without a buffer, returns the number of units needed, and the
// second fills a string of that size. The explicit length keeps a terminator out of the count. A
// failure and empty input both give 0 and thus an empty string, so a caller has to look at the
// last error to tell them apart.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
    const int needed =
        MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string out(size_t(needed), u'\0');
    if (needed > 0)
        MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), out.data(), needed);
    return out;
}

// The same two steps in the other direction. Both substitution arguments stay null, since a
// default character is refused for UTF-8.
std::string ToBytes(UINT codePage, const std::u16string& text) {
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(size_t(needed), '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), needed, nullptr,
                            nullptr);
    return out;
}

}  // namespace

TEST(CodePages, RoundTripsAsTheEncodingsDefineThem) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {CP_UTF8, "plain", u"plain"},
        {CP_UTF8, "caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},
        {CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
        {1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
        {CP_ACP, "\x93quoted\x94", u"\u201Cquoted\u201D"},
    };
    // Each case is converted both ways, so the table holds only pairs that survive unchanged. The
    // emoji, for example, is four bytes in UTF-8 and two UTF-16 units.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_TRUE(ToWide(c.codePage, c.bytes) == c.text);
        EXPECT_EQ(ToBytes(c.codePage, c.text), c.bytes);
    }
}

TEST(CodePages, MalformedOrUnmappableInputIsSubstituted) {
    // FF never occurs in UTF-8, so this one byte becomes U+FFFD and the text around it is kept.
    // The literal is split because "b" would be read as another hex digit.
    EXPECT_TRUE(ToWide(CP_UTF8,
                       "a\xFF"
                       "b") == u"a\uFFFDb");
    // With this flag the sizing call already fails, so ToWide makes no second call and the last
    // error is still the one checked next.
    EXPECT_EQ(ToWide(CP_UTF8, "a\xFF", MB_ERR_INVALID_CHARS), u"");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    // A high surrogate without its partner is encoded as U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(u"a") + char16_t(0xD800)), "a\xEF\xBF\xBD");

    const std::u16string greek = u"\u03A9!";
    BOOL used = FALSE;
    char out[8] = {};
    EXPECT_EQ(WideCharToMultiByte(1252, 0, greek.data(), 2, out, 8, nullptr, &used), 2);
    EXPECT_EQ(std::string(out, 2), "?!");
    EXPECT_TRUE(used);
    // Preset to the opposite value, so the check proves that the call itself writes FALSE when
    // nothing was substituted.
    used = TRUE;
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"ok", 2, out, 8, nullptr, &used), 2);
    EXPECT_FALSE(used);
}

TEST(CodePages, TerminatorSizesAndBadArguments) {
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);  // with the NUL
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 8), 4);
    EXPECT_TRUE(std::u16string(wide) == u"abc");
    // Three units would hold the letters but not the terminator that a length of -1 includes, so
    // the call fails instead of truncating.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    char bytes[8];
    // Two bytes for the letter and one for the terminator, which is why a buffer of 2 fails below.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, bytes, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(bytes, "\xC3\xA9");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    // The calls run while the array is being initialised and the loop only compares their results.
    // The last error is therefore not checked per case: by then it could only belong to a later
    // call.
    struct Bad {
        const char* what;
        int result;
    } bad[] = {
        {"null source", MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 8)},
        {"empty source", MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 8)},
        {"negative length", MultiByteToWideChar(CP_UTF8, 0, "abc", -2, wide, 8)},
        {"null destination", MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 8)},
        {"unknown code page", MultiByteToWideChar(50000, 0, "abc", 3, wide, 8)},
        {"default char in UTF-8",
         WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 8, "?", nullptr)},
        {"null wide source",
         WideCharToMultiByte(CP_UTF8, 0, nullptr, 3, bytes, 8, nullptr, nullptr)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(b.result, 0);
    }
}
