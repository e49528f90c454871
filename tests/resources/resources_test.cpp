// PalimpApp's compiled resources, read back through the resource functions and checked
// against what the program relies on: dialog 102, string 101, icon group 128, the
// manifest and the version block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource.h"
#include "version.rh"

namespace {

// A cursor over a resource's bytes that fails the test instead of reading past the end.
class Bytes {
public:
    // Keeps the pointer without copying, so the bytes must outlive the cursor.
    Bytes(const BYTE* data, size_t size) : data_(data), size_(size) {}

    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    // The cast brings back the sign: 0xFFFF reads as -1.
    short Short() { return static_cast<short>(Read<WORD>()); }

    // An ordinal (0xFFFF, value) as "#value", or a NUL-terminated string.
    std::u16string IdOrString() {
        // Peeks so that a string's first unit is still unread when String() starts. The words
        // 0xFFFF, 0x0080 give "#128"; a single zero word gives an empty string.
        if (Peek() == 0xFFFF) {
            Word();
            std::u16string id(1, u'#');
            id += Number(Word());
            return id;
        }
        return String();
    }
    std::u16string String() {
        std::u16string s;
        // The terminator is consumed but not stored. A failed read returns 0 and so ends the loop
        // too, which keeps a string without a NUL from running on.
        for (WORD unit = Word(); unit != 0 && ok_; unit = Word()) s.push_back(WCHAR(unit));
        return s;
    }
    // Rounds up to a multiple of four counted from the start of the block: 5, 6 and 7 become 8,
    // and 8 stays.
    void AlignDword() { offset_ = (offset_ + 3) & ~size_t(3); }
    // Moves without a bounds check. A skip past the end shows in the next Read, or in Ok(), which
    // compares the offset as well as the flag.
    void Skip(size_t n) { offset_ += n; }
    size_t Offset() const { return offset_; }
    bool Ok() const { return ok_ && offset_ <= size_; }

    static std::u16string Number(unsigned value) {
        std::u16string s;
        do {
            // Digits come out lowest first, so each goes in front: 128 grows as "8", "28", "128".
            // The do loop gives "0" for zero.
            s.insert(s.begin(), WCHAR(u'0' + value % 10));
            value /= 10;
        } while (value != 0);
        return s;
    }

private:
    // Answers 0 near the end without failing the test; the read that follows reports the failure.
    WORD Peek() {
        WORD v = 0;
        if (offset_ + 2 <= size_) std::memcpy(&v, data_ + offset_, 2);
        return v;
    }
    template <class T>
    T Read() {
        T v{};
        // A failed read returns zero and leaves the offset where it was, but ok_ stays false from
        // then on.
        if (offset_ + sizeof(T) > size_) {
            ok_ = false;
            ADD_FAILURE() << "read past the end of the resource at " << offset_;
            return v;
        }
        // Copied rather than cast, because the offset need not be aligned for T.
        std::memcpy(&v, data_ + offset_, sizeof(T));
        offset_ += sizeof(T);
        return v;
    }

