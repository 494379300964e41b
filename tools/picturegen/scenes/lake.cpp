// A mountain lake: snowy peaks, pine woods on the shore, a rowing boat, reeds and stones in front.
#include "draw.h"
#include "scenery.h"

namespace {
// Layers the landscape from the sky down to the near shore, each part overlapping the foot or edge
// of the one behind. The mountains, their snow and their reflections are fixed point lists that
// have to agree with one another, while clouds, birds, ripples, stones and grass take offsets from
// one Dice in drawing order. Moving a peak therefore means moving its snow and, for the near
// range, its reflection too. Trees come from a helper that scales with height.
constexpr Rgb kSky = ega(1, 2, 3), kCloud = ega(3, 3, 3), kFar = ega(3, 2, 3), kNear = ega(1, 1, 2);
constexpr Rgb kSnow = ega(3, 3, 3), kPine = ega(0, 2, 0), kPineDark = ega(0, 1, 0), kLake = ega(0, 2, 3);
constexpr Rgb kDeep = ega(0, 1, 2), kStone = ega(2, 2, 2), kShore = ega(2, 3, 1), kBoat = ega(2, 1, 0);
constexpr Rgb kSun = ega(3, 3, 1), kReed = ega(1, 2, 0);

// Proportions all follow h, measured up from base. For h = 50 the tiers span 50 to 28, 39 to 19
// and 28 to 10 above the base, with half widths 8, 12 and 16, so each overlaps the one above and
// the lowest hides the top of the trunk at 12.5.
void pine(Canvas& canvas, double x, double base, double h, Rgb colour) {
    shape(canvas, rect(x - 2.5, base - h * 0.25, x + 2.5, base), kBoat);
    for (int tier = 0; tier < 3; ++tier) {
        const double top = base - h + tier * h * 0.22, bottom = base - h * 0.2 - (2 - tier) * h * 0.18;
        const double half = h * (0.16 + tier * 0.08);
        shape(canvas, {{x, top}, {x + half, bottom}, {x - half, bottom}}, colour);
    }
}
}  // namespace

void draw_lake(Canvas& canvas) {
    Dice dice(11);
    shape(canvas, rect(0, 0, 639, 200), kSky);
    blob(canvas, {{560, 52, 26}}, kSun);
    for (int i = 0; i < 7; ++i)
        cloud(canvas, dice, 40 + i * 92 + dice.range(-15, 15), 26 + (i % 3) * 18, 70, kCloud);
    for (int i = 0; i < 6; ++i) {
        const double x = 150 + i * 70 + dice.range(-10, 10), y = 80 + dice.range(-12, 12);
        bird(canvas, x, y, 16);
    }
    // Far range, then the near range in front of it, each with snow on its peaks.
    const Path far{{0, 170},   {70, 110}, {120, 135}, {210, 70},  {290, 130}, {350, 95},
                   {430, 150}, {520, 85}, {600, 125}, {639, 110}, {639, 190}, {0, 190}};
    shape(canvas, far, kFar);
    // The second point repeats the peak at (210, 70); the other points lie inside the mountain's
    // slopes, so no snow hangs in the sky.
    shape(canvas, {{182, 96}, {210, 70}, {238, 96}, {225, 90}, {210, 100}, {196, 90}}, kSnow);
    shape(canvas, {{496, 108}, {520, 85}, {545, 109}, {530, 104}, {520, 112}, {508, 103}}, kSnow);
    const Path near{{0, 190},   {40, 150},  {90, 175},  {160, 120}, {230, 180}, {330, 130},
                    {400, 175}, {470, 140}, {560, 185}, {639, 150}, {639, 200}, {0, 200}};
    // Comes after the far snow, so the near range stays in front of it.
    shape(canvas, near, kNear);
    shape(canvas, {{140, 138}, {160, 120}, {180, 138}, {168, 134}, {160, 142}, {150, 134}}, kSnow);
    shape(canvas, {{310, 148}, {330, 130}, {350, 148}, {338, 144}, {330, 152}, {320, 144}}, kSnow);
    for (double x = 60; x < 600; x += 48) {
        // The ranges cannot cross: y0 is at most 177 and y1 at least 178, so each stroke runs
        // downwards.
        const double y0 = 165 + dice.range(0, 12), y1 = 178 + dice.range(0, 8);
        line(canvas, x, y0, x + 14, y1);
    }
    // The lake with ripples and the mirrored peaks.
    shape(canvas, rect(0, 200, 639, 290), kLake);
    // The tips at x 160, 330 and 470 sit below the near range's peaks. They are foreshortened: the
    // first peak rises 80 above the waterline and its reflection goes down 50.
    shape(canvas, {{120, 202}, {160, 250}, {200, 202}}, kDeep);
    shape(canvas, {{290, 202}, {330, 244}, {370, 202}}, kDeep);
    shape(canvas, {{440, 202}, {470, 236}, {500, 202}}, kDeep);
    for (int row = 0; row < 6; ++row)
        for (double x = 10 + (row % 2) * 30; x < 620; x += 60 + dice.range(0, 30))
            line(canvas, arc(x, 212 + row * 13, 12, 3, 200, 340));
    // The boat with a rower's oars.
    shape(canvas, {{380, 246}, {470, 246}, {455, 262}, {395, 262}}, kBoat);
    shape(canvas, rect(415, 232, 427, 246), kReed);
    // The head's disc ends at 233, one unit inside the body that starts at 232.
    blob(canvas, {{421, 226, 7}}, kShore);
    line(canvas, 400, 238, 370, 270, 3);
    line(canvas, 442, 238, 480, 268, 3);
    // Pines on both shores.
    for (int i = 0; i < 6; ++i)
        pine(canvas, 18 + i * 22, 205 + (i % 2) * 4, 50 + (i % 3) * 10, i % 2 ? kPine : kPineDark);
    // Base and colour alternate by two and height cycles by three, so the combination does not
    // repeat within six trees. The colour order is the reverse of the left shore's.
    for (int i = 0; i < 6; ++i)
        pine(canvas, 520 + i * 22, 205 + (i % 2) * 4, 55 + (i % 3) * 9, i % 2 ? kPineDark : kPine);
    // The near shore: meadow, stones and reeds.
    shape(canvas,
          curve_shape({{{0, 290}, {160, 276}, {420, 300}, {639, 282}},
                       {{639, 282}, {639, 310}, {639, 337}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}},
                       {{0, 337}, {0, 320}, {0, 300}, {0, 290}}}),
          kShore);
    for (int i = 0; i < 9; ++i) {
        const double x = 30 + i * 70 + dice.range(-10, 10), y = 312 + dice.range(-8, 10);
        const double rx = dice.range(14, 24), ry = dice.range(8, 12);
        shape(canvas, ellipse(x, y, rx, ry), kStone);
        // The mark reaches 9 left and 5 up from the centre, which fits even the smallest stone of
        // 14 by 8.
        line(canvas, arc(x - 3, y - 2, 6, 3, 200, 300));
    }
    for (int i = 0; i < 22; ++i) {
        const double x = 15 + i * 29 + dice.range(0, 8), h = dice.range(12, 24);
        grass_tuft(canvas, dice, x, 335, h);
    }
    for (int i = 0; i < 5; ++i) {
        const double x = 250 + i * 12;
        line(canvas, bezier({x, 300}, {x, 280}, {x + 4, 270}, {x + 6, 262}));
        // Centred on the end point of the stem, so a change to either has to move both.
        shape(canvas, ellipse(x + 6, 262, 4, 9), kBoat, kDetail);
    }
}
