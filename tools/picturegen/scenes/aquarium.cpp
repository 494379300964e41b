// Fish in an aquarium: striped and round fish, bubbles, water plants, shells and a little castle on gravel.
#include <cmath>
#include <utility>

#include "draw.h"
#include "scenery.h"

namespace {
// Paints the tank from back to front: water, surface light, gravel, castle, plants, fish and then
// bubbles. Later pieces lie over earlier ones, so the order of the blocks in draw_aquarium decides
// what stands in front. One Dice supplies the scatter in call order, so adding or dropping a draw
// shifts the scattered pieces after it.
constexpr Rgb kWater = ega(0, 2, 3), kWaterDeep = ega(0, 1, 2), kSand = ega(3, 3, 1), kPebble = ega(2, 2, 2);
constexpr Rgb kPlant = ega(0, 2, 0), kPlantLight = ega(1, 3, 1), kOrange = ega(3, 1, 0),
              kWhite = ega(3, 3, 3);
constexpr Rgb kYellow = ega(3, 3, 0), kBlue = ega(0, 0, 2), kPink = ega(3, 1, 2), kRed = ega(3, 0, 0);
constexpr Rgb kCastle = ega(2, 1, 2), kBubble = ega(2, 3, 3);

// A fish facing left or right (dir -1 or 1), with tail, fin, eye and a few stripes.
void fish(Canvas& canvas, double x, double y, double size, int dir, Rgb body, Rgb stripe) {
    // Offsets along x are multiplied by dir, so one set of numbers serves both headings. Tail and
    // fin go first because their inner edges lie within the body ellipse, which then covers the
    // joins: the tail starts at 0.9 of size and the body reaches 1.0.
    shape(canvas,
          {{x - dir * size * 0.9, y},
           {x - dir * size * 1.5, y - size * 0.5},
           {x - dir * size * 1.4, y + size * 0.5}},
          stripe);
    shape(canvas,
          {{x - dir * size * 0.1, y - size * 0.4},
           {x + dir * size * 0.2, y - size * 0.85},
           {x + dir * size * 0.5, y - size * 0.4}},
          stripe, kDetail);
    shape(canvas, ellipse(x, y, size, size * 0.5), body);
    for (int k = 0; k < 2; ++k) {
        const double sx = x - dir * size * (0.2 + 0.35 * k);
        shape(canvas,
              joined(arc(sx, y, size * 0.1, size * 0.46, 270, 450),
                     arc(sx + dir * size * 0.14, y, size * 0.1, size * 0.44, 90, 270)),
              stripe, kDetail);
    }
    shape(canvas, circle(x + dir * size * 0.55, y - size * 0.1, size * 0.14 + 2), kWhite, kDetail);
    stroke(canvas, {{x + dir * size * 0.58, y - size * 0.1}}, false, size * 0.1 + 1);
    // dir moves the centre of the mouth but cannot turn an arc, so the quarter is picked by angle:
    // bottom to left when facing right, right to bottom when facing left.
    line(canvas, arc(x + dir * size * 0.8, y + size * 0.15, size * 0.12, size * 0.08, dir > 0 ? 90 : 0,
                     dir > 0 ? 180 : 90));
}
}  // namespace

