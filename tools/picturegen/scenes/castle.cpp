// A castle on a hill: stone walls, towers with pennants, a gate and drawbridge over the moat, a knight's
// banner.
#include "draw.h"
#include "scenery.h"

namespace {
// Paints a castle on its hill from back to front: walls and keep, then the towers, the gate, the
// moat with the bridge across it, and the foreground. masonry only adds lines to a rectangle
// already filled, so it has to follow the shape it decorates; tower does this for itself. The
// building is laid out about x 320, so moving one side means moving its twin.
constexpr Rgb kSky = ega(1, 2, 3), kCloud = ega(3, 3, 3), kStone = ega(2, 2, 2), kStoneLight = ega(3, 3, 2);
constexpr Rgb kRoof = ega(0, 0, 2), kFlag = ega(3, 0, 0), kFlagGold = ega(3, 3, 0), kHill = ega(0, 2, 0);
constexpr Rgb kGrass = ega(1, 3, 1), kMoat = ega(0, 1, 2), kWood = ega(2, 1, 0), kWindow = ega(1, 1, 1);
constexpr Rgb kPath = ega(3, 2, 1), kTree = ega(0, 1, 0);

// Stones drawn as staggered mortar lines inside a rectangle.
void masonry(Canvas& canvas, double x0, double y0, double x1, double y1, double course) {
    int row = 0;
    for (double y = y0 + course; y < y1 - 2; y += course, ++row) {
        line(canvas, x0 + 2, y, x1 - 2, y);
        for (double x = x0 + (row % 2 ? 14 : 28); x < x1 - 6; x += 28)
            line(canvas, x, y, x, y + course);
    }
}

// w is half the width. The roof peaks 2.2 w above top and the pole adds 24: with top 90 and w 26
// that is y 32.8 and 8.8, so a much taller or wider tower would leave the picture.
void tower(Canvas& canvas, double x, double top, double bottom, double w) {
    shape(canvas, rect(x - w, top, x + w, bottom), kStone);
    masonry(canvas, x - w, top, x + w, bottom, 14);
    shape(canvas, {{x - w - 6, top}, {x, top - w * 2.2}, {x + w + 6, top}}, kRoof);
    line(canvas, x, top - w * 2.2, x, top - w * 2.2 - 24, 3);
    shape(canvas, {{x, top - w * 2.2 - 24}, {x + 28, top - w * 2.2 - 18}, {x, top - w * 2.2 - 10}}, kFlag,
          kDetail);
    shape(canvas, joined(arc(x, top + 34, 7, 7, 180, 360), Path{{x + 7, top + 52}, {x - 7, top + 52}}),
          kWindow);
}
}  // namespace

void draw_castle(Canvas& canvas) {
    Dice dice(97);
    shape(canvas, rect(0, 0, 639, 240), kSky);
    flock(canvas, dice, 10, 8, 630, 200, 18);
    flock(canvas, dice, 530, 60, 630, 200, 5);
    flock(canvas, dice, 8, 40, 90, 200, 5);
    for (int i = 0; i < 8; ++i)
        cloud(canvas, dice, 30 + i * 85 + dice.range(-10, 10), 24 + (i % 3) * 26, 62, kCloud);
    for (int i = 0; i < 5; ++i)
        bird(canvas, 420 + i * 40, 110 + dice.range(-14, 14), 16);
    shape(canvas,
          curve_shape({{{0, 240}, {150, 180}, {460, 180}, {639, 230}},
                       {{639, 230}, {639, 260}, {639, 280}, {639, 290}},
                       {{639, 290}, {400, 290}, {200, 290}, {0, 290}}}),
          kHill);
    // Walls and towers.
    shape(canvas, rect(150, 130, 490, 230), kStoneLight);
    masonry(canvas, 150, 130, 490, 230, 16);
    for (int k = 0; k < 10; ++k)
        shape(canvas, rect(150 + k * 34, 116, 168 + k * 34, 131), kStoneLight);
    shape(canvas, rect(270, 70, 370, 130), kStone);
    masonry(canvas, 270, 70, 370, 130, 14);
    for (int k = 0; k < 5; ++k)
        shape(canvas, rect(270 + k * 21, 56, 284 + k * 21, 71), kStone);
    shape(canvas, rect(295, 84, 345, 110), kFlagGold);
    shape(canvas, {{320, 86}, {340, 98}, {320, 108}, {300, 98}}, kFlag, kDetail);
    // The outer towers are centred on the ends of the wall at 150 and 490, and so hide its edges.
    tower(canvas, 150, 90, 232, 26);
    tower(canvas, 490, 90, 232, 26);
    tower(canvas, 232, 110, 232, 18);
    tower(canvas, 408, 110, 232, 18);
    // The gate with its portcullis and the lowered drawbridge.
    shape(canvas, joined(arc(320, 180, 30, 30, 180, 360), Path{{350, 232}, {290, 232}}), kWindow);
    // At x 298 the arch is about 20 high above its centre at y 180, so a bar starting at 160 just
    // stays inside the opening.
    for (double x = 298; x < 345; x += 10)
        line(canvas, x, 160, x, 228);
    for (double y = 170; y < 228; y += 12)
        line(canvas, 292, y, 348, y);
    // The moat with ripples, the bridge across it.
    shape(canvas,
          curve_shape({{{0, 262}, {200, 240}, {450, 240}, {639, 262}},
                       {{639, 262}, {639, 270}, {639, 280}, {639, 286}},
                       {{639, 286}, {450, 270}, {200, 270}, {0, 290}}}),
          kMoat);
    for (int i = 0; i < 14; ++i)
        line(canvas, arc(30 + i * 45, 262 - (i > 3 && i < 10 ? 14 : 4), 10, 3, 200, 340));
    shape(canvas, {{292, 232}, {348, 232}, {364, 282}, {276, 282}}, kWood);
    for (int k = 1; k < 5; ++k)
        line(canvas, 292 - k * 4, 232 + k * 10, 348 + k * 4, 232 + k * 10);
    line(canvas, 292, 234, 250, 150, 3);
    line(canvas, 348, 234, 390, 150, 3);
    // The foreground meadow, the road, trees.
    shape(canvas, rect(0, 286, 639, 337), kGrass);
    // The top of the road repeats the lower edge of the bridge, 276 to 364 at y 282, so the two
    // must move together.
    shape(canvas, {{276, 282}, {364, 282}, {420, 337}, {220, 337}}, kPath);
    for (int i = 0; i < 8; ++i)
        shape(canvas, ellipse(300 + dice.range(-30, 30), 292 + i * 6, 8, 3), kStone, kDetail);
    for (int i = 0; i < 26; ++i) {
        const double x = 10 + i * 24 + dice.range(0, 8);
        // x is drawn for each tuft, but those between 215 and 425 are left out to keep the road
        // clear, which spans 220 to 420 at its foot.
        if (x < 215 || x > 425) grass_tuft(canvas, dice, x, 334, dice.range(10, 18));
    }
    for (int i = 0; i < 3; ++i) {
        // The trees pair up about x 320: 40 with 600, 95 with 545, 150 with 490.
        for (double x : {40.0 + i * 55, 600.0 - i * 55}) {
            shape(canvas, rect(x - 4, 250, x + 4, 300), kWood);
            blob(canvas, {{x, 232, 22}, {x - 14, 246, 16}, {x + 14, 246, 16}}, i % 2 ? kTree : kHill);
        }
    }
}
