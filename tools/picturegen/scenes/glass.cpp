// A stained-glass rose window: rings of coloured panes round a star, in a stone arch with lancets below.
#include <cmath>

#include "draw.h"
#include "scenery.h"

namespace {
// Composes the window from closed panes laid over lighter stone shapes, whose uncovered margins
// remain as frames. The rose is worked out in polar form around one centre, with all vertical
// radii squashed by the same factor, while the side windows and lancets use plain grids. Colours
// come from a shared table through index formulas rather than chance. The dice only shift the
// wall's upright joints, so the window itself is the same whatever the seed.
constexpr Rgb kStone = ega(2, 2, 2), kStoneLight = ega(3, 3, 2), kRed = ega(3, 0, 0), kBlue = ega(0, 0, 3);
constexpr Rgb kGold = ega(3, 3, 0), kGreen = ega(0, 2, 0), kPurple = ega(2, 0, 2), kCyan = ega(0, 3, 3);
constexpr Rgb kOrange = ega(3, 1, 0), kPink = ega(3, 1, 3), kNavy = ega(0, 0, 1), kLime = ega(1, 3, 1);

// Every lookup takes its index modulo 10, the length of this table.
constexpr Rgb kPanes[] = {kRed, kBlue, kGold, kGreen, kPurple, kCyan, kOrange, kPink, kLime, kNavy};

// One pane of a ring: the part of an annulus between two angles.
Path ring_pane(double cx, double cy, double r0, double r1, double a0, double a1, double squash) {
    // The inner arc runs backwards, from a1 to a0, so the joined outline goes round the pane
    // without crossing itself.
    return joined(arc(cx, cy, r1, r1 * squash, a0, a1), arc(cx, cy, r0, r0 * squash, a1, a0));
}
}  // namespace

void draw_glass(Canvas& canvas) {
    Dice dice(151);
    // Stone wall in blocks.
    shape(canvas, rect(0, 0, 639, 337), kStone);
    for (int r = 0; r < 12; ++r) {
        line(canvas, 0, r * 28 + 14, 639, r * 28 + 14);
        // Drawn once per row, so a row shifts as a whole; odd rows add half a block of 48 to
        // stagger the joints.
        for (double x = (r % 2) * 24 + dice.range(0, 10); x < 640; x += 48)
            line(canvas, x, r * 28 + 14, x, r * 28 + 42);
    }
    // The rose window.
    const double cx = 320, cy = 130, sq = 0.9;
    shape(canvas, ellipse(cx, cy, 150, 150 * sq), kStoneLight);
    const int counts[] = {8, 16, 24};
    // One entry more than counts, because ring i lies between radii i and i + 1.
    const double radii[] = {30, 62, 96, 138};
    for (int ring = 0; ring < 3; ++ring) {
        const int n = counts[ring];
        for (int k = 0; k < n; ++k) {
            const double a0 = 360.0 * k / n + ring * 7, a1 = 360.0 * (k + 1) / n + ring * 7;
            // Steps of 3, or 4 where k / 6 moves on, keep neighbours in a ring different, also
            // where the ring closes: the last outer pane has index 6 and the first 4.
            shape(canvas, ring_pane(cx, cy, radii[ring], radii[ring + 1], a0, a1, sq),
                  kPanes[(k * 3 + ring * 2 + (ring == 2 ? k / 6 : 0)) % 10]);
        }
    }
    for (int k = 0; k < 16; ++k) {
        // Centres a disc on each pane of the middle ring: 7 is that ring's offset, 11.25 half its
        // 22.5-degree pane and 79 midway between 62 and 96. The first angle is 18.25, halfway from
        // 7 to 29.5.
        const double a = (360.0 * k / 16 + 7 + 11.25) * 3.14159265 / 180.0;
        shape(canvas, circle(cx + std::cos(a) * 79, cy + std::sin(a) * 79 * sq, 7), kGold, kDetail);
    }
    shape(canvas, ellipse(cx, cy, 30, 30 * sq), kGold);
    shape(canvas, star(cx, cy, 26, 11, 8, 0), kRed);
    // Corner panes beside the rose: quarter circles and diamonds.
    for (int side = -1; side <= 1; side += 2) {
        const double x = cx + side * 245;
        shape(canvas, joined(arc(x, 150, 70, 130, 180, 360), Path{{x + 70, 320}, {x - 70, 320}}),
              kStoneLight);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Spacings of 46 and 42 equal the diamonds' full width and height, so they touch
                // at the corners.
                const double px = x - 46 + col * 46, py = 110 + row * 42;
                shape(canvas, {{px, py - 21}, {px + 23, py}, {px, py + 21}, {px - 23, py}},
                      kPanes[(row * 3 + col + (side > 0 ? 5 : 0)) % 10]);
            }
        }
        shape(canvas, joined(arc(x, 60, 30, 30, 180, 360), Path{}), kPanes[side > 0 ? 6 : 2]);
        shape(canvas, circle(x, 58, 10), kPanes[side > 0 ? 1 : 4], kDetail);
    }
    // Three lancets under the rose.
    for (int k = -1; k <= 1; ++k) {
        const double x = cx + k * 80;
        shape(canvas, joined(arc(x, 290, 30, 30, 180, 360), Path{{x + 30, 337}, {x - 30, 337}}), kStoneLight);
        for (int row = 0; row < 3; ++row) {
            const double y0 = 272 + row * 22;
            // k + 1 keeps the index from going negative at k = -1. Left and right panes differ by
            // 3 - row, so they never match.
            shape(canvas, rect(x - 24, y0, x, y0 + 22), kPanes[(k + 1 + row * 4) % 10]);
            shape(canvas, rect(x, y0, x + 24, y0 + 22), kPanes[(k + 4 + row * 3) % 10]);
        }
    }
}
