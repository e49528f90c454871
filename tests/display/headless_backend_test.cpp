// The headless backend and PNG output: frames kept in memory, no events, its own
// clipboard, and PNG files that read back (through libpng) to the pixels written, for a
// bare frame and for the pixels of a window and of a child.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "display/backend.h"
#include "win32/host.h"

namespace {

// Returns false when libpng cannot open or parse the header, or cannot decode the rows. In the
// second case the frame already has its new size, so callers use it only after a true result.
bool ReadPng(const std::string& path, display::Frame& frame) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the begin call, which fills in the file's own format. On a little-endian machine
    // the bytes B, G, R, A read as one 0xAARRGGBB value, so pixels compare directly with the frame
    // that was written.
    image.format = PNG_FORMAT_BGRA;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    // A row stride of 0 means tightly packed rows, which matches the width * height buffer. No
    // background colour is given because alpha is kept.
    const bool ok = png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The process id keeps test runs going on at the same time from overwriting each other's files.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("palimp-") + std::to_string(getpid()) + "-" + name))
        .string();
}

// Counts events, so a test can prove that none arrived rather than trust the return value of the
// wait alone.
class NullSink : public display::EventSink {
public:
    void OnEvent(const display::Event&) override { ++count; }
    int count = 0;
};

TEST(HeadlessBackend, KeepsFramesDeliversNothingAndHasItsOwnClipboard) {
    auto backend = display::CreateHeadlessBackend();
    EXPECT_STREQ(backend->Name(), "headless");
    EXPECT_FALSE(backend->HasRealInput());
    display::WindowFrame frame;
    frame.id = 7;
    frame.title = "PalimpApp";
    frame.x = 30;
    frame.y = 40;
    frame.pixels = display::Frame{2, 1, {0xFF112233u, 0xFF445566u}};
    backend->Present(frame);
    const display::WindowFrame* last = backend->LastFrame(7);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->title, "PalimpApp");
    EXPECT_EQ(last->pixels.pixels, frame.pixels.pixels);
    int x = 0, y = 0;
    EXPECT_TRUE(backend->Position(7, x, y));
    EXPECT_EQ(x, 30);
    NullSink sink;
    EXPECT_FALSE(backend->WaitEvents(0, sink));
    EXPECT_EQ(sink.count, 0);
    backend->Destroy(7);
    EXPECT_EQ(backend->LastFrame(7), nullptr);
    EXPECT_FALSE(backend->Position(7, x, y));

    std::string text;
    // Has to run before the first set: it shows that an unfilled clipboard reports failure.
    EXPECT_FALSE(backend->GetClipboardText(text));
    // The two bytes C3 A9 are one UTF-8 letter; they must come back unchanged.
    EXPECT_TRUE(backend->SetClipboardText("h\xC3\xA9llo"));
    EXPECT_TRUE(backend->GetClipboardText(text));
    EXPECT_EQ(text, "h\xC3\xA9llo");
}

TEST(PngWriter, RoundTripsEveryChannelAndRefusesBadFrames) {
    // Full red, green and blue each stand alone, so swapped channels would show; 0x80FFFFFF does
    // the same for lost or premultiplied alpha.
    display::Frame frame{
        3, 2, {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu, 0xFF123456u}};
    const std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(display::WritePng(frame, path));
    display::Frame back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, frame.pixels);
    std::filesystem::remove(path);

    EXPECT_FALSE(display::WritePng(display::Frame{2, 2, {1, 2, 3}}, path));  // too few pixels
    EXPECT_FALSE(display::WritePng(display::Frame{0, 0, {}}, path));
    EXPECT_FALSE(display::WritePng(frame, "/nonexistent-dir/x.png"));
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(WindowPng, WritesAWindowOrAChildsPartOfIt) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // A system colour serves as a class brush when passed as its index plus one, since a null
    // brush means no erasing.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
    wc.lpszClassName = u"PngTestWindow";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND top = CreateWindowExW(0, u"PngTestWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40,
                               nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"PngTestWindow", u"", WS_CHILD | WS_VISIBLE, 10, 5, 20, 10,
                                 top, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // Painting comes before SetPixel, because a later erase would cover the red pixel.
    UpdateWindow(top);  // each erased with its class brush
    HDC hdc = GetDC(child);
    SetPixel(hdc, 0, 0, RGB(255, 0, 0));
    ReleaseDC(child, hdc);

    const std::string whole = TempPath("whole.png"), part = TempPath("part.png");
    ASSERT_TRUE(win32host::WriteWindowPng(top, whole.c_str()));
    ASSERT_TRUE(win32host::WriteWindowPng(child, part.c_str()));
    display::Frame a, b;
    ASSERT_TRUE(ReadPng(whole, a));
    ASSERT_TRUE(ReadPng(part, b));
    EXPECT_EQ(a.width, 60);
    EXPECT_EQ(b.width, 20);
    EXPECT_EQ(b.height, 10);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // A COLORREF keeps red in its low byte, while a frame pixel has it in bits 16 to 23, so the
    // channels are moved and full alpha is added.
    const uint32_t facePixel =
        0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    EXPECT_EQ(a.pixels[0], facePixel);
    // The child sits at (10, 5) in a borderless window 60 wide, so its first pixel is number 5 *
    // 60 + 10 = 310 of the whole picture.
    EXPECT_EQ(a.pixels[5 * 60 + 10], 0xFFFF0000u);
    // In the child's own picture the same pixel is number 0, as the child's corner is the origin
    // there.
    EXPECT_EQ(b.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(b.pixels[1], facePixel);
    std::filesystem::remove(whole);
    std::filesystem::remove(part);

    DestroyWindow(child);
    EXPECT_FALSE(win32host::WriteWindowPng(child, part.c_str()));
    EXPECT_FALSE(win32host::WriteWindowPng(top, nullptr));
    win32host::ResetDesktop();
}

}  // namespace
