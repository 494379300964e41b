/*
 * Builds the icon's shape list once and draws it on a canvas. List order is painting order: the
 * landscape comes first, then the tile seams, then the banner and its letter on top. Coordinates
 * are units of the `icon_side` square, with y growing downward.
 */
#include "icon_art.h"

#include "draw.h"
#include "letters.h"
#include "scenery.h"

namespace {

// The title picture's colours.
constexpr Rgb kSkyHigh = ega(1, 1, 3), kSkyLow = ega(1, 2, 3), kSun = ega(3, 3, 1), kGlow = ega(3, 2, 0);
constexpr Rgb kPeak = ega(2, 1, 2), kSnow = ega(3, 3, 3), kMeadow = ega(0, 2, 0), kGrass = ega(1, 3, 1);
constexpr Rgb kSea = ega(0, 1, 2), kBand = ega(3, 3, 2), kLetter = ega(3, 0, 0);

// Outlines are thicker than the title's: the icon is mostly seen small.
constexpr double kIconOutline = 6, kSeam = 5;

std::vector<IconShape> make_shapes() {
    std::vector<IconShape> s;
    const auto add = [&](std::vector<Path> contours, Rgb colour, double width = kIconOutline) {
        s.push_back({std::move(contours), true, colour, width});
    };
    const double n = icon_side;
    add({rect(0, 0, n, 70)}, kSkyHigh);
    add({rect(0, 70, n, 170)}, kSkyLow);
    add({circle(250, 62, 46)}, kGlow);
    add({circle(250, 62, 26)}, kSun);
    // The foot at y = 175 reaches below the meadow's upper edge, so the meadow painted later
    // leaves no gap.
    add({{{0, 160}, {50, 100}, {110, 40}, {170, 110}, {215, 80}, {260, 120}, {n, 150}, {n, 175}, {0, 175}}},
        kPeak);
    add({{{82, 68}, {110, 40}, {136, 66}, {122, 62}, {110, 74}, {96, 62}}}, kSnow);
    // Each row starts at the point where the row before it ended; move one end and the next start
    // must move too.
    add({curve_shape({{{0, 165}, {90, 140}, {220, 185}, {n, 150}},
                      {{n, 150}, {n, 200}, {n, 240}, {n, 250}},
                      {{n, 250}, {200, 250}, {100, 250}, {0, 250}}})},
        kMeadow);
    // The grass runs down to 255, and the sea, painted next from 250, hides its lower edge.
    add({curve_shape({{{0, 215}, {110, 190}, {220, 230}, {n, 205}},
                      {{n, 205}, {n, 230}, {n, 250}, {n, 255}},
                      {{n, 255}, {200, 255}, {100, 255}, {0, 255}}})},
        kGrass);
    add({rect(0, 250, n, n)}, kSea);
    // Four by four tiles, the seams slightly out of line as between mosaic stones.
    for (int i = 1; i < 4; ++i) {
        // The seams cross the middle at 80, 160 and 240. For i = 1 the upright one runs from x =
        // 83 at the top through 80 to 77 at the bottom; for i = 2 the lean is reversed.
        const double at = i * n / 4;
        s.push_back(
            {{{{at + (i % 2 ? 3 : -3), 0}, {at, n / 2}, {at + (i % 2 ? -3 : 3), n}}}, false, {}, kSeam});
        s.push_back(
            {{{{0, at + (i % 2 ? -3 : 3)}, {n / 2, at}, {n, at + (i % 2 ? 3 : -3)}}}, false, {}, kSeam});
    }
    // The banner with pointed ends and the title's first letter on it.
    const double top = 88, bottom = 232;
    add({{{64, top},
          {256, top},
          {284, (top + bottom) / 2},
          {256, bottom},
          {64, bottom},
          {36, (top + bottom) / 2}}},
        kBand);
    const double unit = 17.5;
    // Centres a box of 5 by 7 units: (320 - 87.5) / 2 = 116.25 across and (320 - 122.5) / 2 =
    // 98.75 down.
    add(letter('T', (n - 5 * unit) / 2, (top + bottom - 7 * unit) / 2, unit), kLetter, kIconOutline);
    return s;
}

}  // namespace

const std::vector<IconShape>& icon_shapes() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<IconShape> shapes = make_shapes();
    return shapes;
}

void draw_icon(Canvas& canvas) {
    for (const IconShape& shape : icon_shapes()) {
        // The leading `::` is needed because the loop variable hides the function of the same
        // name.
        if (shape.filled) {
            ::shape(canvas, shape.contours, shape.colour, shape.width);
        } else {
            line(canvas, shape.contours[0], shape.width);
        }
    }
}