    const BYTE* data_;
    size_t size_;
    size_t offset_ = 0;
    bool ok_ = true;
};

// A view of the module's memory that nobody frees. Null data means that the resource was not
// found.
struct Resource {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

Resource Load(LPCWSTR name, LPCWSTR type) {
    // The null module is the running executable. Callers assert on data before they read, since a
    // failed lookup comes back as an empty Resource.
    HRSRC info = FindResourceW(nullptr, name, type);
    if (info == nullptr) return {};
    HGLOBAL handle = LoadResource(nullptr, info);
    return {static_cast<const BYTE*>(LockResource(handle)), SizeofResource(nullptr, info)};
}

// The fields follow the order of an item in an extended template, and the expected rows below fill
// them by position. The id is a full DWORD here, so -1 is 0xFFFFFFFF.
struct DialogItem {
    DWORD helpId, exStyle, style;
    short x, y, cx, cy;
    DWORD id;
    std::u16string windowClass, title;
};

}  // namespace

TEST(Resources, DialogTemplateMatchesTheMainDialog) {
    const Resource dialog = Load(MAKEINTRESOURCEW(IDD_PALIMPAPP_DIALOG), RT_DIALOG);
    ASSERT_NE(dialog.data, nullptr);
    Bytes in(dialog.data, dialog.size);

    // The reads below follow the template's layout. Each one moves the cursor, so leaving one out
    // or swapping two of different sizes shifts everything after it.
    EXPECT_EQ(in.Word(), 1u);       // dlgVer
    EXPECT_EQ(in.Word(), 0xFFFFu);  // signature: an extended template
    EXPECT_EQ(in.Dword(), 0u);      // helpID
    EXPECT_EQ(in.Dword(), 0x00040000u);
    EXPECT_EQ(in.Dword(), 0x90C800C8u);
    // Kept for later: the number of controls stands before the dialog's position and size.
    const WORD count = in.Word();
    EXPECT_EQ(in.Short(), 0);
    EXPECT_EQ(in.Short(), 0);
    EXPECT_EQ(in.Short(), 313);
    EXPECT_EQ(in.Short(), 228);
    EXPECT_EQ(in.IdOrString(), u"");  // no menu
    EXPECT_EQ(in.IdOrString(), u"");  // the standard dialog class
    EXPECT_EQ(in.String(), u"PalimpApp");
    // The font fields are present because the style above contains DS_SETFONT, the bit 0x40.
    EXPECT_EQ(in.Word(), 8u);  // point size
    EXPECT_EQ(in.Word(), 0u);  // weight
    // italic and charset are one byte each
    const WORD italicAndCharset = in.Word();
    EXPECT_EQ(italicAndCharset & 0xFF, 0u);
    // The first byte, italic, is the low half of the little-endian word, and the charset is the
    // high half.
    EXPECT_EQ(italicAndCharset >> 8, 1u);
    EXPECT_EQ(in.String(), u"MS Shell Dlg");

    // Position and size are in dialog units. The class ordinals are the predefined ones: "#128" is
    // Button and "#129" is Edit.
    const std::vector<DialogItem> expected = {
        {0, 0, 0x50000007, 7, 7, 299, 104, 0xFFFFFFFF, u"#128", u"CPalimp controls"},
        {0, 0, 0x50810080, 17, 20, 221, 14, IDC_PALIMP_SINGLELINE, u"#129", u""},
        {0, 0, 0x50810084, 17, 41, 220, 61, IDC_PALIMP_MULTILINE, u"#129", u""},
        {0, 0, 0x50000007, 7, 117, 299, 104, 0xFFFFFFFF, u"#128", u"CEdit controls"},
        {0, 0, 0x50810080, 17, 131, 280, 14, IDC_EDIT_SINGLELINE, u"#129", u""},
        {0, 0, 0x50810084, 17, 151, 280, 61, IDC_EDIT_MULTILINE, u"#129", u""},
        {0, 0, 0x50010000, 245, 20, 50, 14, IDC_SET_SINGLELINE_TEXT, u"#128", u"&Set text"},
        {0, 0, 0x50010000, 246, 42, 50, 14, IDC_SET_MULTILINE_TEXT, u"#128", u"Set &text"},
    };
    // Stops here on a mismatch, because the loop would otherwise read past the last item or leave
    // some unread.
    ASSERT_EQ(count, expected.size());
    for (const DialogItem& want : expected) {
        SCOPED_TRACE(testing::Message() << "control " << int(want.id));
        // Each item starts on a DWORD boundary. The "&Set text" item takes 24 bytes of fixed
        // fields, 4 of class, 20 of title and 2 of creation data count, 50 in all, so 2 bytes of
        // padding follow.
        in.AlignDword();
        DialogItem got{};
        got.helpId = in.Dword();
        got.exStyle = in.Dword();
        got.style = in.Dword();
        got.x = in.Short();
        got.y = in.Short();
        got.cx = in.Short();
        got.cy = in.Short();
        got.id = in.Dword();
        got.windowClass = in.IdOrString();
        got.title = in.IdOrString();
        // The word is the byte count of the data that follows it, so it is read first and then
        // skipped over.
        in.Skip(in.Word());  // creation data
        EXPECT_EQ(got.helpId, want.helpId);
        EXPECT_EQ(got.exStyle, want.exStyle);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(got.id, want.id);
        EXPECT_TRUE(got.windowClass == want.windowClass);
        EXPECT_TRUE(got.title == want.title);
    }
    // Also catches a last Skip that went past the end, which no later read would notice.
    EXPECT_TRUE(in.Ok());
}

TEST(Resources, AboutStringLoadsAndIsCutToTheBuffer) {
    WCHAR buffer[64];
    // The result counts the units without the NUL.
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX, buffer, 64), 19);
    EXPECT_TRUE(std::u16string(buffer) == u"&About PalimpApp...");

    WCHAR small[7];
    // Seven units leave room for six and the NUL.
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX, small, 7), 6);
    EXPECT_TRUE(std::u16string(small) == u"&About");

    const WCHAR* direct = nullptr;
    // With a size of 0 the function stores a pointer to the resource's own text in place of
    // copying it. That text has a length and need not end in a NUL, so the length is passed when
    // the string is built below.
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX, reinterpret_cast<LPWSTR>(&direct), 0), 19);
    ASSERT_NE(direct, nullptr);
    EXPECT_TRUE(std::u16string(direct, 19) == u"&About PalimpApp...");

    // Strings that do not exist: in the same block, and in a block that does not exist.
    buffer[0] = u'x';
    // Strings are stored in blocks of 16: 101 and 102 share the block for 96 to 111, while 40000
    // falls in another. The 'x' put in before shows that a failed load empties the buffer.
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX + 1, buffer, 64), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(LoadStringW(nullptr, 40000, buffer, 64), 0);
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX, nullptr, 64), 0);
}

