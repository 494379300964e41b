// The command line of tessaro: the options the host and the emulated PC take, and the arguments
// left over for the game.
#pragma once

#include <string>
#include <vector>

#include "host/desktop_options.h"
#include "platform/machine.h"

struct CommandLine {
    std::string dir;  // empty: the default picture directory
    MachineOptions machine;
    bool headless = false;
    std::string script;  // "-" for standard input; empty: no input at all
    std::string trace;   // "-" for standard output; empty: no trace
    std::string wav;
    std::string lpt[2];  // empty: the emulated printer
    DesktopOptions desktop;
    bool help = false;
    bool version = false;
    std::vector<std::string> game_args;  // the game's own arguments, without a program name
};

// False with a reason in *error for an unknown option or a bad value.
bool parse_command_line(int argc, const char* const* argv, CommandLine* out, std::string* error);

// The usage text, one option a line.
const char* usage_text();
