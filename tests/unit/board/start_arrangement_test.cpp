// A puzzle given as data: the scramble plays and stops as ever, and ends on the start record's
// arrangement, on screen and in the ids; the hook of a started puzzle sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/records/game_start.h"
#include "app/records/outcome_hooks.h"
#include "board/records/puzzle_code.h"
#include "board/scramble.h"
#include "board_fixture.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics.h"

namespace {

std::vector<PuzzleStarted> started_puzzles;

class StartArrangementTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        started_puzzles.clear();
        start_screen(1);
        setactivepage(1);
        cleardevice();
        setactivepage(0);
        paint_picture();
        set_board_size(4);
        alloc_board_buffers();
        paint_picture();
        host_install(&host);
        std::strcpy(game_start.picture_path, game_settings.picture_path);
        game_start.level = game_settings.level;
    }

    void give_arrangement(const std::vector<int16_t>& slots) {
        for (size_t i = 0; i < slots.size(); ++i)
            game_start.arrangement[i] = slots[i];
        game_start.arranged_tiles = static_cast<int16_t>(slots.size());
    }

    // Starts with a key, lets `idle_polls` stop tests find nothing, then stops the scramble.
    void scramble_with(int idle_polls) {
        random_seed(1);
        host.batches.clear();
        keyboard_push(' ', 57);
        for (int i = 0; i < idle_polls; ++i)
            host.then_nothing();
        host.then_key('s', 31);
        ASSERT_EQ(start_and_scramble(), 1);
    }
};

const std::vector<int16_t> reversed = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
const std::vector<int16_t> one_swap = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST_F(StartArrangementTest, EndsOnTheArrangementHoweverLongTheScrambleRan) {
    struct Case {
        const char* name;
        const std::vector<int16_t>* slots;
        int idle_polls;
    };
    const Case cases[] = {
        {"reversed, stopped at the minimum", &reversed, 0},
        {"reversed, stopped late", &reversed, 37},
        {"one swap from solved", &one_swap, 5},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        give_arrangement(*tc.slots);
        scramble_with(tc.idle_polls);
        std::vector<int> wanted;
        for (const int16_t slot : *tc.slots)
            wanted.push_back(slot);
        EXPECT_EQ(piece_ids(), wanted);
        EXPECT_EQ(game_start.arranged_tiles, 0) << "one puzzle only";
        // Each slot shows the solved tile of the slot it was given, as page 1 keeps it.
        std::vector<std::vector<unsigned>> solved;
        setactivepage(1);
        for (int i = 0; i < board.tile_count; ++i)
            solved.push_back(tile_pixels(slot_col(i), slot_row(i)));
        setactivepage(0);
        for (int i = 0; i < board.tile_count; ++i) {
            EXPECT_EQ(tile_pixels(slot_col(i), slot_row(i)), solved[static_cast<size_t>((*tc.slots)[i])])
                << i;
        }
        // The same arrangement once more: the record was used up, so the scramble stands.
        scramble_with(tc.idle_polls);
        EXPECT_NE(piece_ids(), wanted);
    }
}

TEST_F(StartArrangementTest, AnArrangementForAnotherPuzzleIsLeftAlone) {
    struct Case {
        const char* name;
        const char* picture;
        uint8_t level;
        int16_t tiles;
    };
    const Case cases[] = {
        {"another picture", "OTHER.GRF", 1, 16},
        {"another level", nullptr, 2, 16},
        {"a grid of another size", nullptr, 1, 9},
    };
    scramble_with(3);
    const std::vector<int> plain = piece_ids();
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        give_arrangement(reversed);
        game_start.arranged_tiles = tc.tiles;
        game_start.level = tc.level;
        if (tc.picture != nullptr) std::strcpy(game_start.picture_path, tc.picture);
        scramble_with(3);
        EXPECT_EQ(piece_ids(), plain);
        std::strcpy(game_start.picture_path, game_settings.picture_path);
        game_start.level = game_settings.level;
    }
}

TEST_F(StartArrangementTest, TheStartedHookSeesTheBoardAndItsCode) {
    outcome_hooks.puzzle_started = [](const PuzzleStarted& started) { started_puzzles.push_back(started); };
    give_arrangement(reversed);
    scramble_with(2);
    scramble_with(9);
    ASSERT_EQ(started_puzzles.size(), 2u);
    for (const PuzzleStarted& started : started_puzzles) {
        EXPECT_EQ(started.picture, "TESSARO.GRF");
        EXPECT_STREQ(started.kind, "grf");
        EXPECT_EQ(started.level, 1);
        EXPECT_EQ(started.home, home_ids());
    }
    EXPECT_EQ(started_puzzles[0].piece, std::vector<int>(reversed.begin(), reversed.end()));
    EXPECT_EQ(started_puzzles[1].piece, piece_ids());
    PuzzleCode read{};
    ASSERT_EQ(read_puzzle_code(started_puzzles[0].code, &read), CodeProblem::none);
    EXPECT_STREQ(read.picture, "TESSARO.GRF");
    EXPECT_EQ(std::vector<int16_t>(read.arrangement, read.arrangement + read.tiles), reversed);
    ASSERT_EQ(read_puzzle_code(started_puzzles[1].code, &read), CodeProblem::none);
    EXPECT_EQ(std::vector<int>(read.arrangement, read.arrangement + read.tiles), piece_ids());
}

}  // namespace

namespace {

// Look-alike tiles share a piece id: the arrangement gives each the first slot of its look that no
// earlier slot took, so the code names a permutation however many tiles look alike, and reads
// back as the same ids.
TEST_F(StartArrangementTest, LookAlikeTilesTakeTheSlotsOfTheirLookInOrder) {
    struct Case {
        const char* name;
        std::vector<int> home;  // row-major, as mark_identical_tiles leaves them
        std::vector<int> piece;
        std::vector<int16_t> origins;
    };
    const Case cases[] = {
        {"no look-alikes, reversed",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"three alike as slot 0",
         {0, 0, 2, 3, 4, 5, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {2, 0, 0, 3, 4, 5, 7, 0, 8, 9, 10, 11, 12, 13, 14, 15},
         {2, 0, 1, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"all alike",
         std::vector<int>(16, 0),
         std::vector<int>(16, 0),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        for (int i = 0; i < 16; ++i) {
            board_slot(i).home_id = static_cast<int16_t>(tc.home[static_cast<size_t>(i)]);
            board_slot(i).piece_id = static_cast<int16_t>(tc.piece[static_cast<size_t>(i)]);
        }
        int16_t origins[16] = {};
        ASSERT_EQ(board_arrangement(origins), 16);
        EXPECT_EQ(std::vector<int16_t>(origins, origins + 16), tc.origins);
        // Each origin's home id is the piece the slot shows.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(board_slot(origins[i]).home_id, tc.piece[static_cast<size_t>(i)]) << i;
        PuzzleCode read{};
        ASSERT_EQ(read_puzzle_code(board_code(), &read), CodeProblem::none);
        EXPECT_EQ(std::vector<int16_t>(read.arrangement, read.arrangement + read.tiles), tc.origins);
    }
}

}  // namespace
