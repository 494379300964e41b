// The pop-up menu in mouse mode: the pointer's ranges narrowed to the items while it is open, the
// pointer placed at the bar, movement reported, the limits and the mask of play given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "input/records/mouse.h"
#include "platform/devices/mouse_driver.h"
#include "platform/graphics/graphics.h"
#include "support/fixture.h"
#include "support/mouse_calls.h"
#include "support/test_host.h"
#include "ui/records/popup_menu.h"

namespace {

struct Ranges {
    int left, top, right, bottom;
    bool operator==(const Ranges&) const = default;
};

// The driver's ranges, found by setting the position (no event) far off both ways; the pointer
// is put back where it was.
Ranges probe_ranges() {
    const MouseRegs was = driver_call(3);
    driver_call(4, 0x8000, 0x8000);
    const MouseRegs low = driver_call(3);
    driver_call(4, 0x7FFF, 0x7FFF);
    const MouseRegs high = driver_call(3);
    driver_call(4, was.cx, was.dx);
    return {low.cx, low.dx, high.cx, high.dx};
}

struct ScreenCase {
    const char* name;
    int driver, mode;
    int16_t x_scale;
    Ranges open;               // driver units while the menu is open
    int pointer_x, pointer_y;  // where the menu puts the pointer
    Ranges play;               // the limits of play
};

// Nine items, the first ten characters long: on 640 x 350 the box spans x 273..367 and y 116..214
// with rows from 122; on 320 x 200 x 113..207 and y 41..139 with rows from 47, x in two units a pixel.
const ScreenCase screen_cases[] = {
    {"vga_640x350", VGA, VGAMED, 1, {279, 122, 364, 211}, 361, 147, {0, 0, 635, 338}},
    {"cga_320x200", CGA, CGAC3, 2, {238, 47, 408, 136}, 402, 72, {0, 0, 630, 188}},
};

const char* const nine_items[] = {"  FIRST   ", "  TWO",   "  THREE", "  FOUR", "  FIVE",
                                  "  SIX",      "  SEVEN", "  EIGHT", "  NINE"};

class PopupMouse : public TessaroTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        const ScreenCase& c = GetParam();
        registerdriver(c.driver == VGA ? &ega_vga_driver : &cga_driver);
        int driver = c.driver;
        int mode = c.mode;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
        measure_screen();
        display_profile.graph_driver = static_cast<int16_t>(c.driver);
        display_profile.graph_mode = static_cast<int16_t>(c.mode);
        display_profile.x_scale = c.x_scale;
        char name[] = "TESSARO";
        char* argv[] = {name, nullptr};
        detect_mouse(1, argv);
        host_install(&host);
    }
    TestHost host;
};

HostEvent move_to(int x, int y) {
    HostEvent event;
    event.kind = HostEvent::Kind::mouse_move;
    event.x = x;
    event.y = y;
    return event;
}

TEST_P(PopupMouse, RangesNarrowToTheItemsAndComeBackOnClose) {
    const ScreenCase& c = GetParam();
    ASSERT_EQ(probe_ranges(), c.play);
    std::vector<Ranges> seen;
    std::vector<std::pair<int, int>> pointer;
    host.on_poll = [&] {
        seen.push_back(probe_ranges());
        const MouseRegs at = driver_call(3);
        pointer.emplace_back(at.cx, at.dx);
    };
    // The pointer moves onto row 5, then the left button goes down and up there.
    const int x = screen_metrics.center_x;
    const int y = c.open.top + 10 * 5 + 3;
    host.then({move_to(x, y)});
    host.then({TestHost::button(0, true, x, y)});
    host.then({TestHost::button(0, false, x, y)});
    int8_t selection = 2;
    const uint8_t result =
        popup_menu(nine_items, &selection, 9, screen_metrics.fg_color, screen_metrics.bg_color, 1);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(selection, 5);
    ASSERT_EQ(seen.size(), 3u);
    for (const Ranges& ranges : seen)
        EXPECT_EQ(ranges, c.open);
    EXPECT_EQ(pointer.front(), std::make_pair(c.pointer_x, c.pointer_y));

    // Play's limits and mask again: movement no longer reaches the record, buttons do.
    EXPECT_EQ(probe_ranges(), c.play);
    EXPECT_FALSE(mouse_pointer_visible()) << "every show had its hide";
    mouse_event->condition = 0;
    mouse_driver_move(20, 20);
    EXPECT_EQ(mouse_event->condition, 0);
    mouse_driver_button(MouseButton::right, true);
    EXPECT_EQ(mouse_event->condition, 0x08);
}

HostEvent button(int which, bool down, bool together = false) {
    HostEvent event = TestHost::button(which, down, screen_metrics.center_x, 0);
    event.together = together;
    return event;
}

struct ClickCase {
    const char* name;
    std::vector<std::vector<HostEvent>> polls;  // after the pointer moved onto row 7
    uint8_t result;
};

// Presses, the middle button and two buttons at once choose nothing; a left release chooses even
// with the right held, whose release the close then takes; a right release cancels anywhere.
TEST_P(PopupMouse, OnlyALeftOrRightReleaseEndsTheMenu) {
    const int left = 0, right = 1, middle = 2;
    const std::vector<ClickCase> cases = {
        {"presses_and_middle_then_left_release",
         {{button(left, true)},
          {button(middle, true)},
          {button(middle, false)},
          {button(right, true)},
          {button(left, false)},
          {button(right, false)}},
         7},
        {"both_then_right_click",
         {{button(left, true), button(right, true, true)},
          {button(left, false), button(right, false, true)},
          {button(right, true)},
          {button(right, false)}},
         255},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = screen_metrics.center_x;
        const int y = GetParam().open.top + 10 * 7;
        host.then({move_to(x, y)});
        for (std::vector<HostEvent> batch : c.polls) {
            for (HostEvent& event : batch) {
                event.x = x;
                event.y = y;
            }
            host.then(batch);
        }
        int8_t selection = 1;
        EXPECT_EQ(popup_menu(nine_items, &selection, 9, screen_metrics.fg_color, screen_metrics.bg_color, 1),
                  c.result);
        EXPECT_EQ(selection, c.result == 255 ? 1 : c.result);
        EXPECT_TRUE(host.batches.empty()) << "input left over";
        EXPECT_EQ(mouse_event->buttons, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupMouse, ::testing::ValuesIn(screen_cases), CaseName());

}  // namespace
