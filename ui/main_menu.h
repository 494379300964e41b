// The main menu and its sub-menus: start, pictures, level, help, sound, input device, print, quit.
#pragma once

#include <cstdint>

#include "app/records/calls_upward.h"  // main_menu(), which play input calls from below

void main_menu_reset();  // remembered selections back to their start values
// The level menu opens on `level` until the player chooses another.
void remember_level_choice(uint8_t level);
