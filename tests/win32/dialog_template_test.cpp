// Reading dialog templates: every field of both layouts, ordinals against strings, the
// font block, and truncated or malformed templates refused without reading past them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../platform/win32/src/dialog_template.h"
#include "win32/dialog_template_builder.h"

using namespace testing_dialogs;
using win32::internal::DialogTemplate;
using win32::internal::ParseDialogTemplate;
using win32::internal::PredefinedClassName;

namespace {

// Copies the bytes into a block of exactly that size, so that a read past the end is a
// fault under the address sanitizer. The block lives until the next call, as long as the
// creation-data pointers of the result are used.
bool ParseExact(const std::vector<BYTE>& bytes, std::size_t size, DialogTemplate& out) {
    // The static owner keeps the block alive after the return. The next call frees it, so a
    // result's creationData must be read before anything else is parsed here.
    static std::unique_ptr<BYTE[]> block;
    // For size 0 the parser gets a real pointer with a length of 0, so the refusal has to come
    // from the length and not from a null pointer.
    block.reset(new BYTE[size == 0 ? 1 : size]);
    // The size must not exceed bytes.size(), as the copy does not check it.
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), block.get());
    return ParseDialogTemplate(block.get(), size, out);
}

// Returned by value, so each test can add its own menu, class or item count. The three items mix
// the field forms: ordinal class with string title, string class with ordinal title, and no title
// at all.
DialogTemplateBuilder FullTemplate() {
    DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 3, -4, 313, 228,
                            u"PalimpApp");
    // The style given above lacks DS_SETFONT; the tests expect that bit in the parsed style once a
    // font is set.
    b.ExStyle(WS_EX_APPWINDOW).HelpId(77).Font(8, u"MS Shell Dlg", FW_BOLD, 1, 1);
    b.Item({Ord(kButton),
            Str(u"CPalimp controls"),
            0xFFFFFFFF,
            WS_CHILD | BS_GROUPBOX,
            7,
            7,
            299,
            104,
            WS_EX_CLIENTEDGE,
            5,
            {}});
    // Three bytes of creation data end off a DWORD boundary, so the next item is found only if the
    // parser skips the padding between items.
    b.Item({Str(u"MyClass"),
            Ord(0x1234),
            100000,
            WS_CHILD | WS_TABSTOP,
            -1,
            2,
            3,
            4,
            0,
            0,
            {0xAA, 0xBB, 0xCC}});
    // The last item has no creation data, so the template ends with that item's size word and
    // leaves nothing that could be cut off harmlessly.
    b.Item({Ord(kEdit), Field{}, 1000, WS_CHILD | WS_BORDER, 17, 20, 221, 14, 0, 0, {}});
    return b;
}

}  // namespace

