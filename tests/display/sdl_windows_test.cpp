// The SDL backend's windows on a real X server without a window manager (an Xvfb of the
// test's own): a menu opens and closes while its owner keeps the keyboard, and SDL's
// wake-up message to a window that has just gone does not end the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/backend.h"
#include "display/own_x_server.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using display_test::OwnXServer;

struct Collect final : display::EventSink {
    std::vector<display::Event> events;
    void OnEvent(const display::Event& e) override { events.push_back(e); }
};

// The SDL backend on a server of the test's own, and a connection of the test's own to
// look at the server with.
class SdlWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server_.Display().empty()) << "Xvfb did not start (scripts/install-deps.sh)";
        setenv("DISPLAY", server_.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        x_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override {
        sdl_.reset();
        if (x_) XCloseDisplay(x_);
        unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }
    void StartBackend() {
        std::string why;
        sdl_ = display::CreateSdlBackend(&why);
        ASSERT_NE(sdl_, nullptr) << why;
    }
    static display::WindowFrame Frame(uint64_t id, const char* title, int width, int height,
                                      uint32_t colour) {
        display::WindowFrame frame;
        frame.id = id;
        frame.title = title;
        frame.pixels.width = width;
        frame.pixels.height = height;
        frame.pixels.pixels.assign(static_cast<size_t>(width) * height, colour);
        return frame;
    }
    // The X window of the SDL window titled `title`; 0 when there is none.
    static Window XWindowOf(const char* title) {
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (!w || std::strcmp(SDL_GetWindowTitle(w), title) != 0) continue;
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
                return info.info.x11.window;
        }
        return 0;
    }
    Window Focus() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_, &focus, &revert);
        return focus;
    }
    // The colour the screen shows at a point (0xRRGGBB).
    unsigned long ScreenAt(int x, int y) const {
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // The backend's events for a while.
    std::vector<display::Event> EventsFor(int ms) {
        Collect got;
        for (int waited = 0; waited < ms; waited += 50) sdl_->WaitEvents(50, got);
        return got.events;
    }
    static int FocusEvents(const std::vector<display::Event>& events) {
        int n = 0;
        for (const display::Event& e : events)
            n += e.type == display::EventType::FocusGained ||
                 e.type == display::EventType::FocusLost;
        return n;
    }

    OwnXServer server_;
    Display* x_ = nullptr;
    std::unique_ptr<display::Backend> sdl_;
};

TEST_F(SdlWindows, AMenuOpensAndClosesWhileItsOwnerKeepsTheKeyboard) {
#ifdef PALIMP_LSAN
    __lsan::ScopedDisabler desktopLibraries;
#endif
    StartBackend();
    sdl_->Present(Frame(1, "owner", 200, 100, 0xFFFFFFFFu));
    const Window owner = XWindowOf("owner");
    ASSERT_NE(owner, 0u);
    // Without a window manager SDL hands a new main window the keyboard itself.
    bool ownerHasIt = false;
    for (int tries = 0; tries < 60 && !ownerHasIt; ++tries) {
        Collect got;
        sdl_->WaitEvents(50, got);
        ownerHasIt = Focus() == owner;
    }
    ASSERT_TRUE(ownerHasIt);
    EventsFor(200);  // what the desktop sent as the window appeared

    display::WindowFrame menu = Frame(2, "menu", 50, 40, 0xFFFF0000u);
    menu.popup = true;
    menu.owner = 1;
    menu.x = 300;
    menu.y = 200;
    sdl_->Present(menu);
    ASSERT_NE(XWindowOf("menu"), 0u);
    bool shown = false;
    std::vector<display::Event> opening;
    for (int tries = 0; tries < 60 && !shown; ++tries) {
        Collect got;
        sdl_->WaitEvents(50, got);
        opening.insert(opening.end(), got.events.begin(), got.events.end());
        shown = ScreenAt(320, 220) == 0xFF0000;
    }
    EXPECT_TRUE(shown) << "the menu never showed on the screen";
    const std::vector<display::Event> open = EventsFor(300);
    opening.insert(opening.end(), open.begin(), open.end());
    EXPECT_EQ(FocusEvents(opening), 0);
    EXPECT_EQ(Focus(), owner);

    sdl_->Destroy(2);
    const std::vector<display::Event> closing = EventsFor(300);
    EXPECT_EQ(FocusEvents(closing), 0);
    EXPECT_EQ(Focus(), owner);
    EXPECT_NE(ScreenAt(320, 220), 0xFF0000u);
    sdl_->Destroy(1);
}

int g_errors = 0;  // errors that reached the handler installed before the backend
int CountError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

TEST_F(SdlWindows, AMessageToAWindowThatIsGoneIsNoErrorOthersStillAre) {
#ifdef PALIMP_LSAN
    __lsan::ScopedDisabler desktopLibraries;
#endif
    XSetErrorHandler(CountError);
    g_errors = 0;
    StartBackend();
    sdl_->Present(Frame(1, "owner", 200, 100, 0xFFFFFFFFu));
    EventsFor(100);

    // A window of the test's connection, gone: what SDL's wake-up can meet.
    const Window gone = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x_, gone);
    XSync(x_, False);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.message_type = XInternAtom(x_, "_SDL_WAKEUP", False);
    wake.xclient.format = 8;
    XSendEvent(x_, gone, False, NoEventMask, &wake);
    XSync(x_, False);
    EXPECT_EQ(g_errors, 0);  // Xlib's own handler would have ended the program here

    // Any other error still reaches the handler before.
    XMapWindow(x_, gone);
    XSync(x_, False);
    EXPECT_EQ(g_errors, 1);
    sdl_->Destroy(1);
}

}  // namespace
