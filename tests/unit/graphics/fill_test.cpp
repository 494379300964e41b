// bar and floodfill with empty, solid and user fills; the region rules of the flood fill.
#include <climits>

#include "graphics_fixture.h"
#include "platform/graphics/video.h"

namespace {

class FillTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        start(VGA, VGAMED);
    }
    // Paper white everywhere, then the outline pieces are drawn in colour 0, as pictures are.
    static void paper() {
        setfillstyle(SOLID_FILL, 15);
        bar(0, 0, 639, 349);
        setcolor(0);
    }
};

constexpr uint8_t diagonal[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

TEST_F(FillTest, BarsIncludeBothCornersAndDrawNoOutline) {
    setcolor(14);
    setfillstyle(SOLID_FILL, 4);
    bar(10, 20, 13, 22);
    EXPECT_EQ(row(19, 9, 14), "000000");
    EXPECT_EQ(row(20, 9, 14), "044440");
    EXPECT_EQ(row(22, 9, 14), "044440");
    EXPECT_EQ(row(23, 9, 14), "000000");
    bar(23, 22, 20, 20);  // corners in the other order
    EXPECT_EQ(row(21, 19, 24), "044440");
    EXPECT_EQ(count(4), 24);
    EXPECT_EQ(count(14), 0);
}

TEST_F(FillTest, EmptyFillPaintsTheBackgroundWhateverItsColour) {
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 20, 20);
    setfillstyle(EMPTY_FILL, 9);
    bar(5, 5, 8, 5);
    EXPECT_EQ(row(5, 4, 9), "900009");
    FillSettings fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, EMPTY_FILL);
    EXPECT_EQ(fill.color, 9);
}

// Pattern row = y % 8 and bit = x % 8 wherever the bar lies.
TEST_F(FillTest, UserPatternsAreAnchoredToTheScreen) {
    setfillpattern(diagonal, 12);
    bar(5, 2, 12, 3);
    EXPECT_EQ(row(2, 5, 12), "00000C00");
    EXPECT_EQ(row(3, 5, 12), "000000C0");
    bar(97, 9, 100, 10);
    EXPECT_EQ(row(9, 97, 100), "C000");
    EXPECT_EQ(row(10, 97, 100), "0C00");
    FillSettings fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, USER_FILL);
    EXPECT_EQ(fill.color, 12);

    setfillstyle(SOLID_FILL, 1);
    setfillstyle(USER_FILL, 2);  // the last user pattern, in a new colour
    bar(200, 0, 207, 0);
    EXPECT_EQ(row(0, 200, 207), "20000000");
}

TEST_F(FillTest, RefusedFillSettingsChangeNothing) {
    setfillstyle(SOLID_FILL, 3);
    setfillstyle(5, 7);
    EXPECT_EQ(graphresult(), grError);
    setfillpattern(nullptr, 7);
    EXPECT_EQ(graphresult(), grError);
    bar(0, 0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), 3u);
    setfillstyle(SOLID_FILL, 0x1F);
    bar(1, 0, 1, 0);
    EXPECT_EQ(getpixel(1, 0), 0xFu) << "colour numbers keep their low four bits";
}

TEST_F(FillTest, BarsClipAtEveryEdge) {
    setfillstyle(SOLID_FILL, 5);
    bar(-10, -10, 2, 1);
    EXPECT_EQ(count(5), 3 * 2);
    bar(637, 347, 700, 400);
    EXPECT_EQ(count(5), 6 + 3 * 3);
    bar(700, 0, 800, 10);
    bar(0, 351, 10, INT_MAX);
    bar(INT_MIN, 0, -1, 349);
    EXPECT_EQ(count(5), 15);
    setfillstyle(SOLID_FILL, 6);
    bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(count(6), 640L * 350);
}

TEST_F(FillTest, FloodFillPaintsInsideTheBorderOnly) {
    paper();
    rectangle(10, 10, 30, 20);
    setfillstyle(SOLID_FILL, 4);
    floodfill(20, 15, 0);
    EXPECT_EQ(count(4), 19 * 9);
    EXPECT_EQ(row(15, 9, 31), "F0" + std::string(19, '4') + "0F");
    EXPECT_EQ(getpixel(10, 10), 0u);
    EXPECT_EQ(getpixel(5, 5), 15u);
}

