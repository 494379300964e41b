#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "board/scramble.h"
#include "board_fixture.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "platform/services/keyboard_services.h"

namespace {

class ScrambleTest : public BoardTest {
  protected:
    // Page 1 is cleared first, so that a later check can tell whether the scramble drew there. The
    // picture is painted again once the buffers exist, so that the scramble starts from a whole
    // one.
    void set_up(uint8_t page_flip, int16_t n) {
        start_screen(page_flip);
        setactivepage(1);
        cleardevice();
        setactivepage(0);
        paint_picture();
        set_board_size(n);
        alloc_board_buffers();
        paint_picture();
        host_install(&host);
        start_trace();
    }

    std::vector<std::string> status_texts() const { return trace.statuses(); }

    // The random number the generator gives after `draws` draws from the tests' seed.
    static int random_after(int draws) {
        random_seed(1);
        for (int i = 0; i < draws; ++i)
            random_next();
        return random_next();
    }
};

TEST_F(ScrambleTest, EscAtThePromptCancelsWithoutTouchingThePicture) {
    set_up(1, 4);
    const auto picture = whole_screen();
    keyboard_push(27, 1);
    EXPECT_EQ(start_and_scramble(), 0);
    // Compares the rows above the status line, where the prompt is written.
    EXPECT_EQ(pixels(0, 0, screen_metrics.max_x, screen_metrics.max_y - 13),
              std::vector<unsigned>(picture.begin(), picture.begin() + 640 * (screen_metrics.max_y - 12)));
    EXPECT_EQ(status_texts(), std::vector<std::string>{"PRESS ANY KEY TO START, ESC TO CANCEL"});
    EXPECT_TRUE(trace.of("board").empty());
    // A right edge of 0 shows that the tiles were not laid out: cancelling comes before that step.
    EXPECT_EQ(board.cells[1][1].right, 0);
}

struct ScrambleCase {
    const char* name;
    uint8_t page_flip;
    int16_t n;
    std::pair<uint8_t, uint8_t> start_key;
    int idle_polls;  // stop tests that find no key before the player presses one
};

const ScrambleCase scramble_cases[] = {
    {"4 x 4, stopped at the minimum", 1, 4, {'a', 30}, 0},
    {"3 x 3, extended start key, later stop", 1, 3, {0, 72}, 5},
    {"6 x 6 without a second page", 0, 6, {' ', 57}, 40},
};

TEST_F(ScrambleTest, ScramblesPastTheMinimumUntilAKeyAndKeepsScreenAndIdsInStep) {
    for (const ScrambleCase& tc : scramble_cases) {
        SCOPED_TRACE(tc.name);
        trace_close();
        board_reset();
        set_up(tc.page_flip, tc.n);
        const auto h_bar = marker_pattern(true);
        // Batches left from an earlier case would reach the stop test first and change the number
        // of swaps.
        host.batches.clear();
        random_seed(1);
        // The start key is already in the buffer, so the prompt needs no poll and the polls
        // counted below belong to the stop test.
        keyboard_push(tc.start_key.first, tc.start_key.second);
        for (int i = 0; i < tc.idle_polls; ++i)
            host.then_nothing();
        host.then_key('s', 31);
        host.polls = 0;

        ASSERT_EQ(start_and_scramble(), 1);
        // The key that stopped it is left for play input.
        EXPECT_EQ(dos_read_key(), 's');
        EXPECT_EQ(host.polls, tc.idle_polls + 1);
        // Two rounds over the board are the minimum, and each stop test that finds no key adds one
        // swap. The 3 x 3 case makes 18 + 5 = 23 swaps and the 6 x 6 case 72 + 40 = 112.
        const int swaps = 2 * board.tile_count + tc.idle_polls;
        // Drawn before random_after seeds the generator again. If it equals the number that
        // follows 2 * swaps draws, the scramble took exactly two numbers a swap.
        const int next_random = random_next();
        EXPECT_EQ(next_random, random_after(2 * swaps));
        // Each swap draws the row first, then the column.
        std::vector<int> expected(static_cast<size_t>(board.tile_count));
        // The replay starts from ids in slot order, which holds as long as no two tiles share an
        // id.
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<int>(i);
        random_seed(1);
        for (int k = 0; k < swaps; ++k) {
            // The first slot goes round the board in order: on 3 x 3, swap 9 is back at slot 0.
            const int slot = k % board.tile_count;
            // Two separate statements fix the order of the draws; within one expression C++ would
            // leave it open. Row 2 and column 1 on 3 x 3 name slot 7.
            const int pr = random_next() % tc.n;
            const int pc = random_next() % tc.n;
            std::swap(expected[static_cast<size_t>(slot)], expected[static_cast<size_t>(pr * tc.n + pc)]);
        }
        EXPECT_EQ(piece_ids(), expected);

        // Every id is a piece of the board, and each slot shows the piece its id names: on page 1
        // the solved, gridded picture is kept.
        auto sorted_pieces = piece_ids();
        auto sorted_homes = home_ids();
        std::sort(sorted_pieces.begin(), sorted_pieces.end());
        std::sort(sorted_homes.begin(), sorted_homes.end());
        // Sorted lists are compared, so a piece lost or doubled by a swap would show up whatever
        // the order.
        EXPECT_EQ(sorted_pieces, sorted_homes);
        EXPECT_NE(piece_ids(), home_ids());
        const auto statuses = status_texts();
        if (tc.page_flip == 1) {
            // Solved tiles are collected by slot number. A piece id is the number of its home
            // slot, so it can index this list directly.
            std::vector<std::vector<unsigned>> solved;
            setactivepage(1);
            for (int i = 0; i < board.tile_count; ++i)
                solved.push_back(tile_pixels(slot_col(i), slot_row(i)));
            setactivepage(0);
            for (int i = 0; i < board.tile_count; ++i) {
                const int piece = board_slot(i).piece_id;
                ASSERT_EQ(tile_pixels(slot_col(i), slot_row(i)), solved[static_cast<size_t>(piece)]) << i;
            }
            // The dashed grid line runs along the top of every solved tile.
            setactivepage(1);
            // (Its last pixel lies in the next tile, under that tile's own grid line.)
            EXPECT_EQ(pixels(board.cells[1][1].left, board.cells[1][1].top, board.cells[1][1].right,
                             board.cells[1][1].top),
                      std::vector<unsigned>(h_bar.begin(), h_bar.end() - 1));
            setactivepage(0);
            EXPECT_EQ(statuses, (std::vector<std::string>{
                                    "PRESS ANY KEY TO START, ESC TO CANCEL", "Checking for similar squares",
                                    " PC    TESSARO    2", "Press any key/button to start",
                                    "Wait, Scrambling ...", "Press any key/button to start", "TESSARO.GRF"}));
        } else {
            setactivepage(1);
            const auto page1 = whole_screen();
            setactivepage(0);
            // Without page flipping nothing may be drawn on page 1, so it is still as black as
            // set_up left it.
            EXPECT_EQ(page1, std::vector<unsigned>(page1.size(), 0u));
            EXPECT_EQ(statuses, (std::vector<std::string>{
                                    "PRESS ANY KEY TO START, ESC TO CANCEL", "Checking for similar squares",
                                    "Wait, Scrambling ...", "Press any key/button to start", "TESSARO.GRF"}));
        }
        const auto boards = trace.of("board");
        // One record for the whole scramble, holding the final order and not one for each swap.
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0].num("cols"), tc.n);
        EXPECT_EQ(boards[0].num("tile_w"), board.tile_w);
        const std::vector<int> pieces = piece_ids();
        EXPECT_EQ(boards[0].nums("piece"), std::vector<long long>(pieces.begin(), pieces.end()));
    }
}

