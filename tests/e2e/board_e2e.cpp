// The tile board through the whole game: puzzles solved from the trace's board event, the start
// prompt cancelled, peeks on both display kinds, identical tiles on a picture with plain areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/picture.h"
#include "support/tune_recording.h"

namespace {

// A picture of six filled boxes in its upper-left part; everything else is one plain colour.
std::string plain_picture() {
    std::ifstream in(std::string(TESSARO_SOURCE_DIR) + "/tests/e2e/fixtures/PLAIN.GRF", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searches backwards past the "poll" records, so the answer is the newest thing the game did, or
// nullptr if it has done nothing but poll. The pointer leads into the trace and holds only as long
// as that vector is unchanged.
const TraceRecord* last_event(const std::vector<TraceRecord>& trace) {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
        if (it->ev != "poll") return &*it;
    }
    return nullptr;
}

// Takes nullptr from last_event as no match. The empty check must come before the items are
// indexed.
bool is_menu_starting_with(const TraceRecord* ev, const std::string& first_item) {
    return ev != nullptr && ev->ev == "menu" && !ev->strs("items").empty() &&
           ev->strs("items")[0] == first_item;
}

bool is_status(const TraceRecord* ev, const std::string& text) {
    return ev != nullptr && ev->ev == "status" && ev->str("text") == text;
}

// The key presses that walk the cursor from (c, r) to (tc, tr): diagonal steps first.
std::string cursor_walk(int c, int r, int tc, int tr) {
    // Each key name is preceded by a blank, so the result can be put straight behind "key"; it is
    // empty when the cursor is already there. From (0, 0) to (2, 1) the walk is " PgDn Right".
    std::string keys;
    while (c != tc || r != tr) {
        // The sign of the remaining distance on each axis. Both are zero only when the loop has
        // ended, which is why the map needs no entry for {0, 0}.
        const int dc = tc > c ? 1 : tc < c ? -1 : 0;
        const int dr = tr > r ? 1 : tr < r ? -1 : 0;
        static const std::map<std::pair<int, int>, const char*> names = {
            {{-1, -1}, "Home"}, {{0, -1}, "Up"},  {{1, -1}, "PgUp"}, {{-1, 0}, "Left"},
            {{1, 0}, "Right"},  {{-1, 1}, "End"}, {{0, 1}, "Down"},  {{1, 1}, "PgDn"},
        };
        keys += std::string(" ") + names.at({dc, dr});
        c += dc;
        r += dr;
    }
    return keys;
}

// Script lines that put every piece home: for each slot in row-major order that does not hold a
// piece of its own id, select it and then the first later slot that does. One line a selection.
std::vector<std::string> solving_lines(const TraceRecord& board) {
    const int cols = static_cast<int>(board.num("cols"));
    const auto& home = board.nums("home");
    auto piece = board.nums("piece");
    std::vector<std::string> lines;
    int c = 0;
    int r = 0;
    // Starts each walk where the previous selection left the cursor, which is why c and r change
    // after the line is made. The first walk starts at the top-left slot.
    auto select = [&](int slot) {
        lines.push_back("key" + cursor_walk(c, r, slot % cols, slot / cols) + " Enter");
        c = slot % cols;
        r = slot / cols;
    };
    // Slots before s already hold their home ids, and the search for a partner begins behind s so
    // that none of them is disturbed. With home {0, 1, 2} and piece {2, 0, 1}, slot 0 trades with
    // slot 1, giving {0, 2, 1}, then slot 1 with slot 2: two swaps, four lines.
    for (size_t s = 0; s < piece.size(); ++s) {
        if (piece[s] == home[s]) continue;
        size_t t = s + 1;
        while (t < piece.size() && piece[t] != home[s])
            ++t;
        if (t == piece.size()) return {};  // not a rearrangement of the home ids
        select(static_cast<int>(s));
        select(static_cast<int>(t));
        std::swap(piece[s], piece[t]);
    }
    return lines;
}

// A player that answers each poll from what the game last did.
struct Player {
    std::string level_keys;  // keys in the level menu; empty: keep NOVICE
    bool cancel = false;     // Esc at the start prompt
    // Script lines after the scramble, and after every later board event (a peek); without them
    // the player solves the puzzle.
    std::vector<std::string> after_scramble;
    std::vector<std::string> after_peek;
    bool hear_victory = false;  // let the victory tune play to its end instead of stopping it

    int main_menus = 0;
    int choosers = 0;
    bool level_chosen = false;
    bool grade_shot_taken = false;
    std::vector<std::string> queue;
    // Board events already dealt with. Comparing it with the count in the trace keeps a board from
    // refilling the queue a second time when the same records are seen at the next poll.
    size_t boards_seen = 0;

    // The order of the tests matters: a tune, a menu or a prompt that is waiting gets its own
    // answer first, and the queue supplies a line only when none of them claims the poll. A menu
    // that opens in the middle of the queued lines is thus answered without losing the rest.
    std::optional<std::string> operator()(const std::vector<TraceRecord>& trace) {
        const TraceRecord* ev = last_event(trace);
        size_t boards = 0;
        for (const TraceRecord& record : trace)
            boards += record.ev == "board" ? 1 : 0;
        if (boards > boards_seen) {
            const TraceRecord* board = nullptr;
            for (const TraceRecord& record : trace) {
                if (record.ev == "board") board = &record;
            }
            if (boards_seen == 0) {
                // solving_lines gives nothing for a board that is already home or cannot be
                // brought there. The player then has no answer, and boards_seen stays 0.
                queue = after_scramble.empty() ? solving_lines(*board) : after_scramble;
                if (queue.empty()) return std::nullopt;
            } else {
                queue = after_peek;
            }
            boards_seen = boards;
        }
        if (tune_playing(trace)) return hear_victory && ev->str("tune") == "victory" ? "pass" : "key Space";
        if (is_menu_starting_with(ev, "* IMAGES ")) {
            // The first picture list takes the picture under the bar; the second, reached after a
            // solved or cancelled puzzle, ends the run.
            return ++choosers == 1 ? std::optional<std::string>("key Enter")
                                   : std::optional<std::string>("quit");
        }
        if (is_menu_starting_with(ev, "  START   ")) {
            ++main_menus;
            // Opens the level menu once. After its answer level_chosen is set, so the next main
            // menu falls through to plain Enter and the game starts; without that flag the player
            // would go round between the two menus.
            if (!level_keys.empty() && !level_chosen) return "key Down Down Down Enter";
            return "key Enter";
        }
        if (is_menu_starting_with(ev, "  KID'S   ")) {
            level_chosen = true;
            return "key" + level_keys;
        }
        if (is_status(ev, "PRESS ANY KEY TO START, ESC TO CANCEL")) return cancel ? "key Esc" : "key Space";
        if (is_status(ev, "Press any key/button to start") && boards_seen == 0) return "key Left";
        if (ev != nullptr && ev->ev == "status" &&
            ev->str("text").find(":PRESS ANY KEY") != std::string::npos) {
            // The first such prompt is photographed while the grade line is still on the screen,
            // and no key is sent; a later poll at the prompt gets the Space that answers it.
            if (!grade_shot_taken) {
                grade_shot_taken = true;
                return "shot grade.png";
            }
            return "key Space";
        }
        if (!queue.empty()) {
            std::string line = queue.front();
            queue.erase(queue.begin());
            return line;
        }
        return std::nullopt;
    }
};

RunOptions options_with_picture(std::vector<std::string> args) {
    RunOptions options;
    options.args = {"--seed", "7"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.files["PLAIN.GRF"] = plain_picture();
    return options;
}

// Least score of each grade for a grid of tile_count tiles, best grade first.
const std::map<int, std::vector<int>> least_scores = {
    {9, {8, 7, 6, 5, 3}},
    {16, {14, 12, 10, 8, 5}},
    {81, {69, 57, 49, 37, 25}},
};
// One text more than there are thresholds in a row: the last is for scores below all five. Each is
// three characters long, blanks included, so the grade line has the same length whatever the
// grade.
const char* const grade_texts[] = {"A+ ", "A- ", "B+ ", "B- ", "C+ ", "C  "};

// Walks down the thresholds to the first one that the score reaches. With 16 tiles a score of 11
// misses 14 and 12 and reaches 10, so the index is 2 and the grade "B+ ". Tile counts without a
// row make at() throw.
std::string expected_grade(int score, int tile_count) {
    const auto& least = least_scores.at(tile_count);
    size_t g = 0;
    while (g < least.size() && score < least[g])
        ++g;
    return grade_texts[g];
}

struct SolveCase {
    const char* name;
    std::string level_keys;
    int n;
    bool kids;
};

const SolveCase solve_cases[] = {
    {"novice", "", 4, false},
    {"kid's", " Up Enter", 3, true},
    {"master", " Down Down Down Enter", 9, false},
};

TEST(BoardEndToEnd, PuzzlesSolvedFromTheBoardEventAreGradedByTheTable) {
    for (const SolveCase& tc : solve_cases) {
        SCOPED_TRACE(tc.name);
        Player player;
        player.level_keys = tc.level_keys;
        RunResult run = run_tessaro_interactive(options_with_picture({}), std::ref(player));
        EXPECT_EQ(run.status, 1);
        const TraceRecord* board = run.first("board");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->num("cols"), tc.n);
        EXPECT_EQ(board->num("rows"), tc.n);
        const TraceRecord* grade = run.first("grade");
        ASSERT_NE(grade, nullptr) << run.err;
        const int tile_count = tc.n * tc.n;
        const int selects = static_cast<int>(run.events("select").size());
        EXPECT_EQ(selects % 2, 0);
        // Ten swaps on the 4 x 4 grid are 20 select events: the score is 48 - 20 = 28, the moves
        // are 10, and 28 reaches the 14 needed for "A+ ". At the kid's level the score is doubled
        // before it is graded.
        int score = 3 * tile_count - selects;
        if (tc.kids) score *= 2;
        EXPECT_EQ(grade->num("score"), score);
        EXPECT_EQ(grade->num("moves"), selects / 2);
        EXPECT_EQ(grade->num("views"), 0);
        EXPECT_EQ(grade->str("grade"), expected_grade(score, tile_count));
        EXPECT_EQ(grade->str("line"), "YOUR GRADE IS :" + expected_grade(score, tile_count));
        char moves_line[32];
        std::snprintf(moves_line, sizeof moves_line, "MOVES=%3d / VIEWS= 0", selects / 2);
        bool prompt_seen = false;
        for (const TraceRecord* status : run.events("status")) {
            prompt_seen = prompt_seen || status->str("text") == std::string(moves_line) + ":PRESS ANY KEY";
        }
        EXPECT_TRUE(prompt_seen) << moves_line;
        // The key that answers the victory tune's first stop test ends it after its first string.
        EXPECT_EQ(run.last("play")->str("tune"), "victory");
        EXPECT_EQ(run.last("play")->num("index"), 0);

        // The grade line in double-size letters on a cleared band at the top, centred.
        Picture shot;
        ASSERT_TRUE(read_png(run.path("grade.png"), &shot));
        const uint32_t black = rgb(0, 0, 0);
        // Start values that no lit pixel could leave behind: a band with nothing in it keeps
        // lit_right at -1 and fails the checks below.
        int lit_left = shot.width;
        int lit_right = -1;
        // The letters fill rows 0 to 15; row 16 is scanned as well to show that nothing is lit
        // below them.
        for (int y = 0; y <= 16; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y) == black) continue;
                lit_left = std::min(lit_left, x);
                lit_right = std::max(lit_right, x);
                EXPECT_LT(y, 16) << x;
            }
        }
        // "YOUR GRADE IS :" and the grade, 16 pixels a character, centred on the screen's middle:
        // 18 characters from x = 175 to 462, the last one a blank.
        EXPECT_GE(lit_left, 175);
        EXPECT_LE(lit_left, 175 + 4);
        // The grade's first character starts at 175 + 15 * 16 = 415 and its second ends at 446, so
        // the rightmost lit pixel must belong to the grade itself.
        EXPECT_GE(lit_right, 175 + 15 * 16);
        EXPECT_LE(lit_right, 175 + 17 * 16 - 1);
    }
}