TEST_F(FillTest, FloodFillGoesAroundHoles) {
    paper();
    rectangle(10, 10, 50, 50);
    rectangle(20, 20, 30, 30);
    setfillstyle(SOLID_FILL, 2);
    floodfill(15, 15, 0);
    EXPECT_EQ(count(2), 39L * 39 - 11L * 11);
    EXPECT_EQ(getpixel(25, 25), 15u) << "the island keeps its colour";
    EXPECT_EQ(getpixel(45, 45), 2u) << "the ring is painted all the way round";

    // Fills one after another: each finds its region afresh.
    setfillstyle(SOLID_FILL, 5);
    floodfill(25, 25, 0);
    EXPECT_EQ(count(5), 9L * 9);
    setfillstyle(SOLID_FILL, 6);
    floodfill(49, 11, 0);
    EXPECT_EQ(count(6), 39L * 39 - 11L * 11);
}

// Up, down, left and right only: a diagonal step in the border does not let the fill through.
TEST_F(FillTest, FloodFillIsFourConnected) {
    paper();
    putpixel(1, 0, 0);
    putpixel(0, 1, 0);
    setfillstyle(SOLID_FILL, 3);
    floodfill(0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), 3u);
    EXPECT_EQ(count(3), 1);

    line(100, 0, 449, 349);  // one pixel per row and column: only diagonal neighbours touch
    floodfill(639, 0, 0);
    long wrong = 0;
    for (int y = 0; y <= 349; ++y) {
        for (int x = 2; x <= 639; ++x) {
            const unsigned expected = x - 100 == y ? 0u : (x - 100 > y ? 3u : 15u);
            wrong += getpixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The region is found first: a pattern that paints its 0 bits in the border colour still fills
// the whole region, and only it.
TEST_F(FillTest, PatternBitsInTheBorderColourDoNotStopTheFill) {
    paper();
    rectangle(40, 40, 100, 80);
    rectangle(60, 50, 70, 60);
    setfillpattern(checker, 15);
    floodfill(41, 41, 0);
    long wrong = 0;
    for (int y = 41; y <= 79; ++y) {
        for (int x = 41; x <= 99; ++x) {
            const bool island = x >= 60 && x <= 70 && y >= 50 && y <= 60;
            const bool island_border = island && (x == 60 || x == 70 || y == 50 || y == 60);
            const unsigned expected = island_border ? 0u : island ? 15u : ((x + y) % 2 == 0 ? 15u : 0u);
            wrong += getpixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(row(39, 39, 101), std::string(63, 'F')) << "nothing outside the frame";
}

TEST_F(FillTest, SeedsOnTheBorderOrOffTheScreenDoNothing) {
    paper();
    rectangle(10, 10, 30, 20);
    setfillstyle(SOLID_FILL, 1);
    const int seeds[][2] = {{10, 15}, {-1, 5}, {640, 5}, {5, 350}, {5, -1}, {INT_MIN, INT_MAX}, {INT_MAX, 0}};
    for (const auto& s : seeds)
        floodfill(s[0], s[1], 0);
    EXPECT_EQ(count(1), 0);
}

// Every pixel of the largest screen in one fill, and a serpentine that makes the fill turn back
// at every column: neither may exhaust anything.
TEST_F(FillTest, WholeScreenAndSerpentineFills) {
    start(VGA, VGAHI);
    setfillstyle(SOLID_FILL, 9);
    floodfill(320, 240, 15);
    EXPECT_EQ(count(9), 640L * 480);

    setcolor(0);
    for (int x = 1; x < 640; x += 2) {
        if (x % 4 == 1)
            line(x, 0, x, 478);
        else
            line(x, 1, x, 479);
    }
    const long open = count(9);
    setfillstyle(SOLID_FILL, 4);
    floodfill(0, 0, 0);
    EXPECT_EQ(count(4), open);
}

TEST_F(FillTest, FillsDrawOnTheActivePageOnly) {
    setactivepage(1);
    setfillstyle(SOLID_FILL, 7);
    floodfill(3, 3, 15);
    bar(0, 0, 5, 5);
    EXPECT_EQ(count(7), 640L * 350);
    const VideoFrame shown = video_visible_frame();
    long lit = 0;
    for (long i = 0; i < 640L * 350; ++i)
        lit += shown.pixels[i] != 0;
    EXPECT_EQ(lit, 0);
}

}  // namespace
