// A fitted picture to a PCX file for a display type, with the display's own quantising and
// dithering: four planes and the sixteen chosen EGA colours (or the sixteen of a 200-line screen),
// two bits and a CGA palette, or one bit of black and white.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pcxmake/picture_fit.h"

std::vector<uint8_t> encode_pcx(const RgbPicture& picture, const PcxTarget& target);
