// Puzzle codes: every puzzle that can be named reads back as itself, a code survives the ways a
// person copies it, and whatever else is offered is refused with the reason.
#include "board/records/puzzle_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds a puzzle without checking it, so the refusal tests can use it for bad names and levels
// too. Seed 0 keeps slot i at i, the solved order. The standard leaves the exact result of
// std::shuffle to the library, so a seed may give another order elsewhere; tests should compare
// with the puzzle built here, not with a code written out by hand.
PuzzleCode puzzle_of(const char* picture, uint8_t level, unsigned shuffle_seed) {
    PuzzleCode puzzle{};
    std::snprintf(puzzle.picture, sizeof puzzle.picture, "%s", picture);
    puzzle.level = level;
    puzzle.tiles = code_tiles_of_level(level);
    std::vector<int16_t> slots(static_cast<size_t>(puzzle.tiles));
    std::iota(slots.begin(), slots.end(), int16_t{0});
    if (shuffle_seed != 0) std::shuffle(slots.begin(), slots.end(), std::mt19937(shuffle_seed));
    std::copy(slots.begin(), slots.end(), puzzle.arrangement);
    return puzzle;
}

// Only the first `tiles` entries count. Comparing these lists also compares the tile counts, since
// vectors of different length are unequal.
std::vector<int16_t> slots_of(const PuzzleCode& puzzle) {
    return {puzzle.arrangement, puzzle.arrangement + puzzle.tiles};
}

TEST(PuzzleCodeTest, EveryPuzzleReadsBackAsItself) {
    struct Case {
        const char* picture;
        uint8_t level;
        unsigned seed;  // 0: solved
    };
    // Covers all five levels, solved and shuffled orders, both picture types, and names from one
    // character to the full eight, with digits and punctuation.
    const Case cases[] = {
        {"TESSARO.GRF", 0, 1}, {"TESSARO.GRF", 1, 2},  {"AQUARIUM.GRF", 2, 3}, {"CAT.GRF", 3, 4},
        {"KITTEN.PCX", 4, 5},  {"A.PCX", 1, 0},        {"MYPHOT~1.PCX", 4, 6}, {"{_-!#$%}.GRF", 2, 7},
        {"99.GRF", 0, 0},      {"Z@^()'&`.PCX", 3, 8},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.picture);
        const PuzzleCode puzzle = puzzle_of(tc.picture, tc.level, tc.seed);
        const std::string code = write_puzzle_code(puzzle);
        ASSERT_FALSE(code.empty());
        // These are 32 characters, five bits each. I, L, O and U are left out.
        EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos) << code;
        EXPECT_EQ(code[0], '1') << "the version leads";
        PuzzleCode read{};
        // Must stop the test on failure, because the checks below read what a successful call
        // filled in.
        ASSERT_EQ(read_puzzle_code(code, &read), CodeProblem::none) << code;
        EXPECT_STREQ(read.picture, tc.picture);
        EXPECT_EQ(read.level, tc.level);
        EXPECT_EQ(slots_of(read), slots_of(puzzle));
    }
}

TEST(PuzzleCodeTest, CodesStayShort) {
    // The bundled start picture: about twenty characters on the NOVICE grid, about a hundred on
    // MASTER's 81 tiles.
    EXPECT_LE(write_puzzle_code(puzzle_of("TESSARO.GRF", 0, 9)).size(), 18u);
    EXPECT_LE(write_puzzle_code(puzzle_of("TESSARO.GRF", 1, 9)).size(), 24u);
    // The 81! possible orders need at least 402 bits, which is 81 characters of five bits, so the
    // limit leaves 23 for everything else.
    EXPECT_LE(write_puzzle_code(puzzle_of("TESSARO.GRF", 4, 9)).size(), 104u);
}

TEST(PuzzleCodeTest, ACodeSurvivesBeingReadAloudAndRetyped) {
    const PuzzleCode puzzle = puzzle_of("LAKE.GRF", 2, 11);
    const std::string code = write_puzzle_code(puzzle);
    std::string retyped = code;
    for (char& c : retyped) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '0') c = 'o';
        // The leading version digit is 1, so the retyped code begins with l and this substitution
        // is put to use in each run.
        if (c == '1') c = 'l';
    }
    PuzzleCode read{};
    ASSERT_EQ(read_puzzle_code(retyped, &read), CodeProblem::none) << retyped;
    EXPECT_STREQ(read.picture, "LAKE.GRF");
    EXPECT_EQ(slots_of(read), slots_of(puzzle));
}