TEST(DialogTemplate, ExtendedLayoutGivesEveryField) {
    std::vector<BYTE> bytes = FullTemplate().Menu(Ord(5)).Class(Str(u"Dlg")).BuildEx();
    DialogTemplate t;
    ASSERT_TRUE(ParseExact(bytes, bytes.size(), t));
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.helpId, 77u);
    EXPECT_EQ(t.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(t.style,
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, -4);
    EXPECT_EQ(t.cx, 313);
    EXPECT_EQ(t.cy, 228);
    EXPECT_TRUE(t.menu.present && t.menu.isOrdinal);
    EXPECT_EQ(t.menu.ordinal, 5);
    EXPECT_TRUE(t.windowClass.present && !t.windowClass.isOrdinal);
    EXPECT_EQ(t.windowClass.name, u"Dlg");
    EXPECT_EQ(t.title, u"PalimpApp");
    EXPECT_TRUE(t.hasFont);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, FW_BOLD);
    EXPECT_EQ(t.italic, 1);
    EXPECT_EQ(t.charset, 1);
    EXPECT_EQ(t.typeface, u"MS Shell Dlg");

    // The count is asserted because the indexing below would run past a shorter vector.
    ASSERT_EQ(t.items.size(), 3u);
    const auto& group = t.items[0];
    EXPECT_EQ(group.helpId, 5u);
    EXPECT_EQ(group.exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(group.style, static_cast<DWORD>(WS_CHILD | BS_GROUPBOX));
    EXPECT_EQ(group.id, 0xFFFFFFFFu);
    EXPECT_EQ(group.x, 7);
    EXPECT_EQ(group.y, 7);
    EXPECT_EQ(group.cx, 299);
    EXPECT_EQ(group.cy, 104);
    EXPECT_TRUE(group.windowClass.isOrdinal);
    EXPECT_EQ(group.windowClass.ordinal, kButton);
    EXPECT_EQ(group.title.name, u"CPalimp controls");
    // An item whose creation data is empty gives a null pointer, not a pointer to a size word of
    // 0.
    EXPECT_EQ(group.creationData, nullptr);

    const auto& custom = t.items[1];
    EXPECT_EQ(custom.id, 100000u);  // the extended layout keeps a 32-bit id
    EXPECT_EQ(custom.x, -1);
    EXPECT_EQ(custom.windowClass.name, u"MyClass");
    EXPECT_TRUE(custom.title.isOrdinal);
    EXPECT_EQ(custom.title.ordinal, 0x1234);
    ASSERT_NE(custom.creationData, nullptr);
    EXPECT_EQ(custom.creationDataSize, 3);
    // creationData points at the size word, not past it: the little-endian bytes 3 and 0 give 3,
    // and the data itself runs from index 2 to index 4.
    EXPECT_EQ(custom.creationData[0] | (custom.creationData[1] << 8), 3);
    EXPECT_EQ(custom.creationData[2], 0xAA);
    EXPECT_EQ(custom.creationData[4], 0xCC);

    const auto& edit = t.items[2];
    EXPECT_FALSE(edit.title.present);
    EXPECT_EQ(edit.windowClass.ordinal, kEdit);
    EXPECT_EQ(std::u16string(PredefinedClassName(edit.windowClass.ordinal)), u"Edit");
}

TEST(DialogTemplate, ClassicLayoutGivesItsFields) {
    std::vector<BYTE> bytes = FullTemplate().Menu(Str(u"MENU")).BuildClassic();
    DialogTemplate t;
    ASSERT_TRUE(ParseExact(bytes, bytes.size(), t));
    EXPECT_FALSE(t.extended);
    // The classic header has no help id, so the field must read as 0.
    EXPECT_EQ(t.helpId, 0u);
    EXPECT_EQ(t.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(t.style & DS_SETFONT, static_cast<DWORD>(DS_SETFONT));
    EXPECT_EQ(t.cx, 313);
    EXPECT_EQ(t.menu.name, u"MENU");
    EXPECT_FALSE(t.windowClass.present);
    EXPECT_EQ(t.title, u"PalimpApp");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, 0);  // the classic font block has only size and face
    EXPECT_EQ(t.typeface, u"MS Shell Dlg");
    ASSERT_EQ(t.items.size(), 3u);
    EXPECT_EQ(t.items[0].id, 0xFFFFu);  // 16-bit ids
    EXPECT_EQ(t.items[0].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // Only the low word survives: 100000 - 65536 = 34464.
    EXPECT_EQ(t.items[1].id, 100000u & 0xFFFF);
    // The classic size word counts its own two bytes, so 5 in the block is reported as 3, the same
    // as in the extended layout. The pointer still starts at that word, which puts 0xAA at index
    // 2.
    EXPECT_EQ(t.items[1].creationDataSize, 3);
    EXPECT_EQ(t.items[1].creationData[2], 0xAA);
    EXPECT_EQ(t.items[2].y, 20);
}

// Without DS_SETFONT the items follow the title directly. A parser that expected a font block
// anyway would take the first item's bytes for it.
TEST(DialogTemplate, NoFontBlockWithoutSetFont) {
    DialogTemplateBuilder b(WS_POPUP, 0, 0, 10, 10, u"T");
    b.Item(Control(Ord(kStatic), Str(u"x"), 1));
    for (const auto& bytes : {b.BuildEx(), b.BuildClassic()}) {
        DialogTemplate t;
        ASSERT_TRUE(ParseExact(bytes, bytes.size(), t));
        EXPECT_FALSE(t.hasFont);
        EXPECT_TRUE(t.typeface.empty());
        ASSERT_EQ(t.items.size(), 1u);
        EXPECT_EQ(t.items[0].title.name, u"x");
    }
}

// Every proper prefix of a valid template is refused, in both layouts.
TEST(DialogTemplate, EveryTruncationIsRefused) {
    DialogTemplateBuilder b = FullTemplate().Menu(Str(u"M")).Class(Ord(7));
    for (const auto& bytes : {b.BuildEx(), b.BuildClassic()}) {
        // Going byte by byte also cuts 16-bit units in half, and starts with an empty block.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            DialogTemplate t;
            // The last item's padding-free end is the template's end; shorter fails.
            EXPECT_FALSE(ParseExact(bytes, size, t)) << "prefix of " << size << " bytes";
        }
        // The whole template must pass, or the refusals above could have a cause other than the
        // missing bytes.
        DialogTemplate t;
        EXPECT_TRUE(ParseExact(bytes, bytes.size(), t));
    }
}

