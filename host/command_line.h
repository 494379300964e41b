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
    std::string record;  // write every input of the game here
    std::string replay;  // play this recording back
    std::string shots;   // the replay takes the recorded run's screenshots into this directory
    DesktopOptions desktop;
    bool help = false;
    bool version = false;
    bool save_settings = false;          // also keep the options given in the settings file
    bool import = false;                 // game_args are photographs to import
    int level = -1;                      // the start level, 0..4; -1: NOVICE as ever
    std::string picture;                 // the start picture of the picture directory; empty: chosen
    std::string puzzle;                  // the code of the puzzle to start; empty: none
    bool daily = false;                  // start the puzzle of the day
    bool grades = false;                 // print the best grades kept and exit
    std::string grades_file;             // where best grades are kept; empty: the default
    std::vector<std::string> given;      // the options given, by name without "--", in order
    std::vector<std::string> game_args;  // the game's own arguments, without a program name

    bool was_given(const std::string& name) const;
};

// False with a reason in *error for an unknown option or a bad value.
bool parse_command_line(int argc, const char* const* argv, CommandLine* out, std::string* error);

// A printer destination: "lp", or a path that can be a file (not a directory, not empty).
bool valid_printer_destination(const std::string& dest);

// The usage text, one option a line.
const char* usage_text();
