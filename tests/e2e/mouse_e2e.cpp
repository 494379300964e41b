// Mouse play through the whole game: puzzles solved by the pointer alone, every menu chosen with it,
// the start prompt's buttons, the keyboard when the mouse is forbidden, and two buttons at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/headless_run.h"
#include "support/menu_steps.h"
#include "support/play_steps.h"

namespace {

const std::string mouse_start_prompt = "LEFT BUTTON TO START, RIGHT TO CANCEL";
const std::string scrambling = "Wait, Scrambling ...";

// A PC with a mouse driver, on the bundled pictures.
RunOptions mouse_game(std::vector<std::string> args) {
    RunOptions options;
    options.mouse = true;
    options.args = {"--seed", "3"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    return options;
}

const TraceRecord* latest(const std::vector<TraceRecord>& trace, const std::string& ev) {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
        if (it->ev == ev) return &*it;
    }
    return nullptr;
}

// The middle of slot (c, r) of the latest board, in screen pixels.
ScreenPoint slot_point(const TraceRecord& board, int c, int r) {
    const int w = static_cast<int>(board.num("tile_w"));
    const int h = static_cast<int>(board.num("tile_h"));
    return ScreenPoint{c * w + w / 2, r * h + h / 2};
}

// Right clicks until the main menu is open: they cancel a list, or open the menu during play.
Step until_main_menu(Step then) {
    return [then](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        const TraceRecord* menu = open_menu(trace);
        if (menu == nullptr || menu->strs("items").front() != "  START   ") {
            return Answer{click_line("right", {5, 5}), false};
        }
        return then(trace);
    };
}

// Left clicks that put every piece of the latest board home, a swap for each piece out of place;
// `swaps` receives their number.
Step solve_by_pointer(std::shared_ptr<int> swaps) {
    auto lines = std::make_shared<std::vector<std::string>>();
    auto next = std::make_shared<size_t>(0);
    return [=](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        if (lines->empty()) {
            const TraceRecord* board = latest(trace, "board");
            if (board == nullptr) {
                ADD_FAILURE() << "no board to solve";
                return std::nullopt;
            }
            const int cols = static_cast<int>(board->num("cols"));
            const std::vector<long long> home = board->nums("home");
            std::vector<long long> piece = board->nums("piece");
            for (size_t i = 0; i < piece.size(); ++i) {
                if (piece[i] == home[i]) continue;
                const auto j = static_cast<size_t>(
                    std::find(piece.begin() + static_cast<long>(i), piece.end(), home[i]) - piece.begin());
                if (j >= piece.size()) return std::nullopt;
                for (const size_t slot : {i, j}) {
                    const int c = static_cast<int>(slot) % cols;
                    const int r = static_cast<int>(slot) / cols;
                    lines->push_back(click_line("left", slot_point(*board, c, r)));
                }
                std::swap(piece[i], piece[j]);
                ++*swaps;
            }
            if (lines->empty()) return std::nullopt;
        }
        const std::string line = (*lines)[(*next)++];
        return Answer{line, *next == lines->size()};
    };
}

// Right click to stop the scramble: its press stops it, and its release, a play event, opens the
// main menu, which START closes again. No move and no view is counted.
std::vector<Step> start_puzzle_by_pointer() {
    return {send("click left 10 10"), send("click right 10 10"), click_item("  START   ")};
}

std::vector<Step> leave_by_pointer() {
    return {until_main_menu(click_item("  QUIT")), click_item(" ------  EXIT TO DOS -----")};
}

std::vector<Step> joined(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (std::vector<Step>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The least score of each grade on a 4 x 4 board.
std::string grade_of_4x4(int score) {
    if (score >= 14) return "A+ ";
    if (score >= 12) return "A- ";
    if (score >= 10) return "B+ ";
    if (score >= 8) return "B- ";
    if (score >= 5) return "C+ ";
    return "C  ";
}

struct SolveCase {
    const char* name;
    const char* letter;
    int tile_w;  // screen pixels: the driver's x runs twice as far on the 320-wide screen
};

class SolvedByPointer : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolvedByPointer, AlonePeekIncludedAndGradedExactly) {
    const SolveCase& c = GetParam();
    auto swaps = std::make_shared<int>(0);
    const std::vector<Step> steps = joined({
        {click_item("CAT"), click_item("  START   ")},
        start_puzzle_by_pointer(),
        // The middle button peeks; the click that ends the peek is taken whole and selects nothing.
        {send("click middle 10 10"), send("click left 10 10")},
        {solve_by_pointer(swaps)},
        leave_by_pointer(),  // its first right click answers the grade prompt
    });
    const RunResult run = play(mouse_game({c.letter}), steps);
    EXPECT_EQ(run.status, 1) << run.err;
    const TraceRecord* board = run.first("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->num("tile_w"), c.tile_w);
    ASSERT_GT(*swaps, 0);

    const TraceRecord* grade = run.first("grade");
    ASSERT_NE(grade, nullptr) << "the puzzle was not solved";
    const int selects = 2 * *swaps;
    EXPECT_EQ(static_cast<int>(run.events("select").size()), selects);
    const int score = 48 - selects - 1;
    EXPECT_EQ(grade->num("moves"), *swaps);
    EXPECT_EQ(grade->num("views"), 1);
    EXPECT_EQ(grade->num("score"), score);
    EXPECT_EQ(grade->str("grade"), grade_of_4x4(score));
    char line[40];
    std::snprintf(line, sizeof line, "MOVES=%3d / VIEWS= 1:PRESS ANY BUTTON", *swaps);
    std::vector<std::string> statuses;
    for (const TraceRecord* status : run.events("status"))
        statuses.push_back(status->str("text"));
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), line), statuses.end()) << line;
    // After the grade prompt the game goes back to picture choice.
    const auto after_grade = std::find_if(run.trace.begin(), run.trace.end(),
                                          [grade](const TraceRecord& r) { return &r == grade; });
    const auto next_menu =
        std::find_if(after_grade, run.trace.end(), [](const TraceRecord& r) { return r.ev == "menu"; });
    ASSERT_NE(next_menu, run.trace.end());
    EXPECT_EQ(next_menu->strs("items").front(), "* IMAGES ");
}

