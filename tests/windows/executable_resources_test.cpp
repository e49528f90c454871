// The resources inside the built PalimpApp.exe, read by Windows itself: the module is loaded
// as a data file and its resources are found, loaded and read with the system's own
// functions (FindResourceW, LoadStringW, GetFileVersionInfoW, VerQueryValueW).
//
// Usage: palimp_executable_tests PATH\TO\PalimpApp.exe [gtest options]
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// Loads a built executable without running it and compares what the system's resource calls return
// with fixed values. main turns the command-line path into this global before any test starts;
// SetUp then maps the file afresh for each test and TearDown releases it. Load copies a resource's
// bytes out of the module, and At reads fields from that copy by offset. The version test works
// from the path instead, since the version functions open the file themselves.
std::wstring g_exePath;

class ExecutableResources : public testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, the program's code does not run and its imports are not resolved, so its
        // architecture need not match that of the test.
        m_hModule = ::LoadLibraryExW(g_exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_hModule, nullptr) << "cannot load the program as data";
    }
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but still runs TearDown, so the handle can
        // be null here.
        if (m_hModule != nullptr) ::FreeLibrary(m_hModule);
    }

    // A missing resource comes back as an empty vector, so callers check the size before they rely
    // on offsets. The copy stays valid after the module is freed.
    std::vector<BYTE> Load(LPCWSTR name, LPCWSTR type) const {
        HRSRC hInfo = ::FindResourceW(m_hModule, name, type);
        if (hInfo == nullptr) return {};
        const BYTE* data =
            static_cast<const BYTE*>(::LockResource(::LoadResource(m_hModule, hInfo)));
        if (data == nullptr) return {};
        return std::vector<BYTE>(data, data + ::SizeofResource(m_hModule, hInfo));
    }

    HMODULE m_hModule = nullptr;
};

// Copies with memcpy because fields may be unaligned: the first icon entry's DWORD size lies at
// offset 6 + 8 = 14. A read past the end records a non-fatal failure and returns zero, so the test
// goes on.
template <class T>
T At(const std::vector<BYTE>& bytes, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    else
        ADD_FAILURE() << "read past the end of the resource at " << offset;
    return value;
}

}  // namespace

TEST_F(ExecutableResources, IconGroupHoldsThirteenImagesInOrder) {
    const std::vector<BYTE> group = Load(MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    EXPECT_EQ(At<WORD>(group, 2), 1u);  // icons
    // Fatal, because the loop below reads exactly this many entries.
    ASSERT_EQ(At<WORD>(group, 4), 13u);
    struct Image {
        int side, bits;
        bool png;
    };
    const Image expected[13] = {{48, 4, false},  {32, 4, false},  {24, 4, false},  {16, 4, false},
                                {48, 8, false},  {32, 8, false},  {24, 8, false},  {16, 8, false},
                                {256, 32, true}, {48, 32, false}, {32, 32, false}, {24, 32, false},
                                {16, 32, false}};
    for (int i = 0; i < 13; ++i) {
        const Image& want = expected[i];
        SCOPED_TRACE(testing::Message() << "image " << i + 1);
        // Entries follow a 6-byte header and take 14 bytes each, so the ninth (i = 8) starts at 6
        // + 112 = 118.
        const size_t entry = 6 + 14 * static_cast<size_t>(i);  // GRPICONDIRENTRY
        // Width and height are single bytes, so 256 does not fit and is stored as 0.
        const int side = want.side == 256 ? 0 : want.side;
        EXPECT_EQ(At<BYTE>(group, entry), side);
        EXPECT_EQ(At<BYTE>(group, entry + 1), side);
        EXPECT_EQ(At<BYTE>(group, entry + 2), want.bits == 4 ? 16 : 0);
        EXPECT_EQ(At<WORD>(group, entry + 6), want.bits);
        // The group holds only the directory; the last WORD of an entry is the ID of the separate
        // RT_ICON resource with the pixels.
        const std::vector<BYTE> image =
            Load(MAKEINTRESOURCEW(At<WORD>(group, entry + 12)), RT_ICON);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image.size(), At<DWORD>(group, entry + 8));
        if (want.png) {
            // 8 bytes of signature, 8 of chunk length and type, and 8 of width and height put the
            // bit depth at 24 and the colour type at 25.
            ASSERT_GE(image.size(), 26u);
            EXPECT_EQ(std::memcmp(image.data(), "\x89PNG\r\n\x1a\n", 8), 0);
            EXPECT_EQ(image[24], 8);  // bits per channel
            EXPECT_EQ(image[25], 6);  // RGBA
        } else {
            const auto header = At<BITMAPINFOHEADER>(image, 0);
            EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
            EXPECT_EQ(header.biWidth, want.side);
            EXPECT_EQ(header.biHeight, 2 * want.side);  // the colour rows and the mask rows
            EXPECT_EQ(header.biBitCount, want.bits);
        }
    }
}

