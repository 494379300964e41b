// What the game tells the program around it of each puzzle: that it started and how it was graded.
// None is installed by default and the game's reset removes them; the program, a host or a test
// installs its own, so the game keeps records without including anything above itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PuzzleStarted {
    std::string picture;    // 8.3 name, as in game_settings.picture_path
    const char* kind;       // "grf" or "pcx"
    uint8_t level;          // 0 KID'S .. 4 MASTER
    std::vector<int> home;  // row-major piece ids, as in the `board` trace event
    std::vector<int> piece;
    std::string code;  // the puzzle's code; empty when it has none
};

struct PuzzleGraded {
    std::string picture;
    uint8_t level;
    int moves;  // as shown: select actions / 2, at most 999
    int views;
    int score;
    std::string grade;  // as shown, without trailing blanks
};

struct OutcomeHooks {
    void (*puzzle_started)(const PuzzleStarted&) = nullptr;
    // True when the result became the best kept.
    bool (*puzzle_graded)(const PuzzleGraded&) = nullptr;
};

extern OutcomeHooks outcome_hooks;

void outcome_hooks_reset();
