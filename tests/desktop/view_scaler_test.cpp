// Our scaling of the screen into the window: redrawing only what changed must give the picture that
// scaling everything gives, at any scale, sharp or smooth.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/sdl/pointer_arrow.h"
#include "host/sdl/view_scaler.h"

namespace {

constexpr int screen_w = 640, screen_h = 350;

struct Scale {
    int out_w, out_h;
    ViewRect view;
    Scaling scaling;
};
// Three window sizes, each sharp and smooth: a 4:3 window at 1x, whole factors, and an uneven size.
const Scale scales[] = {
    {640, 480, {0, 65, 640, 350}, Scaling::sharp},    {640, 480, {0, 0, 640, 480}, Scaling::smooth},
    {1280, 960, {0, 130, 1280, 700}, Scaling::sharp}, {1280, 960, {0, 0, 1280, 960}, Scaling::smooth},
    {1000, 700, {33, 0, 933, 700}, Scaling::sharp},   {1000, 700, {33, 0, 933, 700}, Scaling::smooth},
};

struct Screen {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(screen_w * screen_h);
    VideoFrame frame;
    Screen() {
        frame.width = screen_w;
        frame.height = screen_h;
        frame.pixels = pixels.data();
        for (int c = 0; c < 16; ++c)
            frame.palette[c] = Rgb{uint8_t(c * 17), uint8_t(255 - c * 13), uint8_t(c * 5 + 40)};
    }
};

TEST(ViewScalerTest, RedrawingWhatChangedGivesTheWholeScaledPicture) {
    for (const Scale& s : scales) {
        SCOPED_TRACE(testing::Message() << s.view.w << " x " << s.view.h
                                        << (s.scaling == Scaling::sharp ? " sharp" : " smooth"));
        std::mt19937 random(7);
        Screen screen;
        for (uint8_t& p : screen.pixels)
            p = static_cast<uint8_t>(random() % 16);
        PointerView pointer{true, 300, 100, 15};
        std::vector<uint32_t> composed;
        compose_frame(screen.frame, pointer, &composed);
        ViewScaler scaler;
        scaler.set(screen_w, screen_h, s.view, s.scaling);
        std::vector<uint32_t> window =
            scaled_window(composed, screen_w, screen_h, s.out_w, s.out_h, s.view, s.scaling);
        for (int round = 0; round < 40; ++round) {
            // A few changes as the game makes them: blinking frames, swapped tiles, menu boxes; pixels
            // at the screen's edges; the arrow moving.
            std::vector<ScreenRect> changed;
            for (int n = 0; n < 3; ++n) {
                const int w = 1 + static_cast<int>(random() % (round % 4 == 0 ? 160 : 6));
                const int h = 1 + static_cast<int>(random() % (round % 4 == 0 ? 84 : 6));
                const int x = static_cast<int>(random() % (screen_w - w + 1));
                const int y = static_cast<int>(random() % (screen_h - h + 1));
                const auto color = static_cast<uint8_t>(random() % 16);
                for (int yy = y; yy < y + h; ++yy) {
                    for (int xx = x; xx < x + w; ++xx)
                        screen.pixels[yy * screen_w + xx] = color;
                }
                changed.push_back({x, y, w, h});
            }
            const PointerView moved{round % 5 != 4, static_cast<int>(random() % screen_w) - 5,
                                    static_cast<int>(random() % screen_h) - 5, 15};
            changed.push_back(pointer_box(pointer));
            changed.push_back(pointer_box(moved));
            pointer = moved;
            for (const ScreenRect& r : changed)
                compose_area(screen.frame, pointer, r, &composed);
            for (const ScreenRect& r : changed)
                scaler.draw(composed.data(), window.data(), s.out_w, scaler.window_rect_of(r));
        }
        std::vector<uint32_t> whole;
        compose_frame(screen.frame, pointer, &whole);
        ASSERT_EQ(composed, whole);
        const std::vector<uint32_t> expected =
            scaled_window(whole, screen_w, screen_h, s.out_w, s.out_h, s.view, s.scaling);
        ASSERT_EQ(window.size(), expected.size());
        long wrong = 0;
        for (size_t i = 0; i < window.size(); ++i)
            wrong += window[i] != expected[i];
        EXPECT_EQ(wrong, 0) << "window pixels that differ from the whole picture scaled";
    }
}

// The window pixel `i` of `d` across a screen side of `n`, by definition: sharp takes the screen pixel
// under its middle; smooth finds its middle in screen pixels, less half a pixel, and blends the two
// pixels either side by the fraction, in 256ths, rounded down.
struct Sample {
    int first, second;
    uint32_t weight;
};
Sample sample(long i, long n, long d, Scaling scaling) {
    if (scaling == Scaling::sharp) {
        const int at = static_cast<int>(std::min((2 * i + 1) * n / (2 * d), n - 1));
        return {at, at, 0};
    }
    const double middle =
        (static_cast<double>(i) + 0.5) * static_cast<double>(n) / static_cast<double>(d) - 0.5;
    if (middle <= 0) return {0, 0, 0};
    const long whole = static_cast<long>(middle);
    if (whole >= n - 1) return {static_cast<int>(n - 1), static_cast<int>(n - 1), 0};
    const long fraction_in_2d = (2 * i + 1) * n - d - whole * 2 * d;
    return {static_cast<int>(whole), static_cast<int>(whole + 1),
            static_cast<uint32_t>(fraction_in_2d * 256 / (2 * d))};
}
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
        out |= ((ca * (256 - weight) + cb * weight) >> 8) << shift;
    }
    return out;
}

