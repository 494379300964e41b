// Point lists for the shapes the scenes are built from. Angles are in degrees, y grows downwards.
#pragma once

#include <vector>

struct Pt {
    double x = 0, y = 0;
};
using Path = std::vector<Pt>;

Path rect(double x0, double y0, double x1, double y1);
Path ellipse(double cx, double cy, double rx, double ry);
inline Path circle(double cx, double cy, double r) {
    return ellipse(cx, cy, r, r);
}
// An open arc of the ellipse from angle a0 to a1 (0 = right, 90 = down).
Path arc(double cx, double cy, double rx, double ry, double a0, double a1);
// A cubic Bezier curve from p0 to p3.
Path bezier(Pt p0, Pt p1, Pt p2, Pt p3);
// A star or regular polygon (inner == outer) with its first point at angle rot.
Path star(double cx, double cy, double outer, double inner, int points, double rot);
Path rotated(const Path& path, double cx, double cy, double degrees);
// Appends b to a, dropping b's first point when it repeats a's last.
Path joined(Path a, const Path& b);
