// Where Tessaro's files are: the bundled pictures beside the installed program, and the player's own
// settings and pictures in the XDG base directories.
#pragma once

#include <string>

// The bundled pictures, found from the running program's own place (`bin/` beside `share/`), so an
// installed copy finds its pictures wherever it was installed. "" when the program's place is unknown.
std::string bundled_pictures_dir();

// $XDG_CONFIG_HOME/tessaro/tessaro.conf ($HOME/.config when it is unset or not absolute); "" when
// neither gives an absolute directory.
std::string settings_file_path();

// $XDG_DATA_HOME/tessaro/pictures ($HOME/.local/share likewise); "" when neither gives one.
std::string player_pictures_dir();

// $XDG_CACHE_HOME/tessaro ($HOME/.cache likewise), where the listings of crowded picture folders
// are kept between runs; "" when neither gives a directory.
std::string listing_cache_dir();

// $XDG_DATA_HOME/tessaro/grades.txt ($HOME/.local/share likewise), the best grades; "" when neither
// gives a directory.
std::string best_grades_path();
