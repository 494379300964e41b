/*
 * Shapes are rasterised by testing pixel centres, with no blending, so a touched pixel takes
 * exactly the colour passed in. Interiors go through an even-odd scanline fill and outlines
 * through one thick segment after another; the shape and line functions only combine these two.
 * Later calls paint over earlier ones, so call order decides what is in front.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

void fill(Canvas& canvas, const std::vector<Path>& contours, Rgb colour) {
    // Starting from an inverted range leaves no rows to visit when there are no points.
    double top = Canvas::kHeight, bottom = 0;
    for (const Path& c : contours)
        for (const Pt& p : c)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(Canvas::kHeight - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int y = y0; y <= y1; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (const Path& c : contours) {
            for (size_t i = 0; i < c.size(); ++i) {
                const Pt& a = c[i];
                const Pt& b = c[(i + 1) % c.size()];
                // The half-open test assigns a vertex exactly on the scanline to one side and
                // skips horizontal edges, so crossings come in pairs and the division never meets
                // zero.
                if ((a.y <= yc) != (b.y <= yc))
                    crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // A pixel is filled when its centre is at or right of the first crossing and left of
            // the second: 10.5 and 13.5 give pixels 10, 11 and 12. Shapes sharing an edge
            // therefore do not overlap there.
            const int xa = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
            const int xb = std::min(Canvas::kWidth, static_cast<int>(std::ceil(crossings[i + 1] - 0.5)));
            for (int x = xa; x < xb; ++x)
                canvas.set(x, y, colour);
        }
    }
}

namespace {
// Every pixel whose centre lies within width / 2 of the segment: round ends, no gaps at joints.
void segment(Canvas& canvas, Pt a, Pt b, double width, Rgb colour) {
    const double r = width / 2.0;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r)) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r)) + 1;
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r)) - 1;
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r)) + 1;
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    for (int y = std::max(0, y0); y <= std::min(Canvas::kHeight - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(Canvas::kWidth - 1, x1); ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // Clamping the projection gives the round ends; a zero-length segment uses t = 0 and
            // becomes a dot.
            const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) canvas.set(x, y, colour);
        }
    }
}
}  // namespace

void stroke(Canvas& canvas, const Path& path, bool closed, double width, Rgb colour) {
    if (path.empty()) return;
    if (path.size() == 1) segment(canvas, path[0], path[0], width, colour);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        segment(canvas, path[i], path[i + 1], width, colour);
    if (closed && path.size() > 2) segment(canvas, path.back(), path[0], width, colour);
}

void shape(Canvas& canvas, const Path& outline, Rgb colour, double width) {
    shape(canvas, std::vector<Path>{outline}, colour, width);
}

void shape(Canvas& canvas, const std::vector<Path>& contours, Rgb colour, double width) {
    // Ink goes on last because the stroke is centred on the contour, so half its width covers the
    // edge of the fill.
    fill(canvas, contours, colour);
    for (const Path& c : contours)
        stroke(canvas, c, true, width);
}

void line(Canvas& canvas, const Path& path, double width) {
    stroke(canvas, path, false, width);
}

void line(Canvas& canvas, double x0, double y0, double x1, double y1, double width) {
    stroke(canvas, {{x0, y0}, {x1, y1}}, false, width);
}