// The scramble is busy at every poll, also where its swaps change nothing (a tile with itself, or
// with one that looks the same): no poll may let the host wait for input.
TEST_F(ScrambleTest, EveryPollOfTheScrambleIsBusyEvenWhenItsSwapsChangeNothing) {
    struct Case {
        const char* name;
        bool blank;  // every tile looks the same, so every swap changes nothing
    };
    for (const Case& tc : {Case{"picture", false}, Case{"blank picture", true}}) {
        SCOPED_TRACE(tc.name);
        trace_close();
        board_reset();
        set_up(1, 4);
        if (tc.blank) cleardevice();
        host.batches.clear();
        random_seed(1);
        keyboard_push(' ', 57);
        for (int i = 0; i < 60; ++i)
            host.then_nothing();
        host.then_key('s', 31);
        host.idle_flags.clear();
        ASSERT_EQ(start_and_scramble(), 1);
        EXPECT_EQ(host.idle_flags, std::vector<bool>(61, false));
    }
}

TEST_F(ScrambleTest, WithoutBuffersThereIsNoPuzzleToStart) {
    start_screen(0);
    // The size is set but the buffers are not allocated, so the call has to return before it
    // prompts or polls.
    set_board_size(4);
    host_install(&host);
    EXPECT_EQ(start_and_scramble(), 0);
    EXPECT_EQ(host.polls, 0);
}

}  // namespace
