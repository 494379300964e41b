// Pixels and saved images: the buffer, the put modes and clipping of both directions.
#include <algorithm>
#include <climits>
#include <vector>

#include "graphics_fixture.h"

namespace {

// Draws small pictures with putpixel, saves them with getimage and puts them back with putimage,
// reading the screen or the buffer to check each step. SetUp starts a 640 x 350 mode of sixteen
// colours, and the tests rely on its blank screen when they count pixels that are not 0. Most
// pictures come from block, whose six colours are all different and not 0, so a shifted, swapped
// or missing pixel shows. capture pairs imagesize with getimage, so the buffer fits the header and
// pixels exactly.
class ImageTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        start(VGA, VGAMED);
    }
    // A 3 x 2 block at (x, y): colours 1 2 3 over 4 5 6.
    static void block(int x, int y) {
        for (int i = 0; i < 6; ++i)
            putpixel(x + i % 3, y + i / 3, i + 1);
    }
    // For rectangles imagesize accepts: a refused one has size 0 and would leave getimage an empty
    // buffer.
    static std::vector<uint8_t> capture(int left, int top, int right, int bottom) {
        std::vector<uint8_t> buffer(imagesize(left, top, right, bottom));
        getimage(left, top, right, bottom, buffer.data());
        return buffer;
    }
};

TEST_F(ImageTest, PixelsReadBackAndKeepTheModesColourBits) {
    putpixel(0, 0, 5);
    // Only the low four bits stay: 0x1C reads back as 0xC.
    putpixel(639, 349, 0x1C);
    EXPECT_EQ(getpixel(0, 0), 5u);
    EXPECT_EQ(getpixel(639, 349), 0xCu);
    putpixel(-1, 0, 5);
    putpixel(640, 0, 5);
    putpixel(0, 350, 5);
    putpixel(INT_MIN, INT_MAX, 5);
    EXPECT_EQ(getpixel(-1, 0), 0u);
    EXPECT_EQ(getpixel(INT_MAX, INT_MIN), 0u);
    // Counts the whole page, so an off-screen pixel that wrapped into a neighbouring row, such as
    // (640, 0) landing on (0, 1), would be found.
    EXPECT_EQ(count(5), 1);
}

