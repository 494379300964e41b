// Hot-air balloons with striped envelopes and baskets rising over a patchwork of fields and a village.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "scenery.h"

namespace {
// Paints farmland from back to front: sky, birds and clouds, rows of fields, trees and houses, and
// last the balloons, which therefore cover whatever they overlap. A balloon is built from one
// centre and radius, so r scales envelope, ropes and basket together. A single Dice feeds the
// scatter in call order, so an extra draw shifts what follows.
constexpr Rgb kSky = ega(1, 2, 3), kSkyHigh = ega(2, 3, 3), kCloud = ega(3, 3, 3), kRed = ega(3, 0, 0);
constexpr Rgb kYellow = ega(3, 3, 0), kBlue = ega(0, 0, 2), kGreen = ega(0, 2, 0), kOrange = ega(3, 1, 0);
constexpr Rgb kPurple = ega(2, 0, 2), kBasket = ega(2, 1, 0), kField = ega(1, 3, 1), kWheat = ega(3, 2, 1);
constexpr Rgb kRoof = ega(2, 0, 0), kWhite = ega(3, 3, 2);

// A balloon: an envelope in vertical gores of two colours, ropes and a basket.
void balloon(Canvas& canvas, double x, double y, double r, Rgb a, Rgb b) {
    const int gores = r < 30 ? 4 : 6;  // small balloons keep their gores wide enough to see
    for (int g = 0; g < gores; ++g) {
        // t0 and t1 are the gore's edges as fractions of the half width. With 4 gores they run -1,
        // -0.5, 0, 0.5, 1, and the t1 of one gore equals the t0 of the next, so neighbours meet
        // without a gap.
        const double t0 = -1.0 + 2.0 * g / gores, t1 = -1.0 + 2.0 * (g + 1) / gores;
        Path gore;
        for (int s = 0; s <= 12; ++s) {
            const double v = -1.0 + 2.0 * s / 12;
            // The half width of a circle, narrowed below the middle by up to 35 percent: v = -0.5
            // gives 0.866, v = 0.5 gives 0.714. The max keeps rounding from putting a negative
            // under the root. The loop for the other edge must use the same formula, or
            // neighbouring gores would part.
            const double half = std::sqrt(std::max(0.0, 1.0 - v * v)) * (v > 0 ? 1.0 - v * 0.35 : 1.0);
            gore.push_back({x + t0 * r * half, y + v * r * 1.1});
        }
        for (int s = 12; s >= 0; --s) {
            const double v = -1.0 + 2.0 * s / 12;
            const double half = std::sqrt(std::max(0.0, 1.0 - v * v)) * (v > 0 ? 1.0 - v * 0.35 : 1.0);
            gore.push_back({x + t1 * r * half, y + v * r * 1.1});
        }
        shape(canvas, gore, g % 2 ? a : b);
    }
    line(canvas, arc(x, y + r * 0.3, r * 0.95, r * 0.2, 0, 180));
    const double by = y + r * 1.1 + r * 0.5;
    line(canvas, x - r * 0.2, y + r * 1.1, x - r * 0.2, by, 2);
    line(canvas, x + r * 0.2, y + r * 1.1, x + r * 0.2, by, 2);
    shape(canvas, rect(x - r * 0.25, by, x + r * 0.25, by + r * 0.3), kBasket);
    line(canvas, x - r * 0.25, by + r * 0.15, x + r * 0.25, by + r * 0.15);
}
}  // namespace

void draw_balloons(Canvas& canvas) {
    Dice dice(139);
    // The sky deepens upwards; its bands part along gentle curves, not a horizon.
    shape(canvas, rect(0, 0, 639, 220), kSkyHigh);
    shape(canvas,
          curve_shape({{{0, 70}, {200, 130}, {420, 40}, {639, 100}},
                       {{639, 100}, {639, 150}, {639, 200}, {639, 220}},
                       {{639, 220}, {400, 220}, {200, 220}, {0, 220}}}),
          kSky);
    flock(canvas, dice, 10, 8, 630, 210, 20);
    flock(canvas, dice, 8, 100, 80, 200, 4);
    flock(canvas, dice, 280, 172, 580, 214, 4);
    for (int i = 0; i < 9; ++i)
        cloud(canvas, dice, 20 + i * 78 + dice.range(-8, 8), 30 + (i % 3) * 55, 58, kCloud);
    // Patchwork fields in rows that widen towards the front, trees and a village.
    const Rgb fields[] = {kField, kWheat, kGreen, kYellow, kField, kWheat};
    for (int row = 0; row < 4; ++row) {
        // Rows start at 220, 236, 264 and 304, each where the one before ends; the fourth would
        // end at 356 and is cut to 337.
        const double y0 = 220 + row * row * 6 + row * 10,
                     y1 = 220 + (row + 1) * (row + 1) * 6 + (row + 1) * 10;
        double x = 0;
        // Starting the colours at the row number offsets one row against the next.
        int k = row;
        while (x < 639) {
            const double w = dice.range(60, 140) * (1 + row * 0.4);
            const double x1 = std::min(639.0, x + w), y1c = std::min(337.0, y1);
            shape(canvas, rect(x, y0, x1, y1c), fields[k++ % 6]);
            // Furrows running across the field, a different slant in each.
            const double slant = dice.range(-12, 12);
            // A field 20 pixels wide or less, as the clipped last one may be, gets no furrows.
            for (double fx = x + 10; fx < x1 - 10; fx += 14 + row * 4)
                line(canvas, fx, y0 + 7, fx + slant * (row + 1) * 0.3, y1c - 7);
            // x moves on by the uncut width, so it passes 639 and ends the loop even when x1 was
            // clipped.
            x += w;
        }
    }
    for (int i = 0; i < 9; ++i) {
        const double x = 20 + i * 70 + dice.range(0, 30), y = 246 + (i % 3) * 30;
        shape(canvas, rect(x - 3, y, x + 3, y + 14), kBasket, kDetail);
        blob(canvas, {{x, y - 6, 12}, {x - 8, y, 8}, {x + 8, y, 8}}, kGreen);
    }
    for (int i = 0; i < 6; ++i) {
        const double x = 380 + i * 38, y = 232 + (i % 2) * 6;
        shape(canvas, rect(x, y, x + 28, y + 20), kWhite, kDetail);
        shape(canvas, {{x - 4, y}, {x + 14, y - 14}, {x + 32, y}}, kRoof, kDetail);
    }
    // A balloon reaches 1.9 r below its centre; the lowest here ends at 120 + 95 = 215, just above
    // the fields at 220.
    balloon(canvas, 150, 90, 56, kRed, kYellow);
    balloon(canvas, 330, 60, 38, kBlue, kWhite);
    balloon(canvas, 480, 120, 50, kPurple, kOrange);
    balloon(canvas, 590, 50, 26, kGreen, kYellow);
    balloon(canvas, 260, 170, 22, kOrange, kBlue);
    balloon(canvas, 60, 140, 16, kYellow, kPurple);
    balloon(canvas, 420, 36, 15, kRed, kWhite);
}
