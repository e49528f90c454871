// CString's storage: texts short enough to live inside the string and texts in a block of
// their own, the change from one to the other, a source that lies in the string's own
// text, moves, and room made ahead with Preallocate.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

std::u16string S(const CString& s) {
    return std::u16string(s.GetString(), s.GetLength());
}

// The text is followed by a NUL, whatever changed it last.
void ExpectTerminated(const CString& s) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.Move): moved-from strings are checked on purpose
    EXPECT_EQ(s.GetString()[s.GetLength()], u'\0');
    EXPECT_EQ(std::char_traits<char16_t>::length(s.GetString()),
              static_cast<size_t>(s.GetLength()));
}

struct SelfCase {
    const char* name;
    const char16_t* initial;
    std::function<void(CString&)> change;
    const char16_t* expected;
};

void PrintTo(const SelfCase& c, std::ostream* os) {
    *os << c.name;
}

class CStringOwnText : public ::testing::TestWithParam<SelfCase> {};

// Each operation takes its source from the string it changes, for a text inside the string,
// one that just fits, and one in a block: the source must be read before it is overwritten or
// freed.
TEST_P(CStringOwnText, IsReadBeforeItIsReplaced) {
    const SelfCase& c = GetParam();
    CString text(c.initial);
    c.change(text);
    EXPECT_EQ(S(text), c.expected);
    ExpectTerminated(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CStringOwnText,
    ::testing::Values(SelfCase{"AppendSelfShort", u"ab", [](CString& s) { s += s; }, u"abab"},
                      SelfCase{"AppendSelfLong", u"abcdefghij", [](CString& s) { s += s; },
                               u"abcdefghijabcdefghij"},
                      SelfCase{"AppendOwnPointer", u"abc",
                               [](CString& s) { s.Append(s.GetString()); }, u"abcabc"},
                      SelfCase{"AppendOwnTail", u"abcdefghij",
                               [](CString& s) { s.Append(s.GetString() + 7, 3); },
                               u"abcdefghijhij"},
                      SelfCase{"InsertOwnPointer", u"abcdefgh",
                               [](CString& s) { s.Insert(2, s.GetString() + 4); }, u"abefghcdefgh"},
                      SelfCase{"InsertOwnPointerShort", u"ab",
                               [](CString& s) { s.Insert(1, s.GetString()); }, u"aabb"},
                      SelfCase{"InsertOwnTailInline", u"ab",
                               [](CString& s) { s.Insert(0, s.GetString() + 1); }, u"bab"},
                      SelfCase{"InsertOwnTailWithRoom", u"abcdef",
                               [](CString& s) {
                                   s.Preallocate(20);
                                   s.Insert(1, s.GetString() + 3);
                               },
                               u"adefbcdef"},
                      SelfCase{"AssignOwnTail", u"abcdefghij",
                               [](CString& s) { s = s.GetString() + 6; }, u"ghij"},
                      SelfCase{"AssignOwnPointer", u"abcdefghij",
                               [](CString& s) { s = s.GetString(); }, u"abcdefghij"},
                      SelfCase{"SelfCopyAssign", u"abcdefghij",
                               [](CString& s) {
                                   CString& alias = s;
                                   s = alias;
                               },
                               u"abcdefghij"}),
    [](const ::testing::TestParamInfo<SelfCase>& info) { return info.param.name; });

// A run of changes that moves a text from inside the string into a block and back: each step
// keeps the text and its NUL.
TEST(CStringStorage, GrowsAndShrinksAcrossTheInlineText) {
    CString text;
    std::u16string expected;
    for (int i = 0; i < 40; ++i) {
        const WCHAR ch = static_cast<WCHAR>(u'a' + i % 26);
        if (i % 3 == 0) {
            text.Insert(0, ch);
            expected.insert(expected.begin(), ch);
        } else {
            text.AppendChar(ch);
            expected.push_back(ch);
        }
        ASSERT_EQ(S(text), expected);
        ExpectTerminated(text);
    }
    while (!text.IsEmpty()) {
        text.Delete(text.GetLength() / 2, 3);
        expected.erase(expected.size() / 2, 3);
        ASSERT_EQ(S(text), expected);
        ExpectTerminated(text);
    }
    text.TrimRight();
    ExpectTerminated(text);

    CString spaced(u"  x  ");
    spaced.Trim();
    EXPECT_EQ(S(spaced), u"x");
    ExpectTerminated(spaced);
    CString removed(u"a-b-c-d-e");
    EXPECT_EQ(removed.Remove(u'-'), 4);
    EXPECT_EQ(S(removed), u"abcde");
    ExpectTerminated(removed);
}

// Copies and moves of short and long texts: a copy is independent of its source, a moved-from
// string is empty and usable again.
TEST(CStringStorage, CopiesAreIndependentAndMovesLeaveEmptyStrings) {
    for (const char16_t* initial : {u"", u"ab", u"abc", u"abcd", u"a longer text"}) {
        SCOPED_TRACE(std::u16string(initial).size());
        CString source(initial);
        CString copy(source);
        copy += u'!';
        EXPECT_EQ(S(source), initial);
        EXPECT_EQ(S(copy), std::u16string(initial) + u"!");

        CString moved(std::move(copy));
        EXPECT_EQ(S(moved), std::u16string(initial) + u"!");
        EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from is empty
        ExpectTerminated(copy);
        copy = u"again";
        EXPECT_EQ(S(copy), u"again");

        CString target(u"a text in a block of its own");
        target = std::move(moved);
        EXPECT_EQ(S(target), std::u16string(initial) + u"!");
        EXPECT_TRUE(moved.IsEmpty());  // NOLINT(bugprone-use-after-move)
        ExpectTerminated(moved);
    }
}

// Preallocate makes room ahead: the text then grows to that length in the same buffer, and a
// buffer asked for within that room is the same buffer.
TEST(CStringStorage, PreallocatedRoomIsUsedWithoutMovingTheText) {
    CString text(u"abc");
    text.Preallocate(100);
    EXPECT_EQ(S(text), u"abc");
    const WCHAR* buffer = text.GetString();
    for (int i = 0; i < 97; ++i) text.AppendChar(u'x');
    EXPECT_EQ(text.GetLength(), 100);
    EXPECT_EQ(text.GetString(), buffer);

    text.Empty();
    text.Preallocate(50);
    WCHAR* set = text.GetBufferSetLength(50);
    for (int i = 0; i < 50; ++i) set[i] = u'y';
    text.ReleaseBuffer(50);
    EXPECT_EQ(text.GetLength(), 50);
    ExpectTerminated(text);

    try {
        text.Preallocate(-1);
        ADD_FAILURE();
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

}  // namespace
