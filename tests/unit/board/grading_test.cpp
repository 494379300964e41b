/*
 * Checks how a score becomes a grade and what `check_completion` does after a select action. The
 * first test takes `grade_for_score` alone to both sides of its thresholds. The others set up a
 * board whose pieces are home, or nearly so, preset the counters, queue the key the prompt will
 * wait for, and then read the return value, the trace, the hook's records or the screen. One table
 * of cases serves both the counts test and the hook test, so a changed row affects both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/records/outcome_hooks.h"
#include "board/grading.h"
#include "board_fixture.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"

namespace {

// The thresholds belong to the tile count, not the level. For 16 tiles, 14 is an A+, 13 an A-, 5 a
// C+ and 4 a C.
struct GradeThresholds {
    int tile_count;
    int a_plus, a_minus, b_plus, b_minus, c_plus;  // least score of each grade
};

// Least score of every grade, for every grid size.
const GradeThresholds grade_thresholds[] = {
    {9, 8, 7, 6, 5, 3},       {16, 14, 12, 10, 8, 5},   {36, 31, 26, 22, 17, 11},
    {64, 55, 45, 39, 29, 20}, {81, 69, 57, 49, 37, 25},
};

// Testing the least score and the one below it pins each boundary from both sides. Grades are
// compared with their trailing blanks, which pad them to three characters.
TEST(GradeForScore, EveryGridSizeAtEachThreshold) {
    for (const GradeThresholds& g : grade_thresholds) {
        SCOPED_TRACE(g.tile_count);
        const struct {
            int least;
            const char* grade;
            const char* below;
        } steps[] = {
            {g.a_plus, "A+ ", "A- "},  {g.a_minus, "A- ", "B+ "}, {g.b_plus, "B+ ", "B- "},
            {g.b_minus, "B- ", "C+ "}, {g.c_plus, "C+ ", "C  "},
        };
        for (const auto& step : steps) {
            EXPECT_STREQ(grade_for_score(step.least, g.tile_count), step.grade) << step.least;
            EXPECT_STREQ(grade_for_score(step.least - 1, g.tile_count), step.below) << step.least - 1;
        }
        // Far from the thresholds the grade must hold: three times the tile count is the score
        // before anything is taken off, and scores can fall well below 0.
        EXPECT_STREQ(grade_for_score(3 * g.tile_count, g.tile_count), "A+ ");
        EXPECT_STREQ(grade_for_score(0, g.tile_count), "C  ");
        EXPECT_STREQ(grade_for_score(-500, g.tile_count), "C  ");
    }
}

class CompletionTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        start_screen(0);
        host_install(&host);
        start_trace();
    }
};

// Two pieces change places on a board otherwise home. The action is still counted, 7 to 8, but
// there is no grade event and no wait for a key, so the host needs no batch.
TEST_F(CompletionTest, AnUnsolvedBoardCountsTheMoveAndGoesOn) {
    set_up_board(4);
    board.cells[1][2].piece_id = board.cells[3][0].home_id;
    board.cells[3][0].piece_id = board.cells[1][2].home_id;
    game_counters.moves = 7;
    EXPECT_EQ(check_completion(), 0);
    EXPECT_EQ(game_counters.moves, 8);
    EXPECT_EQ(game_flags.puzzle_over, 0);
    EXPECT_TRUE(trace.of("grade").empty());
    EXPECT_EQ(host.polls, 0);
}

// `moves_before` counts select actions, two to a move, and the completing one is added before
// scoring. `moves_line` shows half of them, rounded down: 96 before makes 97 actions and 48 moves.
struct CompletionCase {
    const char* name;
    int16_t n;
    uint8_t level;
    int16_t moves_before;  // select actions before the one that completes the board
    int16_t views;
    int score;
    const char* grade;
    const char* moves_line;
    int16_t views_after;
};

// The scores follow 3 * tiles - actions - views, doubled at level 0. The first row is 48 - 30 - 0
// = 18; the second is (27 - 10 - 1) * 2 = 32. Display limits of 999 and 99 do not touch the score:
// 48 - 2000 - 120 = -2072. An action count of 32767 is not raised further, which gives (27 -
// 32767) * 2 = -65480.
const CompletionCase completion_cases[] = {
    {"novice, thirty actions", 4, 1, 29, 0, 18, "A+ ", "MOVES= 15 / VIEWS= 0", 0},
    {"kid's doubles the score", 3, 0, 9, 1, 32, "A+ ", "MOVES=  5 / VIEWS= 1", 1},
    {"thirty-six actions, two peeks", 4, 1, 35, 2, 10, "B+ ", "MOVES= 18 / VIEWS= 2", 2},
    {"medium, barely C+", 6, 2, 96, 0, 11, "C+ ", "MOVES= 48 / VIEWS= 0", 0},
    {"master, negative score", 9, 4, 299, 3, -60, "C  ", "MOVES=150 / VIEWS= 3", 3},
    {"counts clamped, score before the clamp", 4, 1, 1999, 120, -2072, "C  ", "MOVES=999 / VIEWS=99", 99},
    // A move count held at its top grades lowest, even at KID'S and with no peeks.
    {"moves held at the top", 3, 0, 32767, 0, -65480, "C  ", "MOVES=999 / VIEWS= 0", 0},
    {"views held at the top", 8, 3, 1, 32767, -32577, "C  ", "MOVES=  1 / VIEWS=99", 99},
};

TEST_F(CompletionTest, SolvedBoardShowsCountsGradeAndWaits) {
    for (const CompletionCase& tc : completion_cases) {
        SCOPED_TRACE(tc.name);
        // A trace for each case, so that the one grade and two status lines expected below are
        // that case's own.
        trace_close();
        start_trace();
        board_reset();
        game_state_reset();
        cleardevice();
        game_settings.level = tc.level;
        set_up_board(tc.n);
        game_counters.moves = tc.moves_before;
        game_counters.views = tc.views;
        // Keys pressed during the tune are thrown away; the prompt waits for a new one.
        keyboard_push('x', 0);
        host.then_key(' ', 0);
        const int polls_before = host.polls;

        EXPECT_EQ(check_completion(), 1);
        EXPECT_EQ(game_flags.puzzle_over, 1);
        EXPECT_EQ(game_counters.views, tc.views_after);
        // Exactly one poll shows that the 'x' pushed earlier did not answer the prompt; had it
        // done so, the queued blank would not have been fetched.
        EXPECT_EQ(host.polls, polls_before + 1);
        EXPECT_TRUE(keyboard_empty());

        const auto grades = trace.of("grade");
        ASSERT_EQ(grades.size(), 1u);
        EXPECT_EQ(grades[0].num("score"), tc.score);
        EXPECT_EQ(grades[0].str("grade"), tc.grade);
        EXPECT_EQ(grades[0].str("line"), std::string("YOUR GRADE IS :") + tc.grade);
        EXPECT_EQ(grades[0].num("views"), tc.views_after);
        const auto statuses = trace.statuses();
        ASSERT_EQ(statuses.size(), 2u);
        EXPECT_EQ(statuses[0], tc.moves_line);
        EXPECT_EQ(statuses[1], std::string(tc.moves_line) + ":PRESS ANY KEY");
    }
}

// The hook lambda captures nothing, so it records what it sees and takes its answer through these
// two variables.
std::vector<PuzzleGraded> graded_puzzles;
bool answer_best = false;

// The graded hook sees every solved puzzle as the grade event shows it, and what it answers is
// the event's `best`; without a hook nothing is the best.
TEST_F(CompletionTest, TheGradedHookSeesEverySolvedPuzzleAndSaysWhetherItIsTheBest) {
    for (const bool hooked : {false, true}) {
        graded_puzzles.clear();
        outcome_hooks.puzzle_graded = nullptr;
        if (hooked) {
            outcome_hooks.puzzle_graded = [](const PuzzleGraded& graded) {
                graded_puzzles.push_back(graded);
                return answer_best;
            };
        }
        for (const CompletionCase& tc : completion_cases) {
            SCOPED_TRACE(tc.name);
            // Even grids answer yes and odd ones no, so both answers must reach the event's
            // `best`.
            answer_best = tc.n % 2 == 0;
            trace_close();
            start_trace();
            board_reset();
            game_state_reset();
            game_settings.level = tc.level;
            std::strcpy(game_settings.picture_path, tc.n == 3 ? "KITTEN.PCX" : "LAKE.GRF");
            set_up_board(tc.n);
            game_counters.moves = tc.moves_before;
            game_counters.views = tc.views;
            keyboard_push('x', 0);
            host.then_key(' ', 0);
            ASSERT_EQ(check_completion(), 1);
            const auto grades = trace.of("grade");
            ASSERT_EQ(grades.size(), 1u);
            EXPECT_EQ(grades[0].str("picture"), game_settings.picture_path);
            EXPECT_EQ(grades[0].num("level"), tc.level);
            EXPECT_EQ(grades[0].num("best"), hooked && answer_best ? 1 : 0);
            if (!hooked) continue;
            ASSERT_FALSE(graded_puzzles.empty());
            const PuzzleGraded& seen = graded_puzzles.back();
            EXPECT_EQ(seen.picture, game_settings.picture_path);
            EXPECT_EQ(seen.level, tc.level);
            // Compared with the event, since the table holds the move count only as part of a text
            // line.
            EXPECT_EQ(seen.moves, grades[0].num("moves"));
            EXPECT_EQ(seen.views, tc.views_after);
            EXPECT_EQ(seen.score, tc.score);
            // The hook gets the grade without trailing blanks, so it is padded to three characters
            // before comparing: "C" becomes "C" and two blanks.
            EXPECT_EQ(seen.grade + std::string(3 - seen.grade.size(), ' '), tc.grade) << "without its blanks";
        }
        // One call for each solved puzzle: a second call for the same board would pass the checks
        // on the last record but not this count.
        EXPECT_EQ(graded_puzzles.size(), hooked ? std::size(completion_cases) : 0u);
    }
}

TEST_F(CompletionTest, GradeLineStandsLargeAndCentredOnAClearedTopBand) {
    set_up_board(4);
    paint_picture();
    // Taken before the grade is drawn, to show later that the rows from 17 down are untouched.
    const auto below_band = pixels(0, 17, screen_metrics.max_x, 40);
    game_counters.moves = 29;
    keyboard_push('x', 0);  // ends the victory tune after its first string
    host.then_key(' ', 0);
    ASSERT_EQ(check_completion(), 1);

    // "YOUR GRADE IS :A+ " at size 2: 18 characters of 16 pixels, centred on x = 319.
    const int half = 18 * 16 / 2;
    // The text covers x 175 to 462 and y 0 to 15. Outside it, row 16 included, the band must be
    // black, which also proves the painted picture was cleared there.
    int lit = 0;
    for (int y = 0; y <= 16; ++y) {
        for (int x = 0; x <= screen_metrics.max_x; ++x) {
            const unsigned p = getpixel(x, y);
            const bool inside_text = x >= 319 - half && x < 319 + half && y < 16;
            if (!inside_text) {
                ASSERT_EQ(p, 0u) << x << "," << y;
            } else if (p != 0) {
                ASSERT_EQ(p, 15u) << x << "," << y;
                ++lit;
            }
        }
    }
    // Guards against a blank line passing the colour checks: more than 288 lit pixels means over
    // 16 a character on average.
    EXPECT_GT(lit, 18 * 16);
    EXPECT_EQ(pixels(0, 17, screen_metrics.max_x, 40), below_band);
    // The text size is back to 1.
    EXPECT_EQ(textheight("H"), 8);
}

}  // namespace
