// The SDL backend on a real X server (an Xvfb of the test's own): an input method's SDL
// text-editing and text-input events, injected into SDL's queue, arrive as the display's
// composition and text events of the window they belong to.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/backend.h"
#include "display/own_x_server.h"

namespace {

using display_test::OwnXServer;

struct Collect final : display::EventSink {
    std::vector<display::Event> events;
    void OnEvent(const display::Event& e) override { events.push_back(e); }
};

// The SDL id of the real window titled `title`.
Uint32 SdlIdOf(const char* title) {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (std::strcmp(SDL_GetWindowTitle(w), title) == 0) return id;
    return 0;
}

TEST(SdlTextEvents, AnInputMethodsEventsArriveForTheirWindow) {
#ifdef PALIMP_LSAN
    // The desktop's libraries that SDL loads (D-Bus, the X client libraries) keep memory to
    // the end; leaks of our code are the other tests' to find.
    __lsan::ScopedDisabler desktopLibraries;
#endif
    OwnXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start (scripts/install-deps.sh)";
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string why;
    std::unique_ptr<display::Backend> sdl = display::CreateSdlBackend(&why);
    ASSERT_NE(sdl, nullptr) << why;

    display::WindowFrame frame;
    frame.id = 7;
    frame.title = "composing";
    frame.pixels.width = 40;
    frame.pixels.height = 20;
    frame.pixels.pixels.assign(40 * 20, 0xFFFFFFFFu);
    sdl->Present(frame);
    const Uint32 sdlId = SdlIdOf("composing");
    ASSERT_NE(sdlId, 0u);
    Collect drain;  // what the desktop sent as the window appeared
    sdl->WaitEvents(50, drain);

    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    editing.edit.windowID = sdlId;
    std::strcpy(editing.edit.text, "ni");
    editing.edit.start = 2;
    editing.edit.length = 0;
    ASSERT_EQ(SDL_PushEvent(&editing), 1);
    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    input.text.windowID = sdlId;
    std::strcpy(input.text.text, "\xE4\xBD\xA0");  // 你
    ASSERT_EQ(SDL_PushEvent(&input), 1);
    // A composition too long for SDL_TEXTEDITING comes with its text on the heap.
    SDL_Event longer{};
    longer.type = SDL_TEXTEDITING_EXT;
    longer.editExt.windowID = sdlId;
    const std::string text(100, 'x');
    longer.editExt.text = static_cast<char*>(SDL_malloc(text.size() + 1));
    std::memcpy(longer.editExt.text, text.c_str(), text.size() + 1);
    longer.editExt.start = 100;
    ASSERT_EQ(SDL_PushEvent(&longer), 1);

    // The events come in one batch or more, among whatever the X server sends meanwhile.
    Collect got;
    std::vector<display::Event> text_events;
    for (int tries = 0; tries < 20 && text_events.size() < 3; ++tries) {
        got.events.clear();
        sdl->WaitEvents(100, got);
        for (const display::Event& e : got.events)
            if (e.type == display::EventType::TextEditing || e.type == display::EventType::Text)
                text_events.push_back(e);
    }
    ASSERT_EQ(text_events.size(), 3u);
    EXPECT_EQ(text_events[0].type, display::EventType::TextEditing);
    EXPECT_EQ(text_events[0].text, "ni");
    EXPECT_EQ(text_events[0].editStart, 2);
    EXPECT_EQ(text_events[1].type, display::EventType::Text);
    EXPECT_EQ(text_events[1].text, "\xE4\xBD\xA0");
    EXPECT_EQ(text_events[2].type, display::EventType::TextEditing);
    EXPECT_EQ(text_events[2].text, text);
    EXPECT_EQ(text_events[2].editStart, 100);
    for (const display::Event& e : text_events) EXPECT_EQ(e.window, 7u);

    // The candidate window's place is given for a window of the backend only.
    sdl->SetTextInputRect(7, 5, 6, 1, 13);
    sdl->SetTextInputRect(8, 5, 6, 1, 13);
    sdl->Destroy(7);
    sdl.reset();
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
