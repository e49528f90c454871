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
        const char* name;     // the backend made, or nullptr for none
    } cases[] = {
        {"headless", "headless"},
        {nullptr, "headless"},  // no display: headless, and a reason
        {"sdl", nullptr},       // asked for and impossible: nothing, and a reason
    };
    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    for (const auto& c : cases) {
        ScopedEnv setting("PALIMP_DISPLAY", c.setting);
        std::string why;
        auto backend = display::CreateBackend(&why);
        if (!c.name) {
            EXPECT_EQ(backend, nullptr);
            EXPECT_FALSE(why.empty());
            continue;
        }
        ASSERT_NE(backend, nullptr) << (c.setting ? c.setting : "(unset)");
        EXPECT_STREQ(backend->Name(), c.name);
        if (!c.setting) {
            EXPECT_NE(why.find("DISPLAY"), std::string::npos);
        }
    }
}

}  // namespace
