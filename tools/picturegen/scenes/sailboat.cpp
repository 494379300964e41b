// A sailboat with striped sails on a bright sea, an island with palms, gulls and a sun over clouds.
#include "draw.h"
#include "scenery.h"

namespace {
constexpr Rgb kSky = ega(1, 2, 3), kSkyHigh = ega(2, 3, 3), kCloud = ega(3, 3, 3), kSun = ega(3, 3, 0);
constexpr Rgb kSea = ega(0, 1, 3), kSeaLight = ega(0, 2, 3), kSand = ega(3, 3, 1), kPalm = ega(0, 2, 0);
constexpr Rgb kTrunk = ega(2, 1, 0), kRed = ega(3, 0, 0), kWhite = ega(3, 3, 2), kHull = ega(0, 0, 2);
constexpr Rgb kOrange = ega(3, 2, 0), kBuoy = ega(3, 1, 2);

void palm(Canvas& canvas, double x, double base, double lean) {
    // The middle curve has its last three points in one place, which makes it a straight edge 8
    // wide across the top. The lean shifts the top while the foot stays at x.
    shape(canvas,
          curve_shape(
              {{{x - 6, base}, {x - 6, base - 40}, {x + lean - 4, base - 80}, {x + lean - 3, base - 100}},
               {{x + lean - 3, base - 100},
                {x + lean + 5, base - 100},
                {x + lean + 5, base - 100},
                {x + lean + 5, base - 100}},
               {{x + lean + 5, base - 100}, {x + lean + 4, base - 80}, {x + 6, base - 40}, {x + 6, base}}}),
          kTrunk);
    // Ring marks follow the lean in proportion to height: with lean 20, a ring 50 up would shift
    // by about 9.
    for (double y = base - 14; y > base - 96; y -= 12)
        line(canvas, x - 5 + lean * (base - y) / 110, y, x + 5 + lean * (base - y) / 110, y + 3);
    const double tx = x + lean, ty = base - 100;
    for (int k = 0; k < 5; ++k) {
        const double a = -170 + k * 40;
        // Two shallow arcs, one drawn left to right and one back, make a leaf shape whose root is
        // at the crown; turning it about (tx, ty) keeps it attached.
        const Path frond =
            rotated(joined(arc(tx + 30, ty + 6, 32, 14, 200, 340), arc(tx + 30, ty - 6, 32, 10, 20, 160)), tx,
                    ty, a + 90);
        shape(canvas, frond, kPalm);
    }
}
}  // namespace

void draw_sailboat(Canvas& canvas) {
    Dice dice(127);
    shape(canvas, rect(0, 0, 639, 70), kSkyHigh);
    shape(canvas, rect(0, 70, 639, 180), kSky);
    flock(canvas, dice, 10, 8, 630, 170, 16);
    flock(canvas, dice, 130, 4, 480, 34, 5);
    blob(canvas, {{540, 70, 40}}, kSun);
    for (int i = 0; i < 8; ++i)
        cloud(canvas, dice, 30 + i * 85 + dice.range(-10, 10), 30 + (i % 3) * 40, 64, kCloud);
    // Seven bands of 23 reach y 341, just past the bottom edge at 337, so no strip stays
    // unpainted.
    for (int band = 0; band < 7; ++band) {
        const double y = 180 + band * 23;
        shape(canvas, rect(0, y, 639, y + 23), band % 2 ? kSeaLight : kSea);
        waves(canvas, dice.range(0, 30), 639, y + 6, 30 + band * 6, 4);
    }
    // The island.
    shape(canvas, joined(arc(90, 200, 110, 40, 180, 360), Path{}), kSand);
    for (int i = 0; i < 5; ++i)
        shape(canvas, ellipse(30 + i * 34, 192 + (i % 2) * 4, 8, 4), kOrange, kDetail);
    // The feet stand on the sand, and the opposite leans bring the crowns to x 80 and 96.
    palm(canvas, 60, 190, 20);
    palm(canvas, 120, 192, -24);
    // The boat: hull with a stripe, mast, mainsail and jib in stripes, a pennant.
    const double bx = 360, wl = 280;
    shape(canvas, {{bx - 120, wl - 30}, {bx + 130, wl - 30}, {bx + 90, wl}, {bx - 96, wl}}, kHull);
    shape(canvas, {{bx - 112, wl - 24}, {bx + 121, wl - 24}, {bx + 116, wl - 17}, {bx - 106, wl - 17}},
          kWhite, kDetail);
    for (double x = bx - 70; x < bx + 90; x += 40)
        shape(canvas, circle(x, wl - 8, 4), kSeaLight, kDetail);
    line(canvas, bx, wl - 30, bx, 30, 4);
    // A strip's lower width is the next one's upper width, so the sail's edge stays straight: 8 at
    // the top, 31.1 after one strip, 123.5 at the deck. Five strips of 42 end exactly at y 250.
    for (int s = 0; s < 5; ++s) {
        const double y0 = 40 + s * 42, y1 = y0 + 42;
        const double w0 = 8 + (y0 - 40) * 0.55, w1 = 8 + (y1 - 40) * 0.55;
        shape(canvas, {{bx - 3, y0}, {bx - 3 - w0, y0}, {bx - 3 - w1, y1}, {bx - 3, y1}},
              s % 2 ? kWhite : kRed);
    }
    // The same taper on the other side of the mast, ending at y 240, 10 above the deck.
    for (int s = 0; s < 4; ++s) {
        const double y0 = 60 + s * 45, y1 = y0 + 45;
        const double w0 = 4 + (y0 - 60) * 0.6, w1 = 4 + (y1 - 60) * 0.6;
        shape(canvas, {{bx + 4, y0}, {bx + 4 + w0, y0}, {bx + 4 + w1, y1}, {bx + 4, y1}},
              s % 2 ? kOrange : kWhite);
    }
    shape(canvas, {{bx + 2, 30}, {bx + 34, 38}, {bx + 2, 46}}, kRed, kDetail);
    // A buoy, foam at the bow.
    shape(canvas, {{560, 300}, {580, 260}, {600, 300}}, kBuoy);
    shape(canvas, rect(566, 280, 594, 288), kWhite, kDetail);
    for (int i = 0; i < 5; ++i)
        blob(canvas, {{bx + 96 + i * 10.0, wl + 4 - i * 4.0, 7}}, kCloud);
    // Steps of 16 exceed the puff width of 12, so the wake breaks into separate dots, unlike the
    // overlapping foam at the bow.
    for (int i = 0; i < 6; ++i)
        blob(canvas, {{bx - 100 - i * 16.0, wl + 4, 6}}, kCloud);
}
