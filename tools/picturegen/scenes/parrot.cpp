// A scarlet macaw on a jungle branch among big leaves, hanging vines, flowers and a waterfall behind.
#include "draw.h"
#include "scenery.h"

namespace {
// The arguments to ega are red, green and blue levels, here between 0 and 3. Painting runs from
// back to front, so a shape hides what earlier calls drew beneath it, and moving a block changes
// what shows.
constexpr Rgb kJungle = ega(1, 3, 1), kLeaf = ega(0, 1, 0), kLeafLight = ega(0, 2, 0), kFall = ega(2, 3, 3);
constexpr Rgb kRed = ega(3, 0, 0), kYellow = ega(3, 3, 0), kBlue = ega(0, 0, 3), kWhite = ega(3, 3, 3);
constexpr Rgb kBranch = ega(2, 1, 0), kFlower = ega(3, 1, 3), kOrange = ega(3, 2, 0), kRock = ega(2, 2, 2);
constexpr Rgb kSky = ega(1, 2, 3), kBeak = ega(1, 1, 1);

// A broad leaf from its stalk at (x, y) pointing along angle, with a midrib and side veins.
void big_leaf(Canvas& canvas, double x, double y, double len, double angle, Rgb colour) {
    // Each row holds a start, two control points and an end. The first curve runs from stalk to
    // tip and the second back along the other side, so the outline closes. It is built lying along
    // +x and turned afterwards.
    const Path outline = curve_shape(
        {{{x, y}, {x + len * 0.3, y - len * 0.35}, {x + len * 0.8, y - len * 0.25}, {x + len, y}},
         {{x + len, y}, {x + len * 0.8, y + len * 0.25}, {x + len * 0.3, y + len * 0.35}, {x, y}}});
    shape(canvas, rotated(outline, x, y, angle), colour);
    line(canvas, rotated(Path{{x + 4, y}, {x + len - 8, y}}, x, y, angle));
    // Veins slant towards the tip: with len 100 the first pair leaves the midrib at 25 and ends at
    // 35, 16 to either side.
    for (double t = 0.25; t < 0.85; t += 0.15) {
        line(canvas, rotated(Path{{x + len * t, y}, {x + len * (t + 0.1), y - len * 0.16}}, x, y, angle));
        line(canvas, rotated(Path{{x + len * t, y}, {x + len * (t + 0.1), y + len * 0.16}}, x, y, angle));
    }
}
}  // namespace

