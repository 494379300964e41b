// The icon as RGB pixels of any size: drawn at icon_side on picturegen's canvas, then each pixel
// the mean of the part of the drawing it covers.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

// The square at the canvas's top left, icon_side a side, averaged down to size x size (at most
// icon_side); width * height * 3 bytes.
std::vector<uint8_t> shrink_square(const Canvas& canvas, int size);

std::vector<uint8_t> icon_pixels(int size);
