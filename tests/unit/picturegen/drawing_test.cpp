// The drawing primitives the scenes are built from: what they cover, and what they leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw.h"
#include "letters.h"
#include "scenery.h"

namespace {

constexpr Rgb kRed = ega(3, 0, 0);

long count(const Canvas& canvas, Rgb colour) {
    long n = 0;
    for (const Rgb& p : canvas.pixels)
        n += p == colour;
    return n;
}

TEST(Fill, RectangleCoversThePixelsWhoseCentresItHolds) {
    struct Case {
        double x0, y0, x1, y1;
        int first_x, first_y, last_x, last_y;
    };
    const Case cases[] = {
        {10, 10, 20, 15, 10, 10, 19, 14},          // whole-pixel edges
        {10.4, 10.6, 20.6, 15.4, 10, 11, 20, 14},  // edges across pixels: centres decide
        {-5, -5, 3, 2, 0, 0, 2, 1},                // clipped at the canvas edge
        {630, 330, 700, 400, 630, 330, 639, 337},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        fill(canvas, {rect(c.x0, c.y0, c.x1, c.y1)}, kRed);
        for (int y = 0; y < Canvas::kHeight; ++y)
            for (int x = 0; x < Canvas::kWidth; ++x) {
                const bool inside = x >= c.first_x && x <= c.last_x && y >= c.first_y && y <= c.last_y;
                ASSERT_EQ(canvas.at(x, y) == kRed, inside) << x << "," << y << " for " << c.x0 << "," << c.y0;
            }
    }
}

TEST(Fill, HolesAndDiscs) {
    Canvas ring;
    fill(ring, {circle(300, 160, 60), circle(300, 160, 30)}, kRed);
    EXPECT_FALSE(ring.at(300, 160) == kRed);  // the hole stays empty
    EXPECT_TRUE(ring.at(345, 160) == kRed);
    const double area = std::numbers::pi * (60 * 60 - 30 * 30);
    EXPECT_NEAR(static_cast<double>(count(ring, kRed)), area, area * 0.02);
}

TEST(Stroke, WidthAndRoundEnds) {
    for (double width : {2.0, 3.0, 5.0}) {
        Canvas canvas;
        // Centred on a pixel row for odd widths, between two rows for even ones.
        const double y0 = 100 + (static_cast<int>(width) % 2 ? 0.5 : 0.0);
        stroke(canvas, {{100, y0}, {200, y0}}, false, width, kRed);
        int rows = 0;
        for (int y = 90; y < 110; ++y)
            rows += canvas.at(150, y) == kRed;
        EXPECT_EQ(rows, static_cast<int>(width)) << width;
        EXPECT_TRUE(canvas.at(100, 100) == kRed);                             // the end itself
        EXPECT_FALSE(canvas.at(100 - static_cast<int>(width), 100) == kRed);  // but no further than the cap
    }
}

TEST(Stroke, ClosedPathJoinsItsEnds) {
    Canvas open_path, closed_path;
    const Path triangle{{100, 100}, {200, 100}, {150, 180}};
    stroke(open_path, triangle, false, 3, kRed);
    stroke(closed_path, triangle, true, 3, kRed);
    EXPECT_FALSE(open_path.at(125, 140) == kRed);  // on the edge from the last point back to the first
    EXPECT_TRUE(closed_path.at(125, 140) == kRed);
}

TEST(Shape, OutlineSealsTheFill) {
    Canvas canvas;
    shape(canvas, circle(320, 170, 40), kRed);
    // Walking out from the centre, the red ends on black before the white paper starts.
    for (int angle = 0; angle < 360; angle += 15) {
        const double a = angle * std::numbers::pi / 180;
        bool met_ink = false;
        for (double r = 0; r < 60; r += 0.5) {
            const Rgb p =
                canvas.at(static_cast<int>(320 + r * std::cos(a)), static_cast<int>(170 + r * std::sin(a)));
            if (p == kInk) met_ink = true;
            if (!(p == kInk) && !(p == kRed)) {
                EXPECT_TRUE(met_ink) << angle;
                break;
            }
        }
    }
}

TEST(Crescent, LiesInTheFirstDiscAndOutsideTheSecond) {
    struct Case {
        double r, dx, dy, r2;
    };
    const Case cases[] = {{30, 14, -8, 26}, {40, -20, 0, 36}, {25, 0, 12, 25}};
    for (const Case& c : cases) {
        Canvas canvas;
        fill(canvas, {crescent(200, 150, c.r, c.dx, c.dy, c.r2)}, kRed);
        long inside_second = 0, red = 0;
        for (int y = 0; y < Canvas::kHeight; ++y)
            for (int x = 0; x < Canvas::kWidth; ++x) {
                if (!(canvas.at(x, y) == kRed)) continue;
                ++red;
                const double px = x + 0.5, py = y + 0.5;
                EXPECT_LE(std::hypot(px - 200, py - 150), c.r + 1.0);
                inside_second += std::hypot(px - 200 - c.dx, py - 150 - c.dy) < c.r2 - 1.0;
            }
        EXPECT_EQ(inside_second, 0);
        EXPECT_GT(red, 50);
    }
}

TEST(Letters, EveryLetterOfTheTitleHasAShape) {
    for (char c : std::string("TESSARO"))
        EXPECT_FALSE(letter(c, 10, 10, 10).empty()) << c;
    EXPECT_TRUE(letter('Q', 10, 10, 10).empty());
}

}  // namespace
