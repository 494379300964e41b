// Lines and rectangles: inclusive ends, the line styles, thickness and clipping.
#include <climits>
#include <cmath>

#include "graphics_fixture.h"

namespace {

// Draws lines and rectangles on a 640 x 350 screen and compares exact pixels with the expected
// ones. The fixture enters the mode and selects colour 7, so a 7 in the strings that row and
// column return is a lit pixel and a 0 is background. Those strings usually reach one pixel past
// the ends of a shape to catch overshoot, while count totals a colour over the screen to catch
// strays elsewhere. Tests that draw several shapes switch colour to count them apart.
class LineTest : public GraphicsTest {
  protected:
    // The colour is set after start, because entering a graphics mode resets the drawing settings.
    void SetUp() override {
        GraphicsTest::SetUp();
        start(VGA, VGAMED);
        setcolor(7);
    }
};

TEST_F(LineTest, SolidLinesIncludeBothEndsInEitherDirection) {
    line(10, 20, 14, 20);
    EXPECT_EQ(row(20, 9, 15), "0777770");
    line(30, 24, 30, 20);
    EXPECT_EQ(column(30, 19, 25), "0777770");
    line(40, 40, 40, 40);
    EXPECT_EQ(row(40, 39, 41), "070");
    // The three lines do not touch, so their lengths simply add up; a larger total would mean
    // stray pixels outside the strips read above.
    EXPECT_EQ(count(7), 5 + 5 + 1);
}

TEST_F(LineTest, DiagonalsAndSteepLinesHaveOnePixelPerStepOfTheLongerAxis) {
    line(100, 100, 110, 110);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(getpixel(100 + i, 100 + i), 7u) << i;
    EXPECT_EQ(count(7), 11);

    setcolor(2);
    line(200, 10, 203, 30);  // steep: 21 rows, one pixel each, x rounded to the nearest
    for (int y = 10; y <= 30; ++y) {
        int lit = 0;
        // The line spans x = 200 to 203; one more column on each side catches a pixel rounded too
        // far.
        for (int x = 199; x <= 204; ++x) {
            if (getpixel(x, y) == 2u) {
                ++lit;
                // The ideal x is 200 + (y - 10) * 3 / 20. Multiplied by 20, half a pixel becomes
                // 10. At y = 14 the ideal offset is 0.6, so x = 201 passes with 8 and x = 200
                // fails with 12. At y = 20 the offset is 1.5 and either neighbour passes.
                EXPECT_LE(std::abs((x - 200) * 20.0 - (y - 10) * 3.0), 10.0) << x << "," << y;
            }
        }
        EXPECT_EQ(lit, 1) << y;
    }
    EXPECT_EQ(getpixel(200, 10), 2u);
    EXPECT_EQ(getpixel(203, 30), 2u);
}

// The dashed style: five pixels on, three off, restarting at the first point of every line.
TEST_F(LineTest, DashedPatternIsFiveOnThreeOffFromEachLinesStart) {
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    line(0, 10, 19, 10);
    EXPECT_EQ(row(10, 0, 20), "777770007777700077770");
    line(20, 12, 1, 12);  // drawn right to left: the pattern starts at x = 20
    EXPECT_EQ(row(12, 0, 20), "077770007777700077777");
    line(50, 0, 50, 9);
    EXPECT_EQ(column(50, 0, 10), "77777000770");
}

TEST_F(LineTest, LineStylesAndTheUserPattern) {
    struct Style {
        int style;
        // Read from the high bit down, one bit per pixel: the low 16 bits of 0x1F0A5 are F0A5,
        // giving four lit, four dark, then 7070 and 0707.
        unsigned pattern;
        const char* first16;
    };
    const Style styles[] = {
        {SOLID_LINE, 0, "7777777777777777"},
        {DOTTED_LINE, 0, "7700770077007700"},
        {CENTER_LINE, 0, "7777770007777000"},
        {DASHED_LINE, 0, "7777700077777000"},
        {USERBIT_LINE, 0x8001, "7000000000000007"},
        {USERBIT_LINE, 0x1F0A5, "7777000070700707"},  // only 16 bits count
    };
    int y = 0;
    for (const Style& s : styles) {
        setlinestyle(s.style, s.pattern, NORM_WIDTH);
        ASSERT_EQ(graphresult(), grOk);
        line(0, y, 31, y);
        EXPECT_EQ(row(y, 0, 15), s.first16) << s.style;
        EXPECT_EQ(row(y, 16, 31), s.first16) << "the pattern repeats every 16 pixels";
        y += 2;
    }
    setlinestyle(7, 0, NORM_WIDTH);
    EXPECT_EQ(graphresult(), grError);
    // Each refusal is read before the next call, since graphresult clears the code it returns.
    setlinestyle(SOLID_LINE, 0, 2);
    EXPECT_EQ(graphresult(), grError);
    line(0, 100, 15, 100);
    EXPECT_EQ(row(100, 0, 15), styles[5].first16) << "refused styles leave the last one";
}

TEST_F(LineTest, ThickLinesAreThreePixelsAcrossTheShorterAxis) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 50, 20, 50);
    EXPECT_EQ(column(15, 48, 52), "07770");
    EXPECT_EQ(row(50, 9, 21), "0777777777770");
    line(100, 10, 100, 20);
    EXPECT_EQ(row(15, 98, 102), "07770");
    EXPECT_EQ(column(100, 9, 21), "0777777777770");
    // A thick line covers one row on each side of its own, here rows -1, 0 and 1, so two rows
    // remain visible.
    line(0, 0, 10, 0);
    EXPECT_EQ(column(5, 0, 2), "770") << "the row above the screen is clipped";
}

