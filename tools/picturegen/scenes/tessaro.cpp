// The title picture: a mosaic landscape at sunset with the name in block letters across it.
#include <cmath>
#include <utility>

#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kSkyHigh = ega(1, 1, 3), kSkyLow = ega(1, 2, 3), kSun = ega(3, 3, 1), kGlow = ega(3, 2, 0);
constexpr Rgb kPeak = ega(2, 1, 2), kSnow = ega(3, 3, 3), kMeadow = ega(0, 2, 0), kGrass = ega(1, 3, 1);
constexpr Rgb kSea = ega(0, 1, 2), kSurf = ega(0, 2, 3), kBand = ega(3, 3, 2);
constexpr Rgb kLetters[] = {ega(3, 0, 0), ega(0, 0, 2), ega(2, 0, 2), ega(3, 2, 0),
                            ega(0, 0, 2), ega(3, 0, 0), ega(2, 0, 2)};

// What the landscape shows at a point: the mosaic tile there takes its colour.
Rgb landscape(double x, double y, Dice& dice) {
    const bool alt = dice.below(2) == 0;
    const double sun = std::hypot(x - 540, y - 50);
    const double ridge =
        150 - 90 * std::exp(-std::pow((x - 150) / 80, 2)) - 70 * std::exp(-std::pow((x - 360) / 70, 2));
    if (sun < 38) return kSun;
    if (sun < 62) return kGlow;
    if (y > 275) return alt ? kSea : kSurf;
    if (y > 150) return alt ? kMeadow : kGrass;
    if (y > ridge) return y < ridge + 22 && ridge < 100 ? kSnow : kPeak;
    return y < 60 ? kSkyHigh : (alt ? kSkyLow : kSkyHigh);
}
}  // namespace

void draw_tessaro(Canvas& canvas) {
    Dice dice(7);
    constexpr int cols = 18, rows = 12;
    constexpr double cw = 640.0 / cols, ch = 338.0 / rows;
    std::vector<std::vector<Pt>> grid(cols + 1, std::vector<Pt>(rows + 1));
    for (int c = 0; c <= cols; ++c) {
        for (int r = 0; r <= rows; ++r) {
            const bool edge_x = c == 0 || c == cols, edge_y = r == 0 || r == rows;
            grid[c][r] = {c * cw + (edge_x ? 0 : dice.range(-7, 7)),
                          r * ch + (edge_y ? 0 : dice.range(-5, 5))};
        }
    }
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const Path quad{grid[c][r], grid[c + 1][r], grid[c + 1][r + 1], grid[c][r + 1]};
            const double mx = (quad[0].x + quad[2].x) / 2, my = (quad[0].y + quad[2].y) / 2;
            shape(canvas, quad, landscape(mx, my, dice));
        }
    }
    // The name on a banner with pointed ends.
    const double top = 160, bottom = 264;
    shape(canvas,
          {{18, top},
           {622, top},
           {636, (top + bottom) / 2},
           {622, bottom},
           {18, bottom},
           {4, (top + bottom) / 2}},
          kBand);
    const char* name = "TESSARO";
    const double unit = 12.6, width = 5 * unit, gap = 16;
    const double x0 = (640 - (7 * width + 6 * gap)) / 2;
    for (int i = 0; i < 7; ++i) {
        const double x = x0 + i * (width + gap);
        shape(canvas, letter(name[i], x, top + 8, unit), kLetters[i]);
        star_shape(canvas, x - gap / 2 - (i == 0 ? 14 : 0), top + 16 + (i % 2) * 72, 9, kGlow);
    }
    star_shape(canvas, 606, top + 16, 9, kGlow);
    star_shape(canvas, 606, bottom - 16, 9, kGlow);
    for (auto [x, y] : {std::pair{60.0, 30.0}, {250.0, 22.0}, {300.0, 44.0}, {440.0, 28.0}})
        bird(canvas, x, y, 22);
}
