/*
 * Builds recurring scene elements from the basic curves, fills and strokes: some functions draw
 * straight onto the canvas, others return an outline for the caller to use. Those taking a Dice
 * consume its values in a fixed order, so adding or removing a draw changes whatever uses the same
 * Dice afterwards.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "draw.h"

void blob(Canvas& canvas, const std::vector<Disc>& discs, Rgb colour) {
    // All outlines come first, then each disc is filled 1.5 pixels short of its radius. The fills
    // wipe the ink inside the union and leave the outer silhouette; finishing one disc at a time
    // would leave arcs across the shape.
    for (const Disc& d : discs)
        stroke(canvas, circle(d.x, d.y, d.r), true, kOutline);
    for (const Disc& d : discs)
        fill(canvas, {circle(d.x, d.y, d.r - kOutline / 2)}, colour);
}

void cloud(Canvas& canvas, Dice& dice, double x, double y, double w, Rgb colour) {
    std::vector<Disc> discs;
    // A width of 120 gives 6 discs with a base radius of 20, set 17 apart so that they overlap;
    // those near the ends are smaller.
    const int n = 3 + static_cast<int>(w / 40);
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) / n - 0.5;
        const double r = w / n * dice.range(0.8, 1.2) * (1.0 - t * t * 1.2);
        discs.push_back({x + t * w * 0.85, y - r * 0.35 * dice.range(0.6, 1.4), r});
    }
    blob(canvas, discs, colour);
    line(canvas, arc(x - w * 0.1, y + w * 0.02, w * 0.18, w * 0.06, 20, 160));
}

void bird(Canvas& canvas, double x, double y, double s) {
    line(canvas, arc(x - s / 4, y + s / 4, s / 4, s / 4, 200, 340));
    line(canvas, arc(x + s / 4, y + s / 4, s / 4, s / 4, 200, 340));
}

void flock(Canvas& canvas, Dice& dice, double x0, double y0, double x1, double y1, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = dice.range(x0, x1), y = dice.range(y0, y1), s = dice.range(10, 18);
        bird(canvas, x, y, s);
    }
}

void grass_tuft(Canvas& canvas, Dice& dice, double x, double y, double h) {
    for (int i = -1; i <= 1; ++i) {
        const double lean = i * h * 0.4 + dice.range(-2, 2);
        line(canvas, bezier({x + i * 2, y}, {x + i * 2, y - h * 0.5}, {x + lean, y - h * 0.8},
                            {x + lean * 1.3, y - h}));
    }
}

void waves(Canvas& canvas, double x0, double x1, double y, double step, double depth) {
    // The 0.1 keeps the last wave when rounding pushes its end slightly past x1. The step must be
    // positive or the loop does not end.
    for (double x = x0; x + step <= x1 + 0.1; x += step)
        line(canvas, arc(x + step / 2, y + depth, step / 2, depth, 200, 340));
}

Path curve_shape(const std::vector<std::vector<Pt>>& curves) {
    Path p;
    for (const auto& c : curves)
        p = joined(p, bezier(c[0], c[1], c[2], c[3]));
    // An exact comparison works because bezier starts and ends precisely on its end points.
    if (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
    return p;
}

// Keeps the part of the first circle that lies outside a second one of radius r2, offset by (dx,
// dy), which must not be zero. With r = r2 = 25 and an offset of (30, 0), a is 15 and h is 20, so
// the circles cross at (x + 15, y + 20) and (x + 15, y - 20).
Path crescent(double x, double y, double r, double dx, double dy, double r2) {
    // Where the two circles cross, as angles seen from each centre.
    const double d = std::hypot(dx, dy), a = (r * r - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r * r - a * a));
    const double ux = dx / d, uy = dy / d;
    const Pt p1{x + a * ux - h * uy, y + a * uy + h * ux}, p2{x + a * ux + h * uy, y + a * uy - h * ux};
    auto degrees = [](double ax, double ay) { return std::atan2(ay, ax) * 180.0 / 3.14159265358979; };
    double outer0 = degrees(p1.x - x, p1.y - y), outer1 = degrees(p2.x - x, p2.y - y);
    if (outer1 < outer0) outer1 += 360;
    double inner0 = degrees(p2.x - x - dx, p2.y - y - dy), inner1 = degrees(p1.x - x - dx, p1.y - y - dy);
    // The outer arc runs with rising angles and the inner one returns with falling angles, so
    // together they trace one closed outline.
    if (inner1 > inner0) inner1 -= 360;
    Path p = joined(arc(x, y, r, r, outer0, outer1), arc(x + dx, y + dy, r2, r2, inner0, inner1));
    p.pop_back();
    return p;
}

void star_shape(Canvas& canvas, double x, double y, double r, Rgb colour) {
    shape(canvas, star(x, y, r, r * 0.45, 5, -90), colour, kDetail);
}
