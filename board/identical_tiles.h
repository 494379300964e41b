// Tiles that look the same share one home id, so any of them is home in any of their slots.
#pragma once

#include <cstdint>

void mark_identical_tiles();
uint8_t tiles_identical(int16_t c1, int16_t r1, int16_t c2, int16_t r2);
