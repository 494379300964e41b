// Drawing takes emulated time: one fixed cost per call and one per pixel the call touches.
#include <functional>
#include <vector>

#include "graphics_fixture.h"
#include "platform/devices/clock.h"

namespace {

class CostTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        start(VGA, VGAMED);
    }
    static double cost_us(const std::function<void()>& draw) {
        const int64_t before = clock_us();
        draw();
        return static_cast<double>(clock_us() - before);
    }
};

TEST_F(CostTest, EveryCallChargesForThePixelsItTouches) {
    // The scale, from bars of one pixel and of the whole screen.
    const double one = cost_us([] { bar(0, 0, 0, 0); });
    const double many = cost_us([] { bar(0, 0, 639, 349); });
    const double per_pixel = (many - one) / (640.0 * 350 - 1);
    ASSERT_GT(per_pixel, 0.0);
    auto expected = [&](long pixels) { return one + (static_cast<double>(pixels) - 1) * per_pixel; };

    std::vector<uint8_t> image(imagesize(0, 0, 99, 49));
    struct Call {
        const char* name;
        long pixels;
        std::function<void()> draw;
    };
    const Call calls[] = {
        {"cleardevice", 640 * 350 / 8, [] { cleardevice(); }},  // eight pixels an adapter byte
        {"putpixel", 1, [] { putpixel(5, 5, 3); }},
        {"getpixel", 1, [] { getpixel(5, 5); }},
        {"line", 640, [] { line(-100, 200, 900, 200); }},
        {"rectangle", 4 * 100,  // four sides of 100, each corner drawn twice
         [] { rectangle(300, 100, 399, 199); }},
        {"getimage", 5000, [&] { getimage(0, 0, 99, 49, image.data()); }},
        {"putimage", 2500, [&] { putimage(590, 300, image.data(), XOR_PUT); }},
        {"floodfill", 98 * 98, [] { floodfill(350, 150, 15); }},
        {"outtextxy", 0, [] { outtextxy(-50, 10, "AB"); }},
    };
    for (const Call& c : calls) {
        EXPECT_NEAR(cost_us(c.draw), expected(c.pixels), 2.0) << c.name;
    }
}

// The adapter clears a byte of its memory at a time, all planes at once: clearing costs what drawing
// the pixels of those bytes one by one would cost a call that touches one pixel a byte.
TEST_F(CostTest, ClearingChargesTheAdapterBytesOfEachMode) {
    struct Mode {
        Machine machine;
        int driver, mode;
        long pixels, pixels_a_byte;
    };
    const Mode modes[] = {{Machine::vga, VGA, VGAMED, 640 * 350, 8},
                          {Machine::cga, CGA, CGAC0, 320 * 200, 4},
                          {Machine::cga, CGA, CGAHI, 640 * 200, 8},
                          {Machine::herc, HERCMONO, HERCMONOHI, 720 * 348, 8}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(testing::Message() << "driver " << m.driver << " mode " << m.mode);
        closegraph();
        start(m.driver, m.mode, m.machine);
        const double one = cost_us([] { bar(0, 0, 0, 0); });
        const double all = cost_us([] { bar(0, 0, getmaxx(), getmaxy()); });
        const double per_pixel = (all - one) / static_cast<double>(m.pixels - 1);
        EXPECT_NEAR(cost_us([] { cleardevice(); }),
                    one + static_cast<double>(m.pixels / m.pixels_a_byte - 1) * per_pixel, 2.0);
    }
}

TEST_F(CostTest, TextChargesItsLitPixels) {
    const double empty = cost_us([] { outtextxy(0, 0, "  "); });
    const double lit = cost_us([] { outtextxy(0, 20, "HH"); });
    const long lit_pixels = count(getmaxcolor());
    ASSERT_GT(lit_pixels, 0);
    const double one = cost_us([] { bar(0, 0, 0, 0); });
    const double per_pixel = (cost_us([] { bar(0, 0, 639, 349); }) - one) / (640.0 * 350 - 1);
    EXPECT_NEAR(lit - empty, static_cast<double>(lit_pixels) * per_pixel, 2.0);
}

TEST_F(CostTest, FastDrawingCostsNothing) {
    machine_options.speed = DrawSpeed::fast;
    EXPECT_EQ(cost_us([] {
                  bar(0, 0, 639, 349);
                  floodfill(1, 1, 0);
                  line(0, 0, 639, 349);
              }),
              0.0);
}

}  // namespace
