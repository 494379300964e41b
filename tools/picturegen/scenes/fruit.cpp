// A still life: a bowl of apples, pears, grapes and a banana, a jug, a lemon, on a checked cloth by tiled
// wall.
#include "draw.h"
#include "scenery.h"

namespace {
// Builds the still life in layers, from the wall through the table and cloth to the fruit, with
// the bowl painted after its contents so that its front hides their lower parts. The helpers scale
// a fruit's outline from a centre and a radius, so one routine serves several sizes and colours.
// Random numbers affect just the wall motifs; everything from the table onwards has fixed
// coordinates. Several colours are reused for other objects, so changing the cloth's red also
// changes an apple and the cherries.
constexpr Rgb kWall = ega(2, 3, 2), kTile = ega(3, 3, 2), kCloth = ega(3, 0, 0), kClothLight = ega(3, 3, 3);
constexpr Rgb kTable = ega(2, 1, 0), kBowl = ega(1, 1, 3), kBowlRim = ega(0, 2, 3), kApple = ega(3, 1, 0);
constexpr Rgb kGreen = ega(1, 3, 0), kGrape = ega(2, 0, 2), kBanana = ega(3, 3, 0), kLeaf = ega(0, 2, 0);
constexpr Rgb kJug = ega(3, 2, 1);

// Four curves run clockwise from the dimple and meet at the right side, the base and the left
// side; the left half mirrors the right. Control points at y - 1.15r lift the shoulders above the
// dimple at y - 0.7r.
void apple(Canvas& canvas, double x, double y, double r, Rgb colour) {
    // Round shoulders with a dimple at the stalk, narrowing a little to the base.
    shape(canvas,
          curve_shape(
              {{{x, y - r * 0.7}, {x + r * 0.5, y - r * 1.15}, {x + r * 1.1, y - r * 0.8}, {x + r, y}},
               {{x + r, y}, {x + r * 0.95, y + r * 0.75}, {x + r * 0.45, y + r}, {x, y + r * 0.85}},
               {{x, y + r * 0.85}, {x - r * 0.45, y + r}, {x - r * 0.95, y + r * 0.75}, {x - r, y}},
               {{x - r, y}, {x - r * 1.1, y - r * 0.8}, {x - r * 0.5, y - r * 1.15}, {x, y - r * 0.7}}}),
          colour);
    // Starts at 0.65r, slightly below the dimple's edge, so the stalk is rooted in the fruit.
    line(canvas, x, y - r * 0.65, x + 3, y - r * 1.1, 3);
    shape(canvas, joined(arc(x + 12, y - r * 0.9, 10, 5, 180, 360), arc(x + 12, y - r * 0.9, 10, 5, 0, 180)),
          kLeaf, kDetail);
    line(canvas, arc(x - r * 0.3, y - r * 0.1, r * 0.3, r * 0.35, 190, 250));
}

void pear(Canvas& canvas, double x, double y, double r) {
    // The middle disc fills the waist between belly and neck. The neck's top is at 0.5r + 0.6r =
    // 1.1r above y, which is where the stalk begins.
    blob(canvas, {{x, y + r * 0.4, r}, {x, y - r * 0.5, r * 0.6}, {x, y - r * 0.1, r * 0.8}}, kGreen);
    line(canvas, x, y - r * 1.1, x - 4, y - r * 1.5, 3);
}
}  // namespace

