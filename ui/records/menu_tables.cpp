/*
 * Holds the menu texts and the grid size of each level; the index popup_menu returns is the
 * position of an item in its table.
 */
#include "ui/records/menu_tables.h"

// Reordering these means reordering MainItem in ui/main_menu.cpp too.
const char* const main_menu_items[9] = {
    "  START   ", "  IMAGES", "  PCX", "  LEVEL", "  HELP", "  SOUND", "  MOUSE", "  PRINT", "  QUIT",
};

const char* const level_menu_items[5] = {
    "  KID'S   ", "  NOVICE  ", "  MEDIUM  ", "  EXPERT  ", "  MASTER  ",
};

const char* const mouse_help_items[3] = {
    " LEFT button to select ",
    " RIGHT button for Menu ",
    " MIDDLE or BOTH to view",
};

const char* const keyboard_help_items[5] = {
    " Use ARROWS to move   ", " SPACEBAR to select   ", " ESC to skip selection",
    " or to CALL the MENU  ", " V to view the puzzle ",
};

const char* const sound_menu_items[2] = {"  SOUND    ", "  NO SOUND"};

const char* const input_menu_items[2] = {"  KEYBOARD  ", "  MOUSE"};

const char* const print_menu_items[3] = {" EPSON LPT1  ", " EPSON LPT2  ", " CANCEL PRINT"};

const char* const quit_menu_items[2] = {" Continue with the Puzzle ", " ------  EXIT TO DOS -----"};

// Runs parallel to level_menu_items: index 1, NOVICE, gives a 4 x 4 grid.
const int16_t level_grid_sizes[5] = {3, 4, 6, 8, 9};
