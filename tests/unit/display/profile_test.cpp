// The display set-up: the option letter, the profile of every adapter, the screen metrics, the
// standing drawing state and the start-up failures.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"
#include "support/fixture.h"
#include "support/trace_reader.h"

namespace {

// The rows below fill these fields by position, and all are ints, so reordering them here silently
// changes what every row means.
struct Expected {
    int driver, mode, pcx, x_scale, y_scale, scheme, flip;
    int max_x, max_y, colors;
};

// One row per adapter set-up, as each letter (or detection) gives it.
const Expected att_profile{ATT400, ATT400MED, -99, 1, 2, 1, 0, 639, 199, 2};
// The one row with a doubled x scale: 320 pixels times 2 span the same 640 units as the other
// rows.
const Expected cga4_profile{CGA, CGAC3, 0, 2, 2, 2, 0, 319, 199, 4};
const Expected cga2_profile{CGA, CGAHI, 1, 1, 2, 1, 0, 639, 199, 2};
const Expected ega_profile{EGA, EGAHI, 5, 1, 1, 0, 1, 639, 349, 16};
const Expected ega_patterns_profile{EGA, EGAHI, 5, 1, 1, 1, 0, 639, 349, 16};
// HERCMONOHI is 720 pixels wide, but the metrics are expected to stop at 639, so max_x here is not
// what getmaxx() gives.
const Expected herc_profile{HERCMONO, HERCMONOHI, 9, 1, 1, 1, 1, 639, 347, 2};
const Expected ega64_profile{EGA64, EGA64LO, 3, 1, 2, 0, 0, 639, 199, 16};
const Expected mcga200_profile{MCGA, MCGAMED, -99, 1, 2, 1, 0, 639, 199, 2};
// MCGAHI has 480 lines, yet the metrics are expected to count only 350.
const Expected mcga480_profile{MCGA, MCGAHI, 6, 1, 1, 1, 0, 639, 349, 2};
const Expected ega_mono_profile{EGAMONO, EGAMONOHI, 4, 1, 1, 1, 0, 639, 349, 2};
const Expected vga_profile{VGA, VGAMED, 5, 1, 1, 0, 1, 639, 349, 16};

const Machine machines[] = {Machine::vga,  Machine::ega,  Machine::ega64, Machine::egamono, Machine::cga,
                            Machine::mcga, Machine::herc, Machine::att,   Machine::none,    Machine::ibm8514};

// The drivers each machine's adapter runs.
bool runs(Machine machine, int driver) {
    // Consulted only for letters that name a profile. The IBM 8514 runs the same drivers as the
    // VGA, so letter V works there although detection fails.
    switch (machine) {
        case Machine::vga:
        case Machine::ibm8514:
            return driver == VGA || driver == EGA || driver == EGA64 || driver == MCGA || driver == CGA;
        case Machine::ega:
            return driver == EGA || driver == EGA64 || driver == CGA;
        case Machine::ega64:
            return driver == EGA64 || driver == CGA;
        case Machine::egamono:
            return driver == EGAMONO;
        case Machine::cga:
            return driver == CGA;
        case Machine::mcga:
            return driver == MCGA || driver == CGA;
        case Machine::herc:
            return driver == HERCMONO;
        case Machine::att:
            return driver == ATT400 || driver == CGA;
        case Machine::none:
            return false;
    }
    return false;
}

// What detection leads to on each machine; nullopt where start-up fails.
std::optional<Expected> detected(Machine machine) {
    // Each row is returned as a copy, which lets expected_outcome clear the flip field without
    // touching the shared constants.
    switch (machine) {
        case Machine::vga:
            return vga_profile;
        case Machine::ega:
            return ega_profile;
        case Machine::ega64:
            return ega64_profile;
        case Machine::egamono:
            return ega_mono_profile;
        case Machine::cga:
            return cga4_profile;
        case Machine::mcga:
            return mcga200_profile;
        case Machine::herc:
            return herc_profile;
        case Machine::att:
            return att_profile;
        default:
            return std::nullopt;
    }
}

// Maps an upper-case letter to its fixed row. A null result means the letter names no adapter and
// detection decides, as it does for D, J, K, P, S and unknown characters.
const Expected* named(char letter) {
    switch (letter) {
        case 'A':
            return &att_profile;
        case 'C':
            return &cga4_profile;
        case 'G':
            return &cga2_profile;
        case 'E':
            return &ega_profile;
        case 'F':
            return &ega_patterns_profile;
        case 'H':
            return &herc_profile;
        case 'L':
            return &ega64_profile;
        case 'M':
            return &mcga200_profile;
        case 'Q':
            return &mcga480_profile;
        case 'N':
            return &ega_mono_profile;
        case 'V':
            return &vga_profile;
        default:
            return nullptr;
    }
}

struct Outcome {
    std::optional<Expected> profile;  // nullopt: "GRAPHICS ERROR : <error>" and exit status 1
    int error = 0;
    bool blink = false;
};

// Works out separately what init_display should do: a letter with a row demands that adapter or
// fails, and any other letter goes by detection. E on the VGA gives ega_profile, while V on the
// CGA gives grNotDetected, with no fall-back to what the CGA could show.
Outcome expected_outcome(Machine machine, const std::string& argument, bool has_argument) {
    // A missing argument and an empty one both count as D, which has no row and so means
    // detection. Only the first character matters.
    const char letter =
        has_argument && !argument.empty() ? static_cast<char>(std::toupper(argument[0])) : 'D';
    Outcome outcome;
    outcome.blink = letter == 'J';
    if (const Expected* row = named(letter)) {
        if (runs(machine, row->driver)) outcome.profile = *row;
        outcome.error = grNotDetected;
        return outcome;
    }
    outcome.profile = detected(machine);
    // The 8514 is recognised but fails for want of its driver file, where a machine with no
    // adapter fails at detection itself.
    outcome.error = machine == Machine::ibm8514 ? grFileNotFound : grNotDetected;
    // P keeps the detected profile but turns page flipping off: the VGA row goes from 1 to 0, the
    // CGA row already has 0.
    if (outcome.profile && letter == 'P') outcome.profile->flip = 0;
    return outcome;
}

class DisplayTest : public TessaroTest {
  protected:
    // Runs init_display; returns the exit status (or -1 when it returned) and what it printed.
    static int run(std::vector<std::string> arguments, std::string* printed) {
        // argv will point into these strings, so the vector must be complete before the first
        // pointer is taken; growing it later could move them.
        std::vector<std::string> storage = {"TESSARO"};
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        int status = -1;
        try {
            init_display(static_cast<int>(storage.size()), argv.data());
        } catch (const ProgramExit& exit) {
            status = exit.status;
        }
        *printed = testing::internal::GetCapturedStdout();
        return status;
    }
};

TEST_F(DisplayTest, EveryLetterOnEveryMachine) {
    // The flag separates no argument at all from an empty one. With three forms of each of the
    // sixteen letters this makes 54 arguments, or 540 start-ups over the ten machines.
    std::vector<std::pair<std::string, bool>> arguments = {{"", false}, {"", true},  {"x", true},
                                                           {"9", true}, {"?", true}, {"\xE9", true}};
    for (char letter : std::string("ACGEFHLMQNVJPKSD")) {
        arguments.push_back({std::string(1, letter), true});
        arguments.push_back({std::string(1, static_cast<char>(std::tolower(letter))), true});
        // The letters after the first must be ignored: CVXQ has to give the profile of C, not of
        // V.
        arguments.push_back({std::string(1, letter) + "VXQ", true});
    }
    for (const Machine machine : machines) {
        for (const auto& [argument, has_argument] : arguments) {
            SCOPED_TRACE(testing::Message() << "machine " << static_cast<int>(machine) << " argument '"
                                            << (has_argument ? argument : "(none)") << "'");
            // Google Test calls SetUp once per test, so the loop repeats it for every start-up;
            // the machine is chosen after it and before init_display looks for an adapter.
            SetUp();
            machine_options.machine = machine;
            std::string printed;
            // The extra V is a second program argument that must have no effect on the outcome.
            const int status =
                run(has_argument ? std::vector<std::string>{argument, "V"} : std::vector<std::string>{},
                    &printed);
            const Outcome want = expected_outcome(machine, argument, has_argument);
            // Tested before the failure branch because J must set blinking even where start-up
            // then fails.
            EXPECT_EQ(game_settings.blink_on_wait, want.blink ? 1 : 0);
            if (!want.profile) {
                EXPECT_EQ(status, 1);
                EXPECT_EQ(printed, "GRAPHICS ERROR : " + std::to_string(want.error) + "\n");
                EXPECT_EQ(video_visible_frame().width, 0) << "the text screen shows the message";
                continue;
            }
            ASSERT_EQ(status, -1) << printed;
            EXPECT_EQ(printed, "");
            const Expected& e = *want.profile;
            const DisplayProfile& p = display_profile;
            EXPECT_EQ(p.graph_driver, e.driver);
            EXPECT_EQ(p.graph_mode, e.mode);
            EXPECT_EQ(p.pcx_display_type, e.pcx);
            EXPECT_EQ(p.x_scale, e.x_scale);
            EXPECT_EQ(p.y_scale, e.y_scale);
            EXPECT_EQ(p.color_scheme, e.scheme);
            EXPECT_EQ(p.page_flip, e.flip);
            const ScreenMetrics& m = screen_metrics;
            EXPECT_EQ(m.max_x, e.max_x);
            EXPECT_EQ(m.max_y, e.max_y);
            // Whole-number halves: 639 gives 319, 349 gives 174 and 199 gives 99.
            EXPECT_EQ(m.center_x, e.max_x / 2);
            EXPECT_EQ(m.center_y, e.max_y / 2);
            EXPECT_EQ(m.color_count, e.colors);
            EXPECT_EQ(m.fg_color, e.colors - 1);
            EXPECT_EQ(m.bg_color, 0);
            EXPECT_EQ(m.text_h, 8);
            EXPECT_EQ(m.char_w, 8);
            // Asks the graphics library itself, so a profile that is recorded but never set on
            // screen fails.
            EXPECT_EQ(getgraphmode(), e.mode) << "the mode of the profile is on screen";
        }
    }
}

// The standing drawing state: solid lines, empty fill, centred top-aligned size-1 text, drawing in
// the highest colour on background 0.
TEST_F(DisplayTest, LeavesTheStandingDrawingState) {
    std::string printed;
    ASSERT_EQ(run({"E"}, &printed), -1);
    FillSettings fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, EMPTY_FILL);
    EXPECT_EQ(fill.color, 0);
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(getbkcolor(), 0);
    EXPECT_EQ(textheight("H"), 8);

