// Pieces that many scenes share: clouds, birds, grass, waves, stars, crescents.
#pragma once

#include <vector>

#include "canvas.h"
#include "dice.h"
#include "geometry.h"

struct Disc {
    double x, y, r;
};

// The union of several discs as one region with one outline (clouds, bushes, tree crowns).
void blob(Canvas& canvas, const std::vector<Disc>& discs, Rgb colour);
// A cloud about w pixels wide centred at (x, y).
void cloud(Canvas& canvas, Dice& dice, double x, double y, double w, Rgb colour);
// A flying bird as two black wing strokes, s pixels across.
void bird(Canvas& canvas, double x, double y, double s);
// Birds of varied size scattered over a box of sky, so that no two patches of it look alike.
void flock(Canvas& canvas, Dice& dice, double x0, double y0, double x1, double y1, int count);
// A tuft of grass strokes rising from (x, y).
void grass_tuft(Canvas& canvas, Dice& dice, double x, double y, double h);
// A row of wave crests along y from x0 to x1.
void waves(Canvas& canvas, double x0, double x1, double y, double step, double depth);
// A closed shape through the points of several Bezier curves, each given by four points.
Path curve_shape(const std::vector<std::vector<Pt>>& curves);
// A crescent: the part of the disc (x, y, r) outside the disc (x + dx, y + dy, r2).
Path crescent(double x, double y, double r, double dx, double dy, double r2);
// A five-pointed star region.
void star_shape(Canvas& canvas, double x, double y, double r, Rgb colour);
