/*
 * Checks compose_frame, which turns a page of palette indices and a pointer into one 32-bit colour
 * per pixel. TestFrame supplies a small patterned page and computes the expected colours on its
 * own. The arrow is first drawn at the origin and spot-checked, and that drawing then serves as
 * the reference for every other position. An empty frame must give an empty result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/pointer_arrow.h"

namespace {

constexpr int w = 24, h = 20;

// The frame points into this object's own pixel vector, so a copy would still refer to the
// original's pixels.
struct TestFrame {
    std::vector<uint8_t> pixels;
    VideoFrame frame;
    TestFrame() : pixels(w * h) {
        // Indices run from 1 to 7 and never take 0 or 12, the arrow's outline and body colours
        // here. As 24 is not a multiple of 7, each row starts three steps further on, so a pixel
        // taken from a neighbouring row or column shows up.
        for (int i = 0; i < w * h; ++i)
            pixels[i] = static_cast<uint8_t>(i % 7 + 1);
        frame.width = w;
        frame.height = h;
        frame.pixels = pixels.data();
        // All sixteen entries differ; entry 3, for instance, is 48, 25, 252.
        for (int c = 0; c < 16; ++c)
            frame.palette[c] = Rgb{uint8_t(c * 16), uint8_t(c * 8 + 1), uint8_t(255 - c)};
    }
    uint32_t colour(int index) const {
        const Rgb& c = frame.palette[index];
        return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    uint32_t page(int x, int y) const { return colour(pixels[y * w + x]); }
};

TEST(ComposeFrameTest, PageAppearsInItsPaletteWithoutPointer) {
    TestFrame t;
    t.pixels[5] = 0xF3;  // only the low four bits select a colour
    std::vector<uint32_t> out;
    compose_frame(t.frame, PointerView{}, &out);
    ASSERT_EQ(out.size(), size_t{w * h});
    EXPECT_EQ(out[5], t.colour(3));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // page() would look up the palette with the whole 0xF3, so the altered pixel is left
            // to the check above.
            if (y * w + x == 5) continue;
            ASSERT_EQ(out[y * w + x], t.page(x, y)) << x << "," << y;
        }
    }
}

TEST(ComposeFrameTest, ArrowHasOutlineAndBodyAndIsClippedAtEveryEdge) {
    struct Case {
        int x, y;
    };
    // In turn: wholly inside, cut by the left and top edges, cut at the bottom right with three
    // columns and two rows left, beyond the right edge, and far off the top left.
    const Case places[] = {{2, 1}, {-4, -6}, {w - 3, h - 2}, {w + 5, 3}, {-40, -40}};
    TestFrame t;
    std::vector<uint32_t> arrow_at_origin;
    PointerView origin{true, 0, 0, 12};
    compose_frame(t.frame, origin, &arrow_at_origin);
    // The tip is outline, the column below it is outline, the inside is body, the right of the
    // tip is the page.
    EXPECT_EQ(arrow_at_origin[0], t.colour(0));
    EXPECT_EQ(arrow_at_origin[1 * w], t.colour(0));
    EXPECT_EQ(arrow_at_origin[2 * w + 1], t.colour(12));
    EXPECT_EQ(arrow_at_origin[5 * w + 3], t.colour(12));
    EXPECT_EQ(arrow_at_origin[1], t.page(1, 0));
    EXPECT_EQ(arrow_at_origin[5 * w + 15], t.page(15, 5));

    for (const Case& c : places) {
        std::vector<uint32_t> out;
        compose_frame(t.frame, PointerView{true, c.x, c.y, 12}, &out);
        ASSERT_EQ(out.size(), size_t{w * h});
        // Every pixel is the page or the arrow shifted from the origin drawing.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int ax = x - c.x, ay = y - c.y;
                const bool in_arrow_box = ax >= 0 && ay >= 0 && ax < w && ay < h;
                const uint32_t from_origin = in_arrow_box ? arrow_at_origin[ay * w + ax] : 0;
                // Since the page holds neither arrow colour, any difference from it in the origin
                // drawing is arrow. With the pointer at 2,1, pixel 3,3 maps back to 1,2, which is
                // body, so colour 12 is expected.
                const bool arrow_pixel = in_arrow_box && from_origin != t.page(ax, ay);
                ASSERT_EQ(out[y * w + x], arrow_pixel ? from_origin : t.page(x, y))
                    << "pointer at " << c.x << "," << c.y << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST(ComposeFrameTest, TextModeGivesNothing) {
    VideoFrame text_mode;
    // Starts with ten elements so that the test fails if old contents are left in place.
    std::vector<uint32_t> out(10, 1);
    compose_frame(text_mode, PointerView{true, 0, 0, 15}, &out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
