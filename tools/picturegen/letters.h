// Block letters for the title picture.
#pragma once

#include <vector>

#include "geometry.h"

// The letters T, E, S, A, R and O as contours (outline, then holes) in a 5 x 7 box at (x, y), scaled
// by unit; no contours for any other character.
std::vector<Path> letter(char c, double x, double y, double unit);