TEST_F(ExecutableResources, ManifestAsksForCommonControlsSixAsInvokerAndDpiAwareness) {
    const std::vector<BYTE> manifest = Load(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());
    const std::string xml(manifest.begin(), manifest.end());
    // Plain substring search: attribute order does not matter, but spelling, case and quotes do.
    for (const char* needle :
         {"manifestVersion=\"1.0\"", "type=\"win32\"", "name=\"Microsoft.Windows.Common-Controls\"",
          "version=\"6.0.0.0\"", "processorArchitecture=\"x86\"",
          "publicKeyToken=\"6595b64144ccf1df\"", "language=\"*\"", "level=\"asInvoker\"",
          "uiAccess=\"false\"", ">true</dpiAware>"})
        EXPECT_NE(xml.find(needle), std::string::npos) << needle;
}

TEST_F(ExecutableResources, VersionBlockAsTheSystemReadsIt) {
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(g_exePath.c_str(), &handle);
    ASSERT_GT(size, 0u);
    // VerQueryValueW returns pointers into this buffer, so it must outlive fixed, translation and
    // value.
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(g_exePath.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, 4u);
    // Language and code page; the same pair in hex, 040904e4, names the string table queried
    // below.
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);

    struct Field {
        const wchar_t* name;
        const wchar_t* value;
    };
    for (const Field& field :
         {Field{L"FileVersion", L"1.0.0.1"}, Field{L"ProductVersion", L"1.0.0.1"},
          Field{L"InternalName", L"PalimpApp.exe"}, Field{L"OriginalFilename", L"PalimpApp.exe"}}) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + field.name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(
            ::VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
            << "no field " << testing::PrintToString(std::wstring(field.name));
        EXPECT_EQ(std::wstring(value), field.value);
    }
}

TEST_F(ExecutableResources, DialogAndAboutString) {
    const std::vector<BYTE> dialog = Load(MAKEINTRESOURCEW(IDD_PALIMPAPP_DIALOG), RT_DIALOG);
    // 26 bytes is the fixed part of the extended template, up to and including the dialog's
    // position and size.
    ASSERT_GE(dialog.size(), 26u);
    EXPECT_EQ(At<WORD>(dialog, 0), 1u);       // DLGTEMPLATEEX version
    EXPECT_EQ(At<WORD>(dialog, 2), 0xFFFFu);  // and signature
    EXPECT_EQ(At<WORD>(dialog, 16), 8u);      // two group boxes, four edit boxes, two buttons
    EXPECT_TRUE(At<DWORD>(dialog, 12) & WS_SYSMENU);

    wchar_t text[64] = {};
    // The returned length leaves out the terminating null.
    EXPECT_EQ(::LoadStringW(m_hModule, IDS_ABOUTBOX, text, 64), 19);
    EXPECT_EQ(std::wstring(text), L"&About PalimpApp...");
}

int main(int argc, char** argv) {
    // Takes the gtest options out of argv, so this must come before argv[1] is read as the path.
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PalimpApp.exe [gtest options]\n", argv[0]);
        return 2;
    }
    // With -1 as input length the count includes the terminating null: "a.exe" gives 6, and the
    // last resize cuts it to 5.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
    g_exePath.resize(static_cast<size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, g_exePath.data(), length);
    g_exePath.resize(static_cast<size_t>(length - 1));
    return RUN_ALL_TESTS();
}
