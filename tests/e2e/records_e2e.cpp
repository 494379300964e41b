// Best grades kept, puzzles given as codes and the puzzle of the day, as a player meets them: the
// binary run headless, its trace and the files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/play_steps.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Plays short scripted games in headless runs and checks what they leave: trace events, exit
// status, standard error and the grades file. options_for builds the command line and play_puzzle
// the key steps; the tests pass both to play and mostly read the resulting events through `only`.
// The code in a board event links one run to the next: a test takes it from one game and starts
// another from it with --puzzle. Grades files lie in a TempDir of the test's own, so several runs
// can share one.
std::string contents_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The machine and letter of a display, as a player picks them.
struct Display {
    const char* machine;
    const char* letter;
};

// The order matters: --machine and --seed come first, so the seed's value is args[3], which two
// tests overwrite. The caller's options follow, and the display letter stays last.
RunOptions options_for(const Display& display, std::vector<std::string> args) {
    RunOptions options;
    options.args = {"--machine", display.machine, "--seed", "5"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.args.push_back(display.letter);
    return options;
}

// START from the main menu (a picture is given, so no list comes first), the scramble stopped after
// `passes` stop tests, then the peeks and the solve.
std::vector<Step> play_puzzle(int passes, int peeks, bool solve) {
    std::vector<Step> steps = {pick("  START   "), press("Space")};
    // Each "pass" lets the scramble go on through one stop test, and the x after the loop stops
    // it. With 0 passes the x follows straight after Space.
    for (int i = 0; i < passes; ++i)
        steps.push_back(send("pass"));
    steps.push_back(press("x"));
    for (int i = 0; i < peeks; ++i) {
        steps.push_back(press("v"));
        steps.push_back(press("x"));
    }
    if (solve) steps.push_back(solve_board(std::make_shared<int>(0)));
    return steps;
}

// A wrong count fails the test but does not end it: the caller still gets the first event, or the
// empty static record when there is none. The reference points into `run`, so with a temporary run
// the value wanted has to be copied out in the same statement.
const TraceRecord& only(const RunResult& run, const std::string& ev) {
    const std::vector<const TraceRecord*> events = run.events(ev);
    static const TraceRecord none{};
    EXPECT_EQ(events.size(), 1u) << ev;
    return events.empty() ? none : *events.front();
}

struct GradesCase {
    Display display;
    const char* picture;
    int level;
};

// Plays one puzzle four times with 2 peeks, then 3, then none, and none again without a grades
// file. More peeks must give a lower score, so the second result leaves the file alone and the
// third replaces its line.
TEST(RecordsE2e, ABetterResultReplacesTheBestAndAWorseOneKeepsIt) {
    const GradesCase cases[] = {
        {{"vga", "V"}, "CAT.GRF", 1},
        {{"cga", "C"}, "TESSARO.GRF", 0},
        {{"ega", "E"}, "LAKE.GRF", 2},
        {{"herc", "H"}, "OWL.GRF", 1},
    };
    for (const GradesCase& tc : cases) {
        SCOPED_TRACE(tc.display.letter);
        TempDir keep("grades");
        const std::string grades = (keep / "grades.txt").string();
        const RunResult first =
            play(options_for(tc.display, {"--picture", tc.picture, "--level", std::to_string(tc.level),
                                          "--grades-file", grades}),
                 play_puzzle(0, 2, true));
        const TraceRecord& first_grade = only(first, "grade");
        EXPECT_EQ(first_grade.str("picture"), tc.picture);
        EXPECT_EQ(first_grade.num("level"), tc.level);
        EXPECT_EQ(first_grade.num("best"), 1) << "the first result is the best";
        // The first board event is taken, not `only`, because the end of a peek gives a board
        // event too and this game has two peeks.
        const std::string code = first.first("board")->str("code");
        ASSERT_FALSE(code.empty());
        const std::string kept = contents_of(grades);
        std::ostringstream line;
        line << tc.picture << ' ' << tc.level << ' ' << first_grade.str("grade").substr(0, 2);
        EXPECT_NE(kept.find(line.str()), std::string::npos) << kept;

        // The same puzzle again by its code: one view more is worse, and the file stays.
        const RunResult worse = play(options_for(tc.display, {"--puzzle", code, "--grades-file", grades}),
                                     play_puzzle(4, 3, true));
        const TraceRecord& worse_grade = only(worse, "grade");
        EXPECT_LT(worse_grade.num("score"), first_grade.num("score"));
        EXPECT_EQ(worse_grade.num("best"), 0);
        // Equal to the byte, so not even the score or the date of the worse result may reach the
        // file.
        EXPECT_EQ(contents_of(grades), kept);

        // No view at all is better: it replaces the line, and the trace says so.
        const RunResult better = play(options_for(tc.display, {"--puzzle", code, "--grades-file", grades}),
                                      play_puzzle(1, 0, true));
        const TraceRecord& better_grade = only(better, "grade");
        EXPECT_GT(better_grade.num("score"), first_grade.num("score"));
        EXPECT_EQ(better_grade.num("best"), 1);
        const std::string replaced = contents_of(grades);
        EXPECT_NE(replaced, kept);
        // The blanks on both sides make the score match as a whole field: 95 is not found inside
        // 195 or 950.
        EXPECT_NE(replaced.find(" " + std::to_string(better_grade.num("score")) + " "), std::string::npos)
            << replaced;
        EXPECT_EQ(std::count(replaced.begin(), replaced.end(), '\n'),
                  std::count(kept.begin(), kept.end(), '\n'));

        // Without --grades-file a headless run keeps nothing and says no best.
        const RunResult unkept = play(options_for(tc.display, {"--puzzle", code}), play_puzzle(0, 0, true));
        // This game has no peeks, like the better one, so best is 0 because nothing is kept and
        // not because the result is poor.
        EXPECT_EQ(only(unkept, "grade").num("best"), 0);
        EXPECT_FALSE(fs::exists(unkept.path("data/tessaro/grades.txt")));
    }
}

// Takes the code of one game's board and starts a second game from it alone, with another seed
// and, but for GRASS.PCX, another number of passes. CAT.GRF, for example, gets 0 passes the first
// time and 30 the second, and the boards must still agree.
TEST(RecordsE2e, APuzzleCodeGivesTheSameBoardHoweverLongTheScrambleRan) {
    struct Case {
        Display display;
        const char* picture;
        int level;
        int passes_first, passes_again;
    };
    const Case cases[] = {
        {{"vga", "V"}, "CAT.GRF", 0, 0, 30},    {{"vga", "V"}, "KITTEN.PCX", 1, 12, 0},
        {{"ega", "E"}, "TESSARO.GRF", 2, 3, 7}, {{"mcga", "M"}, "FOREST.GRF", 3, 0, 2},
        {{"vga", "V"}, "GRASS.PCX", 4, 1, 1},   {{"cga", "G"}, "WINDMILL.GRF", 4, 5, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(tc.picture) + " level " + std::to_string(tc.level));
        const RunResult first =
            play(options_for(tc.display, {"--picture", tc.picture, "--level", std::to_string(tc.level)}),
                 play_puzzle(tc.passes_first, 0, false));
        const TraceRecord& board = only(first, "board");
        const std::string code = board.str("code");
        ASSERT_FALSE(code.empty());
        RunOptions again = options_for(tc.display, {"--puzzle", code});
        again.args[3] = "77";  // another seed: another scramble on the way
        const RunResult given = play(again, play_puzzle(tc.passes_again, 0, false));
        const TraceRecord& same = only(given, "board");
        EXPECT_EQ(only(given, "picture").str("path"), tc.picture);
        EXPECT_EQ(same.num("cols"), board.num("cols"));
        EXPECT_EQ(same.nums("home"), board.nums("home"));
        EXPECT_EQ(same.nums("piece"), board.nums("piece"));
        EXPECT_EQ(same.str("code"), code);
    }
}

TEST(RecordsE2e, ThePuzzleOfTheDayComesFromTheDateAlone) {
    // The date goes in through TESSARO_DATE, so the result does not hang on the day the test runs.
    // The code is returned as a copy, since `run` ends with the lambda.
    const auto daily_on = [](const std::string& date, const char* seed) {
        RunOptions options = options_for({"vga", "V"}, {"--daily"});
        options.args[3] = seed;
        options.env["TESSARO_DATE"] = date;
        const RunResult run = play(options, play_puzzle(2, 0, false));
        return only(run, "board").str("code");
    };
    const std::string day = daily_on("2027-01-02", "1");
    EXPECT_FALSE(day.empty());
    // Seeds 1 and 999 on one date must give one puzzle. The two checks after it hold the seed at 1
    // and change the day, then the year, so a puzzle made from month and day alone would fail the
    // last.
    EXPECT_EQ(daily_on("2027-01-02", "999"), day);
    EXPECT_NE(daily_on("2027-01-03", "1"), day);
    EXPECT_NE(daily_on("2026-01-02", "1"), day);
}

TEST(RecordsE2e, BestGradesOfThePuzzleOfTheDayAreKeptPerDate) {
    TempDir keep("grades");
    const std::string grades = (keep / "grades.txt").string();
    // Both dates share one file and are played alike, with one peek each. Best must be 1 both
    // times: the second date has no earlier result of its own to beat, whatever the first one
    // left.
    for (const char* date : {"2027-01-02", "2027-01-03"}) {
        RunOptions options = options_for({"vga", "V"}, {"--daily", "--grades-file", grades});
        options.env["TESSARO_DATE"] = date;
        const RunResult run = play(options, play_puzzle(0, 1, true));
        EXPECT_EQ(only(run, "grade").num("best"), 1) << date;
    }
    const std::string kept = contents_of(grades);
    EXPECT_NE(kept.find(" 2027-01-02 daily\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find(" 2027-01-03 daily\n"), std::string::npos) << kept;

    RunOptions list;
    // --grades is a command and not a game: it prints the table to standard output and ends with
    // status 0.
    list.headless = false;
    list.args = {"--grades", "--grades-file", grades};
    const RunResult table = run_tessaro(list);
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("2027-01-03  puzzle of the day"), std::string::npos) << table.out;
}

// Each row starts from a file with something unusual in it and plays CAT.GRF without peeks. The
// first two files are refused, so the result is dropped, best is 0 and the bytes stay as they
// were. The last two are accepted and grow by the new result.
TEST(RecordsE2e, AGradesFileThatCannotBeKeptLosesNothing) {
    struct Case {
        const char* name;
        std::string before;  // the file's text; the line of a result is added after it when kept
        bool kept;
        const char* message;
    };
    const Case cases[] = {
        {"another version's file", "tessaro-grades 7\nCAT.GRF 1 A+ 99 1 0 2026-05-01\n", false,
         "another version"},
        {"not a grades file", "hello\n", false, "not a file of best grades"},
        {"a damaged line", "tessaro-grades 1\nCAT.GRF one A+ 99 1 0 2026-05-01\n", true,
         "line 2 is not a result"},
        {"a comment and a result of another level",
         "# mine\ntessaro-grades 1\nCAT.GRF 3 A+ 99 1 0 2026-05-01\n", true, nullptr},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TempDir keep("grades");
        const fs::path grades = keep / "grades.txt";
        write_file(grades, tc.before);
        const RunResult run =
            play(options_for({"vga", "V"}, {"--picture", "CAT.GRF", "--grades-file", grades.string()}),
                 play_puzzle(0, 0, true));
        EXPECT_EQ(only(run, "grade").num("best"), tc.kept ? 1 : 0);
        const std::string after = contents_of(grades);
        // substr stops at the end of a shorter text, so a file that lost bytes fails the
        // comparison and does not throw. A damaged line or a comment must survive exactly as well.
        EXPECT_EQ(after.substr(0, tc.before.size()), tc.before) << "every line stays";
        EXPECT_EQ(after.size() > tc.before.size(), tc.kept);
        if (tc.message != nullptr) {
            EXPECT_NE(run.err.find(tc.message), std::string::npos) << run.err;
        }
    }

    // A directory that cannot be made: said, and the game goes on to its end.
    TempDir keep("grades");
    // A plain file stands where the path needs a directory, so no directory can be made there. Its
    // empty text is compared at the end to show that nothing was written into it.
    write_file(keep / "file", "");
    const RunResult run = play(options_for({"vga", "V"}, {"--picture", "CAT.GRF", "--grades-file",
                                                          (keep / "file" / "grades.txt").string()}),
                               play_puzzle(0, 0, true));
    EXPECT_EQ(only(run, "grade").num("best"), 0);
    EXPECT_NE(run.err.find("cannot keep the best grades"), std::string::npos) << run.err;
    EXPECT_EQ(contents_of(keep / "file"), "");
}

TEST(RecordsE2e, AStartThatNamesNoPuzzleIsRefusedWithWhy) {
    // A code of a picture that only the first directory holds.
    TempDir own("pictures");
    // A GRF is bound to its name's length and first two letters.
    fs::copy_file(bundled_pictures() / "CASTLE.GRF", own / "CAXXLE.GRF");
    RunOptions first = options_for({"vga", "V"}, {"--dir", own.path().string(), "--picture", "caxxle.grf"});
    const std::string code = only(play(first, play_puzzle(0, 0, false)), "board").str("code");
    ASSERT_FALSE(code.empty());
    std::string changed = code;
    // The new character is sure to differ: A becomes B, and anything else becomes A. The length
    // stays right, so only the content is wrong.
    changed[3] = changed[3] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        const char* message;
    };
    // A code cut to 6 characters, split by a blank after the fourth or changed in one place is no
    // code at all, while a 7 as its first character must be told apart as another version. Levels
    // run from 0 to 4, so 5 is just past the end, and February 30 has the form of a date without
    // being one.
    const Case cases[] = {
        {"a code whose picture is missing",
         {"--puzzle", code},
         {},
         "CAXXLE.GRF, which is not in the picture directory"},
        {"a mistyped code", {"--puzzle", changed}, {}, "is not a puzzle code"},
        {"a code cut short", {"--puzzle", code.substr(0, 6)}, {}, "is not a puzzle code"},
        {"a code with a blank",
         {"--puzzle", code.substr(0, 4) + " " + code.substr(4)},
         {},
         "is not a puzzle code"},
        {"another version's code", {"--puzzle", "7" + code.substr(1)}, {}, "another version"},
        {"a level above MASTER", {"--level", "5"}, {}, "--level takes 0"},
        {"a level that is no number", {"--level", "two"}, {}, "--level takes 0"},
        {"a picture that is not there", {"--picture", "NOWHERE.GRF"}, {}, "no picture \"NOWHERE.GRF\""},
        {"a pattern for a picture", {"--picture", "*.GRF"}, {}, "no picture"},
        {"a file that is no picture", {"--picture", "CREDITS"}, {}, "no picture"},
        {"a level beside a code", {"--puzzle", code, "--level", "2"}, {}, "gives the level and the picture"},
        {"a code beside the puzzle of the day", {"--puzzle", code, "--daily"}, {}, "each name the puzzle"},
        {"a day that is no date", {"--daily"}, {{"TESSARO_DATE", "2027-02-30"}}, "is no date"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RunOptions options;
        options.args = tc.args;
        options.env = tc.env;
        options.script = "key Enter\n";
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(tc.message), std::string::npos) << run.err;
        EXPECT_EQ(run.first("display"), nullptr) << "refused before the game starts";
    }
}

}  // namespace

