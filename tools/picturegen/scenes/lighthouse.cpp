// A lighthouse on a rocky point, its beams over an evening sea with gulls, a steamer and a yacht.
#include <cmath>
#include <tuple>

#include "draw.h"
#include "scenery.h"

namespace {
// Sets the sky, sea and far ships first, then the rock, and finally the cottage and tower that
// stand on it. The beams start where the lamp room will be and are painted early, so the finished
// tower hides their common tip. A single Dice feeds the sky, the waves and the boulders in turn,
// which ties every random position to the order of the calls before it. The buildings and vessels
// use fixed coordinates.
constexpr Rgb kSky = ega(1, 1, 2), kSkyLight = ega(2, 1, 3), kBeam = ega(3, 3, 1), kCloud = ega(2, 2, 3);
constexpr Rgb kSea = ega(0, 1, 2), kFoam = ega(3, 3, 3), kRock = ega(2, 1, 1), kRockLight = ega(2, 2, 2);
constexpr Rgb kRed = ega(3, 0, 0), kWhite = ega(3, 3, 3), kGrass = ega(1, 2, 0), kHouse = ega(3, 2, 1);
constexpr Rgb kRoof = ega(2, 0, 0), kWave = ega(0, 2, 3);

// A boulder: an irregular polygon with a crack or two.
void boulder(Canvas& canvas, Dice& dice, double x, double y, double r, Rgb colour) {
    Path outline;
    const int corners = 7;
    for (int k = 0; k < corners; ++k) {
        // Seven corners are about 0.90 radians apart and two neighbours can close in by at most
        // 0.4, so they keep their order and the outline does not cross itself.
        const double a = k * 2 * 3.14159265 / corners + dice.range(-0.2, 0.2);
        // Braces evaluate left to right, so the factor for x is drawn before the one for y; 0.7
        // flattens the stone.
        outline.push_back(
            {x + std::cos(a) * r * dice.range(0.8, 1.15), y + std::sin(a) * r * 0.7 * dice.range(0.8, 1.15)});
    }
    shape(canvas, outline, colour);
    line(canvas, {{x - r * 0.4, y - r * 0.2}, {x - r * 0.1, y}, {x + r * 0.1, y - r * 0.05}});
}
}  // namespace

