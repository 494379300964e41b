// The default 8 x 8 font: eight row bytes a character, top row first, leftmost pixel in bit 7.
#pragma once

#include <cstdint>

constexpr int glyph_side = 8;

// Codes 32 to 126 have their own glyph; every other code shows as an empty box.
const uint8_t* gfx_glyph(unsigned char code);
