// An owl on an oak branch under the full moon, stars and bats in a night sky, leaves around it.
#include <tuple>

#include "draw.h"
#include "scenery.h"

namespace {
// Assembles the night scene from the sky forward: moon, clouds, stars and bats, then the trees and
// huts, the branch with its leaves, and last the owl perched on it. Each helper draws one motif at
// given coordinates, and the main routine fixes their order, which decides what covers what. One
// Dice passes through the clouds, stars, trees and leaves, so extra draws in one of them alter
// those that follow. The owl itself uses no random values and is placed entirely relative to one
// centre point.
constexpr Rgb kNight = ega(0, 0, 2), kNightHigh = ega(1, 0, 2), kMoon = ega(3, 3, 2), kStar = ega(3, 3, 1);
constexpr Rgb kBody = ega(2, 1, 0), kBreast = ega(3, 2, 1), kFace = ega(3, 3, 2), kEye = ega(3, 2, 0);
constexpr Rgb kBranch = ega(1, 1, 0), kLeaf = ega(0, 2, 0), kLeafLight = ega(1, 3, 1), kBat = ega(2, 2, 2);
constexpr Rgb kCloud = ega(1, 1, 3), kBeak = ega(2, 2, 2), kDusk = ega(2, 1, 3), kPine = ega(0, 1, 1);

// The outline follows the lower edge from left to right and returns along the top. Points are
// mirrored about x, so a change on one wing needs its twin on the other.
void bat(Canvas& canvas, double x, double y) {
    shape(canvas,
          {{x - 22, y - 4},
           {x - 12, y - 2},
           {x - 8, y + 6},
           {x - 3, y},
           {x, y + 4},
           {x + 3, y},
           {x + 8, y + 6},
           {x + 12, y - 2},
           {x + 22, y - 4},
           {x + 12, y - 10},
           {x + 4, y - 6},
           {x, y - 8},
           {x - 4, y - 6},
           {x - 12, y - 10}},
          kBat, kDetail);
}

// The sky darkens upwards in wavy bands.
void night_sky(Canvas& canvas) {
    // Fills the whole picture; the two shapes after it each reach from a wavy edge down to the
    // bottom, so the lower band has to come last or it would be covered.
    shape(canvas, rect(0, 0, 639, 337), kNight);
    shape(canvas,
          curve_shape({{{0, 120}, {160, 96}, {420, 150}, {639, 110}},
                       {{639, 110}, {639, 200}, {639, 300}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}}}),
          kNightHigh);
    shape(canvas,
          curve_shape({{{0, 210}, {200, 180}, {440, 230}, {639, 196}},
                       {{639, 196}, {639, 260}, {639, 300}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}}}),
          kDusk);
}

// Pines against the last light, along the bottom of the picture.
void treeline(Canvas& canvas, Dice& dice) {
    for (double x = -10; x < 650; x += dice.range(26, 40)) {
        // The top is at most 256, so the crown's lower edge at top + 70 stays at or above 326 and
        // some trunk always shows before 337.
        const double top = 236 + dice.range(-40, 20), w = dice.range(30, 44);
        shape(canvas,
              {{x, 337},
               {x + w * 0.2, top + 70},
               {x + w * 0.1, top + 70},
               {x + w * 0.5, top},
               {x + w * 0.9, top + 70},
               {x + w * 0.8, top + 70},
               {x + w, 337}},
              kPine);
        line(canvas, {{x + w * 0.3, top + 40}, {x + w * 0.5, top + 28}, {x + w * 0.7, top + 40}});
    }
    // A separate loop, so the huts stand in front of all the pines. The last, at x 630, runs off
    // the right edge.
    for (double x = 30; x < 640; x += 150) {
        shape(canvas, rect(x, 300, x + 30, 337), kBody);
        shape(canvas, {{x - 4, 302}, {x + 15, 286}, {x + 34, 302}}, kBranch);
        shape(canvas, rect(x + 9, 310, x + 21, 322), kStar, kDetail);
    }
}

// An oak leaf on its stalk, hanging from the branch.
void oak_leaf(Canvas& canvas, double x, double y, double angle, Rgb colour) {
    // The two arcs meet close to (x, y), the pivot, and the leaf extends about 37 units from
    // there, so turning it leaves its base in place.
    const Path leaf = rotated(
        joined(arc(x + 18, y + 5, 20, 12, 200, 340), arc(x + 18, y - 5, 20, 12, 20, 160)), x, y, angle);
    shape(canvas, leaf, colour);
    // Uses the same pivot and angle as the leaf to stay on its axis, starting 8 units behind the
    // base as a stalk.
    line(canvas, rotated(Path{{x - 8, y}, {x + 30, y}}, x, y, angle));
}

}  // namespace

