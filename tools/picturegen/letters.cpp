/*
 * Each supported capital is a fixed set of corner points or ellipses on a 5 by 7 grid, moved and
 * scaled to canvas coordinates on request. Holes are separate contours and rely on an even-odd
 * fill, so the direction in which their points run does not matter.
 */
#include "letters.h"

std::vector<Path> letter(char c, double x, double y, double unit) {
    // Maps grid units to the canvas: with x = 100, y = 50 and unit = 10, the point {1.75, 7} lands
    // at (117.5, 120).
    auto scaled = [&](std::vector<Pt> pts) {
        for (Pt& p : pts)
            p = {x + p.x * unit, y + p.y * unit};
        return pts;
    };
    switch (c) {
        case 'T':
            return {
                scaled({{0, 0}, {5, 0}, {5, 1.5}, {3.25, 1.5}, {3.25, 7}, {1.75, 7}, {1.75, 1.5}, {0, 1.5}})};
        case 'E':
            return {scaled({{0, 0},
                            {5, 0},
                            {5, 1.5},
                            {1.6, 1.5},
                            {1.6, 2.75},
                            {4, 2.75},
                            {4, 4.25},
                            {1.6, 4.25},
                            {1.6, 5.5},
                            {5, 5.5},
                            {5, 7},
                            {0, 7}})};
        case 'S':
            return {scaled({{0, 0},
                            {5, 0},
                            {5, 1.5},
                            {1.6, 1.5},
                            {1.6, 2.75},
                            {5, 2.75},
                            {5, 7},
                            {0, 7},
                            {0, 5.5},
                            {3.4, 5.5},
                            {3.4, 4.25},
                            {0, 4.25}})};
        case 'A':
            // The gap between the legs is open below and so belongs to the outline; the closed
            // counter above the crossbar needs its own contour.
            return {scaled({{0, 7}, {1.6, 0}, {3.4, 0}, {5, 7}, {3.5, 7}, {3.2, 5.4}, {1.8, 5.4}, {1.5, 7}}),
                    scaled({{2.0, 4.0}, {3.0, 4.0}, {2.6, 1.6}, {2.4, 1.6}})};
        case 'R':
            return {scaled({{0, 0},
                            {3.8, 0},
                            {5, 1.2},
                            {5, 3},
                            {4, 3.9},
                            {5, 7},
                            {3.4, 7},
                            {2.6, 4.3},
                            {1.6, 4.3},
                            {1.6, 7},
                            {0, 7}}),
                    scaled({{1.6, 1.4}, {3.2, 1.4}, {3.5, 1.7}, {3.5, 2.6}, {3.2, 2.9}, {1.6, 2.9}})};
        case 'O':
            // The outer radii of 2.5 and 3.5 fill the box, and the inner ellipse leaves a ring
            // about 1.5 units thick.
            return {ellipse(x + 2.5 * unit, y + 3.5 * unit, 2.5 * unit, 3.5 * unit),
                    ellipse(x + 2.5 * unit, y + 3.5 * unit, 0.95 * unit, 2.0 * unit)};
        default:
            // An empty result gives fill and shape nothing to draw.
            return {};
    }
}
