// grfmake's colour choices for the three schemes.
#include <gtest/gtest.h>

#include "pictures/grf_format.h"
#include "tools/grfmake/color_choice.h"

namespace {

// The colours of the period's screens: rgbRGB registers, the RGBI monitor, CGA palettes.
ScreenColors period_colors() {
    ScreenColors c;
    auto ch = [](int v, int strong, int weak) {
        return static_cast<uint8_t>(((v >> strong) & 1) * 0xAA + ((v >> weak) & 1) * 0x55);
    };
    for (int v = 0; v < 64; ++v)
        c.ega[static_cast<size_t>(v)] = {ch(v, 2, 5), ch(v, 1, 4), ch(v, 0, 3)};
    const PictureColor rgbi[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                   {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                   {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                   {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        c.ega64_colors[static_cast<size_t>(i)] = rgbi[i];
        c.cga_backgrounds[static_cast<size_t>(i)] = rgbi[i];
    }
    const int palettes[4][3] = {{2, 4, 6}, {3, 5, 7}, {10, 12, 14}, {11, 13, 15}};
    for (int p = 0; p < 4; ++p) {
        for (int i = 1; i < 4; ++i)
            c.cga_palettes[static_cast<size_t>(p)][static_cast<size_t>(i)] = rgbi[palettes[p][i - 1]];
    }
    return c;
}

Region region(PictureColor color, long pixels) {
    Region r;
    r.color = color;
    r.pixel_count = pixels;
    return r;
}

TEST(GrfmakeColors, SixteenColourPaletteMatchesEgaColoursExactly) {
    const ScreenColors colors = period_colors();
    std::vector<Region> regions;
    for (int v : {1, 2, 4, 9, 18, 20, 27, 36, 45, 54, 56, 62, 7, 63}) {
        regions.push_back(region(colors.ega[static_cast<size_t>(v)], 1000 + v));
    }
    const SchemeChoice choice = choose_schemes(regions, 5000, colors);
    EXPECT_EQ(choice.palette[0], 0);
    EXPECT_EQ(choice.palette[15], 63);
    ASSERT_EQ(choice.color.size(), regions.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        EXPECT_NE(choice.color[i], 0) << i;
        EXPECT_EQ(colors.ega[choice.palette[choice.color[i]]], regions[i].color) << i;
    }
}

TEST(GrfmakeColors, RegistersLookLikeThe64kEgaColourOfTheirNumber) {
    const ScreenColors colors = period_colors();
    // The EGA's own default colours: each should land in the register that shows it on the 64K EGA.
    std::vector<Region> regions;
    for (int v : {1, 2, 3, 4, 5, 7, 57, 58, 59, 60, 61, 62})
        regions.push_back(region(colors.ega[static_cast<size_t>(v)], 500));
    const SchemeChoice choice = choose_schemes(regions, 5000, colors);
    for (size_t i = 0; i < regions.size(); ++i) {
        EXPECT_EQ(colors.ega64_colors[choice.color[i]], regions[i].color) << i;
    }
}

TEST(GrfmakeColors, MonochromePatternsFollowBrightness) {
    EXPECT_EQ(mono_pattern_for({0, 0, 0}), 0);
    EXPECT_EQ(mono_pattern_for({255, 255, 255}), 5);
    uint8_t previous = 0;
    for (int g = 0; g <= 255; g += 15) {
        const uint8_t p =
            mono_pattern_for({static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g)});
        EXPECT_GE(p, previous) << g;
        previous = p;
    }
}

TEST(GrfmakeColors, FourColoursPickThePaletteAndShadesThatFit) {
    const ScreenColors colors = period_colors();
    // Bright cyan, magenta and white regions: CGA palette 3 holds them as solid colours.
    const std::vector<Region> regions = {region({85, 255, 255}, 20000), region({255, 85, 255}, 20000),
                                         region({255, 255, 255}, 20000)};
    const SchemeChoice choice = choose_schemes(regions, 10000, colors);
    EXPECT_EQ(choice.cga_mode, 3);
    EXPECT_EQ(choice.cga_background, 0);  // the outline is drawn in colour 0
    for (size_t i = 0; i < regions.size(); ++i) {
        EXPECT_EQ(cga_fill_pattern[choice.cga_shade[i]], 5) << i;
        EXPECT_EQ(cga_fill_color[choice.cga_shade[i]], i + 1) << i;
    }
    // A dark grey reads best as a sparse or half-tone shade over black, never as a solid colour.
    const SchemeChoice grey = choose_schemes({region({60, 60, 60}, 1000)}, 10000, colors);
    EXPECT_LT(cga_fill_pattern[grey.cga_shade[0]], 5);
}

}  // namespace