TEST_F(ImageTest, SizeIsAHeaderAndOneBytePerPixel) {
    EXPECT_EQ(imagesize(0, 0, 0, 0), 4u + 1);
    EXPECT_EQ(imagesize(10, 20, 12, 21), 4u + 3 * 2);
    // The corners may come in either order.
    EXPECT_EQ(imagesize(12, 21, 10, 20), 4u + 3 * 2);
    EXPECT_EQ(imagesize(0, 0, 639, 349), 4u + 640 * 350);
    EXPECT_EQ(imagesize(-100, -100, -91, -96), 4u + 10 * 5) << "off-screen rectangles have a size too";
    EXPECT_EQ(imagesize(0, 0, 4095, 0), 4u + 4096);
    // Columns 0 to 4096 are 4097 pixels, one more than the widest image allowed.
    EXPECT_EQ(imagesize(0, 0, 4096, 0), 0u);
    EXPECT_EQ(graphresult(), grError);
    // The width here is 2^32, which does not fit in an int, so the limit has to hold without the
    // subtraction overflowing. The next line repeats it with the corners swapped.
    EXPECT_EQ(imagesize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
    EXPECT_EQ(imagesize(INT_MAX, 0, INT_MIN, 0), 0u);
}

TEST_F(ImageTest, CopyPutBringsBackTheRectangleAnywhereOnEitherPage) {
    block(10, 10);
    const std::vector<uint8_t> image = capture(10, 10, 12, 11);
    putimage(100, 200, image.data(), COPY_PUT);
    EXPECT_EQ(row(200, 99, 103), "01230");
    EXPECT_EQ(row(201, 99, 103), "04560");
    EXPECT_EQ(row(202, 99, 103), "00000");
    // The image lives in the caller's buffer, so one captured on page 0 can be put on page 1.
    setactivepage(1);
    putimage(0, 0, image.data(), COPY_PUT);
    EXPECT_EQ(row(0, 0, 3), "1230");
    EXPECT_EQ(row(1, 0, 3), "4560");
}

TEST_F(ImageTest, PutModesCombineImageAndScreen) {
    struct Mode {
        int op;
        // What one pixel should become, worked out separately from putimage. With screen 10 and
        // image 3, XOR gives 9, OR 11, AND 2 and NOT 12.
        unsigned (*result)(unsigned screen, unsigned image);
    };
    const Mode modes[] = {
        {COPY_PUT, [](unsigned, unsigned i) { return i; }},
        {XOR_PUT, [](unsigned s, unsigned i) { return s ^ i; }},
        {OR_PUT, [](unsigned s, unsigned i) { return s | i; }},
        {AND_PUT, [](unsigned s, unsigned i) { return s & i; }},
        {NOT_PUT, [](unsigned, unsigned i) { return ~i & 15u; }},
    };
    for (int i = 0; i < 16; ++i)
        putpixel(i, 0, i);  // the image: every colour once
    const std::vector<uint8_t> image = capture(0, 0, 15, 0);
    int y = 10;
    for (const Mode& m : modes) {
        // 0b1010 has both set and clear bits, so with all sixteen image colours each bit position
        // meets every pairing of 0 and 1.
        for (int i = 0; i < 16; ++i)
            putpixel(i, y, 0b1010);  // the screen under it
        putimage(0, y, image.data(), m.op);
        for (unsigned i = 0; i < 16; ++i) {
            EXPECT_EQ(getpixel(static_cast<int>(i), y), m.result(0b1010, i))
                << "op " << m.op << " colour " << i;
        }
        // Each mode gets a row of its own, away from earlier results.
        y += 2;
    }
}

TEST_F(ImageTest, XorTwiceAndNotThenCopyLeaveTheScreenAsItWas) {
    block(50, 50);
    const std::vector<uint8_t> before = capture(40, 40, 60, 60);
    const std::vector<uint8_t> mark = capture(50, 50, 52, 51);
    // One pixel to the left of the original, so the image meets different colours: 0 1 2 under 1 2
    // 3 becomes 1 3 1. Put exactly on top it would just give zeros.
    putimage(49, 50, mark.data(), XOR_PUT);
    // Without this, an XOR put that drew nothing would pass the comparison after the second put.
    EXPECT_NE(capture(40, 40, 60, 60), before);
    putimage(49, 50, mark.data(), XOR_PUT);
    EXPECT_EQ(capture(40, 40, 60, 60), before);
    putimage(50, 50, mark.data(), NOT_PUT);
    EXPECT_EQ(row(50, 50, 52), "EDC");
    putimage(50, 50, mark.data(), COPY_PUT);
    EXPECT_EQ(capture(40, 40, 60, 60), before);
}

TEST_F(ImageTest, NotPutKeepsToTheModesColours) {
    start(CGA, CGAC1, Machine::cga);
    putpixel(0, 0, 1);
    const std::vector<uint8_t> image = capture(0, 0, 0, 0);
    putimage(5, 5, image.data(), NOT_PUT);
    // This mode has two bits a pixel, so inverting 1 gives 2; in the sixteen-colour mode of SetUp
    // it would give 14.
    EXPECT_EQ(getpixel(5, 5), 2u);
}

// An image put partly off the screen draws the part that is on it, at every edge.
TEST_F(ImageTest, PutsClipAtEveryEdge) {
    block(0, 100);
    const std::vector<uint8_t> image = capture(0, 100, 2, 101);
    struct Put {
        int x, y;
        int check_x, check_y;  // where the image's top-left pixel would be
    };
    // At x = -1 the image's first column is lost and colour 2 must land in column 0: clipping has
    // to skip image pixels as well, not start again from the first. At 639 only the first column
    // remains, and at y = 349 only the top row.
    const Put puts[] = {{-1, 10, -1, 10},   {-2, 20, -2, 20},   {638, 30, 638, 30},
                        {639, 40, 639, 40}, {300, -1, 300, -1}, {310, 349, 310, 349}};
    for (const Put& p : puts)
        putimage(p.x, p.y, image.data(), COPY_PUT);
    // Checked after all the puts, so one that spilled into another's place is noticed too.
    for (const Put& p : puts) {
        for (int i = 0; i < 6; ++i) {
            const int x = p.check_x + i % 3;
            const int y = p.check_y + i / 3;
            if (x < 0 || x > 639 || y < 0 || y > 349) continue;
            EXPECT_EQ(getpixel(x, y), static_cast<unsigned>(i + 1)) << p.x << "," << p.y << " pixel " << i;
        }
    }
    const long drawn_before = 640L * 350 - count(0);
    // The small offsets lie just outside: an image 3 wide at x = -3 ends at column -1, and one 2
    // high at y = -2 ends at row -1. At INT_MAX, adding the image's size to the position would
    // overflow an int.
    const int absurd[][2] = {{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MIN}, {0, INT_MAX}, {INT_MAX, INT_MAX},
                             {-3, 5},      {640, 5},     {5, -2},      {5, 350}};
    for (const auto& a : absurd)
        putimage(a[0], a[1], image.data(), XOR_PUT);
    EXPECT_EQ(640L * 350 - count(0), drawn_before) << "nothing of these is on the screen";
}

// A capture of a rectangle partly off the screen keeps what is on it; the rest reads as 0.
TEST_F(ImageTest, CapturesPartlyOffTheScreenStoreZerosThere) {
    for (int x = 0; x < 3; ++x)
        putpixel(x, 0, 9);
    for (int x = 637; x < 640; ++x)
        putpixel(x, 349, 10);
    const std::vector<uint8_t> corner = capture(-2, -1, 1, 0);
    ASSERT_EQ(corner.size(), 4u + 8);
    // The header is the width and then the height, two bytes each with the low byte first.
    EXPECT_EQ(corner[0] | corner[1] << 8, 4);
    EXPECT_EQ(corner[2] | corner[3] << 8, 2);
    // Row -1 is all off the screen; row 0 has two columns off it and then the pixels at x = 0 and
    // 1.
    const std::vector<uint8_t> expected_corner = {0, 0, 0, 0, 0, 0, 9, 9};
    EXPECT_EQ(std::vector<uint8_t>(corner.begin() + 4, corner.end()), expected_corner);

    const std::vector<uint8_t> far_corner = capture(638, 348, 641, 350);
    // Row 348 is on the screen but blank, row 349 has two pixels before the right edge, and row
    // 350 is below the screen.
    const std::vector<uint8_t> expected_far = {0, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(far_corner.begin() + 4, far_corner.end()), expected_far);

    const std::vector<uint8_t> outside = capture(-4095, -4095, -1, -1);
    ASSERT_EQ(outside.size(), 4u + 4095u * 4095u);
    EXPECT_EQ(std::count(outside.begin() + 4, outside.end(), 0), 4095L * 4095);
}

TEST_F(ImageTest, RefusedCapturesWriteNothing) {
    // The filler value would show any byte written. The buffer is far too small for these widths,
    // so the calls must be refused before they store anything.
    std::vector<uint8_t> buffer(16, 0xAB);
    getimage(INT_MIN, 0, INT_MAX, 0, buffer.data());
    getimage(0, 0, 5000, 0, buffer.data());
    // The rectangle is valid here; only the missing buffer is the reason to refuse.
    getimage(0, 0, 1, 1, nullptr);
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 0xAB));
}

// putimage has only the buffer; a header no capture could have made is refused.
TEST_F(ImageTest, ImpossibleHeadersAndModesAreRefused) {
    block(0, 0);
    const std::vector<uint8_t> image = capture(0, 0, 2, 1);
    // In turn: width 0, height 0, width 0x1001 = 4097, and height 65535. No pixels follow these
    // four bytes, so putimage must refuse on the header alone, before reading further.
    const uint8_t headers[][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0x01, 0x10, 1, 0}, {1, 0, 0xFF, 0xFF}};
    for (const auto& h : headers) {
        putimage(100, 100, h, COPY_PUT);
        EXPECT_EQ(graphresult(), grError);
    }
    putimage(100, 100, nullptr, COPY_PUT);
    EXPECT_EQ(graphresult(), grError);
    putimage(100, 100, image.data(), 5);
    EXPECT_EQ(graphresult(), grError);
    putimage(100, 100, image.data(), -1);
    EXPECT_EQ(graphresult(), grError);
    // Only the six pixels of the block are lit, so none of the refused puts drew.
    EXPECT_EQ(640L * 350 - count(0), 6);
}

}  // namespace
