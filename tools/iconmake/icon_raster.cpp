/*
 * Draws the icon and averages it down to RGB bytes, row by row from the top. Source pixels on the
 * edge of an output pixel count by the share of them that it covers.
 */
#include "icon_raster.h"

#include <algorithm>
#include <cmath>

#include "icon_art.h"

std::vector<uint8_t> shrink_square(const Canvas& canvas, int size) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(size) * size * 3);
    // For size 128 the step is 2.5: output pixel 1 spans 2.5 to 5, so cell 2 weighs 0.5 and cells
    // 3 and 4 weigh 1 each.
    const double step = static_cast<double>(icon_side) / size;
    // How much of source cell i the span [a, b) covers.
    const auto overlap = [](int i, double a, double b) {
        return std::max(0.0, std::min(b, i + 1.0) - std::max(a, 1.0 * i));
    };
    for (int y = 0; y < size; ++y) {
        const double y0 = y * step, y1 = y0 + step;
        for (int x = 0; x < size; ++x) {
            const double x0 = x * step, x1 = x0 + step;
            double sum[3] = {0, 0, 0}, weight = 0;
            // Rounding down and up takes in partly covered cells; the limit stops a rounding error
            // in `y1` from reaching past the square.
            for (int sy = static_cast<int>(y0); sy < std::min(icon_side, static_cast<int>(std::ceil(y1)));
                 ++sy) {
                for (int sx = static_cast<int>(x0); sx < std::min(icon_side, static_cast<int>(std::ceil(x1)));
                     ++sx) {
                    const double w = overlap(sx, x0, x1) * overlap(sy, y0, y1);
                    const Rgb c = canvas.at(sx, sy);
                    sum[0] += w * c.r;
                    sum[1] += w * c.g;
                    sum[2] += w * c.b;
                    weight += w;
                }
            }
            for (double channel : sum)
                out.push_back(static_cast<uint8_t>(std::lround(channel / weight)));
        }
    }
    return out;
}

std::vector<uint8_t> icon_pixels(int size) {
    Canvas canvas;
    draw_icon(canvas);
    return shrink_square(canvas, size);
}