TEST(Resources, IconGroupHoldsThirteenImagesInOrder) {
    const Resource group = Load(MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(group.data, nullptr);
    Bytes in(group.data, group.size);
    // The directory starts with a reserved word, the type, which is 1 for icons, and the number of
    // images.
    EXPECT_EQ(in.Word(), 0u);
    EXPECT_EQ(in.Word(), 1u);
    ASSERT_EQ(in.Word(), 13u);

    struct Image {
        int size, bits;
        bool png;
    };
    const Image expected[13] = {{48, 4, false},  {32, 4, false},  {24, 4, false},  {16, 4, false},
                                {48, 8, false},  {32, 8, false},  {24, 8, false},  {16, 8, false},
                                {256, 32, true}, {48, 32, false}, {32, 32, false}, {24, 32, false},
                                {16, 32, false}};
    for (const Image& want : expected) {
        SCOPED_TRACE(testing::Message() << want.size << " px, " << want.bits << " bits");
        // Width and height are one byte each, read together with the width in the low half; the
        // colour count and a reserved byte come next.
        const WORD widthAndHeight = in.Word();
        const WORD colours = in.Word();
        EXPECT_EQ(in.Word(), 1u);  // planes
        EXPECT_EQ(in.Word(), unsigned(want.bits));
        const DWORD bytes = in.Dword();
        const WORD id = in.Word();
        // A side of 256 does not fit in a byte and is stored as 0. A side of 48 gives the word
        // 0x3030.
        const int side = want.size == 256 ? 0 : want.size;
        EXPECT_EQ(widthAndHeight, WORD(side | side << 8));
        // 16 colours for 4 bits; from 8 bits on the count does not fit in the byte and is 0.
        EXPECT_EQ(colours & 0xFF, want.bits == 4 ? 16u : 0u);

        // The directory holds the id of a separate RT_ICON resource, whose size must agree with
        // the byte count given beside it.
        const Resource image = Load(MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_NE(image.data, nullptr);
        EXPECT_EQ(image.size, bytes);
        if (want.png) {
            ASSERT_GE(image.size, 24u);
            EXPECT_EQ(std::memcmp(image.data, "\x89PNG\r\n\x1a\n", 8), 0);
            // The 8-byte signature, the chunk's length and its type, 4 bytes each, come before the
            // fields.
            const BYTE* ihdr = image.data + 16;  // width, height, depth, colour type
            // PNG numbers are big-endian: 256 is 00 00 01 00, so the last two of the four bytes
            // are combined.
            EXPECT_EQ(ihdr[3] | ihdr[2] << 8, 256);
            EXPECT_EQ(ihdr[7] | ihdr[6] << 8, 256);
            EXPECT_EQ(ihdr[8], 8);  // bits per channel
            EXPECT_EQ(ihdr[9], 6);  // RGBA
        } else {
            Bytes header(image.data, image.size);
            // These images start directly with a BITMAPINFOHEADER, 40 bytes long, with no file
            // header before it.
            EXPECT_EQ(header.Dword(), 40u);
            EXPECT_EQ(header.Dword(), DWORD(want.size));
            EXPECT_EQ(header.Dword(), DWORD(want.size * 2));  // colour rows and mask rows
            EXPECT_EQ(header.Word(), 1u);
            EXPECT_EQ(header.Word(), unsigned(want.bits));
        }
    }
}

TEST(Resources, LoadIconGivesTheSharedIconOfTheSystemSize) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    // Loading again, here through a null module, must give the same handle and not a second icon.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME)), icon);
    EXPECT_TRUE(DestroyIcon(icon));  // shared: stays valid
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME)), icon);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
}

TEST(Resources, ManifestAsksForCommonControlsSixAsInvokerAndDpiAwareness) {
    const Resource manifest =
        Load(MAKEINTRESOURCEW(CREATEPROCESS_MANIFEST_RESOURCE_ID), RT_MANIFEST);
    ASSERT_NE(manifest.data, nullptr);
    // The size is passed because the manifest's bytes need not end in a NUL.
    const std::string xml(reinterpret_cast<const char*>(manifest.data), manifest.size);
    for (const char* needle :
         {"manifestVersion=\"1.0\"", "type=\"win32\"", "name=\"Microsoft.Windows.Common-Controls\"",
          "version=\"6.0.0.0\"", "processorArchitecture=\"x86\"",
          "publicKeyToken=\"6595b64144ccf1df\"", "language=\"*\"", "level=\"asInvoker\"",
          "uiAccess=\"false\"", ">true</dpiAware>"}) {
        // Plain text search, so the order of elements does not matter, but the spelling and quotes
        // must match exactly.
        EXPECT_NE(xml.find(needle), std::string::npos) << needle;
    }
}

