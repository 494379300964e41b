// The program's outcome hooks: each graded puzzle is offered to the best grades kept in a file (the
// grade event learns whether it became the best), and the window's title follows the puzzle.
#pragma once

#include <string>

#include "host/desktop_options.h"
#include "host/player/start_options.h"

struct OutcomeKeeping {
    std::string grades_path;  // empty: no records kept
    StartChoice choice;
    std::string today;             // the date a result is kept under; a puzzle of the day's is its own
    WindowTitle* title = nullptr;  // kept up to date when given
};

// Installs the hooks. The title starts with the start record's picture and level when it gives one.
void keep_outcomes(const OutcomeKeeping& keeping);
