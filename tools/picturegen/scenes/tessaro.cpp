// The title picture: a landscape at sunset laid in mosaic stones, with the name on a banner across it.
#include <utility>

#include "draw.h"
#include "letters.h"
#include "scenery.h"

namespace {
constexpr Rgb kSkyHigh = ega(1, 1, 3), kSkyLow = ega(1, 2, 3), kSun = ega(3, 3, 1), kGlow = ega(3, 2, 0);
constexpr Rgb kPeak = ega(2, 1, 2), kSnow = ega(3, 3, 3), kMeadow = ega(0, 2, 0), kGrass = ega(1, 3, 1);
constexpr Rgb kSea = ega(0, 1, 2), kSurf = ega(0, 2, 3), kBand = ega(3, 3, 2);
// One colour per letter of the name, indexed by position; next-door entries differ so that
// neighbouring letters stand apart.
constexpr Rgb kLetters[] = {ega(3, 0, 0), ega(0, 0, 2), ega(2, 0, 2), ega(3, 2, 0),
                            ega(0, 0, 2), ega(3, 0, 0), ega(2, 0, 2)};

void landscape(Canvas& canvas) {
    shape(canvas, rect(0, 0, 639, 60), kSkyHigh);
    shape(canvas, rect(0, 60, 639, 170), kSkyLow);
    shape(canvas, circle(540, 60, 58), kGlow);
    shape(canvas, circle(540, 60, 34), kSun);
    shape(canvas,
          {{0, 170},
           {60, 110},
           {150, 40},
           {230, 100},
           {290, 70},
           {360, 30},
           {450, 120},
           {520, 100},
           {639, 150},
           {639, 175},
           {0, 175}},
          kPeak);
    // The cap shares its summit (150, 40) with the peak, and its outer corners lie on the slopes,
    // so moving the peak means moving the cap.
    shape(canvas, {{112, 70}, {150, 40}, {184, 66}, {166, 62}, {150, 76}, {134, 62}}, kSnow);
    shape(canvas, {{322, 62}, {360, 30}, {396, 66}, {376, 60}, {360, 74}, {342, 58}}, kSnow);
    shape(canvas,
          curve_shape({{{0, 160}, {160, 130}, {380, 180}, {639, 140}},
                       {{639, 140}, {639, 200}, {639, 260}, {639, 280}},
                       {{639, 280}, {400, 280}, {200, 280}, {0, 280}}}),
          kMeadow);
    shape(canvas,
          curve_shape({{{0, 230}, {200, 190}, {420, 250}, {639, 210}},
                       {{639, 210}, {639, 250}, {639, 270}, {639, 280}},
                       {{639, 280}, {400, 280}, {200, 280}, {0, 280}}}),
          kGrass);
    // Starts 4 above the hills' lower edge at 280, so no gap opens between land and water.
    shape(canvas, rect(0, 276, 639, 337), kSea);
    shape(canvas,
          curve_shape({{{0, 306}, {160, 290}, {400, 320}, {639, 300}},
                       {{639, 300}, {639, 320}, {639, 330}, {639, 337}},
                       {{639, 337}, {400, 337}, {200, 337}, {0, 337}}}),
          kSurf);
}

// Seams between the stones: a jittered grid of black lines over the whole landscape.
void mosaic_seams(Canvas& canvas, Dice& dice) {
    // Cells measure 32 by about 28.2. Jitter of up to 6 and 5 leaves neighbouring points at least
    // 20 and 18 apart, so the grid points keep their order.
    constexpr int cols = 20, rows = 12;
    constexpr double cw = 640.0 / cols, ch = 338.0 / rows;
    // Cell corners are stored, hence one more than the cells in each direction. Corners on an edge
    // keep that edge's coordinate, so the mosaic reaches the border.
    std::vector<std::vector<Pt>> grid(cols + 1, std::vector<Pt>(rows + 1));
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r <= rows; ++r)
            grid[c][r] = {c * cw + (c == 0 || c == cols ? 0 : dice.range(-6, 6)),
                          r * ch + (r == 0 || r == rows ? 0 : dice.range(-5, 5))};
    for (int c = 0; c <= cols; ++c) {
        Path seam;
        for (int r = 0; r <= rows; ++r)
            seam.push_back(grid[c][r]);
        line(canvas, seam, kOutline);
    }
    // Reuses the same corners as the upright seams, so the lines meet exactly.
    for (int r = 0; r <= rows; ++r) {
        Path seam;
        for (int c = 0; c <= cols; ++c)
            seam.push_back(grid[c][r]);
        line(canvas, seam, kOutline);
    }
}
}  // namespace

void draw_tessaro(Canvas& canvas) {
    Dice dice(7);
    landscape(canvas);
    mosaic_seams(canvas, dice);
    // The first entry names std::pair so that the list's type can be deduced; the bare braces then
    // convert to it. The birds come after the seams and so are not cut by them.
    for (auto [x, y] : {std::pair{40.0, 24.0}, {250.0, 20.0}, {280.0, 40.0}, {440.0, 26.0}, {80.0, 80.0}})
        bird(canvas, x, y, 24);
    // The name on a banner with pointed ends.
    const double top = 150, bottom = 254;
    shape(canvas,
          {{18, top},
           {622, top},
           {636, (top + bottom) / 2},
           {622, bottom},
           {18, bottom},
           {4, (top + bottom) / 2}},
          kBand);
    const char* name = "TESSARO";
    const double unit = 12.6, width = 5 * unit, gap = 16;
    // Centres the name: 7 letters of 63 and 6 gaps of 16 make 537, so x0 is 51.5. The counts here,
    // the loop limit and kLetters must change together with the name.
    const double x0 = (640 - (7 * width + 6 * gap)) / 2;
    for (int i = 0; i < 7; ++i) {
        const double x = x0 + i * (width + gap);
        shape(canvas, letter(name[i], x, top + 8, unit), kLetters[i]);
        // Stars sit in the middle of the gap before a letter, alternately high and low; the first
        // letter has no gap before it, so its star moves 14 further left.
        star_shape(canvas, x - gap / 2 - (i == 0 ? 14 : 0), top + 16 + (i % 2) * 72, 9, kGlow);
    }
    star_shape(canvas, 606, top + 16, 9, kGlow);
    star_shape(canvas, 606, bottom - 16, 9, kGlow);
}
