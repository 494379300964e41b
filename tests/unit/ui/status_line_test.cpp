/*
 * Checks the status line and its neighbours: prompts that wait for a key, the painted bar, the
 * pause, stepped text lines, the emptying of the key buffer and the fatal exit. The fixture starts
 * a graphics screen before each test, and results are read from the trace, the pixels, the clock
 * or the keys left over. Prompt tests fill the key buffer before the call, so a waiting message
 * finds its answer there and what remains shows how much it consumed.
 */
#include "ui/records/status_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/services/console.h"
#include "platform/services/keyboard_services.h"
#include "ui_fixture.h"

namespace {
class StatusLineTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        start_screen();
    }
};

// '~' stands for the Down key, an extended key: 0 and then its scan code.
constexpr char extended_down = '~';
constexpr uint8_t scan_of_down = 0x50;

// Ordinary characters share the scan code 0x1E, which is harmless because keys_left reads only
// their low byte. A failed assertion leaves this helper only; the calling test goes on.
void push_characters(const std::string& characters) {
    for (const char c : characters) {
        if (c == extended_down) {
            ASSERT_TRUE(keyboard_push(0, scan_of_down));
        } else {
            ASSERT_TRUE(keyboard_push(static_cast<uint8_t>(c), 0x1E));
        }
    }
}

// Drains the buffer, so a second call returns an empty string. The low byte is the character and
// the high byte the scan code: 0x5000 comes back as '~' and 0x1E61 as 'a'.
std::string keys_left() {
    std::string left;
    while (bios_key_waiting()) {
        const uint16_t key = bios_read_key();
        left += (key & 0xFF) == 0 && key >> 8 == scan_of_down ? extended_down : static_cast<char>(key & 0xFF);
    }
    return left;
}
}  // namespace

struct PromptCase {
    const char* name;
    std::string text;
    // Only 1 waits for a key; the cases show 0 and 2 returning with the keys untouched.
    uint8_t wait;
    // Chooses the wording of the prompt when wait is 1: 0 asks for a key, while 1 and 2 ask for a
    // button.
    uint8_t mouse;
    std::string keys;   // waiting before the call
    std::string shown;  // the line drawn
    std::string left;   // keys still waiting after the call
};

class StatusPrompt : public StatusLineTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(StatusPrompt, ShowsTheLineAndConsumesWholeTheKeyThatAnsweredIt) {
    const PromptCase& c = GetParam();
    push_characters(c.keys);
    status_message(c.text.c_str(), c.wait, c.mouse);
    EXPECT_EQ(trace_.statuses(), std::vector<std::string>{c.shown});
    EXPECT_EQ(keys_left(), c.left);
}