void draw_lighthouse(Canvas& canvas) {
    Dice dice(23);
    for (int band = 0; band < 4; ++band)
        shape(canvas, rect(0, band * 50, 639, band * 50 + 50), band % 2 ? kSky : kSkyLight);
    for (int i = 0; i < 16; ++i) {
        const double x = dice.range(10, 630), y = dice.range(8, 46), r = dice.range(7, 9);
        star_shape(canvas, x, y, r, kBeam);
    }
    flock(canvas, dice, 20, 100, 620, 180, 14);
    flock(canvas, dice, 350, 110, 500, 145, 3);
    for (int i = 0; i < 7; ++i)
        cloud(canvas, dice, 40 + i * 95 + dice.range(-10, 10), 30 + (i % 3) * 30, 78, kCloud);
    // The beams from the lamp.
    shape(canvas, {{230, 64}, {639, 16}, {639, 112}}, kBeam);
    shape(canvas, {{230, 64}, {0, 34}, {0, 96}}, kBeam);
    for (int i = 0; i < 5; ++i)
        bird(canvas, 300 + i * 60, 58 + dice.range(-6, 10), 20);
    // Sea in bands of swell, each with crests.
    for (int band = 0; band < 6; ++band) {
        // Six bands of 23 cover 200 to 338, just past the bottom edge at 337.
        const double y = 200 + band * 23;
        shape(canvas, rect(0, y, 639, y + 23), band % 2 ? kSea : kWave);
        waves(canvas, (band % 2) * 15 + dice.range(0, 10), 639, y + 6, 34 + band * 4, 4);
    }
    // A far headland, a steamer and a yacht.
    shape(canvas, {{290, 201}, {322, 184}, {360, 178}, {400, 186}, {446, 190}, {470, 201}}, kRockLight);
    shape(canvas, rect(352, 166, 358, 180), kWhite, kDetail);
    shape(canvas, {{470, 190}, {570, 190}, {558, 204}, {482, 204}}, kRoof);
    shape(canvas, rect(490, 178, 550, 190), kWhite);
    shape(canvas, rect(512, 160, 524, 178), kRed);
    blob(canvas, {{530, 146, 9}, {548, 138, 11}, {570, 132, 9}}, kCloud);
    // Gives four windows, at 496, 510, 524 and 538; the last ends at 545, inside the cabin's edge
    // at 550.
    for (double x = 496; x < 548; x += 14)
        shape(canvas, rect(x, 181, x + 7, 187), kSky, kDetail);
    shape(canvas, {{570, 262}, {616, 262}, {609, 271}, {577, 271}}, kWhite);
    shape(canvas, {{594, 260}, {594, 222}, {620, 260}}, kWhite);
    shape(canvas, {{590, 260}, {590, 228}, {572, 260}}, kRed);
    // The rocky point: cliff, boulders, the grass on top.
    shape(canvas,
          {{0, 170},
           {60, 160},
           {150, 172},
           {270, 176},
           {330, 220},
           {390, 276},
           {350, 300},
           {280, 337},
           {0, 337}},
          kRock);
    // The .0 makes each x a double, since a computed int inside braces would be a narrowing
    // conversion.
    for (int i = 0; i < 6; ++i)
        line(canvas,
             bezier({40.0 + i * 45, 200}, {50.0 + i * 45, 240}, {30.0 + i * 45, 280}, {45.0 + i * 45, 330}));
    for (int i = 0; i < 9; ++i) {
        // i % 5 and i / 5 lay out a row of five and a row of four, at y 226 and 288 before the
        // offset.
        const double x = 40 + (i % 5) * 62 + dice.range(-8, 8), y = 226 + (i / 5) * 62 + dice.range(-6, 6);
        // The limit moves left lower down: x below 319.6 at y 226, below 294.8 at y 288. The size
        // is drawn before the call, ahead of the boulder's own draws.
        if (x < 330 - (y - 200) * 0.4)
            boulder(canvas, dice, x, y, dice.range(18, 26), i % 2 ? kRockLight : kHouse);
    }
    // Repeats the cliff's first four points so that the turf follows its upper edge; keep both
    // lists in step.
    shape(canvas, {{0, 170}, {60, 160}, {150, 172}, {270, 176}, {292, 194}, {170, 198}, {0, 192}}, kGrass);
    for (int i = 0; i < 9; ++i)
        grass_tuft(canvas, dice, 16 + i * 30, 192, 14);
    // Surf breaking against the rocks, in clumps of foam with spray.
    for (auto [x, y, r] : {std::tuple{348.0, 236.0, 13.0},
                           {376.0, 262.0, 15.0},
                           {396.0, 286.0, 12.0},
                           {362.0, 306.0, 14.0},
                           {318.0, 326.0, 12.0}}) {
        // The two smaller discs are offset by less than the sum of the radii, so each clump holds
        // together at any r.
        blob(canvas, {{x, y, r}, {x + r, y + r * 0.4, r * 0.7}, {x - r * 0.3, y + r * 0.8, r * 0.6}}, kFoam);
        shape(canvas, circle(x + r * 1.6, y - r * 0.6, 5), kFoam, kDetail);
    }
    // The keeper's cottage.
    shape(canvas, rect(40, 130, 116, 176), kHouse);
    shape(canvas, {{32, 132}, {78, 100}, {124, 132}}, kRoof);
    shape(canvas, rect(54, 144, 72, 160), kBeam);
    line(canvas, 63, 144, 63, 160);
    shape(canvas, rect(90, 148, 106, 176), kRock);
    // The roof's slope runs from about 112.5 to 119.5 under the chimney, so a bottom at 120 leaves
    // no gap.
    shape(canvas, rect(96, 104, 106, 120), kRoof);
    // The tower: red and white bands, door, window, gallery, lamp room and cap.
    const double base = 186, top = 88, x = 230;
    for (int i = 0; i < 5; ++i) {
        const double y0 = top + (base - top) * i / 5, y1 = top + (base - top) * (i + 1) / 5;
        // The half width grows from 16 to 28, and each band's lower width is the next one's upper.
        // 12 * i is an int, so 5.0 is needed to keep the fraction: band 0 widens from 16 to 18.4.
        const double w0 = 16 + 12 * i / 5.0, w1 = 16 + 12 * (i + 1) / 5.0;
        shape(canvas, {{x - w0, y0}, {x + w0, y0}, {x + w1, y1}, {x - w1, y1}}, i % 2 ? kWhite : kRed);
    }
    shape(canvas, joined(arc(x, 170, 8, 8, 180, 360), Path{{x + 8, base}, {x - 8, base}}), kRock);
    shape(canvas, rect(x - 6, 118, x + 6, 132), kBeam);
    shape(canvas, rect(x - 26, 80, x + 26, 88), kRockLight);
    // Posts stand at 208, 219, 230, 241 and 252; the step is exact in double, so <= includes the
    // last.
    for (double px = x - 22; px <= x + 22; px += 11)
        line(canvas, px, 72, px, 80);
    line(canvas, x - 26, 72, x + 26, 72);
    // Painted after the railing, so the middle posts and that part of the rail lie behind the lamp
    // room.
    shape(canvas, rect(x - 15, 50, x + 15, 80), kBeam);
    line(canvas, x, 50, x, 80, 3);
    shape(canvas, {{x - 20, 50}, {x, 28}, {x + 20, 50}}, kRed);
    line(canvas, x, 28, x, 18, 3);
}
