// The main menu and its sub-menus: start, pictures, level, help, sound, input device, print, quit.
#pragma once

void main_menu();
void main_menu_reset();  // remembered selections back to their start values (tests)
