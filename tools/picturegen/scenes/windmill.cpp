// A windmill among tulip fields, a canal with a little bridge, a farmhouse and a sky full of clouds.
#include <cmath>

#include "draw.h"
#include "scenery.h"

namespace {
// The colours are shared between objects, so changing one recolours several: kMill paints the
// tower, the bridge and the farmhouse door, kSail the sails and the mill's window, and kSky the
// farmhouse window.
constexpr Rgb kSky = ega(1, 2, 3), kCloud = ega(3, 3, 3), kMill = ega(2, 1, 0), kCap = ega(1, 1, 1);
constexpr Rgb kSail = ega(3, 3, 2), kRed = ega(3, 0, 0), kYellow = ega(3, 3, 0), kPink = ega(3, 1, 3);
constexpr Rgb kField = ega(0, 2, 0), kCanal = ega(0, 1, 3), kHouse = ega(3, 2, 1), kRoof = ega(2, 0, 0);
constexpr Rgb kGreen = ega(1, 3, 1), kWhite = ega(2, 2, 3);
}  // namespace

void draw_windmill(Canvas& canvas) {
    // One Dice serves the flocks, clouds, birds, cups and near tulips in turn, so a draw added or
    // moved here can shift the scenery placed after it. Shapes go down from back to front;
    // reordering them changes what covers what.
    Dice dice(101);
    shape(canvas, rect(0, 0, 639, 200), kSky);
    flock(canvas, dice, 10, 8, 630, 190, 16);
    flock(canvas, dice, 200, 40, 290, 190, 6);
    // i % 3 spreads the clouds over three heights, 22, 56 and 90, while i % 2 alternates their
    // colour.
    for (int i = 0; i < 9; ++i)
        cloud(canvas, dice, 20 + i * 75 + dice.range(-8, 8), 22 + (i % 3) * 34, 58, i % 2 ? kCloud : kWhite);
    for (int i = 0; i < 6; ++i) {
        const double x = 40 + i * 90 + dice.range(0, 30), y = 150 + dice.range(-20, 10);
        bird(canvas, x, y, 16);
    }
    // Poplars and a far church along the horizon.
    for (double x = 190; x < 640; x += 26) {
        // Leaves the horizon clear behind the mill, whose tower foot reaches from 354 to 446. The
        // limits are plain numbers, so they must follow if mx moves.
        if (x > 330 && x < 470) continue;
        // The height varies with x without using the dice: x = 190 gives 1330, remainder 4, so 34
        // pixels. Centring at 200 - h / 2 keeps the foot on the horizon.
        const double h = 30 + std::fmod(x * 7.0, 17.0);
        shape(canvas, ellipse(x, 200 - h / 2, 8, h / 2), kField);
    }
    shape(canvas, rect(500, 168, 514, 200), kHouse);
    shape(canvas, {{498, 168}, {507, 146}, {516, 168}}, kRoof);
    // Tulip fields in rows that meet at the horizon.
    const Rgb rows[] = {kRed, kField, kYellow, kGreen, kPink, kField, kRed, kGreen, kYellow, kField};
    for (int i = 0; i < 10; ++i) {
        // A strip is 200 wide at the bottom and shrinks to 90 at the horizon, drawn towards x =
        // 320. The range starts far left so that the narrowed tops still cover the picture: they
        // run from -229 to 671.
        const double a = -900 + i * 200, b = a + 200;
        shape(canvas, {{320 + (a - 320) * 0.45, 200}, {320 + (b - 320) * 0.45, 200}, {b, 337}, {a, 337}},
              rows[i]);
    }
    // Furrows between the rows, and tulip cups along each, smaller towards the horizon.
    for (int i = 0; i < 8; ++i) {
        // The spacing grows by 4 a row: 210, 218, 230, 246 and so on, with gaps of 8, 12, 16. Cups
        // are skipped in the first gap, too small for them, and where the next furrow lies below
        // 330, which leaves i = 1 to 5.
        const double y = 210 + i * i * 2.0 + i * 6, next = 210 + (i + 1) * (i + 1) * 2.0 + (i + 1) * 6;
        line(canvas, 0, y, 639, y);
        const double gap = next - y;
        if (gap < 12 || next > 330) continue;
        for (double x = dice.range(0, 10); x < 640; x += gap * dice.range(1.3, 2.2))
            line(canvas, arc(x, y + gap * 0.4, gap * 0.2, gap * 0.22, 10, 170));
    }
    // The canal along the fields with a wooden bridge.
    shape(canvas, {{0, 270}, {639, 250}, {639, 274}, {0, 300}}, kCanal);
    for (int i = 0; i < 12; ++i)
        line(canvas, arc(25 + i * 52, 280 - i * 1.8, 9, 3, 200, 340));
    // The arc ends at (510, 270), where the path takes over to trace the deck and return to the
    // arc's start.
    shape(canvas,
          joined(arc(470, 270, 40, 22, 180, 360),
                 Path{{510, 270}, {520, 270}, {520, 262}, {420, 262}, {420, 270}, {430, 270}}),
          kMill);
    // The farmhouse.
    shape(canvas, rect(60, 150, 170, 214), kHouse);
    shape(canvas, {{50, 152}, {88, 104}, {142, 104}, {180, 152}}, kRoof);
    shape(canvas, rect(80, 166, 104, 188), kSky);
    line(canvas, 92, 166, 92, 188);
    shape(canvas, rect(126, 174, 148, 214), kMill);
    shape(canvas, rect(130, 90, 142, 108), kRoof);
    blob(canvas, {{136, 78, 8}, {146, 66, 10}, {160, 58, 8}}, kWhite);
    // The mill: tower, gallery, cap, door, window, then the sails.
    const double mx = 400, top = 90;
    shape(canvas, {{mx - 26, top}, {mx + 26, top}, {mx + 46, 225}, {mx - 46, 225}}, kMill);
    // The lines follow the tower's slope, 20 pixels over 135 or about 0.15, and stop some 3 pixels
    // short of its edges.
    for (double y = top + 20; y < 220; y += 18)
        line(canvas, mx - 26 - (y - top) * 0.15 + 3, y, mx + 26 + (y - top) * 0.15 - 3, y);
    shape(canvas, rect(mx - 56, 170, mx + 56, 178), kCap);
    shape(canvas, joined(arc(mx, 205, 12, 12, 180, 360), Path{{mx + 12, 226}, {mx - 12, 226}}), kCap);
    shape(canvas, rect(mx - 9, 126, mx + 9, 146), kSail);
    shape(canvas, joined(arc(mx, top + 4, 32, 26, 180, 360), Path{}), kCap);
    for (int k = 0; k < 4; ++k) {
        const double a = 30 + k * 90.0;
        // The sail is laid out pointing right from the hub, then turned about (mx, top) to 30,
        // 120, 210 and 300 degrees. Its bars and spar use the same pivot and angle, so they stay
        // attached.
        Path sail = {{mx + 10, top - 2}, {mx + 112, top - 16}, {mx + 112, top + 16}, {mx + 10, top + 6}};
        shape(canvas, rotated(sail, mx, top, a), kSail);
        const Path bars =
            rotated(Path{{mx + 40, top - 8}, {mx + 40, top + 10}, {mx + 75, top + 13}, {mx + 75, top - 12}},
                    mx, top, a);
        // The bar corners run round a quadrilateral, so 0-1 is the inner bar and 3-2 the outer
        // one.
        line(canvas, {bars[0], bars[1]});
        line(canvas, {bars[3], bars[2]});
        line(canvas, rotated(Path{{mx + 12, top + 2}, {mx + 112, top + 2}}, mx, top, a));
    }
    shape(canvas, circle(mx, top, 8), kRed);
    // Single tulips close by.
    for (int i = 0; i < 12; ++i) {
        const double x = 20 + i * 54 + dice.range(-8, 8), y = 316 + dice.range(-6, 6);
        line(canvas, x, y, x, 337, 3);
        shape(canvas,
              {{x - 9, y - 20},
               {x - 4, y - 10},
               {x, y - 22},
               {x + 4, y - 10},
               {x + 9, y - 20},
               {x + 9, y},
               {x - 9, y}},
              i % 3 == 0 ? kYellow : (i % 3 == 1 ? kRed : kPink));
    }
}
