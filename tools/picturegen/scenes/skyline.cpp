// A city skyline at dusk: towers with lit windows, a crescent moon and stars, a river with a bridge and
// boats.
#include <algorithm>

#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kDusk = ega(2, 0, 2), kDuskLow = ega(3, 1, 1), kHorizon = ega(3, 2, 0), kMoon = ega(3, 3, 2);
constexpr Rgb kTowerA = ega(0, 0, 2), kTowerB = ega(1, 1, 2), kTowerC = ega(0, 1, 1), kLit = ega(3, 3, 1);
constexpr Rgb kRiver = ega(0, 1, 2), kGlint = ega(2, 2, 3), kBridge = ega(2, 1, 0), kRed = ega(3, 0, 0);
constexpr Rgb kWhite = ega(3, 3, 3), kGrey = ega(2, 2, 2);

// Extent of one tower; its foot is not stored, as building() puts it at y 250. Since y grows
// downwards, a smaller top means a taller tower. A roof value other than 1 to 3 adds nothing above
// the wall.
struct Building {
    double x0, x1, top;
    int roof;  // 0 flat, 1 spire, 2 dome, 3 stepped
};

void building(Canvas& canvas, Dice& dice, const Building& b, Rgb colour) {
    const double base = 250, mid = (b.x0 + b.x1) / 2, w = b.x1 - b.x0;
    if (b.roof == 1) {
        shape(canvas, {{mid - w * 0.2, b.top}, {mid, b.top - 50}, {mid + w * 0.2, b.top}}, kGrey);
        line(canvas, mid, b.top - 50, mid, b.top - 70, 3);
        shape(canvas, circle(mid, b.top - 72, 5), kRed, kDetail);
    } else if (b.roof == 2) {
        // The empty second path adds no points, so the half ellipse is closed by its flat side,
        // which rests on the wall.
        shape(canvas, joined(arc(mid, b.top, w * 0.35, w * 0.3, 180, 360), Path{}), kGrey);
    } else if (b.roof == 3) {
        shape(canvas, rect(b.x0 + w * 0.15, b.top - 20, b.x1 - w * 0.15, b.top), colour);
        shape(canvas, rect(b.x0 + w * 0.3, b.top - 36, b.x1 - w * 0.3, b.top - 20), colour);
    }
    shape(canvas, rect(b.x0, b.top, b.x1, base), colour);
    // Windows in columns; some lit, some dark, so that no two stretches of wall repeat.
    const int cols = std::max(1, static_cast<int>((w - 8) / 14));
    // The max above keeps this from dividing by zero on a narrow tower. For w = 60, 52 / 14 gives
    // 3 columns about 17.3 apart.
    const double step = (w - 8) / cols;
    // Stopping 18 above the base leaves at least 7 below an 11-high window.
    for (double y = b.top + 10; y < base - 18; y += 20) {
        for (int c = 0; c < cols; ++c) {
            const double x = b.x0 + 4 + c * step + (step - 8) / 2;
            // One roll is used per window, so changing a tower's size alters the windows of later
            // towers and the river's glints too.
            if (dice.below(3) != 0)
                shape(canvas, rect(x, y, x + 8, y + 11), kLit, kDetail);
            else
                line(canvas, x + 4, y + 2, x + 4, y + 9);
        }
    }
}
}  // namespace

void draw_skyline(Canvas& canvas) {
    Dice dice(113);
    shape(canvas, rect(0, 0, 639, 80), kDusk);
    shape(canvas, rect(0, 80, 639, 160), kDuskLow);
    shape(canvas, rect(0, 160, 639, 252), kHorizon);
    shape(canvas, crescent(90, 50, 30, 14, -8, 26), kMoon);
    // Stars on a loose grid, so that none runs into another.
    for (int i = 0; i < 24; ++i) {
        // With full jitter, neighbours are still 40 - 16 = 24 apart across and 34 - 12 = 22 down,
        // more than twice the largest size of 10.
        const double x = 160 + (i % 12) * 40 + dice.range(-8, 8), y = 18 + (i / 12) * 34 + dice.range(-6, 6);
        star_shape(canvas, x, y, dice.range(7, 10), kMoon);
    }
    for (int i = 0; i < 4; ++i)
        cloud(canvas, dice, 60 + i * 170, 110 + (i % 2) * 30, 90, kDusk);
    flock(canvas, dice, 20, 160, 620, 200, 10);
    const Building back[] = {{10, 70, 150, 0},   {120, 170, 120, 3}, {250, 300, 110, 1},
                             {380, 440, 140, 2}, {520, 570, 130, 3}, {590, 636, 160, 0}};
    for (const Building& b : back)
        building(canvas, dice, b, kTowerC);
    // Order matters where towers overlap: the one from 490 to 540 is painted over the right end of
    // the one from 440 to 500.
    const Building front[] = {{40, 110, 180, 2},  {150, 215, 160, 0}, {200, 250, 200, 0}, {300, 360, 90, 1},
                              {340, 400, 190, 3}, {440, 500, 170, 0}, {490, 540, 210, 2}, {560, 620, 190, 1}};
    int i = 0;
    for (const Building& b : front)
        building(canvas, dice, b, i++ % 2 ? kTowerA : kTowerB);
    // The river with reflections, the bridge and two boats.
    shape(canvas, rect(0, 250, 639, 337), kRiver);
    // The glints come before the bridge, whose deck and piers then cover those beneath. Every
    // third one, from k = 0, takes the window colour.
    for (int k = 0; k < 40; ++k) {
        const double x = dice.range(10, 620), y = dice.range(262, 330);
        shape(canvas, rect(x, y, x + dice.range(14, 30), y + 5), k % 3 ? kGlint : kLit, kDetail);
    }
    shape(
        canvas,
        {rect(0, 250, 639, 270), rect(60, 262, 160, 272), rect(260, 262, 380, 272), rect(480, 262, 580, 272)},
        kBridge);
    // The span at 260 is 120 wide and the others 100, matching the rectangles above.
    for (double x : {60.0, 260.0, 480.0})
        shape(
            canvas,
            {{x, 268}, {x + 100 + (x == 260 ? 20 : 0), 268}, {x + 100 + (x == 260 ? 20 : 0), 272}, {x, 272}},
            kBridge);
    for (double x = 10; x < 640; x += 30)
        line(canvas, x, 250, x, 260);
    for (double x : {30.0, 210.0, 430.0, 610.0})
        shape(canvas, rect(x - 8, 270, x + 8, 300), kBridge);
    // The boats come after the piers so that they lie in front.
    shape(canvas, {{120, 306}, {220, 306}, {206, 322}, {134, 322}}, kWhite);
    shape(canvas, rect(150, 292, 190, 306), kRed);
    shape(canvas, {{430, 300}, {500, 300}, {490, 314}, {440, 314}}, kRed);
    line(canvas, 465, 300, 465, 276, 3);
    shape(canvas, {{467, 278}, {490, 296}, {467, 296}}, kWhite, kDetail);
}
