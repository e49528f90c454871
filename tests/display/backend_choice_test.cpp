// Choosing the backend: PALIMP_DISPLAY names it; without it, SDL only where a display is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "display/backend.h"

namespace {

// Sets (or, with nullptr, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(BackendChoice, FollowsTheSettingAndTheDisplay) {
    const struct {
        const char* setting;  // PALIMP_DISPLAY
        const char* driver;   // SDL_VIDEODRIVER
        const char* name;     // the backend made, or nullptr for none
        const char* reason;   // a text the reason holds, or nullptr for no reason asked
    } cases[] = {
        {"headless", "offscreen", "headless", nullptr},
        {nullptr, "offscreen", "headless", "DISPLAY"},  // no display: headless, and a reason
        {"", nullptr, "headless", "DISPLAY"},           // empty is unset
        // Asked for and impossible: nothing, and a reason.
        {"sdl", "offscreen", nullptr, "PALIMP_DISPLAY=sdl"},
        {"sdl", nullptr, nullptr, "DISPLAY"},  // SDL is not even started without a display
        // A value that names no backend is refused with the choices, never taken as unset.
        {"bogus", nullptr, nullptr, "PALIMP_DISPLAY=headless"},
        {"SDL", nullptr, nullptr, "PALIMP_DISPLAY=sdl"},
    };
    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    for (const auto& c : cases) {
        const std::string label = c.setting ? c.setting : "(unset)";
        ScopedEnv setting("PALIMP_DISPLAY", c.setting);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        std::string why;
        auto backend = display::CreateBackend(&why);
        if (!c.name) {
            EXPECT_EQ(backend, nullptr) << label;
        } else {
            ASSERT_NE(backend, nullptr) << label;
            EXPECT_STREQ(backend->Name(), c.name) << label;
        }
        if (c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << label << ": " << why;
        }
    }
}

}  // namespace
