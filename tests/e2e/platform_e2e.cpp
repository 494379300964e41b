/*
 * Runs the game as a whole program and judges it from outside: by its exit status, its text and
 * error output, its trace records, the shots it writes and its sound recording. Most tests fill a
 * RunOptions with arguments, files or a script, hand it to run_tessaro or run_tessaro_interactive,
 * and compare the RunResult with a table of expected values. The tables cover display profiles per
 * machine and letter, command line errors, scripts, picture listings and seeded runs. One test
 * feeds the trace parser directly, because the other checks rest on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/file_text.h"
#include "support/headless_run.h"
#include "support/picture.h"

namespace {

// The display profile each adapter gets, with the screen it measures.
struct Profile {
    // The profiles below are filled by position and the fields share one type, so moving or
    // inserting a field shifts the values without a compile error. max_x and max_y are the last
    // coordinates, not sizes: 639 and 349 mean 640 x 350.
    long driver, mode, pcx_display_type, x_scale, y_scale, color_scheme, page_flip, max_x, max_y, color_count;
};

// The scales follow the screen size throughout these rows: max_x 319 goes with x_scale 2 and 639
// with 1, while max_y 199 goes with y_scale 2 and 349 or 347 with 1.
constexpr Profile cga_hi{1, 4, 1, 1, 2, 1, 0, 639, 199, 2};
constexpr Profile cga_four{1, 3, 0, 2, 2, 2, 0, 319, 199, 4};
// The measured height does not follow the name: max_y is 349 here, as in the 350-row profiles.
constexpr Profile mcga_480{2, 5, 6, 1, 1, 1, 0, 639, 349, 2};
constexpr Profile mcga_200{2, 4, -99, 1, 2, 1, 0, 639, 199, 2};
// Differs from ega_colour just in color_scheme and page_flip; color_count stays 16 although the
// fills are monochrome.
constexpr Profile ega_mono_fills{3, 1, 5, 1, 1, 1, 0, 639, 349, 16};
constexpr Profile ega_colour{3, 1, 5, 1, 1, 0, 1, 639, 349, 16};
constexpr Profile ega64{4, 0, 3, 1, 2, 0, 0, 639, 199, 16};
constexpr Profile ega_mono{5, 0, 4, 1, 1, 1, 0, 639, 349, 2};
// max_x is 639 in the display record, yet a shot of this machine is 720 pixels wide (see
// ShotIsAPngInTheAdaptersColours), so neither number can be derived from the other.
constexpr Profile herc{7, 0, 9, 1, 1, 1, 1, 639, 347, 2};
constexpr Profile att{8, 4, -99, 1, 2, 1, 0, 639, 199, 2};
constexpr Profile vga{9, 1, 5, 1, 1, 0, 1, 639, 349, 16};

// One start of the game and the display record it must trace. blink_on_wait stands apart from
// Profile because it depends on the letter, not on the adapter.
struct DisplayCase {
    const char* machine;
    const char* letter;  // "" for no argument
    Profile profile;
    long blink_on_wait;
};

// The letter's own adapter on the machine that has it, every detecting letter on every machine,
// and adapters that a later card still runs.
const std::vector<DisplayCase> display_cases = [] {
    // A case's position becomes part of its test name, so a row inserted here renames the tests
    // after it. The row with a small c expects the same profile as a capital C.
    std::vector<DisplayCase> cases = {
        {"cga", "G", cga_hi, 0},
        {"cga", "C", cga_four, 0},
        {"mcga", "Q", mcga_480, 0},
        {"mcga", "M", mcga_200, 0},
        {"ega", "F", ega_mono_fills, 0},
        {"ega", "E", ega_colour, 0},
        {"ega64", "L", ega64, 0},
        {"egamono", "N", ega_mono, 0},
        {"herc", "H", herc, 0},
        {"att", "A", att, 0},
        {"vga", "V", vga, 0},
        {"vga", "verbose", vga, 0},
        {"vga", "c", cga_four, 0},
        {"vga", "E", ega_colour, 0},
        {"ega", "C", cga_four, 0},
    };
    // What a machine yields when the argument names no adapter.
    struct Detected {
        const char* machine;
        Profile profile;
    };
    // Detection need not give what a letter gives on the same machine: plain cga ends in the
    // four-colour profile while G asks for cga_hi, and mcga ends in mcga_200 while Q asks for
    // mcga_480.
    const Detected detected[] = {
        {"cga", cga_four},     {"mcga", mcga_200}, {"ega", ega_colour}, {"ega64", ega64},
        {"egamono", ega_mono}, {"herc", herc},     {"att", att},        {"vga", vga},
    };
    for (const Detected& d : detected) {
        // Eight machines times seven letters add 56 cases to the 15 above, 71 in all. The empty
        // string stands for a start without a letter.
        for (const char* letter : {"", "D", "S", "K", "j", "P", "x"}) {
            // A fresh copy for each letter, so the page_flip cleared for P does not carry over to
            // x, which comes after it.
            Profile p = d.profile;
            // This changes the expectation for ega, herc and vga, whose profiles have page_flip 1;
            // for the other machines it is 0 already.
            if (letter[0] == 'P') p.page_flip = 0;
            cases.push_back({d.machine, letter, p, letter[0] == 'j' ? 1 : 0});
        }
    }
    return cases;
}();

// GoogleTest finds this overload through the parameter's type and uses it in failure messages;
// without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << "--machine " << c.machine << " " << (c.letter[0] ? c.letter : "(no letter)");
}

class DisplayProfileTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayProfileTest, DisplayEventShowsTheProfile) {
    const DisplayCase& c = GetParam();
    RunOptions options;
    // Here the trace is taken from standard output instead of the default place, so these cases
    // also check that the records can be read back from there.
    options.trace = TraceTo::standard_output;
    options.args = {"--machine", c.machine};
    // The empty letter must be left out altogether: pushing it would give the game an empty
    // argument, which is not the same as none.
    if (c.letter[0] != '\0') options.args.push_back(c.letter);
    const RunResult run = run_tessaro(options);
    // The streamed message is evaluated just when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(run.trace_errors.empty()) << run.trace_errors.front();
    const TraceRecord* display = run.first("display");
    ASSERT_NE(display, nullptr) << run.out << run.err;
    const Profile& p = c.profile;
    EXPECT_EQ(display->num("driver"), p.driver);
    EXPECT_EQ(display->num("mode"), p.mode);
    EXPECT_EQ(display->num("pcx_display_type"), p.pcx_display_type);
    EXPECT_EQ(display->num("x_scale"), p.x_scale);
    EXPECT_EQ(display->num("y_scale"), p.y_scale);
    EXPECT_EQ(display->num("color_scheme"), p.color_scheme);
    EXPECT_EQ(display->num("page_flip"), p.page_flip);
    EXPECT_EQ(display->num("max_x"), p.max_x);
    EXPECT_EQ(display->num("max_y"), p.max_y);
    EXPECT_EQ(display->num("color_count"), p.color_count);
    EXPECT_EQ(display->num("blink_on_wait"), c.blink_on_wait);
    // back() on an empty vector is undefined, so the test must stop here if nothing was traced.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().ev, "exit") << "exit is the last event";
    // The status in the trace and the one the process returned are two separate reports and must
    // agree.
    EXPECT_EQ(run.trace.back().num("status"), run.status);
}

std::string case_name(const ::testing::TestParamInfo<DisplayCase>& info) {
    // GoogleTest needs unique names made of letters, digits and underscores. The empty letter
    // therefore reads "none", and the index keeps names apart even if a pair is listed twice: the
    // first case is cga_G_0 and the first detected one cga_none_15.
    std::string name =
        std::string(info.param.machine) + "_" + (info.param.letter[0] ? info.param.letter : "none");
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(MachinesAndLetters, DisplayProfileTest, ::testing::ValuesIn(display_cases),
                         case_name);

TEST(GraphicsStartTest, FailedStartPrintsTheCodeAndEndsWithStatusOne) {
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    // The last two rows ask a machine for an adapter it does not have, which must end with the
    // same code as a machine without any.
    const Case cases[] = {
        {{"--machine", "none"}, "GRAPHICS ERROR : -2"},
        {{"--machine", "8514"}, "GRAPHICS ERROR : -3"},
        {{"--machine", "cga", "V"}, "GRAPHICS ERROR : -2"},
        {{"--machine", "herc", "E"}, "GRAPHICS ERROR : -2"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.args = c.args;
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 1) << c.args[1];
        // The whole text output is compared, so an additional line fails as well as a wrong code.
        // args[1] is the machine in each row and serves as the label.
        EXPECT_EQ(run.text_lines, (std::vector<std::string>{c.line})) << c.args[1];
        // A display record would mean that the game went on after the failed start.
        EXPECT_EQ(run.first("display"), nullptr) << c.args[1];
        ASSERT_NE(run.last("exit"), nullptr);
        EXPECT_EQ(run.last("exit")->num("status"), 1);
    }
}

TEST(CommandLineTest, UsageErrorsEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The rows for --scale lie just outside its range on both sides, 0 and 9 around 1 to 8. The
    // large seed does not fit in 32 bits. Messages are matched as substrings, so rewording one in
    // the program can break its row.
    const Case cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--machine", "amiga"}, "unknown machine"},
        {{"--machine"}, "needs a value"},
        {{"--speed=slow"}, "--speed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "9"}, "from 1 to 8"},
        {{"--headless=yes"}, "takes no value"},
        {{"--bogus=1"}, "unknown option \"--bogus=1\""},
        {{"--dir", "no/such/dir"}, "cannot be read"},
        {{"--dir=picture.grf"}, "cannot be read"},
        {{"--script", "missing.txt"}, "cannot read the script"},
        {{"--script", "."}, "cannot read the script"},
        {{"--lpt1", "."}, "--lpt1"},
        {{"--trace", "no/such/dir/t.jsonl"}, "cannot write the trace"},
        {{"--script", "picture.grf", "--trace", "./picture.grf"}, "would overwrite the script"},
        {{"--script", "picture.grf", "--wav", "picture.grf"}, "would overwrite the script"},
        {{"--script", "picture.grf", "--lpt2", "picture.grf"}, "would overwrite the script"},
        {{"--import", "photo.png"}, "--import takes only the files"},  // the runs are --headless
        {{"--save-settings"}, "--save-settings is for the window"},
        {{"--shots", "again"}, "--shots needs --replay"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        // Without a trace there is no exit record to compare, so these rows rely on the process
        // status and the error output.
        options.trace = TraceTo::none;
        options.args = c.args;
        // The same file plays two parts: a path that is no directory for --dir, and a script that
        // an output option also names. One row spells it ./picture.grf, so comparing the two paths
        // as plain strings would not be enough to refuse it.
        options.files = {{"picture.grf", "not a directory"}};
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args[0] << ": " << run.err;
        EXPECT_TRUE(run.text_lines.empty()) << c.args[0];
        // Opening an output file for writing empties it, so the content is read back to show that
        // the refusal came before that.
        EXPECT_EQ(read_text(run.path("picture.grf")), "not a directory") << c.args[0] << ": lost";
    }
}

TEST(CommandLineTest, HelpAndVersion) {
    for (const char* option : {"--help", "--version"}) {
        RunOptions options;
        options.trace = TraceTo::none;
        options.args = {option};
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 0) << option;
        ASSERT_FALSE(run.text_lines.empty()) << option;
        EXPECT_NE(run.out.find("tessaro"), std::string::npos) << option;
    }
}

// A letter that forces an adapter the default VGA lacks gives the PC that adapter, unless
// --machine chose the PC; --help lists every letter.
TEST(CommandLineTest, LetterNeedingAnAdapterBringsItWithoutMachine) {
    struct Case {
        std::vector<std::string> args;
        long long driver;  // 0: the graphics library refuses the display
    };
    // "h" and "Hx" must act like "H". The last three rows name the machine, so the letter may no
    // longer bring its adapter: H alone gives driver 7, but with --machine vga it is refused.
    for (const Case& c : {Case{{"H"}, 7}, Case{{"h"}, 7}, Case{{"Hx"}, 7}, Case{{"A"}, 8}, Case{{"N"}, 5},
                          Case{{"V"}, 9}, Case{{"C"}, 1}, Case{{}, 9}, Case{{"--machine", "vga", "H"}, 0},
                          Case{{"--machine", "herc", "A"}, 0}, Case{{"--machine", "ega", "N"}, 0}}) {
        // The number of arguments tells apart rows that end in the same letter: {"H"} reads "H of
        // 1" and {"--machine", "vga", "H"} reads "H of 3".
        const std::string what =
            c.args.empty() ? "no letter" : c.args.back() + " of " + std::to_string(c.args.size());
        RunOptions options;
        options.args = c.args;
        const RunResult run = run_tessaro(options);
        const TraceRecord* display = run.first("display");
        // A refused display leaves no record, so the driver comparison below must be skipped for
        // these rows.
        if (c.driver == 0) {
            EXPECT_EQ(display, nullptr) << what;
            EXPECT_EQ(run.status, 1) << what;
            continue;
        }
        ASSERT_NE(display, nullptr) << what << ": " << run.err << run.out;
        EXPECT_EQ(display->num("driver"), c.driver) << what;
    }
    RunOptions help;
    help.trace = TraceTo::none;
    help.args = {"--help"};
    const RunResult run = run_tessaro(help);
    ASSERT_EQ(run.status, 0);
    // These are substrings of the help text, spacing included, so a change to its wording or
    // layout has to be made here too.
    for (const char* letter : {"V VGA", "E EGA", "F EGA", "L EGA", "N EGA", "C CGA", "G CGA", "M and Q MCGA",
                               "H Hercules", "A AT&T", "D or none", "J also", "P keeps", "K plays"})
        EXPECT_NE(run.out.find(letter), std::string::npos) << letter;
}

TEST(CommandLineTest, OptionsTakeValuesBothWaysAndDoubleDashEndsThem) {
    // Three spellings of one command line that must act alike: a value joined with =, a value as
    // the next argument, and an option placed after the game's letter.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--machine=cga", "--", "G"},
                                                 std::vector<std::string>{"--machine", "cga", "G"},
                                                 std::vector<std::string>{"G", "--machine", "cga"}}) {
        RunOptions options;
        options.args = args;
        const RunResult run = run_tessaro(options);
        const TraceRecord* display = run.first("display");
        ASSERT_NE(display, nullptr) << run.err;
        EXPECT_EQ(display->num("driver"), 1);
        // Mode 4 proves that the letter arrived: without one, this machine starts in mode 3.
        EXPECT_EQ(display->num("mode"), 4) << "the game saw its letter G";
    }
    RunOptions options;
    // Read as an option, --machine without a value would be a usage error with status 2. That the
    // game starts at all, on the default adapter, shows that -- ended the options.
    options.args = {"--", "--machine"};
    const RunResult run = run_tessaro(options);
    ASSERT_NE(run.first("display"), nullptr) << run.err;
    EXPECT_EQ(run.first("display")->num("driver"), 9) << "after --, --machine is the game's argument";
}

TEST(ScriptTest, ErrorsNameTheLineAndEndWithStatusTwo) {
    for (bool on_stdin : {false, true}) {
        RunOptions options;
        options.script = "# a comment\n\nwarp 9\n";
        options.script_on_stdin = on_stdin;
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 2) << on_stdin;
        EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("warp 9"), std::string::npos) << run.err;
        ASSERT_NE(run.last("exit"), nullptr);
        EXPECT_EQ(run.last("exit")->num("status"), 2);
    }
}

TEST(ScriptTest, RunningOutOfInputEndsWithStatusThree) {
    struct Case {
        const char* script;
        long long earliest_end_ms;
    };
    // The wait must really pass in the game's time: the exit record may not be stamped earlier
    // than 2000. For the other two scripts any time will do.
    for (const Case& c : {Case{"", 0}, Case{"pass\n", 0}, Case{"wait 2000\n", 2000}}) {
        RunOptions options;
        options.script = c.script;
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 3) << c.script;
        ASSERT_NE(run.last("exit"), nullptr);
        EXPECT_EQ(run.last("exit")->num("status"), 3);
        EXPECT_GE(run.last("exit")->t, c.earliest_end_ms) << c.script;
    }
}

TEST(ScriptTest, QuitEndsAsExitToDos) {
    RunOptions options;
    options.script = "quit\n";
    const RunResult run = run_tessaro(options);
    // Status 1 tells a deliberate quit from a script error, which gives 2, and from a script that
    // runs out, which gives 3.
    EXPECT_EQ(run.status, 1);
    ASSERT_NE(run.last("exit"), nullptr);
    EXPECT_EQ(run.last("exit")->num("status"), 1);
}

TEST(ScriptTest, ShotIsAPngInTheAdaptersColours) {
    struct Case {
        const char* machine;
        int width, height;
    };
    // No letter is given, so the sizes belong to the detected modes: cga is 320 x 200 here, not
    // the 640 x 200 that G would bring.
    const Case cases[] = {{"vga", 640, 350}, {"cga", 320, 200}, {"herc", 720, 348}, {"mcga", 640, 200}};
    for (const Case& c : cases) {
        RunOptions options;
        options.args = {"--machine", c.machine};
        options.script = "shot first.png\nshot sub/../second.png\n";
        const RunResult run = run_tessaro(options);
        // The second shot cannot be written, yet the status is that of a script that ran out: the
        // failure is reported with its line number and does not turn into the status 2 of a script
        // error.
        EXPECT_EQ(run.status, 3) << run.err;
        Picture shot;
        ASSERT_TRUE(read_png(run.path("first.png"), &shot)) << c.machine;
        EXPECT_EQ(shot.width, c.width) << c.machine;
        EXPECT_EQ(shot.height, c.height) << c.machine;
        // A set keeps each distinct colour once. Its size may not exceed the traced color_count,
        // which is 4 for cga, and must be above 1, so a blank screen fails.
        std::set<uint32_t> colours;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                colours.insert(shot.at(x, y));
            }
        }
        const TraceRecord* display = run.first("display");
        ASSERT_NE(display, nullptr);
        EXPECT_LE(static_cast<long long>(colours.size()), display->num("color_count")) << c.machine;
        EXPECT_GT(colours.size(), 1u) << c.machine << ": the title screen is on it";
        EXPECT_FALSE(read_png(run.path("second.png"), &shot)) << "sub/ does not exist, so nothing is written";
        EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
    }
}

TEST(ScriptTest, DriverProgramAnswersPollByPoll) {
    RunOptions options;
    int polls = 0;
    // The callback runs once for each poll and sees the trace so far, with the poll to be answered
    // as its last record.
    const RunResult run = run_tessaro_interactive(options, [&](const std::vector<TraceRecord>& so_far) {
        ++polls;
        EXPECT_EQ(so_far.back().ev, "poll");
        EXPECT_NE(so_far.front().ev, "poll") << "the game traced its start before it first asked";
        // An empty optional closes the input. Calls 1 to 4 answer "pass" and the fifth closes,
        // hence five poll records and the same status 3 as a script that runs out.
        return polls < 5 ? std::optional<std::string>("pass") : std::nullopt;
    });
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.events("poll").size(), 5u);
    ASSERT_NE(run.last("exit"), nullptr);
    EXPECT_EQ(run.last("exit")->num("status"), 3);

    int asked = 0;
    // The first two polls get "pass" and the third "quit"; asked staying at 3 shows that the game
    // does not poll again after quitting.
    const RunResult quit = run_tessaro_interactive(options, [&](const std::vector<TraceRecord>&) {
        ++asked;
        return std::optional<std::string>(asked < 3 ? "pass" : "quit");
    });
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(quit.status, 1) << quit.err;
}

TEST(HarnessTest, TraceLinesParse) {
    TraceRecord record;
    std::string error;
    ASSERT_TRUE(parse_trace_line(
        R"({"ev":"board","t":12,"cols":-4,"home":[0,1,2],"items":["A\"B","\u00e9\n"],"none":[]})", &record,
        &error))
        << error;
    EXPECT_EQ(record.ev, "board");
    EXPECT_EQ(record.t, 12);
    EXPECT_EQ(record.num("cols"), -4);
    EXPECT_EQ(record.nums("home"), (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(record.strs("items"), (std::vector<std::string>{"A\"B", "\xe9\n"}));
    EXPECT_TRUE(record.strs("none").empty());
    // In turn: nothing, missing fields, a missing closing brace, a trailing comma, a list of mixed
    // types, text after the object and an unknown escape. The same record is reused, so the checks
    // of the good line have to come before this loop.
    for (const char* bad :
         {"", "{}", R"({"ev":"x"})", R"({"t":1})", R"({"ev":"x","t":1)", R"({"ev":"x","t":1,})",
          R"({"ev":"x","t":1,"a":[1,"b"]})", R"({"ev":"x","t":1} tail)", R"({"ev":"\q","t":1})"}) {
        EXPECT_FALSE(parse_trace_line(bad, &record, &error)) << bad;
    }
}

}  // namespace

namespace {

// The picture chooser's first list shows the directory as DOS shows it.
std::vector<std::string> first_listing(const RunOptions& options) {
    const RunResult run = run_tessaro(options);
    const TraceRecord* menu = run.first("menu");
    // ASSERT macros return without a value and cannot be used in a function that returns one, so
    // the failure is recorded by hand. Callers then get an empty list and must check its size
    // before indexing.
    if (menu == nullptr) {
        ADD_FAILURE() << "no menu opened: " << run.err;
        return {};
    }
    return menu->strs("items");
}

TEST(PictureDirectoryTest, CurrentDirectoryWithPicturesIsTheDefault) {
    RunOptions options;
    // Expected are the stems in capitals without extension. "my long picture" exceeds eight
    // characters, so its space goes and the first six letters get ~1: MYLONG~1. The text file and
    // the picture in the subdirectory must not show up.
    options.files = {
        {"cat.grf", "x"}, {"my long picture.grf", "x"}, {"notes.txt", "x"}, {"sub/other.grf", "x"}};
    options.script = "key Esc\n";
    EXPECT_EQ(first_listing(options), (std::vector<std::string>{"* IMAGES ", "CAT", "MYLONG~1"}));
}

TEST(PictureDirectoryTest, DirOptionWinsOverTheCurrentDirectory) {
    RunOptions options;
    // The last entry exists to create a directory called dir.grf; its stem is listed, while the
    // picture inside it and the one in the current directory are not.
    options.files = {{"cat.grf", "x"}, {"elsewhere/Dog.GRF", "x"}, {"elsewhere/dir.grf/inner.grf", "x"}};
    options.args = {"--dir", "elsewhere"};
    options.script = "key Esc\n";
    EXPECT_EQ(first_listing(options), (std::vector<std::string>{"* IMAGES ", "DIR", "DOG"}))
        << "directories match the pattern as well";
}

// A start from the desktop's menu begins at home: pictures lying there hide none of the others, and
// --dir . still asks for them.
TEST(PictureDirectoryTest, HomeFolderPicturesAreListedOnlyWhenAskedFor) {
    std::vector<std::string> bundled;
    // With an error_code the iterator does not throw when the directory is missing but compares
    // equal to the end, so the list stays empty and the test is skipped.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bundled_pictures(), ec)) {
        if (entry.path().extension() == ".GRF") bundled.push_back(entry.path().stem().string());
    }
    if (bundled.empty()) GTEST_SKIP() << "no bundled pictures in this tree yet";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool home;
        bool start_folder_listed;
    };
    for (const Case& c :
         {Case{"at home", {}, true, false}, Case{"at home, --dir .", {"--dir", "."}, true, true},
          Case{"elsewhere", {}, false, true}}) {
        RunOptions options;
        options.files = {{"kitten.grf", "x"}, {"vacation.pcx", "x"}};
        // HOME is the one thing that differs between the first case and the third: run_dir_mark
        // puts the home folder where the run starts, while / is somewhere else.
        options.env = {{"HOME", c.home ? run_dir_mark : "/"}};
        options.args = c.args;
        options.script = "key Esc\n";
        const std::vector<std::string> items = first_listing(options);
        // Guards items[1] below. Item 0 is the heading, so the first picture is item 1.
        ASSERT_GE(items.size(), 2u) << c.what;
        if (c.start_folder_listed) {
            // The comparison is exact, so vacation.pcx must stay out of the list even when its
            // folder is shown.
            EXPECT_EQ(items, (std::vector<std::string>{"* IMAGES ", "KITTEN"})) << c.what;
        } else {
            EXPECT_EQ(std::find(items.begin(), items.end(), "KITTEN"), items.end()) << c.what;
            EXPECT_NE(std::find(bundled.begin(), bundled.end(), items[1]), bundled.end()) << c.what;
        }
    }
}

TEST(PictureDirectoryTest, WithoutPicturesHereTheBundledOnesAreListed) {
    std::vector<std::string> bundled;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bundled_pictures(), ec)) {
        if (entry.path().extension() == ".GRF") bundled.push_back(entry.path().stem().string());
    }
    if (bundled.empty()) GTEST_SKIP() << "no bundled pictures in this tree yet";
    // A link to a directory named like a picture is not listed, so it does not make this a picture
    // directory; a link to a picture file is listed like the file, so it does.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (const bool to_file : {false, true}) {
        RunOptions options;
        options.files = {{"notes.txt", "x"}};
        // Directory order is unspecified, so bundled[0] may be any picture; that is enough,
        // because the listing shows the link's own name, LINKED, and not its target's.
        options.links = {{"linked.grf", to_file ? bundled_pictures() / (bundled[0] + ".GRF") : folder}};
        options.script = "key Esc\n";
        const std::vector<std::string> items = first_listing(options);
        ASSERT_GE(items.size(), 2u) << "link to a file: " << to_file;
        if (to_file) {
            EXPECT_EQ(items, (std::vector<std::string>{"* IMAGES ", "LINKED"}));
        } else {
            EXPECT_NE(std::find(bundled.begin(), bundled.end(), items[1]), bundled.end()) << items[1];
        }
    }
}

}  // namespace

namespace {

// Through the title, the chooser, the main menu and the start prompt into scrambling, which a
// key stops after a second of it.
RunOptions scrambling_run(const char* seed) {
    RunOptions options;
    options.fast = false;
    options.args = {"--seed", seed};
    options.script = "key Enter\nkey Enter\nkey Enter\nkey Enter\nwait 1000\nkey Enter\n";
    return options;
}

std::vector<std::string> trace_lines(const RunResult& run) {
    std::vector<std::string> lines;
    // The raw lines are compared rather than parsed records, so a difference in any field counts,
    // times included. A file that cannot be opened gives an empty list.
    std::ifstream file(run.path("trace.jsonl"));
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Two runs with seed 7 must match line by line, and seed 8 must lead to another order of pieces;
// without that last check, a game that ignored its seed would pass.
TEST(DeterminismTest, SameSeedAndScriptGiveTheSameRun) {
    const RunResult first = run_tessaro(scrambling_run("7"));
    const RunResult again = run_tessaro(scrambling_run("7"));
    const RunResult other = run_tessaro(scrambling_run("8"));
    const TraceRecord* board = first.first("board");
    ASSERT_NE(board, nullptr) << "the run never reached a scrambled board: " << first.err;
    EXPECT_EQ(trace_lines(first), trace_lines(again));
    ASSERT_NE(other.first("board"), nullptr);
    EXPECT_NE(board->nums("piece"), other.first("board")->nums("piece")) << "another seed, another scramble";
}

TEST(WavTest, SpeakerIsRecordedToTheFile) {
    RunOptions options;
    options.args = {"--wav", "sound.wav"};
    options.script = "wait 3000\nquit\n";
    const RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 1) << run.err;
    std::ifstream file(run.path("sound.wav"), std::ios::binary);
    std::string header(12, '\0');
    // A file shorter than twelve bytes fails here too.
    ASSERT_TRUE(file.read(header.data(), 12)) << "no recording";
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    // Bytes 4 to 7 hold the RIFF size, which varies with the length of the recording, so they are
    // left out of the comparison.
    EXPECT_EQ(header.substr(8, 4), "WAVE");

    // The script stays as it was; just the target changes, to a directory that does not exist.
    // This must end as a usage error with status 2 instead of playing on without a recording.
    options.args = {"--wav", "no/such/dir/sound.wav"};
    const RunResult refused = run_tessaro(options);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("sound.wav"), std::string::npos) << refused.err;
}

}  // namespace