INSTANTIATE_TEST_SUITE_P(Letters, SolvedByPointer,
                         ::testing::Values(SolveCase{"D", "D", 159}, SolveCase{"C", "C", 79}), CaseName());

// The menus' items, as each menu_result answered them.
struct Chosen {
    std::string first_item;
    std::string item;  // "" for a cancel
};

std::vector<Chosen> choices(const RunResult& run) {
    std::vector<Chosen> out;
    const TraceRecord* menu = nullptr;
    for (const TraceRecord& record : run.trace) {
        if (record.ev == "menu") menu = &record;
        if (record.ev != "menu_result" || menu == nullptr) continue;
        const long long result = record.num("result");
        const std::vector<std::string>& items = menu->strs("items");
        out.push_back({items.front(), result == 255 ? "" : items.at(static_cast<size_t>(result))});
    }
    return out;
}

TEST(MousePlay, EveryMainMenuItemAndSubMenuIsChosenWithThePointer) {
    const std::vector<Step> steps = joined({
        {click_item("CAT")},
        {click_item("  LEVEL"), click_item("  KID'S   ")},
        {click_item("  HELP"), click_item(" MIDDLE or BOTH to view")},
        {click_item("  SOUND"), click_item("  NO SOUND")},
        {click_item("  MOUSE"), click_item("  MOUSE")},
        {click_item("  PRINT"), click_item(" CANCEL PRINT")},
        {click_item("  PCX"), click_item("ASTRONAU")},
        {click_item("  IMAGES"), click_item("OWL")},
        {click_item("  QUIT"), click_item(" Continue with the Puzzle ")},
        start_puzzle_by_pointer(),
        leave_by_pointer(),
    });
    const RunResult run = play(mouse_game({"D"}), steps);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<Chosen> expected = {
        {"* IMAGES ", "CAT"},
        {"  START   ", "  LEVEL"},
        {"  KID'S   ", "  KID'S   "},
        {"  START   ", "  HELP"},
        {" LEFT button to select ", " MIDDLE or BOTH to view"},
        {"  START   ", "  SOUND"},
        {"  SOUND    ", "  NO SOUND"},
        {"  START   ", "  MOUSE"},
        {"  KEYBOARD  ", "  MOUSE"},
        {"  START   ", "  PRINT"},
        {" EPSON LPT1  ", " CANCEL PRINT"},
        {"  START   ", "  PCX"},
        {"* IMAGES ", "ASTRONAU"},  // the list of PCX pictures
        {"  START   ", "  IMAGES"},
        {"* IMAGES ", "OWL"},
        {"  START   ", "  QUIT"},
        {" Continue with the Puzzle ", " Continue with the Puzzle "},
        {"  START   ", "  START   "},  // opened by the right button during play
        {"  START   ", "  QUIT"},
        {" Continue with the Puzzle ", " ------  EXIT TO DOS -----"},
    };
    const std::vector<Chosen> got = choices(run);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].first_item, expected[i].first_item) << "menu " << i;
        EXPECT_EQ(got[i].item, expected[i].item) << "menu " << i;
    }
    // The choices took effect: the picture chosen last, at KID'S, the mouse still in use.
    const TraceRecord* picture = run.last("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->str("path"), "OWL.GRF");
    const TraceRecord* board = run.first("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->num("cols"), 3);
    const std::vector<const TraceRecord*> statuses = run.events("status");
    EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(),
                            [](const TraceRecord* s) { return s->str("text") == mouse_start_prompt; }));
}

