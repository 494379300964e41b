// The words the window's title and the page show beside the game: the picture, the level, the best
// grade kept and the puzzle's code. The game's own screen keeps its DOS looks.
#pragma once

#include <string>

#include "host/player/best_grades.h"

struct TitleFacts {
    std::string picture;  // empty: no puzzle yet
    int level = 1;
    std::string daily_date;           // the puzzle of the day's date, or empty
    const BestGrade* best = nullptr;  // the best kept, if any
    bool new_best = false;            // the result just graded became it
    std::string code;                 // empty before the scramble ends
};

std::string puzzle_title(const TitleFacts& facts);
