// Every operation with arguments from all over the integer range, in every kind of mode: nothing
// may touch memory outside the pages (the sanitizers watch) and no pixel may leave the mode's colours.
#include <climits>
#include <iterator>
#include <random>
#include <vector>

#include "graphics_fixture.h"
#include "platform/graphics/video.h"

namespace {

// Draws from three sources in about equal shares: a listed edge value, a number from -40 to 759 (0
// to 799, less 40) that is often on or near a screen, or the generator's full 32-bit output. Plain
// random integers would hardly ever hit a boundary such as 349 or 350, hence the table.
int wild(std::mt19937& random) {
    static const int edges[] = {INT_MIN, INT_MIN + 1, -65536, -4097, -1,   0,    1,     7,      199,
                                200,     319,         320,    347,   348,  349,  350,   479,    480,
                                639,     640,         719,    720,   4095, 4096, 65535, INT_MAX};
    switch (random() % 3) {
        case 0:
            return edges[random() % std::size(edges)];
        case 1:
            return static_cast<int>(random() % 800) - 40;
        default:
            // Outputs above INT_MAX become negative in the cast, so about half of these draws are
            // below zero.
            return static_cast<int>(random());
    }
}

TEST_F(GraphicsTest, WildArgumentsStayInsideThePagesAndTheColours) {
    struct Mode {
        int driver, mode;
        Machine machine;
    };
    const Mode modes[] = {{VGA, VGAMED, Machine::vga},
                          {VGA, VGAHI, Machine::vga},
                          {CGA, CGAC2, Machine::cga},
                          {MCGA, MCGAHI, Machine::mcga},
                          {HERCMONO, HERCMONOHI, Machine::herc},
                          {EGA64, EGA64HI, Machine::ega64},
                          {ATT400, ATT400HI, Machine::att}};
    // The seed is fixed, so a failing step can be repeated. One generator serves the modes in
    // turn: adding or reordering modes changes the arguments the later ones receive.
    std::mt19937 random(20261222);
    std::vector<uint8_t> image(imagesize(0, 0, 63, 63));
    for (const Mode& m : modes) {
        SCOPED_TRACE(testing::Message() << "driver " << m.driver << " mode " << m.mode);
        start(m.driver, m.mode, m.machine);
        const uint8_t pattern[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
        for (int step = 0; step < 1500; ++step) {
            const int a = wild(random), b = wild(random), c = wild(random), d = wild(random);
            switch (random() % 16) {
                case 0:
                    line(a, b, c, d);
                    break;
                case 1:
                    rectangle(a, b, c, d);
                    break;
                case 2:
                    bar(a, b, c, d);
                    break;
                case 3:
                    // A remainder keeps its sign, so the seed point lies between -799 and 799
                    // across and -499 and 499 down, often enough on the screen for the fill to
                    // have work; the border colour stays wild.
                    floodfill(a % 800, b % 500, c);
                    break;
                case 4:
                    putpixel(a, b, c);
                    break;
                case 5:
                    setcolor(a);
                    break;
                case 6:
                    setfillstyle(static_cast<int>(random() % 3), b);
                    break;
                case 7:
                    setfillpattern(pattern, a);
                    break;
                case 8:
                    setlinestyle(static_cast<int>(random() % 6), static_cast<unsigned>(a),
                                 random() % 2 ? 1 : 3);
                    break;
                case 9:
                    settextstyle(DEFAULT_FONT, HORIZ_DIR, static_cast<int>(random() % 12));
                    break;
                case 10:
                    settextjustify(static_cast<int>(random() % 4), static_cast<int>(random() % 4));
                    break;
                case 11:
                    outtextxy(a, b, "Wild \x01\xFF text");
                    break;
                case 12:
                    // Both corners use the same remainders, so the block stays 64 by 64, the size
                    // image was allocated for, wherever it lies. With a = INT_MIN, a % 700 is -548
                    // and the block spans columns -548 to -485.
                    getimage(a % 700, b % 400, a % 700 + 63, b % 400 + 63, image.data());
                    break;
                case 13:
                    // The operation runs from -1 to 5, one past each end of COPY_PUT to NOT_PUT.
                    // The buffer outlives the mode loop, so it may hold a block taken in an
                    // earlier mode.
                    putimage(a, b, image.data(), static_cast<int>(random() % 7) - 1);
                    break;
                case 14:
                    setpalette(a % 20, b);
                    setbkcolor(c);
                    break;
                default:
                    setactivepage(a % 3);
                    setvisualpage(b % 3);
                    break;
            }
            // Reading the result also resets it, so an error from a refused call does not linger
            // into the page checks below.
            graphresult();
        }
        const int max_color = getmaxcolor();
        for (int page = 0; page < 2; ++page) {
            setvisualpage(page);
            // A page that the mode refuses is skipped rather than counted as a failure.
            if (graphresult() != grOk) continue;
            const VideoFrame frame = video_visible_frame();
            long outside = 0;
            for (long i = 0; i < static_cast<long>(frame.width) * frame.height; ++i)
                outside += frame.pixels[i] > max_color;
            EXPECT_EQ(outside, 0) << "page " << page;
        }
    }
}

}  // namespace
