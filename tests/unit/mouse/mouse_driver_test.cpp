/*
 * Checks the emulated mouse driver from both sides: the program's side, through numbered int33
 * functions, and the host's side, through pointer moves and button changes. Tests call functions
 * with driver_call or install_handler, feed in host input, then read the state back with function
 * 3 or look at the calls the handler recorded. Positions are in driver units, which equal pixels
 * on 640-wide screens and are two to a pixel on 320-wide ones. Driver state carries over from step
 * to step, so table-driven tests either reset the driver between rows or count on the order of the
 * rows.
 */
#include "platform/devices/mouse_driver.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/mouse_calls.h"

namespace {

// One invocation of the handler. The defaulted comparison lets a test compare a whole vector of
// calls, so a missing, extra or reordered event fails as well as a wrong field.
struct Call {
    uint16_t condition, buttons, x, y;
    bool operator==(const Call&) const = default;
};

// Global because the handler is a plain function with no context argument. It outlives each test,
// so SetUp has to empty it.
std::vector<Call> calls;

void record_call(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
    calls.push_back({condition, buttons, x, y});
}

// Function 12 takes the event mask in cx, one bit for each condition. With 0xFE bit 0, movement,
// is left out and the button events remain; 0xFF adds movement.
void install_handler(uint16_t mask) {
    MouseRegs regs;
    regs.ax = 12;
    regs.cx = mask;
    regs.handler = record_call;
    int33(regs);
}

// Reads the position with function 3, so x and y are driver units, not screen pixels.
void expect_position(int x, int y) {
    const MouseRegs status = driver_call(3);
    EXPECT_EQ(status.cx, x);
    EXPECT_EQ(status.dx, y);
}

class MouseDriverTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        calls.clear();
    }
};

TEST_F(MouseDriverTest, ResetAnswersPresenceRemovesHandlerHidesAndCentres) {
    // Sets up everything the reset has to undo: a handler, a visible pointer and a position off
    // the centre. The two assertions prove that it took effect, so the checks after the reset
    // cannot pass for nothing.
    install_handler(0xFF);
    driver_call(1);
    driver_call(4, 10, 10);
    ASSERT_TRUE(mouse_handler_installed());
    ASSERT_TRUE(mouse_pointer_visible());

    const MouseRegs reset = driver_call(0);
    EXPECT_EQ(reset.ax, 0xFFFF);
    // Function 0 answers the number of buttons in bx.
    EXPECT_EQ(reset.bx, 3);
    EXPECT_FALSE(mouse_handler_installed());
    EXPECT_FALSE(mouse_pointer_visible());
    expect_position(320, 100);  // the centre of the 640 x 200 text screen

    // Ranges are the whole screen again: the far corner is reachable, nothing beyond it.
    driver_call(4, 5000, 5000);
    expect_position(639, 199);
    // One show makes the pointer visible: the counter is back at -1.
    driver_call(1);
    EXPECT_TRUE(mouse_pointer_visible());
}

TEST_F(MouseDriverTest, ButtonHeldThroughAResetIsStillDownAndItsReleaseIsReported) {
    mouse_driver_move(40, 30);
    // No handler is installed yet, so the press is not recorded and the release is the one call
    // expected later.
    mouse_driver_button(MouseButton::right, true);
    driver_call(0);
    EXPECT_EQ(driver_call(3).bx, 0x02);
    install_handler(0xFE);
    mouse_driver_button(MouseButton::right, false);
    // The reset has moved the pointer to the centre, and the release is reported there, not at
    // (40, 30). Pixels and driver units agree on this screen, so the pixel position can stand in
    // the expected call.
    int x = 0, y = 0;
    mouse_pointer_position(&x, &y);
    const std::vector<Call> expected = {{0x10, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y)}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(driver_call(3).bx, 0);
}

TEST_F(MouseDriverTest, WithoutDriverResetAnswersZeroAndNothingReacts) {
    platform_reset();
    machine_options.mouse_driver = false;
    MouseRegs regs;
    regs.ax = 0;
    // An arbitrary value in bx shows that int33 leaves the register alone when there is no driver.
    regs.bx = 0x1234;
    int33(regs);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx, 0x1234);

    install_handler(0xFF);
    driver_call(1);
    mouse_driver_move(10, 10);
    mouse_driver_button(MouseButton::left, true);
    EXPECT_FALSE(mouse_handler_installed());
    EXPECT_FALSE(mouse_pointer_visible());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MouseDriverTest, ShowAndHideAreCountedAsTheDriverCounts) {
    struct Case {
        std::string calls;  // S show, H hide, after a reset
        bool visible;
    };
    // The counter starts at -1, show adds one but never goes above 0, hide takes one off, and the
    // pointer is visible at 0. So "SSH" goes 0, 0, -1 and is hidden, while "HHSSS" goes -2, -3,
    // -2, -1, 0 and is visible.
    const Case cases[] = {
        {"", false},   {"S", true},     {"SS", true},    {"SH", false},   {"SSH", false},  {"HS", false},
        {"HSS", true}, {"HHSS", false}, {"HHSSS", true}, {"SHSH", false}, {"SSSHS", true}, {"HSHSS", true},
    };
    for (const Case& c : cases) {
        driver_call(0);
        for (char op : c.calls)
            driver_call(op == 'S' ? 1 : 2);
        EXPECT_EQ(mouse_pointer_visible(), c.visible) << "sequence \"" << c.calls << "\"";
    }
}