// The line holds 79 characters. ":PRESS ANY KEY" has 14, so 65 + 14 just fits, and ":PRESS ANY
// BUTTON" has 17, so 62 + 17 does. With 90 characters the prompt is cut off altogether, yet the
// call still waits and consumes the 'a'.
INSTANTIATE_TEST_SUITE_P(
    Waits, StatusPrompt,
    ::testing::Values(PromptCase{"plain_notice", "HELLO", 0, 0, "ab", "HELLO", "ab"},
                      PromptCase{"no_wait_ignores_the_mouse_flag", "HELLO", 0, 1, "ab", "HELLO", "ab"},
                      PromptCase{"wait_2_is_no_wait", "HELLO", 2, 0, "ab", "HELLO", "ab"},
                      PromptCase{"key_prompt_consumes_one_key", "NO GRF FILE FOUND", 1, 0, "ab",
                                 "NO GRF FILE FOUND:PRESS ANY KEY", "b"},
                      PromptCase{"key_prompt_consumes_an_extended_key_whole", "NO PCX FILE FOUND", 1, 0, "~b",
                                 "NO PCX FILE FOUND:PRESS ANY KEY", "b"},
                      PromptCase{"button_prompt_consumes_the_key_that_ended_it", "NO PCX FILE FOUND", 1, 1,
                                 "ab", "NO PCX FILE FOUND:PRESS ANY BUTTON", "b"},
                      PromptCase{"button_prompt_consumes_an_extended_key_whole", "NO PCX FILE FOUND", 1, 1,
                                 "~~", "NO PCX FILE FOUND:PRESS ANY BUTTON", "~"},
                      PromptCase{"empty_text_shows_the_prompt_alone", "", 1, 0, "a", ":PRESS ANY KEY", ""},
                      PromptCase{"key_prompt_after_65_characters_fills_the_line", std::string(65, 'K'), 1, 0,
                                 "a", std::string(65, 'K') + ":PRESS ANY KEY", ""},
                      PromptCase{"button_prompt_after_62_characters_fills_the_line", std::string(62, 'B'), 1,
                                 2, "ab", std::string(62, 'B') + ":PRESS ANY BUTTON", "b"},
                      PromptCase{"overlong_text_is_cut_to_the_line", std::string(100, 'L'), 0, 0, "",
                                 std::string(79, 'L'), ""},
                      PromptCase{"overlong_text_still_waits", std::string(90, 'W'), 1, 0, "ab",
                                 std::string(79, 'W'), "b"}),
    CaseName());

TEST_F(StatusLineTest, BarIsPaintedWithTheFillOutlinedAndHoldsTheCentredText) {
    // Colour 5 covers the screen first, so the bar's upper edge and its cleared inside can be told
    // from what was there before.
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, 639, 349);
    // EMPTY_FILL paints in the background colour whatever colour is passed with it, which is why
    // the inside is expected to be 0.
    setfillstyle(EMPTY_FILL, screen_metrics.fg_color);
    setcolor(screen_metrics.fg_color);
    // Left and bottom justification would misplace the text if status_message relied on the
    // caller's setting; the pixels below must still be centred.
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    status_message("HELLO");

    const unsigned fg = static_cast<unsigned>(screen_metrics.fg_color);
    // Eight rows of text and four more put the bar's top at 349 - 12 = 337.
    const int top = 349 - 8 - 4;
    for (int x = 0; x <= 639; x += 7) {
        EXPECT_EQ(getpixel(x, top - 1), 5u) << x;
        EXPECT_EQ(getpixel(x, top), fg) << x;
        EXPECT_EQ(getpixel(x, 349), fg) << x;
    }
    int ink = 0;
    for (int y = top + 1; y < 349; ++y) {
        EXPECT_EQ(getpixel(0, y), fg) << y;
        EXPECT_EQ(getpixel(639, y), fg) << y;
        for (int x = 1; x < 639; ++x) {
            const unsigned p = getpixel(x, y);
            if (p == 0) continue;
            // "HELLO" is 40 pixels wide, centred on x 319, its top two rows below the bar's top.
            EXPECT_EQ(p, fg);
            // Half of 40 taken from 319 gives 299 as the first column, and the rows run from 339
            // to 346.
            EXPECT_TRUE(x >= 299 && x < 339 && y >= top + 2 && y < top + 10) << x << "," << y;
            ++ink;
        }
    }
    // Without this count a bar with no text at all would pass the loop above.
    EXPECT_GT(ink, 0);
}

