// A desert at noon: mesas, saguaro cacti, dunes with wind ripples, a lizard and a cow skull.
#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kSky = ega(1, 2, 3), kSkyHigh = ega(2, 3, 3), kSun = ega(3, 3, 1), kMesa = ega(3, 1, 0);
constexpr Rgb kMesaShade = ega(2, 0, 0), kSand = ega(3, 3, 2), kDune = ega(3, 2, 1), kCactus = ega(0, 2, 0);
constexpr Rgb kCactusLight = ega(1, 3, 1), kFlower = ega(3, 1, 3), kBone = ega(3, 3, 3), kRock = ega(2, 2, 2);
constexpr Rgb kCloud = ega(3, 3, 3);

// A saguaro: trunk and two arms, each a rounded column.
void saguaro(Canvas& canvas, double x, double base, double h, Rgb colour) {
    const double w = h * 0.09;
    shape(canvas, joined(arc(x, base - h + w, w, w, 180, 360), Path{{x + w, base}, {x - w, base}}), colour);
    const double arm_y = base - h * 0.45;
    shape(canvas,
          joined(Path{{x - w, arm_y}, {x - w * 3.2, arm_y}},
                 joined(arc(x - w * 3.2 + w * 0.8, arm_y - h * 0.25, w * 0.8, w * 0.8, 180, 360),
                        Path{{x - w * 2.4 + w * 0.8, arm_y - w * 1.3}, {x - w, arm_y - w * 1.3}})),
          colour);
    const double arm2 = base - h * 0.6;
    shape(canvas,
          joined(Path{{x + w, arm2}, {x + w * 3.2, arm2}},
                 joined(arc(x + w * 3.2 - w * 0.8, arm2 - h * 0.2, w * 0.8, w * 0.8, 180, 360),
                        Path{{x + w * 2.4 - w * 0.8, arm2 - w * 1.3}, {x + w, arm2 - w * 1.3}})),
          colour);
    for (double y = base - h + w * 2; y < base - 6; y += 14)
        line(canvas, x - 2, y, x - 2, y + 8);
}
}  // namespace

void draw_desert(Canvas& canvas) {
    Dice dice(31);
    shape(canvas, rect(0, 0, 639, 70), kSkyHigh);
    shape(canvas, rect(0, 70, 639, 190), kSky);
    flock(canvas, dice, 150, 6, 630, 40, 8);
    flock(canvas, dice, 150, 40, 630, 180, 10);
    blob(canvas, {{90, 60, 34}}, kSun);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0;
        line(canvas, arc(90, 60, 44, 44, a, a + 0.01), 3);
        line(canvas, Path{arc(90, 60, 42, 42, a, a)[0], arc(90, 60, 56, 56, a, a)[0]}, 3);
    }
    for (int i = 0; i < 5; ++i)
        cloud(canvas, dice, 220 + i * 95, 30 + (i % 2) * 40, 60, kCloud);
    for (int i = 0; i < 4; ++i)
        bird(canvas, 190 + i * 110 + dice.range(0, 30), 120 + dice.range(-15, 15), 18);
    // Mesas with shaded faces and strata lines.
    shape(canvas, {{150, 190}, {175, 128}, {300, 128}, {320, 190}}, kMesa);
    shape(canvas, {{290, 128}, {300, 128}, {320, 190}, {305, 190}}, kMesaShade);
    shape(canvas, {{420, 190}, {440, 100}, {520, 100}, {548, 190}}, kMesa);
    shape(canvas, {{505, 100}, {520, 100}, {548, 190}, {525, 190}}, kMesaShade);
    shape(canvas, {{560, 190}, {575, 150}, {639, 150}, {639, 190}}, kMesaShade);
    for (int i = 1; i < 4; ++i) {
        line(canvas, 170 - i * 2, 128 + i * 15, 290 + i * 5, 128 + i * 15);
        line(canvas, 437 - i * 2, 100 + i * 22, 505 + i * 5, 100 + i * 22);
    }
    // Dunes in three rows, each rippled by the wind.
    shape(canvas,
          curve_shape({{{0, 200}, {150, 170}, {300, 210}, {639, 185}},
                       {{639, 185}, {639, 250}, {639, 250}, {639, 260}},
                       {{639, 260}, {400, 260}, {200, 260}, {0, 260}},
                       {{0, 260}, {0, 230}, {0, 210}, {0, 200}}}),
          kDune);
    shape(canvas,
          curve_shape({{{0, 250}, {200, 225}, {400, 270}, {639, 240}},
                       {{639, 240}, {639, 300}, {639, 300}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}},
                       {{0, 337}, {0, 300}, {0, 270}, {0, 250}}}),
          kSand);
    for (int i = 0; i < 26; ++i) {
        const double x = 10 + (i % 9) * 72 + dice.range(0, 30), y = 205 + (i / 9) * 44 + dice.range(0, 20);
        line(canvas, bezier({x, y}, {x + 12, y - 5}, {x + 24, y + 5}, {x + 36, y}));
    }
    saguaro(canvas, 110, 300, 150, kCactus);
    saguaro(canvas, 380, 250, 95, kCactusLight);
    saguaro(canvas, 590, 320, 130, kCactus);
    blob(canvas, {{110, 153, 8}}, kFlower);
    // A prickly pear, stones, a lizard and a skull in the sand.
    blob(canvas, {{250, 306, 18}}, kCactusLight);
    blob(canvas, {{232, 282, 12}}, kCactus);
    blob(canvas, {{268, 280, 12}}, kCactus);
    blob(canvas, {{232, 266, 6}, {268, 264, 6}}, kFlower);
    for (int i = 0; i < 7; ++i)
        shape(canvas, ellipse(20 + i * 95 + dice.range(0, 20), 325 + dice.range(-6, 4), 16, 8), kRock);
    shape(canvas,
          curve_shape({{{450, 300}, {470, 285}, {500, 285}, {520, 298}},
                       {{520, 298}, {545, 306}, {560, 300}, {575, 292}},
                       {{575, 292}, {560, 308}, {540, 312}, {515, 306}},
                       {{515, 306}, {490, 312}, {465, 310}, {450, 300}}}),
          kCactus);
    line(canvas, 470, 304, 462, 316);
    line(canvas, 500, 306, 506, 318);
    shape(canvas, ellipse(340, 298, 22, 15), kBone);
    shape(canvas, {{318, 292}, {296, 280}, {322, 286}}, kBone, kDetail);
    shape(canvas, {{362, 292}, {384, 280}, {358, 286}}, kBone, kDetail);
    shape(canvas, ellipse(332, 295, 5, 5), kRock, kDetail);
    shape(canvas, ellipse(348, 295, 5, 5), kRock, kDetail);
}
