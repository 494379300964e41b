// The start record from the command line: --level, --picture, --puzzle and --daily, checked against
// the picture directory once it is set.
#pragma once

#include <string>

#include "host/command_line.h"

struct StartChoice {
    std::string daily_code;  // the code of the puzzle of the day when --daily was given
    std::string daily_date;
};

// Fills game_start. False with the message in *why for a picture that is not there or a code that
// names no puzzle (status 2).
bool start_from_options(const CommandLine& cl, StartChoice* choice, std::string* why);