TEST_F(StatusLineTest, PausesAfterTheMessageForTheGivenTime) {
    const int64_t start = clock_us();
    status_message("SAME TEXT");
    const int64_t unpaused = clock_us() - start;
    status_message("SAME TEXT", 0, 0, 500);
    // Subtracting the first call's time leaves the second call's alone. If drawing took 200 us,
    // this would be 500,200, and the difference below is the pause by itself, 500 ms as 500,000
    // us. The same text keeps the drawing cost equal in both calls.
    const int64_t paused = clock_us() - start - unpaused;
    EXPECT_NEAR(static_cast<double>(paused - unpaused), 500'000.0, 1.0);  // the clock counts nanoseconds
}

TEST_F(StatusLineTest, TextLinesStepDownTenPixelsAndKeepX) {
    int x = 100;
    int y = 40;
    // Even an empty line takes its step, from y 40 to 50; y is moved through the pointer after the
    // line is placed.
    draw_text_line(LEFT_TEXT, &x, &y, "%s", "");
    EXPECT_EQ(y, 50);
    draw_text_line(LEFT_TEXT, &x, &y, "%d:%s", 7, "AB");
    EXPECT_EQ(y, 60);
    EXPECT_EQ(x, 100);
    // "7:AB" drawn left-justified from x 100 with its top at y 50.
    int ink_left = 640;
    // Both limits start beyond the far side, so the first lit pixel replaces them. If nothing is
    // drawn they stay at 640 and -1, and the last comparison fails.
    int ink_right = -1;
    // The window is larger than the text on all sides, so stray pixels are caught, including any
    // from the empty line at y 40.
    for (int py = 40; py < 70; ++py) {
        for (int px = 80; px < 160; ++px) {
            if (getpixel(px, py) == 0) continue;
            EXPECT_TRUE(py >= 50 && py < 58) << px << "," << py;
            ink_left = std::min(ink_left, px);
            ink_right = std::max(ink_right, px);
        }
    }
    EXPECT_GE(ink_left, 100);
    // Four characters of 8 pixels end before 100 + 32 = 132.
    EXPECT_LT(ink_right, 132);
    EXPECT_GT(ink_right, ink_left);

    // A formatted line longer than 79 characters is cut, and still one line step is taken.
    draw_text_line(CENTER_TEXT, &x, &y, "%s", std::string(200, 'X').c_str());
    EXPECT_EQ(y, 70);
}

TEST_F(StatusLineTest, FlushKeysEmptiesTheBufferWithoutAskingForInput) {
    flush_keys();  // nothing waiting, and the player host has nothing planned: no input poll
    push_characters("abc");
    // An extended key, with character 0, must be flushed like the ordinary ones.
    ASSERT_TRUE(keyboard_push(0, 72));
    flush_keys();
    EXPECT_TRUE(keyboard_empty());
}

struct FatalCase {
    uint8_t index;
    const char* printed;
    const char* traced;
};

class FatalExit : public StatusLineTest, public ::testing::WithParamInterface<FatalCase> {};

// fatal_exit reports its end by throwing ProgramExit, which is caught here so that the checks can
// run. The status starts at 0, so a plain return would fail the comparison with 1.
TEST_P(FatalExit, LeavesGraphicsPrintsTheMessageAndAnEmptyLineAndEndsWithOne) {
    const FatalCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    int status = 0;
    try {
        fatal_exit(c.index);
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(status, 1);
    // getgraphmode gives this error code once graphics has been shut down.
    EXPECT_EQ(getgraphmode(), grNoInitGraph);
    const std::vector<TraceRecord> fatal = trace_.of("fatal");
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_EQ(fatal[0].str("message"), c.traced);
}

// Index 200 lies outside the four messages and falls back to the first. The space after "INPUT
// FILE ERROR" belongs to the message and has to survive in both the output and the trace, while
// the two line ends are only printed.
INSTANTIATE_TEST_SUITE_P(Messages, FatalExit,
                         ::testing::Values(FatalCase{0, "GRAPHICS ERROR\n\n", "GRAPHICS ERROR"},
                                           FatalCase{1, "OUT OF MEMORY ERROR\n\n", "OUT OF MEMORY ERROR"},
                                           FatalCase{2, "INPUT FILE ERROR \n\n", "INPUT FILE ERROR "},
                                           FatalCase{3, "GRF INPUT FILE ERROR\n\n", "GRF INPUT FILE ERROR"},
                                           FatalCase{200, "GRAPHICS ERROR\n\n", "GRAPHICS ERROR"}));
