/*
 * Curves and polygons become plain point lists, to be connected by straight edges. Closed shapes
 * do not repeat their first point, while arcs and curves keep both end points so that joined can
 * chain them into longer outlines.
 */
#include "geometry.h"

#include <cmath>
#include <numbers>

namespace {
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

Path rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Path ellipse(double cx, double cy, double rx, double ry) {
    Path p = arc(cx, cy, rx, ry, 0, 360);
    // At 360 degrees the arc is back at its start, so the repeated point goes.
    p.pop_back();
    return p;
}

Path arc(double cx, double cy, double rx, double ry, double a0, double a1) {
    // Enough steps that no chord strays more than a fraction of a pixel from the curve.
    const double span = std::abs(a1 - a0);
    // A full circle of radius 50 gets 100 steps, with chords of about 3 pixels. Only the step
    // count uses the absolute span, so an arc with a1 below a0 runs backwards.
    const int steps = std::max(6, static_cast<int>(span / 360.0 * std::max(rx, ry) * 2.0));
    Path p;
    for (int i = 0; i <= steps; ++i) {
        const double a = radians(a0 + (a1 - a0) * i / steps);
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

Path bezier(Pt p0, Pt p1, Pt p2, Pt p3) {
    const double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                          std::hypot(p3.x - p2.x, p3.y - p2.y);
    // The control polygon is never shorter than the curve, so its length gives steps of roughly 4
    // pixels or less.
    const int steps = std::max(4, static_cast<int>(length / 4.0));
    Path p;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        p.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return p;
}

Path star(double cx, double cy, double outer, double inner, int points, double rot) {
    Path p;
    const bool plain = inner == outer;
    // With unequal radii the corners alternate between outer and inner: 5 points make 10 corners,
    // 36 degrees apart.
    const int corners = plain ? points : points * 2;
    for (int i = 0; i < corners; ++i) {
        const double r = (plain || i % 2 == 0) ? outer : inner;
        const double a = radians(rot + 360.0 * i / corners);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// Positive degrees turn clockwise on screen, since y grows downwards.
Path rotated(const Path& path, double cx, double cy, double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Path p;
    for (const Pt& q : path) {
        const double dx = q.x - cx, dy = q.y - cy;
        p.push_back({cx + dx * c - dy * s, cy + dx * s + dy * c});
    }
    return p;
}

Path joined(Path a, const Path& b) {
    size_t first = 0;
    if (!a.empty() && !b.empty() && std::hypot(a.back().x - b[0].x, a.back().y - b[0].y) < 1e-9) first = 1;
    a.insert(a.end(), b.begin() + static_cast<std::ptrdiff_t>(std::min(first, b.size())), b.end());
    return a;
}