TEST(BoardEndToEnd, VictoryTuneFollowsTheGradeToTheSampleAndThePromptComesAtItsEnd) {
    Player player;
    player.level_keys = " Up Enter";
    player.hear_victory = true;
    RunOptions options = options_with_picture({"--wav", "victory.wav"});
    RunResult run = run_tessaro_interactive(options, std::ref(player));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.text_lines.empty()) << "no string failed";
    std::vector<long long> victory;
    for (const TraceRecord* play : run.events("play")) {
        if (play->str("tune") == "victory") victory.push_back(play->num("index"));
    }
    EXPECT_EQ(victory, (std::vector<long long>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const TraceRecord* grade = run.first("grade");
    ASSERT_NE(grade, nullptr);
    const RecordedTunes recorded = expect_recorded_tunes(run, "victory.wav");
    EXPECT_TRUE(recorded.ok);
    // About 25 seconds from the grade; the prompt waits for the player as soon as the tune ends.
    EXPECT_GT(recorded.end_us / 1000 - grade->t, 24'000);
    // end_us counts microseconds and t milliseconds, hence the division: an end at 65,000,000 and
    // a grade at 40,000 are 25,000 ms apart.
    EXPECT_LT(recorded.end_us / 1000 - grade->t, 26'000);
    const TraceRecord* prompt = run.last("status");
    ASSERT_NE(prompt, nullptr);
    bool prompt_after_tune = false;
    for (const TraceRecord* status : run.events("status")) {
        if (status->str("text").find(":PRESS ANY KEY") == std::string::npos || status->t < grade->t) continue;
        // Overwritten at each prompt after the grade, so the verdict is that of the last one.
        prompt_after_tune = status->t == recorded.end_us / 1000;
    }
    EXPECT_TRUE(prompt_after_tune);
}

TEST(BoardEndToEnd, IdenticalTilesOfPlainAreasShareIdsAtMaster) {
    Player player;
    player.level_keys = " Down Down Down Enter";
    RunOptions options = options_with_picture({});
    RunResult run = run_tessaro_interactive(options, std::ref(player));
    EXPECT_EQ(run.status, 1);
    const TraceRecord* board = run.first("board");
    ASSERT_NE(board, nullptr);
    const auto& home = board->nums("home");
    ASSERT_EQ(home.size(), 81u);
    int shared = 0;
    for (size_t i = 0; i < home.size(); ++i) {
        // A group carries the id of its earliest member.
        ASSERT_LE(home[i], static_cast<long long>(i));
        // If tiles 3, 7 and 12 look alike, all three carry id 3 and home[3] is 3 itself; an id
        // must not lead on to another group.
        EXPECT_EQ(home[static_cast<size_t>(home[i])], home[i]) << i;
        if (home[i] != static_cast<long long>(i)) ++shared;
    }
    // Most of the picture is plain; the boxes lie in fewer than half of the tiles.
    EXPECT_GT(shared, 40);
    bool flashed_notice = false;
    for (const TraceRecord* status : run.events("status")) {
        flashed_notice = flashed_notice || status->str("text") == "Checking for similar squares";
    }
    EXPECT_TRUE(flashed_notice);
    ASSERT_NE(run.first("grade"), nullptr);
}

TEST(BoardEndToEnd, IdenticalTilesAreNotComparedOnGrfPicturesBelowMaster) {
    Player player;
    RunResult run = run_tessaro_interactive(options_with_picture({}), std::ref(player));
    const TraceRecord* board = run.first("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(run.status, 1);
    const auto& home = board->nums("home");
    for (size_t i = 0; i < home.size(); ++i) {
        EXPECT_EQ(home[i], static_cast<long long>(i));
    }
}

struct ScreenCase {
    std::vector<std::string> args;
    int tile_w, tile_h;  // of the 4 x 4 grid
};

// Four tiles of 159 take 636 pixels of the width, four of 79 take 316. The same CGA machine gives
// either width, depending on the letter.
const ScreenCase screen_cases[] = {
    {{"--machine", "vga"}, 159, 83},
    {{"--machine", "herc"}, 159, 83},
    {{"--machine", "cga", "G"}, 159, 46},
    {{"--machine", "cga", "C"}, 79, 46},
};

TEST(BoardEndToEnd, TileSizesFollowTheScreen) {
    for (const ScreenCase& tc : screen_cases) {
        SCOPED_TRACE(tc.args[1] + (tc.args.size() > 2 ? " " + tc.args[2] : ""));
        Player player;
        player.after_scramble = {"quit"};
        RunResult run = run_tessaro_interactive(options_with_picture(tc.args), std::ref(player));
        EXPECT_EQ(run.status, 1);
        const TraceRecord* board = run.first("board");
        ASSERT_NE(board, nullptr) << run.err;
        EXPECT_EQ(board->num("tile_w"), tc.tile_w);
        EXPECT_EQ(board->num("tile_h"), tc.tile_h);
    }
}

TEST(BoardEndToEnd, EscAtTheStartPromptGoesBackToPictureChoice) {
    Player player;
    player.cancel = true;
    RunResult run = run_tessaro_interactive(options_with_picture({}), std::ref(player));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.first("board"), nullptr);
    EXPECT_EQ(player.choosers, 2);
    std::vector<std::string> texts;
    for (const TraceRecord* status : run.events("status"))
        texts.push_back(status->str("text"));
    // The status right behind the prompt must be the credit line; the two assertions keep the
    // dereference inside the vector.
    const auto prompt = std::find(texts.begin(), texts.end(), "PRESS ANY KEY TO START, ESC TO CANCEL");
    ASSERT_NE(prompt, texts.end());
    ASSERT_NE(prompt + 1, texts.end());
    EXPECT_EQ(*(prompt + 1), "TESSARO PICTURE PUZZLE");
}

// The part of a shot the board covers.
bool same_board_area(const Picture& a, const Picture& b, int right, int bottom) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            if (!(a.at(x, y) == b.at(x, y))) return false;
        }
    }
    return true;
}

