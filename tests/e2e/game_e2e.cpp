/*
 * Plays the whole game headless and checks the trace, the exit status and the screenshots it
 * leaves. Most tests fill a RunOptions, hand play() a list of Step objects that answer the game
 * one after another, and then read events from the RunResult; the quit test sends a fixed key
 * script through run_tessaro instead. Small helpers reduce a trace to its status texts and to the
 * menus that opened, so that prompts can be counted and lists compared by position. The order of
 * steps matters, because each is written for the menu or prompt that the one before it leaves on
 * the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/menu_steps.h"
#include "support/picture.h"
#include "support/play_steps.h"

namespace {
// The status texts are compared whole, so a changed letter or space in the game's wording fails
// the tests that count them.
const std::string credit = "TESSARO PICTURE PUZZLE";
const std::string title_notice = "Runs on an emulated PC of its own";
const std::string start_prompt = "PRESS ANY KEY TO START, ESC TO CANCEL";

// Reads in binary so that the picture's bytes arrive unchanged. A file that cannot be opened gives
// an empty string and no failure here; the test then fails later, when the game meets an empty
// picture.
std::string fixture(const char* name) {
    std::ifstream in(std::string(TESSARO_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Leaves through QUIT and EXIT TO DOS from wherever the game stands: Esc cancels the picture list,
// acknowledges prompts, stops tunes and calls the menu during play.
Step leave_game() {
    // Both steps are built once and copied into the returned function, which may be called long
    // after leave_game() has returned.
    const Step to_quit = pick("  QUIT");
    const Step to_exit = pick(" ------  EXIT TO DOS -----");
    return [to_quit, to_exit](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        const TraceRecord* menu = open_menu(trace);
        if (menu == nullptr) return Answer{"key Esc", false};
        const std::string& first = menu->strs("items").front();
        // The first item tells the menus apart: "START" heads the main menu, where QUIT is picked,
        // and "Continue with the Puzzle" heads the quit menu, where the exit is picked. Any other
        // menu, such as the picture list, gives an empty Step and is answered with Esc below.
        const Step& step = first == "  START   "                   ? to_quit
                           : first == " Continue with the Puzzle " ? to_exit
                                                                   : nullptr;
        if (!step) return Answer{"key Esc", false};
        const std::optional<Answer> answer = step(trace);
        if (!answer) return std::nullopt;
        // Only the line of the picked step's answer is kept and its flag is replaced by false,
        // because answering one menu is not yet the way out: after QUIT the exit menu still has to
        // be answered.
        return Answer{answer->line, false};
    };
}

std::vector<std::string> statuses(const RunResult& run) {
    std::vector<std::string> out;
    // The order of the trace is kept, so a test can compare the whole sequence and not just look
    // for a text.
    for (const TraceRecord* record : run.events("status"))
        out.push_back(record->str("text"));
    return out;
}

// Counts whole texts that are equal, so a status that merely contains the text is not counted.
long count_of(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

// The items of every menu as it opened.
std::vector<std::vector<std::string>> menus_opened(const RunResult& run) {
    std::vector<std::vector<std::string>> out;
    // A menu may write several "menu" records before its "menu_result", so only the first one
    // after a result counts. The records menu, menu, menu_result, menu give two entries.
    bool open = false;
    for (const TraceRecord& record : run.trace) {
        if (record.ev == "menu" && !open) out.push_back(record.strs("items"));
        if (record.ev == "menu") open = true;
        if (record.ev == "menu_result") open = false;
    }
    return out;
}

// The fixed seed keeps runs repeatable. Callers append to args, so the seed stays in front of what
// they add.
RunOptions with_plain_picture() {
    RunOptions options;
    options.args = {"--seed", "7"};
    options.files["PLAIN.GRF"] = fixture("PLAIN.GRF");
    return options;
}
}  // namespace

// max_x and max_y are the last pixel's coordinates, not sizes: 639 and 349 stand for a screen of
// 640 by 350.
struct QuitCase {
    const char* machine;
    int max_x, max_y;
};

class QuitFromFirstMenu : public ::testing::TestWithParam<QuitCase> {};

// Goes from the title to the exit without choosing a picture. The two screenshots, one of the bare
// title and one with the quit menu open, are compared at the end to show that nothing else was
// drawn.
TEST_P(QuitFromFirstMenu, EndsWithStatusOneAndDrawsNoPicture) {
    const QuitCase& c = GetParam();
    RunOptions options = with_plain_picture();
    options.args.insert(options.args.end(), {"--machine", c.machine});
    // The title's first string sets the tempo and plays nothing; a key after the second ends the tune.
    options.script =
        "shot title.png\nkey Space\nkey Esc\nkey Up\nkey Enter\nshot quit.png\nkey Down\nkey Enter\n";
    const RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.text_lines.empty());
    EXPECT_EQ(run.first("picture"), nullptr);
    EXPECT_EQ(run.first("board"), nullptr);
    EXPECT_EQ(run.events("play").size(), 2u);
    // The complete list is compared, so any additional prompt or message on the way out fails the
    // test.
    EXPECT_EQ(statuses(run), (std::vector<std::string>{title_notice, credit}));
    const TraceRecord* exit = run.last("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->num("status"), 1);

    // Outside the quit menu's box and above the status line the title screen is untouched.
    Picture title, shot;
    ASSERT_TRUE(read_png(run.path("title.png"), &title));
    ASSERT_TRUE(read_png(run.path("quit.png"), &shot));
    // Samples every third row and every fifth column, which is enough to notice a picture. The
    // last rows are left out for the status line: with max_y 349 the loop ends at row 336.
    for (int y = 0; y < c.max_y - 12; y += 3) {
        for (int x = 0; x <= c.max_x; x += 5) {
            // The box is a band around the middle row, left out over the full width. With max_y
            // 349 the middle is 174 and rows 145 to 193 are skipped; with 199 it is 99 and rows 70
            // to 118 are skipped.
            const bool in_box = y > (c.max_y / 2) - 30 && y < (c.max_y / 2) + 20;
            if (!in_box && !(shot.at(x, y) == title.at(x, y))) {
                ADD_FAILURE() << "drawn at " << x << "," << y;
                // One differing pixel is enough; going on would report nearly the same failure for
                // each sample of a wrongly drawn picture.
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, QuitFromFirstMenu,
                         ::testing::Values(QuitCase{"vga", 639, 349}, QuitCase{"cga", 319, 199},
                                           QuitCase{"egamono", 639, 349}));

TEST(GameE2e, LevelChangeDuringPlayLaysOutThePictureAgainRestartsTheMovesAndOutlivesTheSolve) {
    // Shared between the solving step, which counts its swaps while the game runs, and the checks
    // below, which read the total after play() has returned.
    auto swaps = std::make_shared<int>(0);
    const RunResult run =
        play(with_plain_picture(),
             {pick("PLAIN"), pick("  START   "), press("Space"), press("x"),          // 4 x 4 started
              press("Space"), press("Right"), press("Space"),                         // one swap: 2 moves
              press("Esc"), pick("  LEVEL"), pick("  MEDIUM  "), pick("  START   "),  // to 6 x 6
              press("Space"), press("x"), solve_board(swaps),                         // solved
              after_prompts(pick("PLAIN")), pick("  START   "), press("Space"), press("x"), leave_game()});
    EXPECT_EQ(run.status, 1);

    const auto boards = run.events("board");
    // One board for the 4 x 4 start, one for the change to 6 x 6, and one for the puzzle started
    // after the solve.
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0]->num("cols"), 4);
    EXPECT_EQ(boards[1]->num("cols"), 6);
    EXPECT_EQ(boards[1]->num("rows"), 6);
    // Six tiles of 106 by 55 cover 636 by 330 pixels.
    EXPECT_EQ(boards[1]->num("tile_w"), 106);
    EXPECT_EQ(boards[1]->num("tile_h"), 55);
    const auto pictures = run.events("picture");
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[1]->str("path"), "PLAIN.GRF");

    // Only the swaps on the new board count: each is two moves, shown halved.
    const auto grades = run.events("grade");
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_GT(*swaps, 0);
    // The swap made on the 4 x 4 board is not in *swaps, so a game that carried its moves over
    // would show a larger number here.
    EXPECT_EQ(grades[0]->num("moves"), *swaps);
    EXPECT_EQ(grades[0]->num("views"), 0);
    // Three points for each of the 36 tiles, less two for each swap: 30 swaps would give 108 - 60
    // = 48.
    EXPECT_EQ(grades[0]->num("score"), 3 * 36 - 2 * *swaps);

    // A solved puzzle goes back to picture choice: between the grade and the next menu the counts,
    // then the credit line; that menu is the picture list. The next puzzle keeps the level.
    std::vector<std::string> before_list;
    // Points into run.trace, so it is valid only as long as run is. It stays null when no menu
    // follows the grade.
    const TraceRecord* list = nullptr;
    bool graded = false;
    for (const TraceRecord& record : run.trace) {
        // Once set, this stays set: records before the grade are skipped, and the statuses after
        // it are collected up to the first menu.
        graded = graded || record.ev == "grade";
        if (!graded) continue;
        if (record.ev == "menu") {
            list = &record;
            break;
        }
        if (record.ev == "status") before_list.push_back(record.str("text"));
    }
    ASSERT_FALSE(before_list.empty());
    EXPECT_EQ(before_list.back(), credit);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->strs("items").front(), "* IMAGES ");
    EXPECT_EQ(boards[2]->num("cols"), 6);
    EXPECT_EQ(boards[2]->num("tile_w"), 106);
    EXPECT_EQ(pictures[2]->str("path"), "PLAIN.GRF");
}

// Sixteen pictures are one more than a page holds, so the second page has a single name and the
// third must be the first again.
TEST(GameE2e, ChooserPagesSixteenPicturesAndWrapsAround) {
    RunOptions options;
    std::set<std::string> names;
    for (int i = 1; i <= 16; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "PIC%02d", i);
        // The list shows names without their extension, so the expected set holds "PIC01" while
        // the file is "PIC01.GRF".
        names.insert(name);
        options.files[std::string(name) + ".GRF"] = fixture("PLAIN.GRF");
    }
    const RunResult run = play(options, {pick_last(), pick_last(), press("Esc"), leave_game()});
    EXPECT_EQ(run.status, 1);

    const auto menus = menus_opened(run);
    ASSERT_GE(menus.size(), 3u);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(menus[page].front(), "* IMAGES ");
        EXPECT_EQ(menus[page].back(), "* MORE *");
    }
    // A page is the heading, up to 15 names and "* MORE *": 1 + 15 + 1 = 17 for the first page and
    // 1 + 1 + 1 = 3 for the second.
    EXPECT_EQ(menus[0].size(), 17u);
    EXPECT_EQ(menus[1].size(), 3u);
    EXPECT_EQ(menus[2], menus[0]);
    // Drops the heading and "* MORE *" from the first page; the one name on the second page is
    // added next, and together they must be all sixteen.
    std::set<std::string> listed(menus[0].begin() + 1, menus[0].end() - 1);
    listed.insert(menus[1][1]);
    EXPECT_EQ(listed, names);
}

TEST(GameE2e, BundledPicturesAreAllListedAndOneFromTheLastPagePlays) {
    std::set<std::string> bundled;
    for (const auto& entry : std::filesystem::directory_iterator(bundled_pictures())) {
        if (entry.path().extension() == ".GRF") bundled.insert(entry.path().stem().string());
    }
    // More than 15 pictures means at least two pages, which the paging steps below need to have
    // anything to turn.
    ASSERT_GT(bundled.size(), 15u);
    // Rounds up to whole pages of 15: 16 and 30 pictures both give 2, and 31 give 3.
    const size_t pages = (bundled.size() + 14) / 15;
    RunOptions options;
    options.args = {"--dir", bundled_pictures().string(), "--seed", "11"};
    // One "* MORE *" fewer than there are pages ends on the last page; one more would wrap around
    // to the first.
    std::vector<Step> steps(pages - 1, pick_last());
    // The item before "* MORE *" is the last picture. On a page of heading, one name and "* MORE
    // *" the size is 3 and the index 1, so the heading is not chosen even there.
    steps.push_back(
        pick_where([](const std::vector<std::string>& items) { return static_cast<int>(items.size()) - 2; }));
    steps.insert(steps.end(), {pick("  START   "), press("Space"), press("x"), leave_game()});
    const RunResult run = play(options, steps);
    EXPECT_EQ(run.status, 1);

    const auto menus = menus_opened(run);
    // The first `pages` menus are the list's pages, and at least the main menu must follow them.
    ASSERT_GT(menus.size(), pages);
    std::set<std::string> listed;
    for (size_t page = 0; page < pages; ++page) {
        EXPECT_EQ(menus[page].back(), "* MORE *");
        listed.insert(menus[page].begin() + 1, menus[page].end() - 1);
    }
    EXPECT_EQ(listed, bundled);
    const std::vector<std::string>& last_page = menus[pages - 1];
    const auto pictures = run.events("picture");
    ASSERT_EQ(pictures.size(), 1u);
    // Reads the name from the same place the picking step used, size - 2, so the test holds
    // whatever pictures are bundled.
    EXPECT_EQ(pictures[0]->str("path"), last_page[last_page.size() - 2] + ".GRF");
    EXPECT_NE(run.first("board"), nullptr);
    EXPECT_EQ(run.first("fatal"), nullptr);
}

// Esc in the main menu leads to the start prompt, and Esc there leads back to the list. The second
// round cancels the list too, which keeps PLAIN as the current picture.
TEST(GameE2e, CancellingMainMenuAndStartPromptGoesBackToPictureChoice) {
    const RunResult run = play(with_plain_picture(), {pick("PLAIN"), press("Esc"),  // main menu cancelled
                                                      press("Esc"),                 // start prompt cancelled
                                                      press("Esc"), press("Esc"),   // list and menu again
                                                      press("Esc"), leave_game()});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> texts = statuses(run);
    EXPECT_EQ(count_of(texts, start_prompt), 2);
    EXPECT_GE(count_of(texts, credit), 3);
    // The picture is shown before the start prompt, so each of the two cancelled rounds has a
    // picture event but no board.
    EXPECT_EQ(run.events("picture").size(), 2u);
    EXPECT_EQ(run.first("board"), nullptr);
    for (const TraceRecord* picture : run.events("picture"))
        EXPECT_EQ(picture->str("path"), "PLAIN.GRF");
}

TEST(GameE2e, CancellingMainMenuWithoutPicturesListsAgain) {
    RunOptions options;
    options.args = {"--dir", "."};
    options.files["README.TXT"] = "no pictures here";
    const RunResult run = play(options, {press("x"), press("Esc"), press("x"), leave_game()});
    EXPECT_EQ(run.status, 1);
    // Once for the first listing and once after the main menu is cancelled: with no picture to
    // show, the game lists again and never reaches a start prompt.
    EXPECT_EQ(count_of(statuses(run), "NO GRF FILE FOUND:PRESS ANY KEY"), 2);
    EXPECT_EQ(run.first("picture"), nullptr);
    EXPECT_EQ(run.first("fatal"), nullptr);
}

TEST(GameE2e, PcxPictureThatCannotBeShownIsNotScrambled) {
    RunOptions options;
    options.args = {"--dir", "."};
    // The name is enough to get into the list; the content is found unreadable only when the
    // picture is to be shown.
    options.files["SHOT.PCX"] = "not a PCX file";
    const RunResult run = play(
        options, {press("x"), pick("  PCX"), pick("SHOT"), pick("  START   "), press("x"), leave_game()});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> texts = statuses(run);
    EXPECT_EQ(count_of(texts, "SHOT.PCX"), 1);
    EXPECT_EQ(count_of(texts, "PCX Display Error:PRESS ANY KEY"), 1);
    EXPECT_EQ(count_of(texts, start_prompt), 0);
    EXPECT_EQ(run.first("board"), nullptr);
    EXPECT_EQ(run.first("picture"), nullptr);
    // back at picture choice, on the PCX list
    const auto menus = menus_opened(run);
    ASSERT_GE(menus.size(), 5u);
    // The menus open in this order: main menu, PCX list, main menu again after SHOT is picked,
    // then the list once more after the error, which makes it number 3 counting from zero.
    EXPECT_EQ(menus[3], (std::vector<std::string>{"* IMAGES ", "SHOT"}));
}

TEST(GameE2e, ListedDirectoryIsReportedAndTheGameGoesOn) {
    RunOptions options = with_plain_picture();
    // Naming a file inside FOLDER.GRF makes that name a directory, which the picture list still
    // offers as FOLDER.
    options.files["FOLDER.GRF/NOTE.TXT"] = "a directory named like a picture";
    const RunResult run = play(options, {pick("FOLDER"), press("x"), pick("  START   "),  // nothing to play
                                         pick("PLAIN"), pick("  START   "), press("Esc"), leave_game()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.first("fatal"), nullptr);
    EXPECT_EQ(count_of(statuses(run), "CANNOT OPEN FOLDER.GRF:PRESS ANY KEY"), 1);
    // START after the failed choice shows nothing, so the only picture event belongs to PLAIN.
    const auto pictures = run.events("picture");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->str("path"), "PLAIN.GRF");
}

namespace {
// Gives an empty string for a file that cannot be opened. Two missing files would therefore
// compare equal, which is why show_pcx() checks that its screenshot is not empty.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> bundled_pcx_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(bundled_pictures())) {
        if (entry.path().extension() == ".PCX") names.push_back(entry.path().stem().string());
    }
    // The order of a directory iterator is unspecified, so sorting makes front() the same picture
    // on each run and matches the order of the game's list.
    std::sort(names.begin(), names.end());
    return names;
}

// The letter is passed to the game as an argument of its own and also names the test instance; the
// machine goes after --machine.
struct AdapterCase {
    const char* letter;
    const char* machine;
};
}  // namespace

class BundledPcxPictures : public ::testing::TestWithParam<AdapterCase> {};

// Every bundled photograph is chosen from the PCX list, shown and scrambled into a puzzle, on every
// adapter with a PCX display, and the screen then holds a picture, not a blank.
TEST_P(BundledPcxPictures, PlayOnEveryAdapterWithAPcxDisplay) {
    const AdapterCase& c = GetParam();
    const std::vector<std::string> names = bundled_pcx_names();
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RunOptions options;
        options.args = {"--dir", bundled_pictures().string(), "--machine", c.machine, "--seed", "3",
                        c.letter};
        // The first Esc leaves the GRF list for the main menu, where PCX opens the other list. The
        // last two keys move over the board and select a tile. The run has no leaving step, so its
        // exit status is not checked.
        const RunResult run = play(options, {press("Esc"), pick("  PCX"), pick(name), pick("  START   "),
                                             press("x"), press("x"), press("Right"), press("Space")});
        EXPECT_EQ(run.first("fatal"), nullptr);
        const auto pictures = run.events("picture");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->str("path"), name + ".PCX");
        EXPECT_EQ(pictures[0]->str("kind"), "pcx");
        const TraceRecord* board = run.first("board");
        ASSERT_NE(board, nullptr);
        // piece is the arrangement on the board and home the solved one; if they were equal, there
        // would be no puzzle to solve.
        EXPECT_NE(board->nums("piece"), board->nums("home")) << "scrambled";
        ASSERT_FALSE(run.events("select").empty());
        for (const TraceRecord* kit : run.events("kit"))
            EXPECT_EQ(kit->num("result"), 0) << kit->str("op");
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, BundledPcxPictures,
                         ::testing::Values(AdapterCase{"D", "vga"}, AdapterCase{"F", "ega"},
                                           AdapterCase{"C", "cga"}, AdapterCase{"G", "cga"},
                                           AdapterCase{"N", "egamono"}, AdapterCase{"Q", "mcga"},
                                           AdapterCase{"H", "herc"}),
                         [](const ::testing::TestParamInfo<AdapterCase>& param_info) {
                             // GoogleTest needs distinct instance names made of letters, digits
                             // and underscores. The letter serves, while the machine would not, as
                             // "cga" appears twice.
                             return std::string(param_info.param.letter);
                         });

TEST(GameE2e, PcxPicturesAreNotAvailableUnderMAndA) {
    // M runs on the same mcga machine on which the test above plays PCX pictures under Q, so the
    // letter and not the machine decides here.
    for (const auto& [letter, machine] : {std::pair{"M", "mcga"}, std::pair{"A", "att"}}) {
        SCOPED_TRACE(letter);
        RunOptions options;
        options.args = {"--dir", bundled_pictures().string(), "--machine", machine, letter};
        const std::string name = bundled_pcx_names().front();
        const RunResult run = play(
            options, {press("Esc"), pick("  PCX"), pick(name), pick("  START   "), press("x"), leave_game()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(count_of(statuses(run), "PCX Not Available:PRESS ANY KEY"), 1);
        EXPECT_TRUE(run.events("kit").empty());
        EXPECT_EQ(run.first("board"), nullptr);
    }
}

TEST(GameE2e, PcxPictureChosenDuringPlayStartsIt) {
    RunOptions options = with_plain_picture();
    const std::string name = bundled_pcx_names().front();
    // Puts a copy of one bundled photograph in the same folder as PLAIN.GRF, so that both kinds
    // can be chosen in one game.
    options.files[name + ".PCX"] = file_bytes(bundled_pictures() / (name + ".PCX"));
    const RunResult run =
        play(options, {pick("PLAIN"), pick("  START   "), press("x"), press("x"), press("Esc"), pick("  PCX"),
                       pick(name), pick("  START   "), press("x"), press("x"), press("Space")});
    EXPECT_EQ(run.first("fatal"), nullptr);
    const auto pictures = run.events("picture");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->str("kind"), "grf");
    EXPECT_EQ(pictures[1]->str("path"), name + ".PCX");
    EXPECT_EQ(run.events("board").size(), 2u) << "the PCX picture is scrambled into a new puzzle";
}

// The current picture plays as the kind of its own name: cancelling both lists keeps TESSARO.GRF.
TEST(GameE2e, CancellingBothListsStillPlaysTheCurrentPicture) {
    RunOptions options;
    options.args = {"--dir", ".", "--seed", "2"};
    options.files["TESSARO.GRF"] = file_bytes(bundled_pictures() / "TESSARO.GRF");
    // With a PCX file present the list opens and can be cancelled; without one the game would show
    // its "NO PCX FILE FOUND" prompt and the steps would no longer fit.
    options.files["A.PCX"] = file_bytes(bundled_pictures() / (bundled_pcx_names().front() + ".PCX"));
    const RunResult run = play(
        options, {press("Esc"), pick("  PCX"), press("Esc"), pick("  START   "), press("x"), press("x")});
    const auto pictures = run.events("picture");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->str("path"), "TESSARO.GRF");
    EXPECT_NE(run.first("board"), nullptr);
}

namespace {
// The screen at the start prompt of `name`, chosen from the PCX list, and the items of that list.
struct ShownPcx {
    std::string shot;
    std::vector<std::string> list;
};

// Stops at the start prompt, before the scramble, so the screenshot depends on the picture alone.
// The options are a copy, and the seed is added to it without touching the caller's.
ShownPcx show_pcx(RunOptions options, const std::string& name) {
    options.args.insert(options.args.end(), {"--seed", "5"});
    const Step shot = [](const std::vector<TraceRecord>&) { return Answer{"shot shown.png", true}; };
    const RunResult run = play(options, {press("Esc"), pick("  PCX"), pick(name), pick("  START   "), shot});
    ShownPcx shown;
    shown.shot = file_bytes(run.path("shown.png"));
    for (const std::vector<std::string>& items : menus_opened(run)) {
        // A later menu with the same name replaces an earlier one; the list stays empty when the
        // name was never offered.
        if (std::find(items.begin(), items.end(), name) != items.end()) shown.list = items;
    }
    // This is EXPECT and not ASSERT because a fatal assertion returns without a value and cannot
    // be used in a function that returns one.
    EXPECT_FALSE(shown.shot.empty()) << name << ": " << run.err;
    return shown;
}
}  // namespace

// Without --dir the PCX list holds the bundled photographs and the player's own under DOS's names,
// and a player's picture with a bundled name is the one shown.
TEST(GameE2e, ThePlayersOwnPicturesJoinTheBundledOnesAndWinASharedName) {
    const std::vector<std::string> names = bundled_pcx_names();
    ASSERT_GE(names.size(), 2u);
    const std::string& shared = names[0];
    const std::string& other = names[1];
    // The player's file carries the shared name but the other picture's bytes, so the screen tells
    // which of the two files was opened.
    const std::string other_bytes = file_bytes(bundled_pictures() / (other + ".PCX"));
    std::string lower = shared;
    // std::tolower is undefined for negative values other than EOF, so each character is taken as
    // unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });

    RunOptions players;
    players.files["data/tessaro/pictures/" + lower + ".pcx"] = other_bytes;
    players.files["data/tessaro/pictures/My Photo.pcx"] = other_bytes;
    const ShownPcx mine = show_pcx(players, shared);
    const ShownPcx reference = show_pcx(RunOptions{}, other);
    const ShownPcx bundled = show_pcx(RunOptions{}, shared);

    std::vector<std::string> expected = names;
    // The DOS name of "My Photo": the space is dropped, the first six letters are put in capitals
    // and "~1" is added.
    expected.push_back("MYPHOT~1");
    std::sort(expected.begin(), expected.end());
    ASSERT_GE(mine.list.size(), expected.size());
    // Compares the end of the list, which passes over the heading. It needs all names on one page,
    // since a closing "* MORE *" would shift the comparison.
    EXPECT_EQ(std::vector<std::string>(mine.list.end() - static_cast<long>(expected.size()), mine.list.end()),
              expected);
    EXPECT_EQ(mine.shot, reference.shot) << shared << " shows the player's picture";
    // Gives the check before it its meaning: if the two bundled pictures looked alike, it would
    // pass whichever file was shown.
    EXPECT_NE(bundled.shot, reference.shot) << "the two bundled pictures look different";
}

// A photograph imported with --import is in the PCX list of the next game and plays.
TEST(GameE2e, AnImportedPhotographIsPlayedFromThePcxList) {
    RunOptions import;
    import.headless = false;
    import.files["beach holiday.png"] = file_bytes(std::filesystem::path(TESSARO_SOURCE_DIR) /
                                                   "tests/unit/formats/fixtures/grey_alpha_16bit.png");
    import.args = {"--import", "beach holiday.png"};
    const RunResult imported = run_tessaro(import);
    ASSERT_EQ(imported.status, 0) << imported.err;
    // "beach holiday" loses its space and is cut to eight capitals, BEACHHOL, with no "~1" at its
    // end.
    const std::filesystem::path written = player_pictures(imported) / "BEACHHOL.PCX";
    EXPECT_EQ(imported.out, "beach holiday.png: imported as " + written.string() + "\n");

    RunOptions game;
    game.args = {"--seed", "4"};
    // The second run takes the first run's data directory as its own, so `imported` has to be kept
    // until the game has ended.
    game.env["XDG_DATA_HOME"] = imported.path("data").string();
    const RunResult run = play(
        game, {press("Esc"), pick("  PCX"), pick("BEACHHOL"), pick("  START   "), press("x"), press("x")});
    EXPECT_EQ(run.first("fatal"), nullptr);
    const auto pictures = run.events("picture");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->str("path"), "BEACHHOL.PCX");
    for (const TraceRecord* kit : run.events("kit"))
        EXPECT_EQ(kit->num("result"), 0) << kit->str("op");
    EXPECT_NE(run.first("board"), nullptr);
}

// A prompt answered with an extended key takes the whole key: its scan code does not go on to move
// the bar of the menu that opens next.
TEST(GameE2e, APromptAnsweredWithAnArrowTakesTheWholeKey) {
    struct Case {
        const char* name;
        std::vector<Step> to_prompt;
        std::string prompt;
        std::string next_menu;  // its first item
        long long chosen;       // what Enter then chooses there: the item it opened on
    };
    // solve_board() needs a counter, but the total is not checked in this test.
    auto swaps = std::make_shared<int>(0);
    const Case cases[] = {
        {"no_pcx_file",
         {after_prompts(pick("PLAIN")), pick("  PCX")},
         "NO PCX FILE FOUND:PRESS ANY KEY",
         "  START   ",
         2},
        {"grade",
         {after_prompts(pick("PLAIN")), pick("  START   "), press("Space"), press("x"), solve_board(swaps)},
         "",  // the moves line, whatever the count
         "* IMAGES ",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> steps = c.to_prompt;
        // Down answers the prompt, and Enter then chooses whatever the bar stands on. A scan code
        // left over from Down would reach the menu between the two and change that choice.
        steps.insert(steps.end(), {press("Down"), press("Enter"), leave_game()});
        const RunResult run = play(with_plain_picture(), steps);
        EXPECT_EQ(run.status, 1);
        bool prompted = false;
        const TraceRecord* menu = nullptr;
        const TraceRecord* result = nullptr;
        for (const TraceRecord& record : run.trace) {
            if (record.ev == "status") {
                const std::string& text = record.str("text");
                // An empty prompt stands for the moves line, whose count varies: the text must
                // begin with "MOVES=" and also ask for a key, so a moves line without a key prompt
                // does not count.
                const bool is_prompt = c.prompt.empty() ? text.rfind("MOVES=", 0) == 0 &&
                                                              text.find(":PRESS") != std::string::npos
                                                        : text == c.prompt;
                prompted = prompted || is_prompt;
            }
            if (!prompted) continue;
            // Keeps the first menu after the prompt, and the loop ends at the first result, so
            // what leave_game() does later cannot be taken for the answer to Enter.
            if (record.ev == "menu" && menu == nullptr) menu = &record;
            if (record.ev == "menu_result") {
                result = &record;
                break;
            }
        }
        ASSERT_TRUE(prompted);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(menu->strs("items").front(), c.next_menu);
        EXPECT_EQ(result->num("result"), c.chosen) << "the arrow's scan code moved the bar";
    }
}
