#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sdl/view_geometry.h"

namespace {

DesktopOptions with(bool integer_scaling, bool no_aspect) {
    DesktopOptions o;
    o.integer_scaling = integer_scaling;
    o.no_aspect = no_aspect;
    return o;
}

TEST(ViewGeometryTest, PictureIsPlacedAsTheOptionsSay) {
    struct Case {
        int frame_w, frame_h, out_w, out_h;
        bool integer_scaling, no_aspect;
        ViewRect expected;
    };
    const Case cases[] = {
        // Every mode fills a 4:3 picture, letterboxed.
        {640, 350, 640, 480, false, false, {0, 0, 640, 480}},
        {640, 200, 640, 480, false, false, {0, 0, 640, 480}},
        {320, 200, 640, 480, false, false, {0, 0, 640, 480}},
        {720, 348, 640, 480, false, false, {0, 0, 640, 480}},
        {640, 480, 640, 480, false, false, {0, 0, 640, 480}},
        {640, 350, 1000, 600, false, false, {100, 0, 800, 600}},
        {640, 350, 800, 1000, false, false, {0, 200, 800, 600}},
        // Square pixels.
        {640, 350, 640, 480, false, true, {0, 65, 640, 350}},
        {320, 200, 1000, 1000, false, true, {0, 187, 1000, 625}},
        // Whole factors nearest 4:3: 640 x 350 at 2 x 3 is 1280 x 1050.
        {640, 350, 1920, 1080, true, false, {320, 15, 1280, 1050}},
        {320, 200, 1280, 1024, true, false, {0, 12, 1280, 1000}},
        {640, 480, 1920, 1080, true, false, {320, 60, 1280, 960}},
        // Whole factors with square pixels.
        {640, 350, 1920, 1080, true, true, {0, 15, 1920, 1050}},
        // A window smaller than the screen cannot take whole factors: fitted instead.
        {640, 480, 320, 240, true, false, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        const ViewRect r =
            view_rect(c.frame_w, c.frame_h, c.out_w, c.out_h, with(c.integer_scaling, c.no_aspect));
        EXPECT_EQ(r, c.expected) << c.frame_w << "x" << c.frame_h << " in " << c.out_w << "x" << c.out_h
                                 << (c.integer_scaling ? " integer" : "") << (c.no_aspect ? " square" : "")
                                 << ": got " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(ViewGeometryTest, DegenerateSizesGiveAnEmptyOrWholeView) {
    const ViewRect text_mode = view_rect(0, 0, 800, 600, DesktopOptions{});
    EXPECT_EQ(text_mode, (ViewRect{0, 0, 800, 600}));
    const ViewRect no_window = view_rect(640, 350, 0, 0, DesktopOptions{});
    EXPECT_EQ(no_window.w, 0);
    EXPECT_EQ(no_window.h, 0);
    int x = -1, y = -1;
    window_to_screen(no_window, 640, 350, 10, 10, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(ViewGeometryTest, WindowPixelsMapBackToScreenPixelsClamped) {
    const ViewRect view{100, 0, 800, 600};  // a 640 x 200 screen in a 1000 x 600 window
    struct Case {
        int wx, wy, x, y;
    };
    // A window pixel stands for the screen pixel under its middle: 1.25 window columns and three
    // window rows to a screen pixel.
    const Case cases[] = {
        {100, 0, 0, 0},    {100, 2, 0, 0},       {100, 3, 0, 1},       {101, 0, 1, 0},
        {102, 5, 2, 1},    {899, 599, 639, 199}, {500, 300, 320, 100}, {99, 300, 0, 100},
        {50, 300, 0, 100}, {2000, -5, 639, 0},   {-300, 9000, 0, 199}, {900, 600, 639, 199},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        window_to_screen(view, 640, 200, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.x) << "window " << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << "window " << c.wx << "," << c.wy;
    }
}

// The window pixel the player's pointer is moved to takes a click back to the same screen pixel,
// wherever the picture stands and however it is scaled; a window too small to show every pixel
// gets the nearest.
TEST(ViewGeometryTest, ScreenPixelsGoToWindowPixelsThatMapBack) {
    struct Case {
        ViewRect view;
        int frame_w, frame_h;
        bool every_pixel_shown;
    };
    const Case cases[] = {
        {{100, 0, 800, 600}, 640, 200, true},  {{0, 0, 640, 480}, 640, 480, true},
        {{0, 37, 1440, 1080}, 640, 350, true}, {{13, 7, 1000, 750}, 320, 200, true},
        {{0, 0, 1919, 1079}, 720, 348, true},  {{5, 5, 400, 300}, 640, 350, false},
    };
    for (const Case& c : cases) {
        for (int y = 0; y < c.frame_h; ++y) {
            for (int x = 0; x < c.frame_w; ++x) {
                int wx = 0, wy = 0, sx = -1, sy = -1;
                screen_to_window(c.view, c.frame_w, c.frame_h, x, y, &wx, &wy);
                ASSERT_GE(wx, c.view.x);
                ASSERT_LT(wx, c.view.x + c.view.w);
                ASSERT_GE(wy, c.view.y);
                ASSERT_LT(wy, c.view.y + c.view.h);
                window_to_screen(c.view, c.frame_w, c.frame_h, wx, wy, &sx, &sy);
                if (c.every_pixel_shown) {
                    ASSERT_EQ(sx, x) << c.frame_w << "x" << c.frame_h << " in " << c.view.w << "x"
                                     << c.view.h;
                    ASSERT_EQ(sy, y) << c.frame_w << "x" << c.frame_h << " in " << c.view.w << "x"
                                     << c.view.h;
                } else {
                    ASSERT_LE(std::abs(sx - x), 1) << x;
                    ASSERT_LE(std::abs(sy - y), 1) << y;
                }
            }
        }
    }
}

}  // namespace
