// One step of play: a key or a mouse event moves the cursor, selects, opens the menu or peeks.
#pragma once

#include <cstdint>

uint8_t play_input();  // 1 when select_cell was called
void select_cell();
