// An owl on an oak branch under the full moon, stars and bats in a night sky, leaves around it.
#include <tuple>

#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kNight = ega(0, 0, 2), kNightHigh = ega(1, 0, 2), kMoon = ega(3, 3, 2), kStar = ega(3, 3, 1);
constexpr Rgb kBody = ega(2, 1, 0), kBreast = ega(3, 2, 1), kFace = ega(3, 3, 2), kEye = ega(3, 2, 0);
constexpr Rgb kBranch = ega(1, 1, 0), kLeaf = ega(0, 2, 0), kLeafLight = ega(1, 3, 1), kBat = ega(2, 2, 2);
constexpr Rgb kCloud = ega(1, 1, 3), kBeak = ega(2, 2, 2);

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
}  // namespace

void draw_owl(Canvas& canvas) {
    Dice dice(53);
    for (int band = 0; band < 4; ++band)
        shape(canvas, rect(0, band * 85, 639, band * 85 + 85), band % 2 ? kNight : kNightHigh);
    blob(canvas, {{500, 90, 62}}, kMoon);
    for (auto [x, y, r] : {std::tuple{480.0, 70.0, 10.0}, {520, 110, 14}, {470, 115, 7}, {530, 65, 6}})
        shape(canvas, circle(x, y, r), kFace, kDetail);
    for (int i = 0; i < 4; ++i)
        cloud(canvas, dice, 80 + i * 170, 150 + (i % 2) * 50, 90, kCloud);
    for (int i = 0; i < 44; ++i) {
        const double x = dice.range(15, 625), y = dice.range(12, 320);
        if ((x - 500) * (x - 500) + (y - 90) * (y - 90) > 80 * 80)
            star_shape(canvas, x, y, dice.range(8, 11), kStar);
    }
    for (int i = 0; i < 8; ++i)
        star_shape(canvas, 30 + i * 58 + dice.range(0, 20), dice.range(12, 30), 9, kStar);
    bat(canvas, 120, 60);
    bat(canvas, 380, 40);
    bat(canvas, 600, 200);
    // The branch across the picture, with a twig and oak leaves.
    shape(canvas,
          curve_shape({{{0, 250}, {200, 240}, {400, 262}, {639, 240}},
                       {{639, 240}, {639, 250}, {639, 258}, {639, 266}},
                       {{639, 266}, {400, 290}, {200, 270}, {0, 280}}}),
          kBranch);
    shape(canvas, {{420, 262}, {500, 300}, {560, 337}, {530, 337}, {480, 305}, {410, 272}}, kBranch);
    for (double x = 30; x < 620; x += 50)
        line(canvas, arc(x, 264, 14, 4, 200, 340));
    for (int i = 0; i < 14; ++i) {
        const double x = 20 + i * 45 + dice.range(-8, 8), y = (i % 2 ? 230 : 298) + dice.range(-6, 6);
        const Path l = rotated(joined(arc(x, y + 6, 16, 12, 205, 335), arc(x, y - 6, 16, 12, 25, 155)), x, y,
                               dice.range(-40, 40));
        shape(canvas, l, i % 3 ? kLeaf : kLeafLight);
        line(canvas, rotated({{x - 12, y}, {x + 12, y}}, x, y, 0));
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
    shape(canvas, circle(ox - 26, oy - 36, 26), kFace);
    shape(canvas, circle(ox + 26, oy - 36, 26), kFace);
    shape(canvas, circle(ox - 26, oy - 36, 15), kEye);
    shape(canvas, circle(ox + 26, oy - 36, 15), kEye);
    shape(canvas, circle(ox - 26, oy - 36, 6), kNight);
    shape(canvas, circle(ox + 26, oy - 36, 6), kNight);
    shape(canvas, {{ox - 9, oy - 20}, {ox + 9, oy - 20}, {ox, oy}}, kBeak);
    for (int k = -1; k <= 1; k += 2)
        for (int c = 0; c < 3; ++c)
            line(canvas, ox + k * 22 + (c - 1) * 7, oy + 86, ox + k * 22 + (c - 1) * 9, oy + 102, 3);
}