TEST_F(LineTest, RectangleOutlinesIncludeAllFourEdges) {
    rectangle(10, 20, 15, 23);
    EXPECT_EQ(row(19, 9, 16), "00000000");
    EXPECT_EQ(row(20, 9, 16), "07777770");
    EXPECT_EQ(row(21, 9, 16), "07000070");
    EXPECT_EQ(row(22, 9, 16), "07000070");
    EXPECT_EQ(row(23, 9, 16), "07777770");
    EXPECT_EQ(row(24, 9, 16), "00000000");
    // Two edges of 6 pixels hold the corners; the sides add only the 2 rows between them, 16
    // pixels in all.
    EXPECT_EQ(count(7), 6 * 2 + 2 * 2);
}

TEST_F(LineTest, DashedRectangleSidesEachStartThePatternAtTheTopOrLeftCorner) {
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    // Each side is 21 pixels: 5 on, 3 off, 5 on, 3 off, 5 on. A pattern carried on round a corner
    // would shift the next side.
    rectangle(0, 0, 20, 20);
    EXPECT_EQ(row(0, 0, 20), "777770007777700077777");
    EXPECT_EQ(row(20, 0, 20), "777770007777700077777");
    EXPECT_EQ(column(0, 0, 20), "777770007777700077777");
    EXPECT_EQ(column(20, 0, 20), "777770007777700077777");
}

// A line that runs far off the screen draws exactly the pixels, and the pattern phase, of its
// visible part.
TEST_F(LineTest, ClippedLinesKeepTheirPixelsAndPatternPhase) {
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    // The hidden pixels -3 to -1 use up three of the first five lit ones, so two remain at x = 0
    // and 1 before the gap.
    line(-3, 5, 12, 5);
    EXPECT_EQ(row(5, 0, 13), "77000777770000");
    line(639 + 3, 7, 627, 7);  // starts off the right edge
    EXPECT_EQ(row(7, 626, 639), "00007777700077");

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(3);
    // The distance between these ends does not fit an int, so a plain int subtraction while
    // clipping would overflow.
    line(INT_MIN, 100, INT_MAX, 100);
    EXPECT_EQ(count(3), 640) << "the whole row, nothing beyond it";
    setcolor(4);
    line(320, INT_MIN, 320, INT_MAX);
    EXPECT_EQ(count(4), 350) << "the whole column";
    EXPECT_EQ(count(3), 639) << "row 100 lost the crossing pixel";
    EXPECT_EQ(getpixel(320, 100), 4u);
}

TEST_F(LineTest, FarDiagonalsStayOnTheIdealLine) {
    // From (-1000000, -500000) to (1000000, 500000): y = x / 2 through the screen.
    line(-1000000, -500000, 1000000, 500000);
    long drawn = 0;
    for (int x = 0; x <= 639; ++x) {
        for (int y = 0; y <= 349; ++y) {
            if (getpixel(x, y) != 7u) continue;
            ++drawn;
            // Doubling keeps the test in whole numbers: a difference of 1 is half a pixel in y. At
            // x = 3 both y = 1 and y = 2 pass.
            EXPECT_LE(std::abs(2 * y - x), 1) << x << "," << y;
        }
    }
    EXPECT_EQ(drawn, 640) << "one pixel per column of the screen";
}

TEST_F(LineTest, LinesEntirelyOffTheScreenDrawNothing) {
    // From -far to far is 2^31, one more than INT_MAX, so even these moderate ends overflow an int
    // difference.
    const int far = 1 << 30;
    // The coordinates -1, 640 and 350 are the first ones outside the screen, so a clip that is off
    // by one pixel leaves a mark.
    const int lines[][4] = {
        {-10, -10, -1, -100},
        {640, 0, far, 349},
        {0, 350, 639, far},
        {-far, -1, far, -1},
        {INT_MIN, INT_MIN, INT_MIN, INT_MAX},
        {INT_MAX, INT_MAX, INT_MIN + 1, INT_MAX},
        {-5, 360, 700, 351},
    };
    for (const auto& l : lines)
        line(l[0], l[1], l[2], l[3]);
    rectangle(INT_MIN, INT_MIN, -1, -1);
    rectangle(640, 350, INT_MAX, INT_MAX);
    // Counting the background catches a stray pixel of whatever colour.
    EXPECT_EQ(count(0), 640L * 350);
}

}  // namespace