TEST_F(MouseDriverTest, RangesClampAtOnceAndAcceptReversedLimits) {
    struct Case {
        uint16_t x_a, x_b, y_a, y_b;  // as passed in cx and dx
        int start_x, start_y;         // set before the ranges
        int x, y;                     // where the pointer is after them
    };
    const Case cases[] = {
        {0, 635, 0, 188, 320, 100, 320, 100},   // inside: unchanged
        {100, 200, 50, 60, 320, 100, 200, 60},  // clamped to the high ends
        {100, 200, 50, 60, 10, 10, 100, 50},    // clamped to the low ends
        {200, 100, 60, 50, 320, 100, 200, 60},  // reversed limits are swapped
        {300, 300, 70, 70, 0, 0, 300, 70},      // a single column and row
    };
    for (const Case& c : cases) {
        // The reset gives back the full ranges, so the start position is not clamped by the limits
        // of the row before.
        driver_call(0);
        driver_call(4, static_cast<uint16_t>(c.start_x), static_cast<uint16_t>(c.start_y));
        driver_call(7, c.x_a, c.x_b);
        driver_call(8, c.y_a, c.y_b);
        SCOPED_TRACE(testing::Message() << "x range " << c.x_a << ".." << c.x_b);
        expect_position(c.x, c.y);

        // Host moves and position setting stay inside the range too.
        mouse_driver_move(5000, 5000);
        const MouseRegs high = driver_call(3);
        // In the reversed row the first limit is the larger one: 200, 100 still gives 200 as the
        // high end and 100 as the low.
        EXPECT_EQ(high.cx, std::max(c.x_a, c.x_b));
        EXPECT_EQ(high.dx, std::max(c.y_a, c.y_b));
        mouse_driver_move(-50, -50);
        const MouseRegs low = driver_call(3);
        EXPECT_EQ(low.cx, std::min(c.x_a, c.x_b));
        EXPECT_EQ(low.dx, std::min(c.y_a, c.y_b));
    }
}

TEST_F(MouseDriverTest, SetPositionIsClampedAndReportedByStatus) {
    struct Case {
        uint16_t x, y;
        int expect_x, expect_y;
    };
    const Case cases[] = {
        {0, 0, 0, 0},         {123, 45, 123, 45},     {639, 199, 639, 199},
        {640, 200, 639, 199}, {0xFFFF, 0xFFF0, 0, 0},  // negative words clamp to the low edge
    };
    for (const Case& c : cases) {
        driver_call(4, c.x, c.y);
        expect_position(c.expect_x, c.expect_y);
        // Starting at -1, which no row expects, makes a call that writes nothing fail even where 0
        // is right.
        int sx = -1, sy = -1;
        mouse_pointer_position(&sx, &sy);
        EXPECT_EQ(sx, c.expect_x);
        EXPECT_EQ(sy, c.expect_y);
    }
    // Setting the position is not an event.
    install_handler(0xFF);
    driver_call(4, 10, 10);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MouseDriverTest, ButtonEventsCarryTheirConditionBitAndButtonState) {
    struct Case {
        MouseButton button;
        uint16_t press, release, state;
    };
    // Each button has a neighbouring pair of condition bits, press then release, and a separate
    // bit in the button state.
    const Case cases[] = {
        {MouseButton::left, 0x02, 0x04, 0x01},
        {MouseButton::right, 0x08, 0x10, 0x02},
        {MouseButton::middle, 0x20, 0x40, 0x04},
    };
    install_handler(0xFE);
    mouse_driver_move(40, 30);
    for (const Case& c : cases) {
        calls.clear();
        mouse_driver_button(c.button, true);
        mouse_driver_button(c.button, true);  // no change: no event
        mouse_driver_button(c.button, false);
        // The state is the one after the event, so a release with no other button held carries 0.
        const std::vector<Call> expected = {{c.press, c.state, 40, 30}, {c.release, 0, 40, 30}};
        EXPECT_EQ(calls, expected) << "button " << static_cast<int>(c.button);
    }
    // A second button pressed while one is held reports both in the state.
    calls.clear();
    mouse_driver_button(MouseButton::left, true);
    mouse_driver_button(MouseButton::right, true);
    ASSERT_EQ(calls.size(), 2u);
    // The state holds both buttons, 0x01 | 0x02, while the condition names just the button that
    // changed.
    EXPECT_EQ(calls[1].buttons, 0x03);
    EXPECT_EQ(calls[1].condition, 0x08);
}