TEST(PuzzleCodeTest, WhatNamesNoPuzzleIsRefusedWithItsReason) {
    const std::string good = write_puzzle_code(puzzle_of("TESSARO.GRF", 1, 3));
    std::string changed = good;
    // Picks B when the character is already A, so the code is sure to differ from the good one.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    std::string swapped = good;
    std::swap(swapped[5], swapped[6]);
    // Swapping two equal characters changes nothing; the sixth is then exchanged with the eighth
    // instead.
    if (swapped == good) std::swap(swapped[5], swapped[7]);
    struct Case {
        const char* name;
        std::string code;
        CodeProblem problem;
    };
    // Among these, other_version is expected only where the first character is a different version
    // digit. With the version intact, or with no text at all, the answer is malformed.
    const Case cases[] = {
        {"empty", "", CodeProblem::malformed},
        {"a letter outside the alphabet", good.substr(0, 4) + "U" + good.substr(5), CodeProblem::malformed},
        {"a blank inside", good.substr(0, 4) + " " + good.substr(4), CodeProblem::malformed},
        {"a URL's escape", good.substr(0, 4) + "%20", CodeProblem::malformed},
        {"cut short", good.substr(0, good.size() - 1), CodeProblem::malformed},
        {"cut to the version", good.substr(0, 1), CodeProblem::malformed},
        {"a character more", good + "0", CodeProblem::malformed},
        {"one character changed", changed, CodeProblem::malformed},
        {"two characters swapped", swapped, CodeProblem::malformed},
        {"a later version", "2" + good.substr(1), CodeProblem::other_version},
        {"version 0", "0" + good.substr(1), CodeProblem::other_version},
        {"level 5", "1M" + good.substr(2), CodeProblem::malformed},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Filled afresh for each case with a recognisable name, so that a write by a refused read
        // would show.
        PuzzleCode read = puzzle_of("UNTOUCH.GRF", 0, 0);
        EXPECT_EQ(read_puzzle_code(tc.code, &read), tc.problem) << tc.code;
        EXPECT_STREQ(read.picture, "UNTOUCH.GRF") << "a refused code leaves the puzzle as it was";
    }
}

TEST(PuzzleCodeTest, APuzzleACodeCannotNameGetsNone) {
    PuzzleCode repeated = puzzle_of("TESSARO.GRF", 1, 0);
    // Slot 4 now appears twice and slot 3 not at all, so the list is no longer a permutation.
    repeated.arrangement[3] = repeated.arrangement[4];
    PuzzleCode out_of_grid = puzzle_of("TESSARO.GRF", 1, 0);
    // Level 1 has 16 tiles, so valid slots run from 0 to 15 and 16 is the first one outside.
    out_of_grid.arrangement[0] = 16;
    PuzzleCode wrong_count = puzzle_of("TESSARO.GRF", 1, 0);
    // The first nine entries are still 0 to 8, a valid order in itself; only the count disagrees
    // with level 1.
    wrong_count.tiles = 9;
    struct Case {
        const char* name;
        PuzzleCode puzzle;
    };
    // The bad names use level 1 and the solved order, so the name is the only reason for refusal.
    const Case cases[] = {
        {"a slot given twice", repeated},
        {"a slot off the grid", out_of_grid},
        {"a tile count that is not the level's", wrong_count},
        {"a name of nine characters", puzzle_of("TOOLONGNM.GRF", 1, 0)},
        {"a picture that is neither GRF nor PCX", puzzle_of("TESSARO.BMP", 1, 0)},
        {"a lower-case name", puzzle_of("tessaro.GRF", 1, 0)},
        {"a name with a blank", puzzle_of("TES ARO.GRF", 1, 0)},
        {"no name", puzzle_of(".GRF", 1, 0)},
        {"level 5", puzzle_of("TESSARO.GRF", 5, 0)},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The writer reports no reason, unlike the reader: an empty string is its only sign of
        // refusal.
        EXPECT_EQ(write_puzzle_code(tc.puzzle), "");
    }
}

}  // namespace
