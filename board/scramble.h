// The start prompt, the grid, the page-1 copy of the solved picture and the scramble.
#pragma once

#include <cstdint>

// 1 when the puzzle has started, 0 when the player cancelled at the start prompt.
uint8_t start_and_scramble();