void draw_aquarium(Canvas& canvas) {
    Dice dice(71);
    // Five bands of 56 end at y 280, and the curved upper edge of the gravel never sinks below
    // that, so no bare strip is left between them.
    for (int band = 0; band < 5; ++band)
        shape(canvas, rect(0, band * 56, 639, band * 56 + 56), band % 2 ? kWater : kWaterDeep);
    for (int band = 0; band < 5; ++band)
        waves(canvas, dice.range(0, 40), 639, band * 56 + 20, 50, 3);
    // Light at the surface.
    for (int i = 0; i < 5; ++i)
        shape(canvas,
              {{40.0 + i * 130, 2}, {80.0 + i * 130, 2}, {110.0 + i * 130, 120}, {90.0 + i * 130, 120}},
              kBubble);
    // Gravel with pebbles and shells.
    shape(canvas,
          curve_shape({{{0, 280}, {200, 262}, {420, 292}, {639, 270}},
                       {{639, 270}, {639, 300}, {639, 320}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}}}),
          kSand);
    for (int i = 0; i < 30; ++i) {
        const double x = dice.range(10, 630), y = dice.range(292, 330), rx = dice.range(5, 10),
                     ry = dice.range(4, 6);
        shape(canvas, ellipse(x, y, rx, ry), i % 3 ? kPebble : kPink, kDetail);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 150 + i * 190, y = 300;
        shape(canvas, joined(arc(x, y, 16, 14, 180, 360), Path{{x + 6, y + 6}, {x - 6, y + 6}}), kWhite);
        for (int k = -1; k <= 1; ++k)
            line(canvas, x + k * 6, y - 10 + std::abs(k) * 3, x + k * 2, y + 4);
    }
    // The castle ornament: battlements, an arched doorway and two windows, stones in its walls.
    shape(canvas, rect(480, 200, 560, 290), kCastle);
    // Battlements are 14 wide at a pitch of 22, so the last spans 546 to 560, flush with the wall.
    // Their feet at 201 overlap the wall top at 200 by a pixel, leaving no gap.
    for (int k = 0; k < 4; ++k)
        shape(canvas, rect(480 + k * 22, 186, 494 + k * 22, 201), kCastle);
    shape(canvas, joined(arc(520, 262, 14, 14, 180, 360), Path{{534, 290}, {506, 290}}), kWaterDeep);
    for (double x : {494.0, 536.0})
        shape(canvas, joined(arc(x + 5, 222, 5, 5, 180, 360), Path{{x + 10, 238}, {x, 238}}), kWaterDeep);
    for (auto [x, y] : {std::pair{486.0, 250.0}, {546.0, 260.0}, {500.0, 206.0}, {540.0, 204.0}})
        line(canvas, x, y, x + 8, y);
    // Water plants swaying.
    for (int p = 0; p < 7; ++p) {
        const double x = 30 + p * 95 + dice.range(-10, 10), h = dice.range(120, 200);
        // The two draws above still happen for the skipped plant, so moving this test up would
        // change the plant after it and the bubbles.
        if (p == 5) continue;  // the castle stands there
        const double lean = dice.range(-30, 30);
        // The two edges meet at the tip (x + lean, 300 - h). The second runs back down, so its
        // control points come in reverse order; opposite signs of lean at 0.5 and 0.7 of the
        // height give the S bend.
        shape(canvas,
              curve_shape({{{x - 8, 300},
                            {x - 8 + lean, 300 - h * 0.5},
                            {x - 10 - lean, 300 - h * 0.7},
                            {x + lean, 300 - h}},
                           {{x + lean, 300 - h},
                            {x + 14 - lean, 300 - h * 0.7},
                            {x + 10 + lean, 300 - h * 0.5},
                            {x + 8, 300}}}),
              p % 2 ? kPlant : kPlantLight);
        line(canvas, bezier({x, 296}, {x + lean * 0.5, 300 - h * 0.5}, {x - lean * 0.5, 300 - h * 0.7},
                            {x + lean, 300 - h + 10}));
    }
    fish(canvas, 150, 80, 44, 1, kOrange, kWhite);
    fish(canvas, 420, 140, 38, -1, kYellow, kBlue);
    fish(canvas, 250, 200, 30, 1, kRed, kYellow);
    fish(canvas, 560, 70, 26, -1, kPink, kBlue);
    fish(canvas, 90, 230, 24, -1, kYellow, kRed);
    fish(canvas, 350, 50, 22, 1, kBlue, kWhite);
    for (int i = 0; i < 26; ++i) {
        const double x = 460 + (i % 3) * 14 + dice.range(-4, 4), y = 180 - i * 7.0;
        // Odd steps are skipped and y stays above 8 up to i = 24, which leaves 13 bubbles from y
        // 180 to 12. The radius is drawn only for those shown, while x is drawn every time.
        if (y > 8 && i % 2 == 0) shape(canvas, circle(x, y, dice.range(5, 8)), kBubble, kDetail);
    }
    for (int i = 0; i < 12; ++i) {
        const double x = dice.range(20, 620), y = dice.range(20, 250), r = dice.range(5, 9);
        shape(canvas, circle(x, y, r), kBubble, kDetail);
    }
}
