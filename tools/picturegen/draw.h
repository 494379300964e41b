// Filling and outlining on the canvas. Every filled shape gets a black outline so that the regions
// it makes stay closed; strokes of 2-3 pixels survive halving to 320 x 200.
#pragma once

#include "canvas.h"
#include "geometry.h"

constexpr double kOutline = 3.0;
constexpr double kDetail = 2.0;

// Fills the even-odd interior of one or more contours.
void fill(Canvas& canvas, const std::vector<Path>& contours, Rgb colour);
// A line along the points (closed back to the first when closed is true), width pixels thick.
void stroke(Canvas& canvas, const Path& path, bool closed, double width, Rgb colour = kInk);
// Fill and outline: the usual way to put a shape into a scene.
void shape(Canvas& canvas, const Path& outline, Rgb colour, double width = kOutline);
// The same for a shape with holes (letters, rings, windows).
void shape(Canvas& canvas, const std::vector<Path>& contours, Rgb colour, double width = kOutline);
// An open black line: texture that adds no region unless it closes one.
void line(Canvas& canvas, const Path& path, double width = kDetail);
void line(Canvas& canvas, double x0, double y0, double x1, double y1, double width = kDetail);
