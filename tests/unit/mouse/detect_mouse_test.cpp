// The mouse bring-up on every display: the BIOS video-mode byte the driver sees while it resets
// and the byte afterwards, the handler and its mask, the limits, and the option letter K.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "input/records/mouse.h"
#include "platform/devices/mouse_driver.h"
#include "platform/machine.h"
#include "platform/services/bios.h"
#include "support/fixture.h"
#include "support/mouse_calls.h"

namespace {

constexpr int unchanged = -1;

struct DisplayCase {
    const char* name;
    Machine machine;
    const char* letter;
    int mode_while_reset;  // the byte the driver finds; unchanged: the mode's own byte
    int right, bottom;     // the limits in driver units
};

// Hercules leaves the BIOS byte at the text mode, and MCGA 640 x 480 has a number the driver of
// the time did not know; AT&T and MCGA 640 x 200 already read 6. The game's screen is at most
// 640 x 350, so the limits stop there on the larger screens.
const DisplayCase display_cases[] = {
    {"vga", Machine::vga, "D", unchanged, 635, 338},
    {"ega", Machine::ega, "E", unchanged, 635, 338},
    {"ega64", Machine::ega64, "L", unchanged, 635, 188},
    {"egamono", Machine::egamono, "N", unchanged, 635, 338},
    {"cga_320", Machine::cga, "C", unchanged, 630, 188},
    {"cga_640", Machine::cga, "G", unchanged, 635, 188},
    {"mcga_640x200", Machine::mcga, "M", 6, 635, 188},
    {"mcga_640x480", Machine::mcga, "Q", 15, 635, 338},
    {"hercules", Machine::herc, "H", 6, 635, 336},
    {"att", Machine::att, "A", 6, 635, 188},
};

std::vector<char*> argv_of(std::vector<std::string>& storage) {
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

class DetectMouse : public TessaroTest, public ::testing::WithParamInterface<DisplayCase> {
  protected:
    // init_display for the case's display, then detect_mouse with the same command line.
    void bring_up(const std::string& letter, bool driver) {
        machine_options.machine = GetParam().machine;
        machine_options.mouse_driver = driver;
        storage_ = {"TESSARO", letter};
        std::vector<char*> argv = argv_of(storage_);
        init_display(2, argv.data());
        mode_before_ = bios_video_mode();
        detect_mouse(2, argv.data());
    }
    std::vector<std::string> storage_;
    uint8_t mode_before_ = 0;
};

TEST_P(DetectMouse, TheDriverSeesItsModeWhileResettingAndTheByteComesBack) {
    const DisplayCase& c = GetParam();
    bring_up(c.letter, true);
    const int expected = c.mode_while_reset == unchanged ? mode_before_ : c.mode_while_reset;
    EXPECT_EQ(mouse_driver_reset_mode(), expected);
    EXPECT_EQ(bios_video_mode(), mode_before_);
    EXPECT_TRUE(mouse_installed);
    EXPECT_EQ(game_settings.mouse_on, 1);
    EXPECT_EQ(mouse_status->driver_present, 0xFFFF);
    EXPECT_EQ(mouse_limits.left, 0);
    EXPECT_EQ(mouse_limits.top, 0);
    EXPECT_EQ(mouse_limits.right, c.right);
    EXPECT_EQ(mouse_limits.bottom, c.bottom);
    EXPECT_FALSE(mouse_pointer_visible()) << "the reset leaves the pointer hidden";

    // The driver holds the pointer to the limits.
    driver_call(4, 0x7FFF, 0x7FFF);
    MouseRegs at = driver_call(3);
    EXPECT_EQ(at.cx, c.right);
    EXPECT_EQ(at.dx, c.bottom);
    driver_call(4, 0x8000, 0x8000);
    at = driver_call(3);
    EXPECT_EQ(at.cx, 0);
    EXPECT_EQ(at.dx, 0);

    // The handler takes every button event and no movement; a report of two buttons is their OR.
    mouse_event->condition = 0;
    mouse_driver_move(40, 30);
    EXPECT_EQ(mouse_event->condition, 0);
    mouse_driver_buttons(0x03);
    EXPECT_EQ(mouse_event->condition, 0x0A);
    EXPECT_EQ(mouse_event->buttons, 0x03);
    EXPECT_EQ(mouse_event->x, 40 * display_profile.x_scale);
    EXPECT_EQ(mouse_event->y, 30);
    mouse_driver_buttons(0x00);
    EXPECT_EQ(mouse_event->condition, 0x14);
}

TEST_P(DetectMouse, WithoutADriverTheKeyboardPlaysAndTheByteIsKept) {
    bring_up(GetParam().letter, false);
    EXPECT_EQ(bios_video_mode(), mode_before_);
    EXPECT_FALSE(mouse_installed);
    EXPECT_EQ(game_settings.mouse_on, 0);
    EXPECT_EQ(mouse_status->driver_present, 0);
}

// K or k as the option letter: not one driver call, though a driver is there.
TEST_P(DetectMouse, OptionKCallsNoDriverFunction) {
    for (const char* letter : {"K", "k"}) {
        SCOPED_TRACE(letter);
        reset_everything();
        game_settings.mouse_on = 1;
        bring_up(letter, true);
        EXPECT_EQ(mouse_driver_reset_mode(), no_reset_yet);
        EXPECT_FALSE(mouse_handler_installed());
        EXPECT_FALSE(mouse_installed);
        EXPECT_EQ(game_settings.mouse_on, 0);
        EXPECT_EQ(bios_video_mode(), mode_before_);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, DetectMouse, ::testing::ValuesIn(display_cases), CaseName());

}  // namespace
