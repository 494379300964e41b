// The puzzle of the day: a bundled picture, a level and an arrangement from the date alone, so
// every player gets the same puzzle on the same UTC date.
#pragma once

#include <string>

#include "board/records/puzzle_code.h"

// `date` as YYYY-MM-DD.
PuzzleCode daily_puzzle(const std::string& date);
