// What a recording keeps of the start of a game, and the same game started again from it.
#pragma once

#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/replay/recording.h"

// The options of `cl` that shape the game (the machine, the mouse, the seed, the speed, the
// printer ports, the start level, picture, puzzle or puzzle of the day), the game's arguments and
// the pictures the game can choose from now.
Recording recording_start(const CommandLine& cl);

// Reads the recording at `path` into *recording and takes its options and game arguments into *cl,
// whose host options (the window, the trace, the picture directory) stay as given. False with a
// message in *error for a file that cannot be read or is not a whole recording.
bool load_recording(const std::string& path, CommandLine* cl, Recording* recording, std::string* error);

// The pictures the game can choose from are those it was recorded with, each with the same
// checksum; else false with a message naming the first that differs, is missing or is new.
bool same_pictures(const Recording& recording, std::string* error);
