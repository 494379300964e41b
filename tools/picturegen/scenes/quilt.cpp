// A patchwork quilt: blocks of four-patches, stars, log cabins and diamonds, each in its own colours, with
// stitching.
#include "draw.h"

namespace {
constexpr Rgb kColours[] = {ega(3, 0, 0), ega(0, 0, 2), ega(3, 3, 0), ega(0, 2, 0),
                            ega(2, 0, 2), ega(0, 3, 3), ega(3, 1, 0), ega(3, 2, 3),
                            ega(1, 3, 1), ega(3, 3, 2), ega(1, 1, 3), ega(2, 1, 0)};
// Must equal the number of entries in kColours, since the block colours are indexed modulo it; a
// larger value would read past the end.
constexpr int kColourCount = 12;

// Fills the square with b, then lays a on two opposite quarters, so the other two stay b.
void four_patch(Canvas& canvas, double x, double y, double s, Rgb a, Rgb b) {
    const double h = s / 2;
    shape(canvas, rect(x, y, x + s, y + s), b);
    shape(canvas, rect(x, y, x + h, y + h), a);
    shape(canvas, rect(x + h, y + h, x + s, y + s), a);
}

void star_block(Canvas& canvas, double x, double y, double s, Rgb a, Rgb b) {
    shape(canvas, rect(x, y, x + s, y + s), b);
    shape(canvas, star(x + s / 2, y + s / 2, s * 0.46, s * 0.2, 8, 0), a);
    shape(canvas, rect(x + s * 0.42, y + s * 0.42, x + s * 0.58, y + s * 0.58), b, kDetail);
}

// Nests three squares from the outside in, each covering the middle of the last: for s = 66 the
// insets are 0, 11 and 22, coloured b, a, b.
void log_cabin(Canvas& canvas, double x, double y, double s, Rgb a, Rgb b) {
    for (int k = 0; k < 3; ++k) {
        const double d = k * s / 6;
        shape(canvas, rect(x + d, y + d, x + s - d, y + s - d), k % 2 ? a : b);
    }
    line(canvas, x + s / 2, y, x + s / 2, y + s / 6);
    line(canvas, x, y + s / 2, x + s / 6, y + s / 2);
}

void diamond(Canvas& canvas, double x, double y, double s, Rgb a, Rgb b) {
    shape(canvas, rect(x, y, x + s, y + s), b);
    shape(canvas, {{x + s / 2, y + 4}, {x + s - 4, y + s / 2}, {x + s / 2, y + s - 4}, {x + 4, y + s / 2}},
          a);
    shape(canvas, circle(x + s / 2, y + s / 2, s * 0.12), b, kDetail);
}
}  // namespace

void draw_quilt(Canvas& canvas) {
    // Blocks of 70 x 70 in a 9 x 5 layout, with a border; a block's design and colours vary by position.
    const double s = 66, ox = 23, oy = 4;
    // Nine blocks of 66 span x 23 to 617 and five span y 4 to 334; what remains of this backing is
    // the border.
    shape(canvas, rect(0, 0, 639, 337), kColours[11]);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 9; ++c) {
            const double x = ox + c * s, y = oy + r * s;
            const Rgb a = kColours[(r * 5 + c * 7) % kColourCount];
            Rgb b = kColours[(r * 3 + c * 2 + 5) % kColourCount];
            // At r = 0, c = 1 both indexes are 7, which would leave the pattern invisible, so b
            // moves on to 8.
            if (a == b) b = kColours[(r * 3 + c * 2 + 6) % kColourCount];
            // The c * 2 makes a row alternate between two designs: row 0 has remainders 0 and 2,
            // row 1 has 1 and 3.
            switch ((r + c * 2) % 4) {
                case 0:
                    four_patch(canvas, x, y, s, a, b);
                    break;
                case 1:
                    star_block(canvas, x, y, s, a, b);
                    break;
                case 2:
                    log_cabin(canvas, x, y, s, a, b);
                    break;
                default:
                    diamond(canvas, x, y, s, a, b);
                    break;
            }
        }
    }
    // The stitches stay in the side borders, clear of the blocks' outer edges at 23 and 617.
    for (double y = 10; y < 330; y += 24) {
        line(canvas, 6, y, 16, y + 12);
        line(canvas, 624, y, 634, y + 12);
    }
}