TEST(Resources, VersionBlockNamesTheProjectVersion) {
    // The version the project declares, as the build wrote it for the resource script.
    const WORD numbers[] = {PALIMP_VERSION_NUMBERS};
    const std::string text = PALIMP_VERSION_TEXT;
    // Widens one char at a time, which is right for ASCII text.
    const std::u16string expected(text.begin(), text.end());
    const Resource version = Load(MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
    ASSERT_NE(version.data, nullptr);
    Bytes in(version.data, version.size);
    const WORD length = in.Word();
    EXPECT_LE(length, version.size);
    EXPECT_EQ(in.Word(), sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(in.Word(), 0u);  // binary
    EXPECT_TRUE(in.String() == u"VS_VERSION_INFO");
    // The three words and the 16-unit key take 6 + 32 = 38 bytes, so the fixed block starts at 40.
    in.AlignDword();
    VS_FIXEDFILEINFO fixed{};
    // memcpy goes around the cursor's own bounds check, so the range is checked here first.
    ASSERT_LE(in.Offset() + sizeof fixed, version.size);
    std::memcpy(&fixed, version.data + in.Offset(), sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // Two 16-bit numbers go in each DWORD, the first in the high half: 1, 2, 3, 4 would give
    // 0x00010002 and 0x00030004.
    const DWORD versionMS = DWORD(numbers[0]) << 16 | numbers[1];
    const DWORD versionLS = DWORD(numbers[2]) << 16 | numbers[3];
    EXPECT_EQ(fixed.dwFileVersionMS, versionMS);
    EXPECT_EQ(fixed.dwFileVersionLS, versionLS);
    EXPECT_EQ(fixed.dwProductVersionMS, versionMS);
    EXPECT_EQ(fixed.dwProductVersionLS, versionLS);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, DWORD(VOS__WINDOWS32));
    EXPECT_EQ(fixed.dwFileType, DWORD(VFT_APP));

    // The string table and the translation, found by their UTF-16 texts.
    const std::u16string all(reinterpret_cast<const char16_t*>(version.data), version.size / 2);
    // Searching for the key with its NUL keeps a longer name that begins with the key from
    // matching. The value runs to the next NUL, and "<missing>" makes the comparison fail when the
    // key is not there.
    auto valueOf = [&](std::u16string key) {
        const size_t at = all.find(key + u'\0');
        if (at == std::u16string::npos) return std::u16string(u"<missing>");
        size_t start = at + key.size() + 1;
        while (start < all.size() && all[start] == 0) ++start;  // padding
        return std::u16string(all.c_str() + start);
    };
    EXPECT_NE(all.find(u"040904e4"), std::u16string::npos);
    EXPECT_TRUE(valueOf(u"FileVersion") == expected);
    EXPECT_TRUE(valueOf(u"ProductVersion") == expected);
    EXPECT_TRUE(valueOf(u"InternalName") == u"PalimpApp");
    EXPECT_TRUE(valueOf(u"OriginalFilename") == u"PalimpApp");
    const size_t translation = all.find(std::u16string(u"Translation") + u'\0');
    ASSERT_NE(translation, std::u16string::npos);
    // "Translation" is 11 units and its NUL makes 12; the padding after it is skipped next.
    size_t value = translation + 12;
    while (value < all.size() && all[value] == 0) ++value;
    ASSERT_LT(value + 1, all.size());
    // Language and code page, the same pair that the string table's key 040904e4 spells out.
    EXPECT_EQ(all[value], 0x0409);
    EXPECT_EQ(all[value + 1], 0x04E4);
}

TEST(Resources, LookupsThatFailAnswerWithoutCrashing) {
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(4242), RT_DIALOG), nullptr);
    // Read straight after the failing call, before another call can change it. Here the type
    // exists but the name does not; below, the type itself is absent.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_ACCELERATOR), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(FindResourceW(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCEW(102), RT_DIALOG),
              nullptr);
    // A name written as "#102" means the ordinal 102, so both lookups must find the same entry.
    EXPECT_EQ(FindResourceW(nullptr, u"#102", RT_DIALOG),
              FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_DIALOG));
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(0x10)), 0u);
    // Null goes in and null comes out, so a failed lookup can pass through LoadResource and
    // LockResource and be checked at the end.
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}
