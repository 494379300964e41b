// An autumn forest: trunks under crowns of red, orange and yellow, a winding path, a fox, falling leaves.
#include <cmath>

#include "draw.h"
#include "scenery.h"

namespace {
// Paints the scene from back to front on one canvas spanning 0 to 639 by 0 to 337, so each layer
// partly hides what was drawn before it and the order of the blocks is the depth order. Positions
// and sizes are scattered by a single Dice started with 43. Its draws form one sequence, so
// adding, removing or moving a dice call changes what every later step receives. Trunks and crowns
// are placed from one shared table of x positions.
constexpr Rgb kSky = ega(2, 3, 3), kCloud = ega(3, 3, 3), kTrunk = ega(1, 0, 0), kBark = ega(2, 1, 0);
constexpr Rgb kRed = ega(3, 0, 0), kOrange = ega(3, 1, 0), kYellow = ega(3, 3, 0), kGold = ega(3, 2, 0);
constexpr Rgb kGround = ega(1, 2, 0), kMoss = ega(2, 3, 1), kPath = ega(3, 2, 1), kFox = ega(3, 1, 0);
constexpr Rgb kWhite = ega(3, 3, 3), kPine = ega(0, 1, 0);

// Both users index this with % 4, so the table length and those two moduli have to change
// together; a shorter table would be read past its end.
constexpr Rgb kLeaves[] = {kRed, kOrange, kYellow, kGold};

// A falling leaf: a pointed oval with its vein.
void leaf(Canvas& canvas, double x, double y, double angle, Rgb colour) {
    // The upper part of an ellipse centred 5 below and the lower part of one centred 5 above meet
    // in a lens about 17 long and 8 high, with the tips at left and right before it is turned
    // about (x, y).
    const Path outline =
        rotated(joined(arc(x, y + 5, 10, 9, 210, 330), arc(x, y - 5, 10, 9, 30, 150)), x, y, angle);
    shape(canvas, outline, colour, kDetail);
}
}  // namespace

