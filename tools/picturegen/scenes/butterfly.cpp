// A swallowtail butterfly over a flower meadow: daisies, poppies, tulips, bees and a ladybird.
#include <cmath>
#include <utility>

#include "draw.h"
#include "scenery.h"

namespace {
// Paints a meadow from back to front and sets a large butterfly over it, drawn last so that
// nothing covers it. flower draws one bloom with its stem; the butterfly is laid out around one
// centre, with its wings mirrored by a sign. One Dice gives the scatter in call order, so an added
// draw shifts the scattered pieces after it.
constexpr Rgb kSky = ega(1, 2, 3), kCloud = ega(3, 3, 3), kGrass = ega(0, 2, 0), kGrassLight = ega(1, 3, 1);
constexpr Rgb kWing = ega(3, 3, 0), kWingEdge = ega(0, 0, 1), kSpot = ega(0, 2, 3), kRed = ega(3, 0, 0);
constexpr Rgb kWhite = ega(3, 3, 3), kCentre = ega(3, 2, 0), kTulip = ega(3, 1, 3), kHill = ega(2, 3, 1);
constexpr Rgb kBody = ega(1, 1, 1), kBlue = ega(1, 1, 3);

// Draws the stem first, from the centre down to y 337, so the bloom hides its top. Six circles of
// radius 0.62 r sit r from the centre at 60 degree steps, which puts neighbours r apart and lets
// them overlap. Their inner ends come to 0.38 r, under the centre disc of 0.55 r.
void flower(Canvas& canvas, double x, double y, double r, Rgb petal) {
    line(canvas, bezier({x, y}, {x - 4, y + 30}, {x + 4, y + 60}, {x, 337}), 3);
    for (int k = 0; k < 6; ++k) {
        const double a = k * 60.0 * 3.14159265 / 180.0;
        shape(canvas, circle(x + std::cos(a) * r, y + std::sin(a) * r, r * 0.62), petal, kDetail);
    }
    shape(canvas, circle(x, y, r * 0.55), kCentre);
}
}  // namespace

