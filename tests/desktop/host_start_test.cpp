// The desktop host opens a window only where one can be seen: without a window system that
// answers, SDL's drivers that draw nowhere are refused unless SDL_VIDEODRIVER names them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "host/sdl/sdl_host.h"
#include "support/fixture.h"

namespace {

// Sets an environment variable (or unsets it: nullptr) for as long as this lives.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class HostStartTest : public TessaroTest {};

TEST_F(HostStartTest, OpensOnlyAWindowThatCanBeSeen) {
    struct Case {
        const char* driver;  // SDL_VIDEODRIVER, nullptr: unset
        bool opens;
    };
    const Case cases[] = {{nullptr, false}, {"offscreen", true}, {"dummy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver != nullptr ? c.driver : "no driver asked for");
        // A display no server listens on, and no Wayland compositor.
        const ScopedEnv display("DISPLAY", ":32000");
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        const ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        const ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
        const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "disabled:");  // no desktop session either
        std::string error;
        WindowPlacement placement;
        std::unique_ptr<Host> host = create_sdl_host(DesktopOptions{}, &placement, &error);
        EXPECT_EQ(host != nullptr, c.opens) << error;
        if (!c.opens) {
            EXPECT_EQ(error, "no window system answered (DISPLAY is \":32000\")");
        }
    }
}

}  // namespace
