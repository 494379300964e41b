// The texts of the main menu and its sub-menus, drawn exactly as written. The first item of each
// table is its longest, since the pop-up menu sizes its box from the first item.
#pragma once

#include <cstdint>

extern const char* const main_menu_items[9];
extern const char* const level_menu_items[5];
extern const char* const mouse_help_items[3];
extern const char* const keyboard_help_items[5];
extern const char* const sound_menu_items[2];
extern const char* const input_menu_items[2];
extern const char* const print_menu_items[3];
extern const char* const quit_menu_items[2];

// The grid (columns = rows) of each level, in the order of the level menu.
extern const int16_t level_grid_sizes[5];