TEST_F(MouseDriverTest, MaskDecidesWhichEventsReachTheHandler) {
    struct Case {
        uint16_t mask;
        std::vector<uint16_t> conditions;  // of: move, left down, left up, right down, right up
    };
    const Case cases[] = {
        {0xFE, {0x02, 0x04, 0x08, 0x10}},
        {0xFF, {0x01, 0x02, 0x04, 0x08, 0x10}},
        {0x01, {0x01}},
        {0x14, {0x04, 0x10}},
        {0x00, {}},
    };
    for (const Case& c : cases) {
        // The reset also centres the pointer. Without it the pointer would still be at (100, 100)
        // from the row before, the move would change nothing, and mask 0x01 would see no event.
        driver_call(0);
        install_handler(c.mask);
        calls.clear();
        mouse_driver_move(100, 100);
        mouse_driver_button(MouseButton::left, true);
        mouse_driver_button(MouseButton::left, false);
        mouse_driver_button(MouseButton::right, true);
        mouse_driver_button(MouseButton::right, false);
        std::vector<uint16_t> seen;
        for (const Call& call : calls)
            seen.push_back(call.condition);
        EXPECT_EQ(seen, c.conditions) << "mask " << c.mask;
    }
}

TEST_F(MouseDriverTest, MovementIsReportedOnlyWhenThePointerMoves) {
    install_handler(0xFF);
    driver_call(7, 0, 100);
    mouse_driver_move(50, 20);
    mouse_driver_move(50, 20);   // same place
    mouse_driver_move(300, 20);  // clamped to 100
    mouse_driver_move(400, 20);  // still at 100
    // The list has no entry for the range call, though the handler was already installed when it
    // was made.
    const std::vector<Call> expected = {{0x01, 0, 50, 20}, {0x01, 0, 100, 20}};
    EXPECT_EQ(calls, expected);
}

TEST_F(MouseDriverTest, ThreeHundredTwentyWideScreensCountTwoUnitsPerPixel) {
    platform_reset();
    machine_options.machine = Machine::cga;
    registerdriver(&cga_driver);
    int driver = CGA, mode = CGAC0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    ASSERT_EQ(getmaxx(), 319);

    driver_call(0);
    expect_position(320, 100);
    install_handler(0xFF);
    // The right limit is pixel 315, four short of the last column, doubled into driver units.
    driver_call(7, 0, static_cast<uint16_t>((319 - 4) * 2));
    ASSERT_EQ((319 - 4) * 2, 630);

    struct Case {
        int screen_x, driver_x, pointer_x;
    };
    // Pixel 157 becomes 314 units and reads back as 157. Pixel 319 would be 638 units, is clamped
    // to 630 and reads back as 315.
    const Case cases[] = {{0, 0, 0}, {1, 2, 1}, {157, 314, 157}, {315, 630, 315}, {319, 630, 315}};
    for (const Case& c : cases) {
        calls.clear();
        // Setting the position reports nothing but makes the next move a real change. The last two
        // rows both end at 630, so without this the second of them would record no call.
        driver_call(4, 1, 1);
        mouse_driver_move(c.screen_x, 50);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].x, c.driver_x) << "screen x " << c.screen_x;
        int sx = 0, sy = 0;
        mouse_pointer_position(&sx, &sy);
        EXPECT_EQ(sx, c.pointer_x);
        EXPECT_EQ(sy, 50);
    }
}

TEST_F(MouseDriverTest, SixHundredFortyWideScreensCountOneUnitPerPixel) {
    registerdriver(&ega_vga_driver);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    driver_call(0);
    expect_position(320, 240);
    mouse_driver_move(639, 479);
    expect_position(639, 479);
    mouse_driver_move(700, 500);
    expect_position(639, 479);
    // The extremes of int must clamp to the edges like any other position, without wrapping round
    // to the opposite side.
    mouse_driver_move(INT_MAX, INT_MIN);
    expect_position(639, 0);
}

}  // namespace

// The host follows the program's own moves of the pointer, and only those: a reset and a set
// position count, the player's moves and buttons and a clamp by new ranges do not.
TEST_F(MouseDriverTest, PlacementsCountTheProgramsOwnMovesOfThePointer) {
    struct Step {
        const char* what;
        std::function<void()> act;
        uint32_t added;
    };
    // The rows run in order on one pointer, each starting where the last one left it. The range
    // row finds the pointer at x 300 and so really moves it to 10, yet adds nothing; setting the
    // position to the same place counts, because the call is counted and not the change.
    const Step steps[] = {
        {"reset", [] { driver_call(0); }, 1},
        {"set position", [] { driver_call(4, 100, 50); }, 1},
        {"set position to where it is", [] { driver_call(4, 100, 50); }, 1},
        {"the player's move", [] { mouse_driver_move(300, 120); }, 0},
        {"a button", [] { mouse_driver_button(MouseButton::left, true); }, 0},
        {"a range that clamps", [] { driver_call(7, 0, 10); }, 0},
        {"show", [] { driver_call(1); }, 0},
        {"reset again", [] { driver_call(0); }, 1},
    };
    // Each step is measured against the count before it, so the starting value does not matter.
    uint32_t count = mouse_pointer_placements();
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(mouse_pointer_placements(), count + step.added) << step.what;
        count = mouse_pointer_placements();
    }
}