void draw_owl(Canvas& canvas) {
    Dice dice(53);
    night_sky(canvas);
    blob(canvas, {{500, 90, 62}}, kMoon);
    // Only the first entry names std::tuple, which settles the list's element type; the others
    // convert to it. All four spots lie within the moon's radius of 62.
    for (auto [x, y, r] : {std::tuple{480.0, 70.0, 10.0}, {520, 110, 14}, {470, 115, 7}, {530, 65, 6}})
        shape(canvas, circle(x, y, r), kFace, kDetail);
    for (int i = 0; i < 3; ++i)
        cloud(canvas, dice, 80 + i * 250, 150 + (i % 2) * 40, 100, kCloud);
    for (int i = 0; i < 40; ++i) {
        const double x = dice.range(15, 625), y = dice.range(12, 230);
        // Compares squared distances, so no root is needed. The limit of 80 leaves 18 beyond the
        // moon's edge, more than the largest star size of 11: (560, 130) gives 5200, under 6400,
        // and is skipped. A skipped star uses two draws and a kept one three.
        if ((x - 500) * (x - 500) + (y - 90) * (y - 90) > 80 * 80)
            star_shape(canvas, x, y, dice.range(8, 11), kStar);
    }
    for (int i = 0; i < 10; ++i) {
        // x stays below 436 and y at or above 10 but no lower than 32, so these stars clear the
        // moon without the distance test.
        const double x = 20 + i * 44 + dice.range(0, 16), y = dice.range(10, 32);
        star_shape(canvas, x, y, 9, kStar);
    }
    star_shape(canvas, 170, 56, 10, kStar);
    bat(canvas, 390, 92);
    bat(canvas, 120, 60);
    bat(canvas, 380, 40);
    bat(canvas, 600, 210);
    bat(canvas, 70, 200);
    treeline(canvas, dice);
    // The branch across the picture, with a twig and oak leaves hanging from it.
    shape(canvas,
          curve_shape({{{0, 250}, {200, 240}, {400, 262}, {639, 240}},
                       {{639, 240}, {639, 250}, {639, 258}, {639, 266}},
                       {{639, 266}, {400, 290}, {200, 270}, {0, 280}}}),
          kBranch);
    // Its upper end starts inside the branch, so the two join without a seam.
    shape(canvas, {{420, 262}, {500, 300}, {560, 337}, {530, 337}, {480, 305}, {410, 272}}, kBranch);
    for (double x = 30; x < 620; x += 50)
        line(canvas, arc(x, 264, 14, 4, 200, 340));
    for (int i = 0; i < 12; ++i) {
        const double x = 20 + i * 52 + dice.range(-8, 8);
        const bool above = i % 2 == 1;
        // Odd leaves start above the branch with negative angles and even ones below it with
        // positive angles, so they point away from it on both sides.
        oak_leaf(canvas, x, above ? 236 : 288, above ? dice.range(-70, -30) : dice.range(30, 70),
                 i % 3 ? kLeaf : kLeafLight);
    }
    // The owl: body, wings, breast feathers, face discs, eyes, beak, ear tufts, claws.
    const double ox = 260, oy = 160;
    shape(canvas, ellipse(ox, oy + 10, 62, 82), kBody);
    shape(canvas,
          curve_shape({{{ox - 60, oy - 10}, {ox - 90, oy + 40}, {ox - 70, oy + 80}, {ox - 40, oy + 92}},
                       {{ox - 40, oy + 92}, {ox - 40, oy + 40}, {ox - 50, oy + 10}, {ox - 60, oy - 10}}}),
          kBranch);
    shape(canvas,
          curve_shape({{{ox + 60, oy - 10}, {ox + 90, oy + 40}, {ox + 70, oy + 80}, {ox + 40, oy + 92}},
                       {{ox + 40, oy + 92}, {ox + 40, oy + 40}, {ox + 50, oy + 10}, {ox + 60, oy - 10}}}),
          kBranch);
    shape(canvas, ellipse(ox, oy + 38, 38, 50), kBreast);
    for (int row = 0; row < 4; ++row)
        for (int k = -2 + row % 2; k <= 2; k += 2)
            line(canvas, arc(ox + k * 9, oy + 10 + row * 18, 6, 5, 20, 160));
    shape(canvas, {{ox - 48, oy - 60}, {ox - 40, oy - 92}, {ox - 20, oy - 66}}, kBody);
    shape(canvas, {{ox + 48, oy - 60}, {ox + 40, oy - 92}, {ox + 20, oy - 66}}, kBody);
    // The discs have radius 26 and centres 26 either side of ox, so they touch on the owl's axis.
    // Face, iris and pupil go from large to small, as a larger disc painted later would hide the
    // smaller.
    shape(canvas, circle(ox - 26, oy - 36, 26), kFace);
    shape(canvas, circle(ox + 26, oy - 36, 26), kFace);
    shape(canvas, circle(ox - 26, oy - 36, 15), kEye);
    shape(canvas, circle(ox + 26, oy - 36, 15), kEye);
    shape(canvas, circle(ox - 26, oy - 36, 6), kNight);
    shape(canvas, circle(ox + 26, oy - 36, 6), kNight);
    shape(canvas, {{ox - 9, oy - 20}, {ox + 9, oy - 20}, {ox, oy}}, kBeak);
    // Toes are 7 apart at the top and 9 at the tip, which spreads each foot. They come last and
    // run from y 246 to 262, over both the body and the branch.
    for (int k = -1; k <= 1; k += 2)
        for (int c = 0; c < 3; ++c)
            line(canvas, ox + k * 22 + (c - 1) * 7, oy + 86, ox + k * 22 + (c - 1) * 9, oy + 102, 3);
}