TEST(MousePlay, TheBarFollowsThePointerAndTheRightButtonCancelsAnywhere) {
    // The main menu on 640 x 350: rows from y = 122, ten pixels apart; the pointer's range keeps
    // it on the items, so moves far off land on the nearest row.
    const std::vector<Step> steps = {
        click_item("CAT"),           send("mouse 320 154"), send("mouse 320 1000"), send("mouse 0 0"),
        send("mouse 330 131"),  // the gap between rows 0 and 1 belongs to row 0
        send("click right 320 190"),
    };
    const RunResult run = play(mouse_game({"D"}), steps);
    std::vector<long long> highlights;
    bool in_main = false;
    for (const TraceRecord& record : run.trace) {
        if (record.ev == "menu" && record.strs("items").front() == "  START   ") {
            in_main = true;
            highlights.push_back(record.num("selection"));
        }
        if (record.ev == "menu_result" && in_main) {
            EXPECT_EQ(record.num("result"), 255);
            break;
        }
    }
    EXPECT_EQ(highlights, (std::vector<long long>{0, 3, 8, 0}));
}

struct StartCase {
    const char* name;
    std::vector<std::string> answer;  // the script lines that answer the start prompt
    bool starts;
};

class StartPromptByButton : public ::testing::TestWithParam<StartCase> {};

// A started puzzle keeps scrambling while nothing is pressed: the click that started it is taken
// whole, so its release cannot stop the scramble. A cancel pauses a second and goes back to
// picture choice, where the list takes the next click as its own.
TEST_P(StartPromptByButton, RightCancelsAnyOtherButtonStarts) {
    const StartCase& c = GetParam();
    std::vector<Step> steps = {click_item("CAT"), click_item("  START   ")};
    for (const std::string& line : c.answer)
        steps.push_back(send(line));
    if (c.starts) {
        for (int i = 0; i < 3; ++i)
            steps.push_back(send("pass"));
        steps.push_back(send("click right 10 10"));
    } else {
        steps.push_back(click_item("OWL"));
    }
    const std::vector<Step> leave = leave_by_pointer();
    steps.insert(steps.end(), leave.begin(), leave.end());
    const RunResult run = play(mouse_game({"D"}), steps);
    EXPECT_EQ(run.status, 1) << run.err;

    std::vector<std::string> statuses;
    long long prompt_t = -1, after_prompt_t = -1;
    for (const TraceRecord* status : run.events("status")) {
        statuses.push_back(status->str("text"));
        if (prompt_t >= 0 && after_prompt_t < 0) after_prompt_t = status->t;
        if (status->str("text") == mouse_start_prompt && prompt_t < 0) prompt_t = status->t;
    }
    ASSERT_GE(prompt_t, 0);
    const bool scrambled = std::find(statuses.begin(), statuses.end(), scrambling) != statuses.end();
    EXPECT_EQ(scrambled, c.starts);
    if (c.starts) {
        // Three polls of the scramble's stop test passed with no board: only the right click ended it.
        const std::vector<const TraceRecord*> boards = run.events("board");
        ASSERT_EQ(boards.size(), 1u);
        int polls = 0;
        bool prompted = false;
        for (const TraceRecord& record : run.trace) {
            if (&record == boards.front()) break;
            prompted = prompted || (record.ev == "status" && record.str("text") == mouse_start_prompt);
            if (prompted && record.ev == "poll") ++polls;
        }
        // The answer, three passes and the right click.
        EXPECT_EQ(polls, static_cast<int>(c.answer.size()) + 3 + 1);
    } else {
        EXPECT_EQ(run.first("board"), nullptr);
        EXPECT_GE(after_prompt_t - prompt_t, 1000);
        const std::vector<Chosen> got = choices(run);
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[2].first_item, "* IMAGES ");
        EXPECT_EQ(got[2].item, "OWL") << "the list lost the click to the cancelling button";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StartPromptByButton,
    ::testing::Values(StartCase{"left", {"click left 10 10"}, true},
                      StartCase{"middle", {"click middle 10 10"}, true},
                      StartCase{"right", {"click right 10 10"}, false},
                      StartCase{"right_press_then_release", {"press right 10 10", "release right"}, false},
                      StartCase{"left_press_then_release", {"press left 10 10", "release left"}, true}),
    CaseName());

struct KeyboardCase {
    const char* name;
    std::vector<std::string> args;
};

