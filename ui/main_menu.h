// The main menu and its sub-menus: start, pictures, level, help, sound, input device, print, quit.
#pragma once

#include "app/records/calls_upward.h"  // main_menu(), which play input calls from below

void main_menu_reset();  // remembered selections back to their start values