// Every window pixel, however the scaler comes by it (a screen row scaled across once serves the
// window rows below it), is the blend its definition gives.
TEST(ViewScalerTest, EveryWindowPixelIsItsDefinedBlendOfTheScreen) {
    std::mt19937 random(7);
    std::vector<uint32_t> screen(screen_w * screen_h);
    for (uint32_t& p : screen)
        p = random() & 0xFFFFFF;
    for (const Scale& sc : scales) {
        SCOPED_TRACE(testing::Message() << sc.out_w << " x " << sc.out_h
                                        << (sc.scaling == Scaling::sharp ? " sharp" : " smooth"));
        const std::vector<uint32_t> window =
            scaled_window(screen, screen_w, screen_h, sc.out_w, sc.out_h, sc.view, sc.scaling);
        long wrong = 0;
        for (int y = 0; y < sc.view.h; ++y) {
            const Sample row = sample(y, screen_h, sc.view.h, sc.scaling);
            for (int x = 0; x < sc.view.w; ++x) {
                const Sample column = sample(x, screen_w, sc.view.w, sc.scaling);
                auto at = [&](int sy, int sx) { return screen[static_cast<size_t>(sy) * screen_w + sx]; };
                const uint32_t top =
                    blend(at(row.first, column.first), at(row.first, column.second), column.weight);
                const uint32_t bottom =
                    blend(at(row.second, column.first), at(row.second, column.second), column.weight);
                wrong += window[static_cast<size_t>(sc.view.y + y) * sc.out_w + sc.view.x + x] !=
                         blend(top, bottom, row.weight);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ViewScalerTest, SharpRepeatsPixelsAndSmoothBlendsBetweenNeighbours) {
    // A screen of two columns: left black, right white, over a 4-pixel-wide window row.
    const std::vector<uint32_t> two = {0x000000, 0xFFFFFF};
    const std::vector<uint32_t> sharp = scaled_window(two, 2, 1, 4, 1, {0, 0, 4, 1}, Scaling::sharp);
    EXPECT_EQ(sharp, (std::vector<uint32_t>{0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}));
    const std::vector<uint32_t> smooth = scaled_window(two, 2, 1, 4, 1, {0, 0, 4, 1}, Scaling::smooth);
    // The outer window pixels lie beyond the middles of the screen pixels and keep their colour;
    // the inner ones are a quarter and three quarters of the way across.
    EXPECT_EQ(smooth[0], 0x000000u);
    EXPECT_EQ(smooth[1], 0x3F3F3Fu);
    EXPECT_EQ(smooth[2], 0xBFBFBFu);
    EXPECT_EQ(smooth[3], 0xFFFFFFu);
    // Each channel blends on its own; a uniform screen stays uniform at any scale; outside the
    // view the window is black.
    const std::vector<uint32_t> channels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    const std::vector<uint32_t> blended = scaled_window(channels, 2, 2, 3, 3, {0, 0, 3, 3}, Scaling::smooth);
    // The middle: half of each row, then half of the two rows, each rounded down by channel.
    EXPECT_EQ(blended[4], 0x444C55u);
    const std::vector<uint32_t> uniform(6, 0x336699);
    for (uint32_t p : scaled_window(uniform, 3, 2, 11, 9, {1, 1, 7, 5}, Scaling::smooth))
        ASSERT_TRUE(p == 0x336699u || p == 0u);
    const std::vector<uint32_t> boxed = scaled_window(uniform, 3, 2, 11, 9, {1, 1, 7, 5}, Scaling::smooth);
    EXPECT_EQ(boxed[0], 0u);
    EXPECT_EQ(boxed[1 * 11 + 1], 0x336699u);
    EXPECT_EQ(boxed[6 * 11 + 8], 0u);
}

}  // namespace
