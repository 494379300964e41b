// One line of a headless input script, parsed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

// Left and right in one report of the mouse, as a player pressing both at once gives them.
constexpr int both_buttons = 3;

struct ScriptCommand {
    enum class Kind { nothing, keys, mouse, press, release, click, pass, wait, shot, quit };
    Kind kind = Kind::nothing;    // nothing: a blank or comment line, which takes no poll
    std::vector<HostEvent> keys;  // keys: the key events in order
    bool has_position = false;    // mouse always; press, release and click when X Y were given
    int x = 0, y = 0;
    int button = 0;  // 0 left, 1 right, 2 middle, both_buttons
    int64_t wait_ms = 0;
    std::string path;  // shot: the PNG file
};

// False with a reason in *error when the line is not a command of the script language.
bool parse_script_line(const std::string& line, ScriptCommand* out, std::string* error);

// The PC's scan code of a character on a US keyboard; 0 for characters without a key of their own.
uint8_t scan_code_of(uint8_t character);
