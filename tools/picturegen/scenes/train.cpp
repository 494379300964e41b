// A steam locomotive and its coal tender crossing a stone viaduct, puffing smoke over green hills.
#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kSky = ega(1, 2, 3), kCloud = ega(3, 3, 3), kSmoke = ega(2, 2, 2), kHill = ega(0, 2, 0);
constexpr Rgb kHillLight = ega(1, 3, 1), kStone = ega(3, 2, 1), kEngine = ega(2, 0, 0),
              kBoiler = ega(0, 0, 2);
constexpr Rgb kBrass = ega(3, 3, 0), kWheel = ega(3, 1, 0), kWater = ega(0, 2, 3), kCoal = ega(1, 1, 1);
constexpr Rgb kRoof = ega(2, 1, 0), kWhite = ega(3, 3, 2);

void wheel(Canvas& canvas, double x, double y, double r) {
    // Two circles in one shape give a ring; the next call fills the opening with a disc of the
    // same radius. Four full diameters at 45 degree steps then make eight spokes.
    shape(canvas, {circle(x, y, r), circle(x, y, r * 0.62)}, kWheel);
    shape(canvas, circle(x, y, r * 0.62), kBoiler);
    for (int k = 0; k < 4; ++k)
        line(canvas, rotated(Path{{x - r * 0.6, y}, {x + r * 0.6, y}}, x, y, k * 45.0));
    shape(canvas, circle(x, y, r * 0.2 + 2), kBrass, kDetail);
}
}  // namespace