TEST(DialogTemplate, MalformedTemplatesAreRefused) {
    // Each case makes a complete block with one thing wrong; the text names the case when the
    // parser accepts it.
    struct Case {
        const char* what;
        std::function<std::vector<BYTE>()> build;
    };
    const Case cases[] = {
        {"more items counted than present", [] { return FullTemplate().Count(4).BuildEx(); }},
        {"a huge item count in a small block",
         [] { return DialogTemplateBuilder(WS_POPUP, 0, 0, 1, 1).Count(0xFFFF).BuildEx(); }},
        {"an unterminated title",
         [] {
             // With no font and no items, the title's terminator is the last thing in the block.
             auto bytes = DialogTemplateBuilder(WS_POPUP, 0, 0, 1, 1, u"Title").BuildEx();
             bytes.resize(bytes.size() - 2);  // drop the NUL: the block ends inside the title
             return bytes;
         }},
        {"an item without a class",
         [] {
             DialogTemplateBuilder b(WS_POPUP, 0, 0, 1, 1);
             // An absent field is accepted as a title, as in FullTemplate, but not as a class.
             b.Item(Control(Field{}, Str(u"x"), 1));
             return b.BuildEx();
         }},
        {"an extended signature with another version",
         [] {
             auto bytes = DialogTemplateBuilder(WS_POPUP, 0, 0, 1, 1).BuildEx();
             // Byte 0 is the low byte of the version word, which is 1 in a valid extended
             // template. The signature after it stays intact, so the block must not be read as a
             // classic one either.
             bytes[0] = 2;
             return bytes;
         }},
        {"creation data longer than the block",
         [] {
             DialogTemplateBuilder b(WS_POPUP, 0, 0, 1, 1);
             b.Item({Ord(kButton), Str(u"x"), 1, WS_CHILD, 0, 0, 1, 1, 0, 0, {1, 2, 3, 4}});
             auto bytes = b.BuildEx();
             // The size word still says 4 while only 3 bytes remain.
             bytes.resize(bytes.size() - 1);
             return bytes;
         }},
        {"a classic creation-data size of 1",
         [] {
             DialogTemplateBuilder b(WS_POPUP, 0, 0, 1, 1);
             b.Item(Control(Ord(kButton), Str(u"x"), 1));
             auto bytes = b.BuildClassic();
             // With no creation data the size word is the last two bytes, and its low byte comes
             // first. Taking the word's own 2 bytes from 1 would go below zero.
             bytes[bytes.size() - 2] = 1;  // a size word that cannot count itself
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = c.build();
        DialogTemplate t;
        EXPECT_FALSE(ParseExact(bytes, bytes.size(), t)) << c.what;
    }
    DialogTemplate t;
    // Called directly because ParseExact never passes null; the claimed length of 100 must not
    // lead to a read.
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, t));
}

TEST(DialogTemplate, PredefinedClassOrdinals) {
    const std::pair<WORD, const char16_t*> table[] = {
        {0x0080, u"Button"},  {0x0081, u"Edit"},      {0x0082, u"Static"},
        {0x0083, u"ListBox"}, {0x0084, u"ScrollBar"}, {0x0085, u"ComboBox"},
    };
    for (const auto& [ordinal, name] : table) {
        // Asserted first, since building a string from a null pointer is undefined.
        ASSERT_NE(PredefinedClassName(ordinal), nullptr) << ordinal;
        EXPECT_EQ(std::u16string(PredefinedClassName(ordinal)), name);
    }
    // The neighbours on both sides of 0x0080 to 0x0085 give null, so a caller has to check before
    // using the name.
    EXPECT_EQ(PredefinedClassName(0x0086), nullptr);
    EXPECT_EQ(PredefinedClassName(0x007F), nullptr);
}