namespace {

// --level and --picture: no picture list after the title, the main menu on the picture given, the
// level menu opening on the level given, and the board of that level.
TEST(RecordsE2e, AGameStartsOnTheLevelAndPictureGiven) {
    // Levels 0 to 4 give 3, 4, 6, 8 and 9 columns, with as many rows. `listed` is the name the
    // trace must show, so cat.grf given in small letters comes back as CAT.GRF.
    struct Case {
        Display display;
        const char* picture;  // as given: any case
        const char* listed;
        int level;
        int cols;
    };
    const Case cases[] = {
        {{"vga", "V"}, "cat.grf", "CAT.GRF", 0, 3},
        {{"ega", "E"}, "LAKE.GRF", "LAKE.GRF", 2, 6},
        {{"cga", "C"}, "Owl.Grf", "OWL.GRF", 3, 8},
        {{"herc", "H"}, "TESSARO.GRF", "TESSARO.GRF", 4, 9},
        {{"vga", "V"}, "kitten.pcx", "KITTEN.PCX", 1, 4},
        {{"mcga", "M"}, "WINDMILL.GRF", "WINDMILL.GRF", 1, 4},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.picture);
        const RunResult run =
            play(options_for(tc.display, {"--picture", tc.picture, "--level", std::to_string(tc.level)}),
                 {pick("  LEVEL"), press("Esc"), pick("  START   "), press("Space"), press("x")});
        const std::vector<const TraceRecord*> menus = run.events("menu");
        ASSERT_FALSE(menus.empty());
        EXPECT_EQ(menus.front()->strs("items").front(), "  START   ") << "no picture list first";
        const TraceRecord* level_menu = nullptr;
        for (const TraceRecord* menu : menus) {
            // The level menu is known by its first item. Only the first such menu is kept, so the
            // selection checked is the one it opened with.
            if (level_menu == nullptr && menu->strs("items").front() == "  KID'S   ") level_menu = menu;
        }
        ASSERT_NE(level_menu, nullptr);
        EXPECT_EQ(level_menu->num("selection"), tc.level) << "the level menu opens on the start level";
        const TraceRecord* picture = run.first("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->str("path"), tc.listed);
        // The level menu left without a choice: the board is the start level's.
        const TraceRecord* board = run.first("board");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->num("cols"), tc.cols);
        EXPECT_EQ(board->num("rows"), tc.cols);
    }
}

}  // namespace
