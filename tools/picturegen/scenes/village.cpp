// A village street: timbered houses with shop signs, a church tower, cobbles, lamps, a cat and flower boxes.
#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kSky = ega(1, 2, 3), kCloud = ega(3, 3, 3), kPlaster = ega(3, 3, 2), kPink = ega(3, 2, 2);
constexpr Rgb kBlueWall = ega(2, 2, 3), kTimber = ega(1, 0, 0), kRoof = ega(2, 0, 0), kSlate = ega(1, 1, 2);
constexpr Rgb kWindow = ega(0, 2, 3), kCobble = ega(2, 2, 2), kStreet = ega(2, 1, 1), kFlower = ega(3, 0, 0);
constexpr Rgb kGreen = ega(0, 2, 0), kGold = ega(3, 3, 0);

// Paints roof, wall, framing, windows and door in that order, down to the street at y 250. A kind
// other than 0 leaves the timbers out. A roll is used for each window, so a house's size affects
// the houses after it.
void house(Canvas& canvas, Dice& dice, double x0, double x1, double top, Rgb wall, Rgb roof, int kind) {
    const double base = 250, w = x1 - x0;
    shape(canvas, {{x0 - 6, top}, {(x0 + x1) / 2, top - w * 0.45}, {x1 + 6, top}}, roof);
    // Rows of tiles widen with the roof: each step goes down w * 0.11 and out w * 0.13, just
    // inside the sloping edge.
    for (int k = 1; k < 4; ++k)
        line(canvas, x0 + w * 0.5 - w * 0.13 * k, top - w * 0.45 + w * 0.11 * k, x1 - w * 0.5 + w * 0.13 * k,
             top - w * 0.45 + w * 0.11 * k);
    shape(canvas, rect(x0, top, x1, base), wall);
    if (kind == 0) {
        // Timber framing.
        line(canvas, x0, top + (base - top) * 0.5, x1, top + (base - top) * 0.5, 4);
        line(canvas, x0, top, x0 + w * 0.3, top + (base - top) * 0.5, 4);
        line(canvas, x1, top, x1 - w * 0.3, top + (base - top) * 0.5, 4);
    }
    // A window with its flower box is 26 wide, so three need at least 78; at a width of 80 or less
    // the house gets two.
    const int cols = w > 80 ? 3 : 2;
    for (int c = 0; c < cols; ++c) {
        const double wx = x0 + w * (c + 0.5) / cols - 10;
        // For top = 110 the rows start at 124 and 168; for top = 154 just one fits, at 168.
        for (double wy = top + 14; wy < base - 50; wy += 44) {
            shape(canvas, rect(wx, wy, wx + 20, wy + 24), kWindow);
            line(canvas, wx + 10, wy, wx + 10, wy + 24);
            if (dice.below(2) == 0) {
                shape(canvas, rect(wx - 3, wy + 24, wx + 23, wy + 32), kGreen, kDetail);
                for (int f = 0; f < 3; ++f)
                    shape(canvas, circle(wx + 3 + f * 7, wy + 22, 4), kFlower, kDetail);
            }
        }
    }
    // The arc ends on the right, so the floor corners go right then left; the other order would
    // make the outline cross itself.
    shape(canvas,
          joined(arc((x0 + x1) / 2, base - 26, 11, 10, 180, 360),
                 Path{{(x0 + x1) / 2 + 11, base}, {(x0 + x1) / 2 - 11, base}}),
          kTimber);
    shape(canvas, rect(x1 - 22, top - w * 0.2, x1 - 10, top - w * 0.06), kTimber, kDetail);
}
}  // namespace

void draw_village(Canvas& canvas) {
    Dice dice(181);
    shape(canvas, rect(0, 0, 639, 250), kSky);
    flock(canvas, dice, 10, 8, 630, 120, 16);
    flock(canvas, dice, 140, 4, 500, 36, 5);
    for (int i = 0; i < 8; ++i)
        cloud(canvas, dice, 30 + i * 85 + dice.range(-10, 10), 24 + (i % 3) * 24, 60, kCloud);
    // The church tower behind the houses, with its clock.
    shape(canvas, rect(290, 40, 350, 200), kCobble);
    // The spire's tip at y -10 lies above the picture, so its point is cut off.
    shape(canvas, {{284, 40}, {320, -10}, {356, 40}}, kSlate);
    shape(canvas, circle(320, 70, 16), kPlaster);
    line(canvas, 320, 70, 320, 58, 3);
    line(canvas, 320, 70, 330, 74, 3);
    shape(canvas, joined(arc(320, 110, 10, 10, 180, 360), Path{{330, 130}, {310, 130}}), kTimber);
    const Rgb walls[] = {kPlaster, kPink, kBlueWall, kPlaster, kPink, kBlueWall, kPlaster};
    const Rgb roofs[] = {kRoof, kSlate, kRoof, kSlate, kRoof, kRoof, kSlate};
    // Eight edges bound seven houses, and walls and roofs need seven entries each. Each house is
    // inset by 4 at both sides, leaving 8 between walls, while the 6-wide eaves of neighbours
    // overlap.
    const double edges[] = {0, 90, 170, 260, 380, 470, 560, 639};
    for (int i = 0; i < 7; ++i)
        house(canvas, dice, edges[i] + 4, edges[i + 1] - 4, 110 + (i % 3) * 22, walls[i], roofs[i], i % 2);
    // A shop sign and lamps.
    line(canvas, 262, 180, 300, 180, 3);
    shape(canvas, ellipse(288, 196, 14, 12), kGold);
    for (double x : {120.0, 420.0, 600.0}) {
        line(canvas, x, 250, x, 200, 4);
        shape(canvas, {{x - 9, 186}, {x + 9, 186}, {x + 6, 202}, {x - 6, 202}}, kGold);
    }
    // The cobbled street, its stones growing towards the front.
    shape(canvas, rect(0, 250, 639, 337), kStreet);
    // Stones grow in both directions from row to row: row 0 has them 16 by 6 at y 256, row 4 has
    // them 36 by 14.8 at y 328.
    for (int row = 0; row < 6; ++row) {
        const double y = 256 + row * row * 2.0 + row * 10, h = 6 + row * 2.2, w = 16 + row * 5;
        for (double x = (row % 2) * w / 2 + 3; x < 630; x += w + 4)
            shape(canvas, ellipse(x + w / 2, y + h / 2, w / 2, h / 2), kCobble, kDetail);
    }
    // A cat on the street.
    shape(canvas, ellipse(200, 316, 26, 12), kTimber);
    shape(canvas, circle(176, 304, 10), kTimber);
    shape(canvas, {{168, 298}, {170, 286}, {176, 296}}, kTimber, kDetail);
    shape(canvas, {{178, 296}, {184, 286}, {186, 298}}, kTimber, kDetail);
    // The tail starts inside the body's right end, so the two join.
    line(canvas, bezier({224, 314}, {244, 310}, {246, 294}, {238, 288}), 4);
}
