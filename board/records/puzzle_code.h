// A puzzle as a short code a player can read aloud, type or paste into a link: the picture by its
// DOS name, the level and the exact arrangement of the tiles. The format is in docs/records.md.
#pragma once

#include <cstdint>
#include <string>

constexpr int puzzle_code_version = 1;
constexpr int most_code_tiles = 100;

struct PuzzleCode {
    char picture[13];                      // 8.3 name: at most eight characters, then .GRF or .PCX
    uint8_t level;                         // 0 KID'S .. 4 MASTER
    int16_t tiles;                         // slots on the level's grid
    int16_t arrangement[most_code_tiles];  // the slot whose tile each slot shows, row-major
};

enum class CodeProblem : uint8_t { none, malformed, other_version };

// The code, in the digits and capital letters of Crockford's base 32; empty when the puzzle cannot
// be put in one (a picture name outside DOS's characters, an arrangement that is no permutation of
// the level's grid).
std::string write_puzzle_code(const PuzzleCode& puzzle);

// Reads a code in either case, taking O for 0 and I or L for 1 as a reader would mean them.
CodeProblem read_puzzle_code(const std::string& code, PuzzleCode* out);

// The slots of a board of `tiles` tiles, one for each level.
int16_t code_tiles_of_level(uint8_t level);