TEST(BoardEndToEnd, APeekShowsTheSolvedPictureOnBothDisplayKindsAndChangesNothing) {
    std::vector<Picture> peeks;
    for (const char* letter : {"D", "P"}) {
        SCOPED_TRACE(letter);
        Player player;
        // Space ends the peek, and the board event that follows makes the player go on with
        // after_peek. The shots before and after thus frame the peek.
        player.after_scramble = {"shot before.png", "key v", "shot peek.png", "key Space"};
        player.after_peek = {"shot after.png", "quit"};
        RunResult run = run_tessaro_interactive(options_with_picture({letter}), std::ref(player));
        EXPECT_EQ(run.status, 1);
        const TraceRecord* display = run.first("display");
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->num("page_flip"), *letter == 'P' ? 0 : 1);
        const auto boards = run.events("board");
        ASSERT_EQ(boards.size(), 2u);
        EXPECT_EQ(boards[0]->nums("home"), boards[1]->nums("home"));
        EXPECT_EQ(boards[0]->nums("piece"), boards[1]->nums("piece"));

        Picture before, peek, after;
        ASSERT_TRUE(read_png(run.path("before.png"), &before));
        ASSERT_TRUE(read_png(run.path("peek.png"), &peek));
        ASSERT_TRUE(read_png(run.path("after.png"), &after));
        // Last column and row of the board, both inclusive: tiles of 159 x 83 give 635 and 331.
        // Whatever lies outside the board is left out of the comparison.
        const int right = static_cast<int>(4 * boards[0]->num("tile_w")) - 1;
        const int bottom = static_cast<int>(4 * boards[0]->num("tile_h")) - 1;
        EXPECT_TRUE(same_board_area(before, after, right, bottom));
        EXPECT_FALSE(same_board_area(before, peek, right, bottom));
        peeks.push_back(peek);

        std::vector<std::string> texts;
        for (const TraceRecord* status : run.events("status"))
            texts.push_back(status->str("text"));
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Unscrambling ..."), texts.end());
        EXPECT_EQ(texts.back(), "PLAIN.GRF");
    }
    // Both kinds show the same solved, gridded picture.
    ASSERT_EQ(peeks.size(), 2u);
    EXPECT_TRUE(same_board_area(peeks[0], peeks[1], 4 * 159 - 1, 4 * 83 - 1));
}

TEST(BoardEndToEnd, EscDuringPlayOpensTheMainMenuAndTheSelectionSurvivesIt) {
    Player player;
    // The Esc opens the main menu, which the player itself answers with Enter before it returns to
    // the queue. The first selection leaves a piece pending; the one after the menu must complete
    // the swap, as pending 0 shows.
    player.after_scramble = {"key Enter", "key Esc", "key Right Enter", "quit"};
    RunResult run = run_tessaro_interactive(options_with_picture({}), std::ref(player));
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> seen;
    // Keeps out the main menu that came before the scramble. main_menus counts both, hence 2 at
    // the end.
    bool playing = false;
    for (const TraceRecord& record : run.trace) {
        playing = playing || record.ev == "board";
        if (record.ev == "select") {
            seen.push_back("select " + std::to_string(record.num("col")) + "," +
                           std::to_string(record.num("row")) + " pending " +
                           std::to_string(record.num("pending")));
        }
        if (playing && is_menu_starting_with(&record, "  START   ")) seen.push_back("main menu");
    }
    const std::vector<std::string> expected = {"select 0,0 pending 1", "main menu", "select 1,0 pending 0"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(player.main_menus, 2);
}

}  // namespace
