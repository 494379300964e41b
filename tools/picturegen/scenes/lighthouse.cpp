// A lighthouse on a rocky point, its beam over a stormy evening sea with gulls and a ship.
#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kSky = ega(1, 1, 2), kSkyLight = ega(2, 1, 3), kBeam = ega(3, 3, 1), kCloud = ega(2, 2, 3);
constexpr Rgb kSea = ega(0, 1, 2), kFoam = ega(3, 3, 3), kRock = ega(2, 1, 1), kRockLight = ega(2, 2, 2);
constexpr Rgb kRed = ega(3, 0, 0), kWhite = ega(3, 3, 3), kGrass = ega(1, 2, 0), kHouse = ega(3, 2, 1);
constexpr Rgb kRoof = ega(2, 0, 0), kWave = ega(0, 2, 3);
}  // namespace

void draw_lighthouse(Canvas& canvas) {
    Dice dice(23);
    for (int band = 0; band < 4; ++band)
        shape(canvas, rect(0, band * 50, 639, band * 50 + 50), band % 2 ? kSky : kSkyLight);
    flock(canvas, dice, 20, 100, 620, 180, 14);
    flock(canvas, dice, 350, 110, 500, 145, 3);
    for (int i = 0; i < 8; ++i)
        cloud(canvas, dice, 30 + i * 85 + dice.range(-10, 10), 20 + (i % 3) * 28, 64, kCloud);
    // The beams from the lamp.
    shape(canvas, {{200, 72}, {639, 20}, {639, 110}}, kBeam);
    shape(canvas, {{200, 72}, {0, 40}, {0, 95}}, kBeam);
    for (int i = 0; i < 5; ++i)
        bird(canvas, 300 + i * 60, 58 + dice.range(-6, 10), 18);
    // Sea in bands of swell, each with crests.
    for (int band = 0; band < 6; ++band) {
        const double y = 200 + band * 23;
        shape(canvas, rect(0, y, 639, y + 23), band % 2 ? kSea : kWave);
        waves(canvas, (band % 2) * 15 + dice.range(0, 10), 639, y + 6, 34 + band * 4, 4);
    }
    // A steamer far out.
    shape(canvas, {{470, 190}, {570, 190}, {558, 204}, {482, 204}}, kRoof);
    shape(canvas, rect(490, 178, 550, 190), kWhite);
    shape(canvas, rect(512, 160, 524, 178), kRed);
    blob(canvas, {{530, 146, 9}, {548, 138, 11}, {570, 132, 9}}, kCloud);
    for (double x = 496; x < 548; x += 14)
        shape(canvas, rect(x, 181, x + 7, 187), kSky, kDetail);
    // The rocky point and its grass top.
    shape(canvas,
          {{0, 160},
           {60, 150},
           {150, 165},
           {250, 170},
           {320, 220},
           {380, 280},
           {330, 300},
           {260, 337},
           {0, 337}},
          kRock);
    shape(canvas, {{0, 160}, {60, 150}, {150, 165}, {250, 170}, {280, 190}, {170, 192}, {0, 186}}, kGrass);
    for (int i = 0; i < 10; ++i) {
        const double x = 40 + i * 30 + dice.range(-5, 5), y = 215 + (i % 4) * 28;
        if (x < 330 - (y - 200) * 0.3) shape(canvas, ellipse(x, y, 16, 10), kRockLight);
    }
    for (int i = 0; i < 8; ++i)
        grass_tuft(canvas, dice, 20 + i * 32, 184, 14);
    // Surf where the sea meets the rocks.
    for (int i = 0; i < 6; ++i)
        blob(canvas, {{330 + i * 12.0, 300 - i * 14.0, 10}, {340 + i * 12.0, 306 - i * 14.0, 8}}, kFoam);
    // The keeper's cottage.
    shape(canvas, rect(40, 126, 110, 170), kHouse);
    shape(canvas, {{32, 128}, {75, 98}, {118, 128}}, kRoof);
    shape(canvas, rect(56, 140, 72, 156), kBeam);
    shape(canvas, rect(86, 144, 100, 170), kRock);
    // The tower: red and white bands, gallery, lamp room and cap.
    const double base = 178, top = 92;
    for (int i = 0; i < 4; ++i) {
        const double y0 = top + (base - top) * i / 4, y1 = top + (base - top) * (i + 1) / 4;
        const double w0 = 14 + 10 * i / 4.0, w1 = 14 + 10 * (i + 1) / 4.0;
        shape(canvas, {{200 - w0, y0}, {200 + w0, y0}, {200 + w1, y1}, {200 - w1, y1}},
              i % 2 ? kWhite : kRed);
    }
    shape(canvas, rect(193, 150, 207, 172), kSky);
    shape(canvas, rect(195, 112, 205, 124), kBeam);
    shape(canvas, rect(178, 84, 222, 92), kRockLight);
    shape(canvas, rect(186, 62, 214, 84), kBeam);
    line(canvas, 200, 62, 200, 84, 3);
    shape(canvas, {{182, 62}, {200, 42}, {218, 62}}, kRed);
}