void draw_fruit(Canvas& canvas) {
    Dice dice(149);
    // Tiled wall with a flower motif on every tile, no two alike.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 12; ++c) {
            shape(canvas, rect(c * 54, r * 40, c * 54 + 54, r * 40 + 40), (r + c) % 2 ? kWall : kTile);
            // Even at the limits of the offset the centre stays 19 from the tile's sides and 15
            // from its top and bottom, more than the motif's size of 10 or 11.
            const double cx = c * 54 + 27 + dice.range(-8, 8), cy = r * 40 + 20 + dice.range(-5, 5);
            // Each motif takes the colour of the other kind of tile. The angle is drawn for even
            // tiles only, so the parity test also affects the later random offsets.
            if ((r + c) % 2)
                star_shape(canvas, cx, cy, 10, kTile);
            else
                shape(canvas, star(cx, cy, 11, 11, 4, dice.range(0, 90)), kWall, kDetail);
        }
    // The table top covered by a checked cloth.
    shape(canvas, rect(0, 200, 639, 337), kTable);
    for (double x = 10; x < 640; x += 60)
        line(canvas, bezier({x, 205}, {x + 10, 250}, {x - 10, 290}, {x + 6, 335}));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c) {
            const double y0 = 214 + r * 24, y1 = y0 + 24;
            // Each row starts 10 further left, matching the slant of the cells above, so the
            // sloping lines run on: row 0 ends at x 90 and row 1 starts there.
            const double x0 = 100 + c * 55 - (r * 10), x1 = x0 + 55;
            shape(canvas, {{x0, y0}, {x1, y0}, {x1 - 10, y1}, {x0 - 10, y1}},
                  (r + c) % 2 ? kCloth : kClothLight);
        }
    // The jug with its handle and a pattern.
    shape(canvas, {circle(126, 150, 40), circle(126, 150, 26)}, kJug);
    shape(canvas, {{50, 80}, {110, 80}, {130, 250}, {30, 250}}, kJug);
    shape(canvas, {{40, 80}, {120, 80}, {112, 70}, {48, 70}}, kBowlRim);
    for (int k = 0; k < 3; ++k)
        shape(canvas, rect(42 - k * 2, 140 + k * 30, 118 + k * 2, 150 + k * 30), kBowl, kDetail);
    // The bowl and the fruit in it.
    apple(canvas, 260, 180, 34, kApple);
    pear(canvas, 330, 160, 34);
    apple(canvas, 400, 186, 30, kCloth);
    for (int k = 0; k < 12; ++k)
        shape(canvas, circle(440 + (k % 4) * 16 + (k / 4) * 8, 170 + (k / 4) * 15, 10), kGrape, kDetail);
    line(canvas, 476, 170, 486, 148, 3);
    shape(canvas,
          curve_shape({{{200, 200}, {260, 230}, {360, 230}, {420, 196}},
                       {{420, 196}, {420, 206}, {415, 210}, {410, 212}},
                       {{410, 212}, {350, 250}, {260, 250}, {200, 212}}}),
          kBanana);
    // The empty path adds no points, so the half ellipse closes with a straight top, which the rim
    // then covers.
    shape(canvas, joined(arc(340, 210, 170, 60, 0, 180), Path{}), kBowl);
    shape(canvas, ellipse(340, 210, 170, 14), kBowlRim);
    for (int k = 0; k < 7; ++k)
        shape(canvas, circle(210 + k * 44, 240 + (k % 2) * 6, 8), kBowlRim, kDetail);
    // Begins at 266, above the bowl's curved underside here, so no gap shows.
    shape(canvas, rect(300, 266, 380, 282), kBowl);
    // A lemon and cherries beside the bowl.
    shape(canvas, ellipse(560, 270, 40, 26), kBanana);
    line(canvas, arc(560, 270, 26, 14, 200, 260));
    for (int k = 0; k < 2; ++k) {
        shape(canvas, circle(580 + k * 30, 310, 13), kCloth);
        // Both stalks end at (600, 262). The 30.0 and 20.0 make the values double, as an int
        // variable inside braces would be a narrowing conversion.
        line(canvas, bezier({580 + k * 30.0, 298}, {585 + k * 20.0, 280}, {596, 270}, {600, 262}), 3);
    }
    shape(canvas, circle(150, 300, 24), kApple);
    line(canvas, 150, 276, 152, 266, 3);
}
