// The program's outcome hooks: each graded puzzle is offered to the best grades kept in a file, and
// the grade event learns whether it became the best.
#pragma once

#include <string>

#include "host/player/start_options.h"

// Installs the hooks; `today` is the date a result is kept under, the puzzle of the day's own
// date for that puzzle.
void keep_best_grades(const std::string& path, const StartChoice& choice, const std::string& today);
