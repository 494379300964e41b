// The player's settings kept between runs of the window: its size, place and full screen, the
// scaling, the printer destinations and the picture directory, in the settings file as
// "key = value" (keys named after the options: dir, lpt1, lpt2, fullscreen, integer-scaling,
// no-aspect, window-size, window-position). An option given on the command line wins over the file.
// The game's own settings (level, sound, mouse) are not kept: the game starts them afresh.
#pragma once

#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/desktop_options.h"
#include "host/player/settings_file.h"

struct LoadedSettings {
    std::string path;  // "" when there is no place for a settings file
    SettingsFileState state = SettingsFileState::missing;
    SettingsText text;
};

// Reads the file at `path` into `cl` where the command line left the option alone. Each line that
// is skipped and a file that cannot be read add a message to *messages.
LoadedSettings load_settings(const std::string& path, CommandLine* cl, std::vector<std::string>* messages);

// Keeps the window as the player left it (its size and place, unless --scale chose the size; full
// screen, unless --fullscreen chose it) and, with --save-settings, every option given that has a
// key. The file is read afresh and only the lines of the kept keys change; it is written only when a
// value changed. A file that could not be read at the start, or that the player made read-only, is
// left alone, and a value that cannot be one line of the file is not kept: *message says so and the
// result is true. False with the reason in *message when the file could not be written.
bool save_settings(LoadedSettings* loaded, const CommandLine& cl, const WindowPlacement& window,
                   std::string* message);