void draw_butterfly(Canvas& canvas) {
    Dice dice(83);
    shape(canvas, rect(0, 0, 639, 180), kSky);
    flock(canvas, dice, 10, 8, 630, 150, 14);
    flock(canvas, dice, 8, 70, 80, 150, 3);
    for (int i = 0; i < 7; ++i)
        cloud(canvas, dice, 40 + i * 95, 26 + (i % 3) * 22, 66, kCloud);
    // The upper edge of the hill never drops below y 170, so it covers the end of the sky at 180;
    // its own foot at 230 vanishes under the grass, which starts at 200.
    shape(canvas,
          curve_shape({{{0, 170}, {150, 120}, {300, 160}, {420, 150}},
                       {{420, 150}, {520, 140}, {600, 120}, {639, 150}},
                       {{639, 150}, {639, 200}, {639, 220}, {639, 230}},
                       {{639, 230}, {400, 230}, {200, 230}, {0, 230}}}),
          kHill);
    shape(canvas, rect(0, 200, 639, 337), kGrass);
    shape(canvas,
          curve_shape({{{0, 260}, {200, 230}, {400, 280}, {639, 250}},
                       {{639, 250}, {639, 300}, {639, 320}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}}}),
          kGrassLight);
    for (int i = 0; i < 40; ++i) {
        const double x = 8 + i * 16 + dice.range(0, 6), h = dice.range(10, 18);
        grass_tuft(canvas, dice, x, 228 + (i % 5) * 22, h);
    }
    for (int i = 0; i < 9; ++i) {
        const double x = 30 + i * 72 + dice.range(-10, 10), y = 230 + (i % 3) * 30 + dice.range(-8, 8);
        flower(canvas, x, y, 11, i % 2 ? kWhite : kRed);
    }
    for (int i = 0; i < 5; ++i) {
        const double x = 70 + i * 130 + dice.range(0, 30), y = 200 + dice.range(0, 20);
        line(canvas, x, y, x, 337, 3);
        // Seven points make the cup: three tips with two notches between them, then a flat base on
        // the top of the stem.
        shape(canvas,
              {{x - 12, y - 26},
               {x - 6, y - 14},
               {x, y - 28},
               {x + 6, y - 14},
               {x + 12, y - 26},
               {x + 12, y},
               {x - 12, y}},
              kTulip);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 120 + i * 220, y = 120 + (i % 2) * 40;
        shape(canvas, ellipse(x, y, 12, 8), kCentre, kDetail);
        line(canvas, x - 3, y - 7, x - 3, y + 7);
        line(canvas, x + 4, y - 7, x + 4, y + 7);
        shape(canvas, ellipse(x - 2, y - 13, 7, 5), kWhite, kDetail);
        line(canvas, bezier({x - 40, y + 20}, {x - 30, y - 10}, {x - 20, y + 20}, {x - 14, y}));
    }
    shape(canvas, circle(560, 300, 22), kRed);
    shape(canvas, joined(arc(560, 282, 12, 9, 180, 360), Path{}), kBody);
    line(canvas, 560, 282, 560, 322, 3);
    // Spelling out the first pair fixes the element type of the list, so the bare braces with
    // whole numbers convert to doubles.
    for (auto [dx, dy] : {std::pair{-11.0, -2.0}, {11, -2}, {-9, 11}, {9, 11}})
        shape(canvas, circle(560 + dx, 300 + dy, 4), kBody, kDetail);
    // The butterfly: fore and hind wings on both sides, with bands and eye spots.
    const double bx = 320, by = 130;
    for (int side = -1; side <= 1; side += 2) {
        // s multiplies each offset from bx, so the left wings are exact mirror images of the right
        // ones.
        const double s = side;
        // Each wing is drawn twice: a dark outer shape, then a smaller yellow one over it, which
        // leaves the dark rim. The curves have to join end to end, the second starting at the
        // point where the first stops.
        shape(
            canvas,
            curve_shape(
                {{{bx, by - 10}, {bx + s * 60, by - 110}, {bx + s * 170, by - 100}, {bx + s * 150, by - 40}},
                 {{bx + s * 150, by - 40}, {bx + s * 130, by}, {bx + s * 60, by + 10}, {bx, by}}}),
            kWingEdge);
        shape(canvas,
              curve_shape({{{bx + s * 8, by - 12},
                            {bx + s * 60, by - 90},
                            {bx + s * 150, by - 86},
                            {bx + s * 136, by - 44}},
                           {{bx + s * 136, by - 44},
                            {bx + s * 120, by - 12},
                            {bx + s * 60, by - 2},
                            {bx + s * 8, by - 2}}}),
              kWing);
        line(canvas,
             bezier({bx + s * 20, by - 20}, {bx + s * 60, by - 60}, {bx + s * 100, by - 70},
                    {bx + s * 130, by - 64}),
             3);
        line(canvas,
             bezier({bx + s * 20, by - 8}, {bx + s * 60, by - 30}, {bx + s * 100, by - 30},
                    {bx + s * 124, by - 24}),
             3);
        // The dark hind wing dips to about by + 119 while the yellow one stops near by + 86; the
        // difference is the dark tail.
        shape(
            canvas,
            curve_shape(
                {{{bx, by + 2}, {bx + s * 110, by + 10}, {bx + s * 120, by + 80}, {bx + s * 60, by + 100}},
                 {{bx + s * 60, by + 100}, {bx + s * 50, by + 140}, {bx + s * 30, by + 120}, {bx, by + 20}}}),
            kWingEdge);
        shape(canvas,
              curve_shape({{{bx + s * 8, by + 8},
                            {bx + s * 96, by + 16},
                            {bx + s * 104, by + 70},
                            {bx + s * 56, by + 86}},
                           {{bx + s * 56, by + 86},
                            {bx + s * 40, by + 90},
                            {bx + s * 24, by + 70},
                            {bx + s * 8, by + 20}}}),
              kWing);
        shape(canvas, circle(bx + s * 58, by + 62, 12), kSpot);
        shape(canvas, circle(bx + s * 58, by + 62, 5), kRed, kDetail);
        for (int k = 0; k < 4; ++k)
            shape(canvas, circle(bx + s * (60 + k * 24), by - 84 + k * 10 - (k == 3 ? 0 : 0), 6), kWhite,
                  kDetail);
        shape(canvas, circle(bx + s * 90, by + 40, 7), kBlue, kDetail);
    }
    // The body reaches 7 pixels to each side and hides the place where the wings meet at bx; the
    // yellow parts begin at 8, clear of it.
    shape(canvas, ellipse(bx, by + 20, 7, 50), kBody);
    shape(canvas, circle(bx, by - 34, 10), kBody);
    // The antennae start inside the head disc, 4 pixels to each side of bx, and so have to be
    // drawn after it.
    line(canvas, bezier({bx - 4, by - 42}, {bx - 10, by - 70}, {bx - 24, by - 84}, {bx - 34, by - 86}));
    line(canvas, bezier({bx + 4, by - 42}, {bx + 10, by - 70}, {bx + 24, by - 84}, {bx + 34, by - 86}));
}
