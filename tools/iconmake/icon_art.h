// The desktop icon as a list of shapes in a square of `icon_side` units: the title picture's
// sunset over mountains, meadow and sea, cut into four by four tiles, with its red T on the banner.
// The same list is written as an SVG and drawn on picturegen's canvas for the PNGs, so the two
// always show one picture.
#pragma once

#include <vector>

#include "canvas.h"
#include "geometry.h"

constexpr int icon_side = 320;

struct IconShape {
    std::vector<Path> contours;  // filled even-odd
    bool filled = true;          // false: an open black line along contours[0]
    Rgb colour;
    double width = 0;  // of the black outline (or of the line)
};

const std::vector<IconShape>& icon_shapes();

// Draws the shapes onto the canvas's top-left icon_side x icon_side pixels.
void draw_icon(Canvas& canvas);
