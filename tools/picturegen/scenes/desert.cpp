// A desert at noon: mesas, saguaro cacti, dunes with wind ripples, a lizard and a cow skull.
#include <utility>

#include "draw.h"
#include "scenery.h"

namespace {
// Paints a desert from back to front: sky, sun and clouds, distant hills and mesas, dunes, then
// cacti, stones and animals on the sand. saguaro joins a trunk and two outlines from saguaro_arm;
// mesa makes a ragged outline from dice and lays shade and strata over it. One Dice runs through
// the scene, so an added draw shifts the scattered pieces after it.
constexpr Rgb kSky = ega(1, 2, 3), kSkyHigh = ega(2, 3, 3), kSun = ega(3, 3, 1), kMesa = ega(3, 1, 0);
constexpr Rgb kMesaShade = ega(2, 0, 0), kSand = ega(3, 3, 2), kDune = ega(3, 2, 1), kCactus = ega(0, 2, 0);
constexpr Rgb kCactusLight = ega(1, 3, 1), kFlower = ega(3, 1, 3), kBone = ega(3, 3, 3), kRock = ega(2, 2, 2);
constexpr Rgb kCloud = ega(3, 3, 3), kHills = ega(2, 2, 3);

// A saguaro arm: out from the trunk at height y, then up, with rounded elbow and tip.
Path saguaro_arm(double trunk_edge, double y, double reach, double rise, double half, int dir) {
    const double cx = trunk_edge + dir * reach;  // centre line of the upright part
    Path p{{trunk_edge, y}};
    p = joined(p, arc(cx, y - half, half * 2, half * 2, dir > 0 ? 90 : 90, dir > 0 ? 0 : 180));
    // Both directions pass over the top: 0 to -180 through -90 on the right, 180 to 360 through
    // 270 on the left.
    p = joined(p, arc(cx + dir * half, y - rise, half, half, dir > 0 ? 0 : 180, dir > 0 ? -180 : 360));
    p.push_back({cx, y - half * 2});
    p.push_back({trunk_edge, y - half * 2});
    return p;
}

// A saguaro: a ribbed trunk with a rounded top and two arms.
void saguaro(Canvas& canvas, double x, double base, double h, Rgb colour) {
    const double w = h * 0.09, half = w * 0.75;
    shape(canvas, saguaro_arm(x - w + 1, base - h * 0.42, w * 1.6, h * 0.32, half, -1), colour);
    shape(canvas, saguaro_arm(x + w - 1, base - h * 0.58, w * 1.4, h * 0.26, half, 1), colour);
    shape(canvas, joined(arc(x, base - h + w, w, w, 180, 360), Path{{x + w, base}, {x - w, base}}), colour);
    for (double y = base - h + w * 2; y < base - 6; y += 14)
        line(canvas, x - 2, y, x - 2, y + 8);
}

// A mesa: a flat top with ragged cliffs, a shaded side and layers of rock.
void mesa(Canvas& canvas, Dice& dice, double x0, double x1, double top, double base) {
    const double w = x1 - x0;
    Path outline{{x0, base}};
    for (int k = 0; k <= 4; ++k)
        outline.push_back({x0 + w * 0.06 + k * 2.0 + dice.range(0, 3), base - (base - top) * k / 4});
    for (int k = 1; k < 6; ++k)
        outline.push_back({x0 + w * 0.08 + (w * 0.84) * k / 6, top + dice.range(-3, 3)});
    for (int k = 4; k >= 0; --k)
        outline.push_back({x1 - w * 0.06 - k * 2.0 - dice.range(0, 3), base - (base - top) * k / 4});
    shape(canvas, outline, kMesa);
    shape(canvas, {{x1 - w * 0.2, top + 2}, {x1 - w * 0.08, top + 2}, {x1 - 2, base}, {x1 - w * 0.16, base}},
          kMesaShade);
    for (int k = 1; k < 4; ++k) {
        const double y = top + (base - top) * k / 4;
        line(canvas,
             bezier({x0 + w * 0.09, y}, {x0 + w * 0.3, y - 4}, {x0 + w * 0.5, y + 4}, {x1 - w * 0.22, y}));
    }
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
        // An arc from a to a shrinks to a point, so its first element is the spot on the circle at
        // that angle. The rays run from radius 42 to 56, clear of the disc of 34.
        line(canvas, Path{arc(90, 60, 42, 42, a, a)[0], arc(90, 60, 56, 56, a, a)[0]}, 3);
    }
    for (int i = 0; i < 5; ++i)
        cloud(canvas, dice, 220 + i * 95, 30 + (i % 2) * 40, 60, kCloud);
    for (auto [x, y] : {std::pair{250.0, 98.0}, {370.0, 112.0}, {600.0, 104.0}})
        cloud(canvas, dice, x, y, 48, kCloud);
    for (int i = 0; i < 4; ++i) {
        const double x = 190 + i * 110 + dice.range(0, 30), y = 120 + dice.range(-15, 15);
        bird(canvas, x, y, 18);
    }
    // Far hills, then mesas with shaded faces and strata lines.
    shape(canvas,
          curve_shape({{{0, 190}, {80, 150}, {200, 170}, {330, 150}},
                       {{330, 150}, {450, 130}, {560, 160}, {639, 140}},
                       {{639, 140}, {639, 170}, {639, 180}, {639, 190}}}),
          kHills);
    mesa(canvas, dice, 150, 330, 122, 192);
    mesa(canvas, dice, 410, 560, 96, 192);
    shape(canvas, {{560, 192}, {572, 150}, {639, 148}, {639, 192}}, kMesaShade);
    shape(canvas, {{40, 192}, {50, 168}, {110, 166}, {118, 192}}, kMesaShade);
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
        // i / 9 is a whole-number division that picks the row: ripples 0 to 8 start from y 205, 9
        // to 17 from 249 and the last 8 from 293.
        const double x = 10 + (i % 9) * 72 + dice.range(0, 30), y = 205 + (i / 9) * 44 + dice.range(0, 20);
        line(canvas, bezier({x, y}, {x + 12, y - 5}, {x + 24, y + 5}, {x + 36, y}));
    }
    saguaro(canvas, 110, 300, 150, kCactus);
    saguaro(canvas, 380, 250, 95, kCactusLight);
    saguaro(canvas, 590, 320, 130, kCactus);
    // This flower sits on the first cactus, whose top is at 300 - 150 = 150, and has to move with
    // it.
    blob(canvas, {{110, 153, 8}}, kFlower);
    // A prickly pear, stones, a lizard and a skull in the sand.
    blob(canvas, {{250, 306, 18}}, kCactusLight);
    blob(canvas, {{232, 282, 12}}, kCactus);
    blob(canvas, {{268, 280, 12}}, kCactus);
    blob(canvas, {{232, 266, 6}, {268, 264, 6}}, kFlower);
    for (int i = 0; i < 7; ++i) {
        const double x = 20 + i * 95 + dice.range(0, 20), y = 325 + dice.range(-6, 4);
        shape(canvas, ellipse(x, y, 16, 8), kRock);
    }
    shape(canvas,
          curve_shape({{{450, 300}, {470, 285}, {500, 285}, {520, 298}},
                       {{520, 298}, {545, 306}, {560, 300}, {575, 292}},
                       {{575, 292}, {560, 308}, {540, 312}, {515, 306}},
                       {{515, 306}, {490, 312}, {465, 310}, {450, 300}}}),
          kCactus);
    line(canvas, 470, 304, 462, 316);
    line(canvas, 500, 306, 506, 318);
    // A tumbleweed rolling by.
    shape(canvas, circle(470, 236, 20), kDune);
    // Five arcs of 160 degrees, each turned 70 from the one before and shifted by up to 5 pixels,
    // tangle into a ball.
    for (int k = 0; k < 5; ++k) {
        const double x = 470 + dice.range(-5, 5), y = 236 + dice.range(-5, 5);
        line(canvas, arc(x, y, 12, 9, k * 70.0, k * 70.0 + 160));
    }
    shape(canvas, ellipse(340, 298, 22, 15), kBone);
    // The horns and the eye sockets mirror about x 340, the centre of the skull.
    shape(canvas, {{318, 292}, {296, 280}, {322, 286}}, kBone, kDetail);
    shape(canvas, {{362, 292}, {384, 280}, {358, 286}}, kBone, kDetail);
    shape(canvas, ellipse(332, 295, 5, 5), kRock, kDetail);
    shape(canvas, ellipse(348, 295, 5, 5), kRock, kDetail);
}
