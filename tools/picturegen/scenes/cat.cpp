// A cat asleep on a cushion by the window: curtains, a plant, a ball of wool, patterned wallpaper and rug.
#include "draw.h"
#include "scenery.h"

namespace {
// Paints a room with a sleeping cat, far things first. Later shapes cover earlier ones, and
// several steps depend on it, such as the head over the body and the pot over the leaf roots.
// Nearly all positions are fixed numbers that refer to one another; the Dice serves only the
// clouds and the joints of the floor boards.
constexpr Rgb kWall = ega(3, 3, 2), kStripe = ega(3, 2, 2), kWindow = ega(1, 2, 3), kFrame = ega(3, 3, 3);
constexpr Rgb kCurtain = ega(2, 0, 0), kFloor = ega(2, 1, 0), kRug = ega(0, 1, 2), kRugBand = ega(3, 2, 0);
constexpr Rgb kCat = ega(3, 2, 0), kCatDark = ega(2, 1, 0), kCushion = ega(2, 0, 2), kPot = ega(3, 1, 0);
constexpr Rgb kLeaf = ega(0, 2, 0), kWool = ega(0, 2, 3), kGreen = ega(1, 3, 1);
}  // namespace

void draw_cat(Canvas& canvas) {
    Dice dice(61);
    // Wallpaper in stripes with small flowers.
    for (int i = 0; i < 16; ++i)
        shape(canvas, rect(i * 40, 0, i * 40 + 40, 220), i % 2 ? kWall : kStripe);
    // Flowers take the colour of the other stripe, and odd columns drop by 27, about half the
    // pitch of 55. The lowest centre is 20 + 165 + 27 = 212, so a flower of radius 8 just reaches
    // the floor at 220.
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            star_shape(canvas, i * 40 + 20, 20 + k * 55 + (i % 2) * 27, 8, i % 2 ? kStripe : kWall);
    // The window: sky, a cloud, panes and curtains.
    shape(canvas, rect(300, 20, 560, 180), kWindow);
    cloud(canvas, dice, 360, 60, 70, kFrame);
    cloud(canvas, dice, 490, 110, 60, kFrame);
    bird(canvas, 450, 50, 18);
    bird(canvas, 480, 40, 14);
    stroke(canvas, rect(300, 20, 560, 180), true, 8);
    shape(canvas, rect(426, 20, 434, 180), kFrame);
    shape(canvas, rect(300, 96, 560, 104), kFrame);
    for (int side = 0; side < 2; ++side) {
        // d points into the window from either side, so one set of offsets draws both curtains as
        // mirror images.
        const double x = side ? 560 : 300, d = side ? -1 : 1;
        shape(canvas,
              curve_shape({{{x - d * 30, 10}, {x + d * 40, 10}, {x + d * 10, 100}, {x + d * 30, 200}},
                           {{x + d * 30, 200}, {x, 205}, {x - d * 20, 205}, {x - d * 30, 200}}}),
              kCurtain);
        for (int k = 1; k < 3; ++k)
            line(canvas, bezier({x - d * 18 + d * k * 12, 14}, {x + d * k * 10, 80},
                                {x - d * 10 + d * k * 10, 140}, {x - d * 10 + d * k * 12, 196}));
    }
    shape(canvas, rect(280, 180, 580, 194), kFrame);
    // Floor boards and the rug.
    shape(canvas, rect(0, 220, 639, 337), kFloor);
    for (int row = 0; row < 4; ++row) {
        line(canvas, 0, 250 + row * 28, 639, 250 + row * 28);
        // The offset is drawn once for a row. Even rows start at 0 to 40 and odd ones at 60 to
        // 100, so with a spacing of 120 the joints of neighbouring rows stay at least 20 apart.
        for (double x = (row % 2) * 60 + dice.range(0, 40); x < 640; x += 120)
            line(canvas, x, 222 + row * 28, x, 250 + row * 28);
    }
    shape(canvas, ellipse(300, 300, 220, 32), kRug);
    shape(canvas, {ellipse(300, 300, 200, 24), ellipse(300, 300, 180, 16)}, kRugBand);
    // The plant in its pot.
    shape(canvas, {{40, 200}, {100, 200}, {92, 250}, {48, 250}}, kPot);
    line(canvas, 46, 214, 94, 214);
    // Leaves fan out from the soil, each an oval with a short midrib.
    for (int i = 0; i < 7; ++i) {
        // Angles run from -165 to -15, with the upright leaf, -90, in the middle at i = 3. The
        // near end of the oval starts 44 - 38 = 6 pixels from the pivot at (70, 198).
        const double a = -165 + i * 25;
        const Path leaf = rotated(ellipse(70 + 44, 198, 38, 13), 70, 198, a);
        shape(canvas, leaf, i % 2 ? kLeaf : kGreen);
        line(canvas, rotated(Path{{70 + 20, 198}, {70 + 62, 198}}, 70, 198, a));
    }
    // The same pot again, now over the leaves, so that they rise from behind its rim.
    shape(canvas, {{40, 200}, {100, 200}, {92, 250}, {48, 250}}, kPot);
    line(canvas, 46, 214, 94, 214);
    // The cushion and the sleeping cat curled on it.
    shape(canvas, ellipse(300, 250, 150, 36), kCushion);
    for (int k = -2; k <= 2; ++k)
        line(canvas, arc(300 + k * 50, 250, 18, 10, 200, 340));
    shape(canvas, ellipse(300, 212, 110, 44), kCat);
    for (int k = 0; k < 6; ++k)
        line(canvas, arc(250 + k * 22, 200, 8, 26, 240, 300), 3);
    // Three curves form a closed loop that starts and ends at (400, 220), bringing the tail round
    // in front of the body.
    shape(canvas,
          curve_shape({{{400, 220}, {450, 240}, {430, 262}, {360, 258}},
                       {{360, 258}, {330, 256}, {330, 246}, {360, 246}},
                       {{360, 246}, {400, 246}, {410, 236}, {400, 220}}}),
          kCatDark);
    shape(canvas, ellipse(205, 215, 44, 34), kCat);
    shape(canvas, {{172, 196}, {170, 162}, {194, 186}}, kCat);
    shape(canvas, {{216, 184}, {234, 160}, {240, 196}}, kCat);
    shape(canvas, {{176, 192}, {175, 172}, {189, 186}}, kCushion, kDetail);
    shape(canvas, {{220, 186}, {232, 170}, {235, 192}}, kCushion, kDetail);
    // Angles 20 to 160 trace the lower part of an oval, which reads as a closed eye.
    line(canvas, arc(190, 214, 8, 5, 20, 160), 3);
    line(canvas, arc(222, 214, 8, 5, 20, 160), 3);
    shape(canvas, {{202, 226}, {212, 226}, {207, 232}}, kCushion, kDetail);
    for (int k = -1; k <= 1; ++k) {
        line(canvas, 180, 230 + k * 5, 150, 226 + k * 9);
        line(canvas, 234, 230 + k * 5, 264, 226 + k * 9);
    }
    shape(canvas, ellipse(230, 250, 20, 9), kCatDark);
    // The ball of wool with its loose thread.
    shape(canvas, circle(540, 280, 30), kWool);
    for (int k = 0; k < 4; ++k)
        line(canvas, arc(540, 280, 24 - k * 5, 28 - k * 6, 200 + k * 20, 330 + k * 10));
    // The thread starts about 29.7 from the centre of the ball, just inside its radius of 30; the
    // two curves share the point (380, 320) to stay in one piece.
    line(canvas, bezier({515, 296}, {470, 330}, {430, 300}, {380, 320}));
    line(canvas, bezier({380, 320}, {350, 330}, {330, 315}, {310, 326}));
}
