// The page's canvases: the screen in its palette's colours, and the arrow with its body in the
// pointer's colour and its outline in colour 0, the rest left transparent.
#include "host/web/frame_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/pointer_shape.h"

namespace {

// Entry i is (10i, 100 + i, 200 - i), so entry 4 is (40, 104, 196). No two entries share a value
// in a channel and no entry has two equal channels, so a wrong index or swapped channels fails the
// comparison.
VideoFrame frame_with_palette() {
    VideoFrame frame;
    for (int i = 0; i < 16; ++i)
        frame.palette[i] =
            Rgb{static_cast<uint8_t>(10 * i), static_cast<uint8_t>(100 + i), static_cast<uint8_t>(200 - i)};
    return frame;
}

TEST(FramePixelsTest, ThePointersBodyTakesItsColourAndTheOutlineColourZero) {
    struct Case {
        int color;
        int body_index;  // the palette entry the body shows
    };
    // The last two lie outside the palette and are clamped to its ends: 99 gives 15 and -3 gives
    // 0, where masking with 15 would give 3 and 13.
    const Case cases[] = {{15, 15}, {4, 4}, {1, 1}, {99, 15}, {-3, 0}};
    const VideoFrame frame = frame_with_palette();
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.color);
        std::vector<uint8_t> rgba;
        pointer_rgba(frame, tc.color, &rgba);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(pointer_shape_width) * pointer_shape.size() * 4);
        for (size_t row = 0; row < pointer_shape.size(); ++row) {
            for (int col = 0; col < pointer_shape_width; ++col) {
                // A row may be shorter than the shape's width; the columns past its end count as
                // spaces and must be transparent too.
                const char cell =
                    col < static_cast<int>(pointer_shape[row].size()) ? pointer_shape[row][col] : ' ';
                const uint8_t* at = rgba.data() + (row * pointer_shape_width + col) * 4;
                if (cell == ' ') {
                    EXPECT_EQ(at[3], 0) << "see-through at " << col << "," << row;
                    continue;
                }
                const Rgb& want = frame.palette[cell == '#' ? tc.body_index : 0];
                EXPECT_EQ(at[0], want.r) << col << "," << row;
                EXPECT_EQ(at[1], want.g) << col << "," << row;
                EXPECT_EQ(at[2], want.b) << col << "," << row;
                EXPECT_EQ(at[3], 255) << col << "," << row;
            }
        }
    }
}

TEST(FramePixelsTest, TheScreenShowsEachIndexInItsPaletteColour) {
    VideoFrame frame = frame_with_palette();
    // 0x1F has a bit set above the low four; only the low four choose the colour, so it shows
    // entry 15, like the third pixel.
    const uint8_t pixels[6] = {0, 1, 15, 7, 0x1F, 3};
    frame.width = 3;
    frame.height = 2;
    frame.pixels = pixels;
    std::vector<uint8_t> rgba;
    frame_rgba(frame, &rgba);
    ASSERT_EQ(rgba.size(), 6u * 4);
    for (int i = 0; i < 6; ++i) {
        const Rgb& want = frame.palette[pixels[i] & 15];
        EXPECT_EQ(rgba[i * 4 + 0], want.r) << i;
        EXPECT_EQ(rgba[i * 4 + 1], want.g) << i;
        EXPECT_EQ(rgba[i * 4 + 2], want.b) << i;
        EXPECT_EQ(rgba[i * 4 + 3], 255) << i;
    }
    // The vector still holds the 24 bytes of the call before, so this also shows that a frame of
    // no width clears it.
    frame.width = 0;
    frame_rgba(frame, &rgba);
    EXPECT_TRUE(rgba.empty()) << "text mode shows nothing";
}

}  // namespace