void draw_train(Canvas& canvas) {
    Dice dice(131);
    shape(canvas, rect(0, 0, 639, 200), kSky);
    flock(canvas, dice, 10, 8, 630, 190, 18);
    for (int i = 0; i < 6; ++i)
        cloud(canvas, dice, 280 + i * 65, 30 + (i % 3) * 36, 60, kCloud);
    // Hills behind, with a village church and hedges.
    shape(canvas,
          curve_shape({{{0, 160}, {150, 100}, {300, 170}, {639, 120}},
                       {{639, 120}, {639, 200}, {639, 250}, {639, 260}},
                       {{639, 260}, {400, 260}, {200, 260}, {0, 260}}}),
          kHillLight);
    shape(canvas,
          curve_shape({{{0, 210}, {200, 160}, {420, 200}, {639, 170}},
                       {{639, 170}, {639, 230}, {639, 250}, {639, 260}},
                       {{639, 260}, {400, 260}, {200, 260}, {0, 260}}}),
          kHill);
    // Each hedge ends at the x where the next begins: the first runs from 10 to 90, the second
    // from 90 to 170.
    for (int i = 0; i < 8; ++i)
        line(canvas, bezier({i * 80.0 + 10, 210 - i * 2.0}, {i * 80.0 + 40, 190}, {i * 80.0 + 60, 200},
                            {i * 80.0 + 90, 196}));
    shape(canvas, rect(540, 120, 570, 150), kWhite);
    shape(canvas, {{536, 122}, {555, 90}, {574, 122}}, kRoof);
    shape(canvas, rect(550, 130, 560, 150), kRoof, kDetail);
    // Trees, telegraph poles and sheep on the far slope.
    for (double x : {500.0, 610.0}) {
        shape(canvas, rect(x - 3, 140, x + 3, 170), kRoof, kDetail);
        blob(canvas, {{x, 130, 16}, {x - 10, 140, 10}, {x + 10, 140, 10}}, kHill);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 520 + i * 40, y = 190 + i * 4;
        blob(canvas, {{x, y, 8}, {x + 8, y - 2, 7}}, kWhite);
        shape(canvas, circle(x + 15, y - 4, 4), kCoal, kDetail);
    }
    // The poles climb with the slope to the right: the top is at y 175 for x = 20 and at 145 for x
    // = 620.
    for (double x = 20; x < 640; x += 150) {
        line(canvas, x, 176 - x * 0.05, x, 214 - x * 0.05, 3);
        line(canvas, x - 8, 180 - x * 0.05, x + 8, 180 - x * 0.05, 3);
    }
    // Meadow and river under the viaduct.
    shape(canvas, rect(0, 232, 639, 292), kHillLight);
    for (int i = 0; i < 30; ++i) {
        const double x = 8 + i * 21 + dice.range(0, 6), h = dice.range(10, 18);
        grass_tuft(canvas, dice, x, 290, h);
    }
    shape(canvas, rect(0, 290, 639, 337), kWater);
    for (int i = 0; i < 14; ++i)
        line(canvas, arc(20 + i * 46 + dice.range(0, 10), 306 + (i % 3) * 9, 10, 3, 200, 340));
    // The viaduct: deck and arches, with stone courses.
    std::vector<Path> viaduct{rect(0, 232, 639, 300)};
    // Openings are 88 wide on centres 128 apart, leaving 40 of stone between them. The arc runs
    // left to right, so the two foot points go right then left to keep the outline from crossing
    // itself.
    for (int k = 0; k < 5; ++k)
        viaduct.push_back(joined(arc(64 + k * 128, 270, 44, 30, 180, 360),
                                 Path{{108.0 + k * 128, 301}, {20.0 + k * 128, 301}}));
    // Deck and arches go in one call so that the arches become openings onto the meadow and river,
    // which must already be painted.
    shape(canvas, viaduct, kStone);
    // The second row starts 16 in, half a block, so the upright joints are staggered.
    for (int row = 0; row < 2; ++row)
        for (double x = (row % 2) * 16; x < 640; x += 32)
            line(canvas, x, 240 + row * 10, x, 250 + row * 10);
    line(canvas, 0, 240, 639, 240);
    line(canvas, 0, 250, 639, 250);
    shape(canvas, rect(0, 222, 639, 232), kRoof);
    for (double x = 4; x < 640; x += 14)
        line(canvas, x, 224, x + 6, 230);
    // The tender.
    shape(canvas, rect(40, 150, 180, 206), kEngine);
    shape(canvas, rect(44, 136, 176, 150), kCoal);
    shape(canvas, rect(60, 162, 160, 192), kBrass);
    line(canvas, 110, 166, 110, 188);
    wheel(canvas, 75, 210, 14);
    wheel(canvas, 145, 210, 14);
    // The locomotive: cab, boiler with bands, chimney, dome, cow-catcher, wheels and rod.
    shape(canvas, rect(190, 110, 270, 206), kEngine);
    // The roof overhangs the cab by 6 at either side and overlaps its top by 2, so no gap shows.
    shape(canvas, rect(184, 100, 276, 112), kCoal);
    shape(canvas, rect(206, 124, 254, 158), kWater);
    line(canvas, 230, 124, 230, 158);
    shape(canvas, rect(270, 140, 470, 196), kBoiler);
    // The last band covers 460 to 468, just inside the boiler's end at 470.
    for (double x = 300; x < 470; x += 40)
        shape(canvas, rect(x, 140, x + 8, 196), kBrass, kDetail);
    shape(canvas, rect(470, 134, 482, 200), kCoal);
    shape(canvas, {{420, 140}, {416, 104}, {446, 104}, {442, 140}}, kCoal);
    shape(canvas, rect(410, 94, 452, 106), kEngine);
    shape(canvas, joined(arc(350, 140, 18, 16, 180, 360), Path{}), kBrass);
    shape(canvas, {{482, 196}, {510, 220}, {470, 220}}, kEngine);
    // Painted before the wheels, whose upper parts then show in front of it.
    shape(canvas, rect(262, 196, 482, 206), kCoal);
    wheel(canvas, 300, 206, 24);
    wheel(canvas, 360, 206, 24);
    wheel(canvas, 430, 210, 16);
    // The rod joins the two large wheels, 8 below their centres at y 206; it has to follow if
    // either wheel moves.
    line(canvas, 300, 214, 360, 214, 4);
    shape(canvas, circle(478, 154, 9), kBrass, kDetail);
    // Smoke drifting back over the train.
    std::vector<Disc> smoke;
    // From the chimney the puffs drift left, rise and grow: k = 0 gives (430, 80) with radius 18,
    // k = 6 gives (142, 44) with radius 36. Odd ones hang 8 lower.
    for (int k = 0; k < 7; ++k)
        smoke.push_back({430.0 - k * 48, 80.0 - k * 6 + (k % 2) * 8, 18.0 + k * 3});
    // The extra discs and the curl scale with the puff's radius, so a puff keeps its look as it
    // grows.
    for (size_t k = 0; k < smoke.size(); ++k) {
        const Disc& d = smoke[k];
        blob(
            canvas,
            {d, {d.x + d.r * 0.6, d.y + d.r * 0.5, d.r * 0.6}, {d.x - d.r * 0.5, d.y + d.r * 0.6, d.r * 0.5}},
            k % 2 ? kSmoke : kCloud);
        line(canvas, arc(d.x - d.r * 0.2, d.y - d.r * 0.1, d.r * 0.45, d.r * 0.4, 160, 330));
    }
}