    // A patch of colour 9 makes the next drawings visible: it differs from both the background 0
    // and the drawing colour 15.
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 99, 99);
    setfillstyle(EMPTY_FILL, 0);
    bar(10, 10, 12, 10);
    EXPECT_EQ(getpixel(11, 10), 0u) << "the empty fill paints the background";

    line(0, 50, 99, 50);
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(getpixel(x, 50), 15u) << "solid lines";

    outtextxy(50, 60, "I");  // centred on x = 50: the cell spans 46..53, the bar of the I 47..52
    // The 8-pixel cell starts at 50 - 4 = 46, a column the letter leaves unlit, so 9 still shows
    // there and at 53.
    EXPECT_EQ(getpixel(46, 60), 9u);
    EXPECT_EQ(getpixel(47, 60), 15u);
    EXPECT_EQ(getpixel(52, 60), 15u);
    EXPECT_EQ(getpixel(53, 60), 9u);
    EXPECT_EQ(getpixel(49, 59), 9u) << "top-aligned: nothing above y";
}

TEST_F(DisplayTest, AnAdapterWithoutAProfileKeepsTheStartValues) {
    machine_options.machine = Machine::ibm8514;
    std::string printed;
    EXPECT_EQ(run({}, &printed), 1);
    EXPECT_EQ(printed, "GRAPHICS ERROR : -3\n");
    // The driver and mode are those of the adapter that was found, although start-up failed; the
    // other five fields come from no row above.
    const DisplayProfile& p = display_profile;
    EXPECT_EQ(p.graph_driver, IBM8514);
    EXPECT_EQ(p.graph_mode, IBM8514LO);
    EXPECT_EQ(p.pcx_display_type, 0);
    EXPECT_EQ(p.x_scale, 1);
    EXPECT_EQ(p.y_scale, 1);
    EXPECT_EQ(p.color_scheme, 1);
    EXPECT_EQ(p.page_flip, 0);
}

TEST_F(DisplayTest, TheTraceReportsTheProfileAndMetrics) {
    const TraceLog trace(temp_path("trace.jsonl").string());
    ASSERT_TRUE(trace_open(trace.path()));
    machine_options.machine = Machine::cga;
    std::string printed;
    // Lower-case j means detection plus blinking, so the CGA gives cga4_profile with blink_on_wait
    // 1.
    const int status = run({"j"}, &printed);
    // Closed ahead of the assertions, so a failed start-up cannot leave the trace open, and before
    // the file is read back.
    trace_close();
    ASSERT_EQ(status, -1);
    const std::vector<TraceRecord> displays = trace.of("display");
    ASSERT_EQ(displays.size(), 1u);
    const std::pair<const char*, long long> fields[] = {
        {"driver", 1},  {"mode", 3},         {"pcx_display_type", 0}, {"x_scale", 2},
        {"y_scale", 2}, {"color_scheme", 2}, {"page_flip", 0},        {"max_x", 319},
        {"max_y", 199}, {"color_count", 4},  {"blink_on_wait", 1},
    };
    for (const auto& [field, value] : fields)
        EXPECT_EQ(displays[0].num(field), value) << field;
}

}  // namespace