void draw_parrot(Canvas& canvas) {
    // A fixed start value makes the picture repeatable. The rolls are taken in sequence, so an
    // added or removed roll shifts everything random after it.
    Dice dice(173);
    shape(canvas, rect(0, 0, 639, 337), kJungle);
    shape(canvas, rect(380, 0, 520, 337), kSky);
    flock(canvas, dice, 385, 10, 515, 60, 3);
    // The waterfall over rocks, with spray.
    shape(canvas, {{420, 40}, {500, 40}, {510, 300}, {410, 300}}, kFall);
    for (int k = 0; k < 7; ++k)
        line(canvas, bezier({428 + k * 11.0, 44}, {426 + k * 12.0, 120}, {422 + k * 13.0, 200},
                            {420 + k * 13.0, 290}));
    shape(canvas, {{380, 0}, {520, 0}, {520, 44}, {470, 34}, {430, 46}, {380, 30}}, kRock);
    // Centres 18 apart with radius 12 make the puffs overlap. The rocks drawn next cover their
    // lower part.
    for (int k = 0; k < 6; ++k)
        blob(canvas, {{414 + k * 18.0, 300 - (k % 2) * 6.0, 12}}, kWhite);
    shape(canvas, {{380, 300}, {420, 290}, {500, 296}, {520, 310}, {520, 337}, {380, 337}}, kRock);
    // Vines with small leaves.
    for (int v = 0; v < 6; ++v) {
        const double x = 30 + v * 110 + dice.range(-10, 10);
        line(canvas, bezier({x, 0}, {x + 20, 80}, {x - 20, 160}, {x + 10, 240}), 3);
        for (int k = 1; k < 6; ++k) {
            const double y = k * 40.0, lx = x + (k % 2 ? 8 : -8);
            // The leaf turns about its attachment beside the vine, not its own centre; odd and
            // even k mirror both offset and angle.
            shape(canvas, rotated(ellipse(lx + (k % 2 ? 8 : -8), y, 12, 6), lx, y, k % 2 ? 30 : -30),
                  k % 2 ? kLeafLight : kLeaf, kDetail);
        }
    }
    // Big leaves round the edges, flowers among them.
    for (int i = 0; i < 10; ++i) {
        const double x = dice.range(0, 60), len = dice.range(90, 140), angle = dice.range(-40, 40);
        big_leaf(canvas, x, 20 + i * 34, len, angle, i % 2 ? kLeaf : kLeafLight);
    }
    for (int i = 0; i < 10; ++i) {
        const double x = 639 - dice.range(0, 40), len = dice.range(90, 130),
                     angle = 180 + dice.range(-40, 40);
        big_leaf(canvas, x, 20 + i * 34, len, angle, i % 2 ? kLeafLight : kLeaf);
    }
    for (int i = 0; i < 6; ++i) {
        // Angle -90 points up because y grows downwards, so these leaves rise from the bottom
        // edge.
        const double len = dice.range(70, 100), angle = -90 + dice.range(-35, 35);
        big_leaf(canvas, 100 + i * 90, 337, len, angle, i % 2 ? kLeaf : kLeafLight);
    }
    for (int i = 0; i < 7; ++i) {
        const double x = 60 + i * 85 + dice.range(-15, 15), y = 60 + (i % 3) * 100 + dice.range(-10, 10);
        std::vector<Disc> petals;
        for (int k = 0; k < 5; ++k) {
            // Inner and outer radius are both 10, so the petals sit on one circle, and i * 13.0
            // turns each flower differently. Petals of radius 8 come within 2 of the middle, where
            // the yellow disc of radius 6 then covers them.
            const Pt p = star(x, y, 10, 10, 5, i * 13.0)[k];
            petals.push_back({p.x, p.y, 8});
        }
        blob(canvas, petals, i % 2 ? kFlower : kOrange);
        shape(canvas, circle(x, y, 6), kYellow, kDetail);
    }
    // The branch.
    shape(canvas,
          curve_shape({{{0, 250}, {200, 236}, {400, 262}, {639, 226}},
                       {{639, 226}, {639, 236}, {639, 244}, {639, 250}},
                       {{639, 250}, {400, 282}, {200, 258}, {0, 272}}}),
          kBranch);
    for (double x = 30; x < 620; x += 60)
        line(canvas, arc(x, 254, 12, 4, 200, 340));
    // The macaw: tail, body, wing with yellow and blue bands, head, white face, beak, eye, feet.
    const double px = 250, py = 150;
    // Bird parts are offsets from (px, py), but the tail ends at the fixed bottom edge and the
    // branch does not move with them. The tail starts at y 220 and the body reaches 242, so the
    // body hides the tail's top.
    shape(canvas, {{px - 10, py + 70}, {px + 20, py + 70}, {px + 40, 337}, {px + 6, 337}}, kBlue);
    shape(canvas, {{px - 2, py + 70}, {px + 14, py + 70}, {px + 24, 337}, {px + 12, 337}}, kRed, kDetail);
    shape(canvas, ellipse(px, py + 30, 40, 62), kRed);
    // The wing: red coverts, a yellow band, long blue flight feathers reaching the tail.
    shape(canvas,
          curve_shape({{{px + 16, py + 50}, {px + 62, py + 50}, {px + 66, py + 110}, {px + 46, py + 150}},
                       {{px + 46, py + 150}, {px + 30, py + 120}, {px + 14, py + 90}, {px + 16, py + 50}}}),
          kBlue);
    for (int k = 0; k < 3; ++k)
        line(canvas, bezier({px + 24 + k * 10, py + 62}, {px + 30 + k * 10, py + 90},
                            {px + 34 + k * 8, py + 110}, {px + 38 + k * 5, py + 128}));
    // This reaches down to py + 62 while the blue begins at py + 50, so the overlap hides the blue
    // shape's upper edge.
    shape(canvas,
          curve_shape({{{px + 6, py - 14}, {px + 56, py}, {px + 66, py + 40}, {px + 60, py + 62}},
                       {{px + 60, py + 62}, {px + 40, py + 58}, {px + 18, py + 56}, {px + 10, py + 40}},
                       {{px + 10, py + 40}, {px + 4, py + 20}, {px + 2, py}, {px + 6, py - 14}}}),
          kRed);
    shape(canvas,
          curve_shape({{{px + 12, py + 22}, {px + 34, py + 20}, {px + 56, py + 30}, {px + 62, py + 50}},
                       {{px + 62, py + 50}, {px + 44, py + 46}, {px + 24, py + 46}, {px + 12, py + 38}}}),
          kYellow);
    for (int k = 0; k < 3; ++k)
        line(canvas, arc(px + 24 + k * 12, py + 8, 6, 5, 20, 160));
    shape(canvas, circle(px - 6, py - 40, 30), kRed);
    shape(canvas, ellipse(px - 14, py - 38, 16, 14), kWhite);
    for (int k = 0; k < 3; ++k)
        line(canvas, px - 26 + k * 6, py - 42 + k * 3, px - 20 + k * 6, py - 40 + k * 3);
    shape(canvas, circle(px - 10, py - 42, 6), kYellow, kDetail);
    // The second curve stops at (px - 30, py - 28), short of the start; filling closes that side,
    // which lies on the head.
    shape(canvas,
          curve_shape({{{px - 34, py - 50}, {px - 60, py - 52}, {px - 66, py - 30}, {px - 54, py - 14}},
                       {{px - 54, py - 14}, {px - 52, py - 26}, {px - 44, py - 32}, {px - 30, py - 28}}}),
          kBeak);
    line(canvas, px - 36, py - 36, px - 50, py - 34, 2);
    // Drawn last so that the feet, y 236 to 250, lie over both body and branch.
    for (int k = 0; k < 2; ++k)
        shape(canvas, rect(px - 16 + k * 22, py + 86, px - 4 + k * 22, py + 100), kBeak, kDetail);
}