class MouseForbidden : public ::testing::TestWithParam<KeyboardCase> {};

// Option K skips the driver, --no-mouse has none: the keyboard plays, clicks do nothing, and the
// MOUSE setting cannot turn the mouse on.
TEST_P(MouseForbidden, KeyboardPlaysAndTheMouseSettingChangesNothing) {
    const KeyboardCase& c = GetParam();
    const std::vector<Step> steps = {
        after_prompts(pick("CAT")),
        send("click left 320 152"),  // over "  SOUND": nothing
        pick("  MOUSE"),
        pick("  MOUSE"),
        pick("  HELP"),
        press("Esc"),
        pick("  START   "),
        press("Esc"),  // cancels the start prompt
        after_prompts(press("Esc")),
        pick("  QUIT"),
        pick(" ------  EXIT TO DOS -----"),
    };
    const RunResult run = play(mouse_game(c.args), steps);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<Chosen> got = choices(run);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[1].item, "  MOUSE") << "the click chose something";
    EXPECT_EQ(got[3].item, "  HELP");
    EXPECT_EQ(got[4].first_item, " Use ARROWS to move   ") << "the help for the mouse was shown";
    const std::vector<const TraceRecord*> statuses = run.events("status");
    EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(), [](const TraceRecord* s) {
        return s->str("text") == "PRESS ANY KEY TO START, ESC TO CANCEL";
    }));
}

INSTANTIATE_TEST_SUITE_P(Options, MouseForbidden,
                         ::testing::Values(KeyboardCase{"letter_k", {"k"}},
                                           KeyboardCase{"no_mouse", {"--no-mouse", "D"}}),
                         CaseName());

// Left and right changing in one report give 0x0A and then 0x14, which play acts on with nothing;
// the next plain click selects as usual.
TEST(MousePlay, TwoButtonsAtOnceDoNothingInPlay) {
    const std::vector<Step> steps = joined({
        {click_item("CAT"), click_item("  START   ")},
        start_puzzle_by_pointer(),
        {send("click both 200 100"), send("press both 200 100"), send("release both"),
         send("click left 200 100")},
        leave_by_pointer(),
    });
    const RunResult run = play(mouse_game({"D"}), steps);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<const TraceRecord*> selects = run.events("select");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0]->num("col"), 1);
    EXPECT_EQ(selects[0]->num("row"), 1);
    // The menus: the list, START, the one the scramble's stop opened, and the one that leaves.
    EXPECT_EQ(choices(run).size(), 5u);
}

}  // namespace

namespace {

std::string plain_picture() {
    std::ifstream in(std::string(TESSARO_SOURCE_DIR) + "/tests/e2e/fixtures/PLAIN.GRF", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct WaitCase {
    const char* name;
    std::function<std::vector<Step>()> to_wait;  // steps that bring the game to the wait
    std::string next_menu;                       // the first item of the menu that opens after it
    std::string target;                          // the item clicked there
};

// Every wait answered by a button takes the click whole: the menu that opens next takes the next
// click as its own, not the release of the one that answered. In the grade row the player's click
// also ends the victory tune before the prompt; the title tune's click is tested with the title.
class ClickAnswersAWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ClickAnswersAWait, AndTheNextMenuTakesTheNextClick) {
    const WaitCase& c = GetParam();
    std::vector<Step> steps = c.to_wait();
    steps.insert(steps.end(), {send("click left 5 5"), click_item(c.target)});
    const std::vector<Step> leave = leave_by_pointer();
    steps.insert(steps.end(), leave.begin(), leave.end());
    RunOptions options = mouse_game({"D"});
    options.files["PLAIN.GRF"] = plain_picture();
    const RunResult run = play(options, steps);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<Chosen> got = choices(run);
    const auto it = std::find_if(got.begin(), got.end(), [&](const Chosen& chosen) {
        return chosen.first_item == c.next_menu && chosen.item == c.target;
    });
    EXPECT_NE(it, got.end()) << "the menu after the wait did not take the click on \"" << c.target << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ClickAnswersAWait,
    ::testing::Values(WaitCase{"no_pcx_file_prompt",
                               [] {
                                   return std::vector<Step>{click_item("PLAIN"), click_item("  PCX")};
                               },
                               "  START   ", "  HELP"},
                      WaitCase{"grade_prompt",
                               [] {
                                   auto swaps = std::make_shared<int>(0);
                                   return joined({{click_item("PLAIN"), click_item("  START   ")},
                                                  start_puzzle_by_pointer(),
                                                  {solve_by_pointer(swaps)}});
                               },
                               "* IMAGES ", "PLAIN"}),
    CaseName());

}  // namespace