void draw_forest(Canvas& canvas) {
    Dice dice(43);
    shape(canvas, rect(0, 0, 639, 200), kSky);
    for (int i = 0; i < 6; ++i)
        cloud(canvas, dice, 50 + i * 110, 20 + (i % 2) * 16, 80, kCloud);
    // Dark pines far behind.
    for (double x = 10; x < 640; x += 34)
        shape(canvas, {{x, 200}, {x + 17, 90 + dice.range(0, 40)}, {x + 34, 200}}, kPine);
    // Starts ten units above the pines' feet at 200, so it buries them and leaves no strip of sky
    // between.
    shape(canvas, rect(0, 190, 639, 337), kGround);
    // The path winding towards the back.
    shape(canvas,
          curve_shape({{{300, 195}, {330, 240}, {200, 260}, {150, 337}},
                       {{150, 337}, {250, 337}, {400, 337}, {470, 337}},
                       {{470, 337}, {380, 270}, {400, 230}, {330, 195}},
                       {{330, 195}, {320, 195}, {310, 195}, {300, 195}}}),
          kPath);
    for (int i = 0; i < 14; ++i) {
        // t goes from 0 at the back to 13/14 in front and drives position, spread and size
        // together. At i = 0 a spot lies at y 205 with radii 4 and 2; at i = 13 it lies near y 316
        // with radii of about 12.4 and 5.7.
        const double t = i / 14.0;
        const double x = 320 - 110 * t + dice.range(0, 150 * t + 10), y = 205 + t * 120;
        shape(canvas, ellipse(x, y, 4 + 9 * t, 2 + 4 * t), kBark, kDetail);
    }
    // Trunks with bark strokes, crowns of leaves over them.
    const double trunks[] = {40, 130, 230, 440, 540, 610};
    for (int i = 0; i < 6; ++i) {
        const double x = trunks[i], w = 12 + (i % 3) * 4, base = 250 + (i % 2) * 40;
        shape(canvas,
              {{x - w, base},
               {x - w * 0.6, 60},
               {x + w * 0.6, 60},
               {x + w, base},
               {x + w * 1.8, base + 8},
               {x - w * 1.8, base + 8}},
              i % 2 ? kTrunk : kBark);
        // Stopping short of base - 10 keeps the 12-unit strokes inside the foot, which ends at
        // base + 8. With base 250 the last stroke runs from 220 to 232.
        for (double y = 110; y < base - 10; y += 22)
            line(canvas, x - 3 + dice.range(-3, 3), y, x - 1, y + 12);
    }
    // A second loop, so that crowns also cover neighbouring trunks.
    for (int i = 0; i < 6; ++i) {
        const double x = trunks[i];
        for (int k = 0; k < 3; ++k) {
            std::vector<Disc> discs;
            for (int d = 0; d < 4; ++d)
                discs.push_back({x + (k - 1) * 40 + dice.range(-18, 18), 50 + k * 22 + dice.range(-28, 28),
                                 dice.range(18, 28)});
            // Colours move on by one per clump and per tree, so where the right clump of one tree
            // meets the left clump of the next they differ: index 2 against 1 for the first pair.
            blob(canvas, discs, kLeaves[(i + k) % 4]);
        }
    }
    for (int i = 0; i < 60; ++i) {
        const double x = dice.range(10, 630), y = dice.range(10, 170);
        line(canvas, arc(x, y, 5, 4, 200, 340));
    }
    // Leaves in the air and on the ground.
    for (int i = 0; i < 30; ++i) {
        // Half a turn is enough, since the leaf looks the same after 180 degrees.
        const double x = dice.range(15, 625), y = dice.range(150, 330), angle = dice.range(0, 180);
        leaf(canvas, x, y, angle, kLeaves[i % 4]);
    }
    for (int i = 0; i < 24; ++i) {
        const double x = 10 + i * 27 + dice.range(0, 6), h = dice.range(10, 20);
        grass_tuft(canvas, dice, x, 336, h);
    }
    for (int i = 0; i < 6; ++i)
        blob(canvas,
             {{20 + i * 115 + dice.range(0, 30), 230 + dice.range(0, 20), 11}, {34 + i * 115.0, 232, 9}},
             kMoss);
    // The fox on the path.
    const double fx = 360, fy = 300;
    shape(canvas,
          curve_shape({{{fx + 40, fy - 8}, {fx + 90, fy - 30}, {fx + 110, fy}, {fx + 80, fy + 6}},
                       {{fx + 80, fy + 6}, {fx + 70, fy + 2}, {fx + 55, fy + 2}, {fx + 40, fy + 4}},
                       {{fx + 40, fy + 4}, {fx + 40, fy}, {fx + 40, fy - 4}, {fx + 40, fy - 8}}}),
          kFox);
    shape(canvas, {{fx + 92, fy - 6}, {fx + 106, fy - 2}, {fx + 96, fy + 4}}, kWhite, kDetail);
    shape(canvas, ellipse(fx + 12, fy - 4, 32, 14), kFox);
    // The legs sit at 12 and 22 either side of the body's centre, fx + 12. Below the outer pair
    // the body's edge is at about fy + 6.2, so tops at fy + 6 just meet it.
    for (double lx : {-10.0, 0.0, 24.0, 34.0})
        shape(canvas, rect(fx + lx - 3, fy + 6, fx + lx + 3, fy + 24), kTrunk, kDetail);
    shape(canvas,
          {{fx - 38, fy - 24}, {fx - 14, fy - 28}, {fx - 18, fy - 8}, {fx - 42, fy - 6}, {fx - 56, fy - 10}},
          kFox);
    shape(canvas, {{fx - 36, fy - 24}, {fx - 32, fy - 42}, {fx - 24, fy - 26}}, kFox, kDetail);
    shape(canvas, {{fx - 24, fy - 26}, {fx - 16, fy - 42}, {fx - 14, fy - 26}}, kFox, kDetail);
    shape(canvas, {{fx - 42, fy - 6}, {fx - 56, fy - 10}, {fx - 30, fy - 4}}, kWhite, kDetail);
    shape(canvas, circle(fx - 28, fy - 17, 3), kWhite, kDetail);
}
