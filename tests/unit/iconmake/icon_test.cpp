// The desktop icon: the SVG holds every shape the PNGs are drawn from, and shrinking averages the
// drawing over each pixel's share of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/iconmake/icon_art.h"
#include "tools/iconmake/icon_raster.h"
#include "tools/iconmake/icon_svg.h"

namespace {

TEST(IconTest, TheSvgHoldsEveryShapeInItsColour) {
    const std::string svg = icon_svg();
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 320 320\""), std::string::npos);
    size_t paths = 0;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
        ++paths;
    EXPECT_EQ(paths, icon_shapes().size());
    for (const IconShape& shape : icon_shapes()) {
        if (!shape.filled) continue;
        char fill[16];
        std::snprintf(fill, sizeof fill, "fill=\"#%02x%02x%02x\"", shape.colour.r, shape.colour.g,
                      shape.colour.b);
        EXPECT_NE(svg.find(fill), std::string::npos) << fill;
    }
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// A drawing red on the left half and blue on the right: each pixel of a shrunk copy is the mean of
// what it covers, also where a pixel straddles the middle.
TEST(IconTest, ShrinkingAveragesWhatEachPixelCovers) {
    Canvas canvas;
    for (int y = 0; y < icon_side; ++y) {
        for (int x = 0; x < icon_side; ++x)
            canvas.set(x, y, x < icon_side / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
    }
    struct Case {
        int size, x;
        uint8_t r, b;
    };
    const Case cases[] = {
        {16, 0, 255, 0}, {16, 7, 255, 0},  {16, 8, 0, 255}, {16, 15, 0, 255},
        {3, 0, 255, 0},  {3, 1, 128, 128}, {3, 2, 0, 255},  {320, 159, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " px, column " << c.x);
        const std::vector<uint8_t> pixels = shrink_square(canvas, c.size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(c.size) * c.size * 3);
        for (int y : {0, c.size - 1}) {
            const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * c.size + c.x) * 3;
            EXPECT_NEAR(p[0], c.r, 1);
            EXPECT_EQ(p[1], 0);
            EXPECT_NEAR(p[2], c.b, 1);
        }
    }
}

}  // namespace
