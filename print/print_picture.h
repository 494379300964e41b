// The PRINT menu's action.
#pragma once

#include <cstdint>

// Draws the current picture over the whole screen and prints the screen on printer `port`. During a
// puzzle the board then comes back as it was: scrambled tiles, grid, selection mark. The status line
// tells where the print went.
void print_picture(uint8_t port);
