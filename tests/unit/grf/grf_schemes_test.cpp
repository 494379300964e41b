// The three colour schemes and the scales: palette, mode, fills and seed scaling.
#include "grf_fixture.h"
#include "pictures/grf_format.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"

namespace {

// Box A holds the seed (101, 51), which a half-size screen fills from (50, 25); box B sits where
// (101, 51) lies on a half-size screen, with no seed of its own; box C has a seed of its own.
const std::vector<std::vector<int>> boxes = {{80, 40, 160, 100}, {190, 90, 220, 116}, {300, 150, 420, 250}};

GrfImage scheme_picture(uint8_t pattern_c, uint8_t shade_c) {
    GrfImage image;
    image.header.info_text = "SCHEMES";
    image.header.check_1 = 17;
    image.header.palette = {0, 9, 18, 36, 4, 5, 20, 7, 56, 45, 58, 59, 60, 61, 62, 63};
    image.header.cga_mode = 1;
    image.header.cga_background = 2;
    image.stream = boxes_stream(boxes);
    image.seeds = {{101, 51, 3, 8, 2}, {360, 200, 9, shade_c, pattern_c}};
    return image;
}

// The colour one pixel of a fill shows: pattern bit set gives the fill colour, else colour 0.
unsigned pattern_pixel(const uint8_t* pattern, int x, int y, unsigned color) {
    return (pattern[y % 8] >> (7 - x % 8) & 1) ? color : 0u;
}

struct Fill {
    const uint8_t* pattern;
    unsigned color;
};

// Every pixel strictly inside picture box `b` as the screen shows it.
void expect_box_filled(const std::vector<int>& b, int xs, int ys, Fill fill, const char* what) {
    int wrong = 0;
    for (int y = b[1] / ys + 1; y < b[3] / ys; ++y) {
        for (int x = b[0] / xs + 1; x < b[2] / xs; ++x) {
            if (getpixel(x, y) != pattern_pixel(fill.pattern, x, y, fill.color)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The palette a fresh screen of this profile shows after `change`.
std::vector<Rgb> reference_palette(void (*change)()) {
    change();
    const VideoFrame frame = video_visible_frame();
    return std::vector<Rgb>(frame.palette, frame.palette + 16);
}

bool same(const std::vector<Rgb>& a, const VideoFrame& frame) {
    for (int i = 0; i < 16; ++i) {
        if (a[static_cast<size_t>(i)].r != frame.palette[i].r ||
            a[static_cast<size_t>(i)].g != frame.palette[i].g ||
            a[static_cast<size_t>(i)].b != frame.palette[i].b)
            return false;
    }
    return true;
}

TEST_F(GrfTest, SixteenColoursLoadTheFilePaletteAndFillSolid) {
    start_screen(vga_profile);
    const GrfImage image = scheme_picture(0, 0);
    const std::vector<Rgb> expected = reference_palette([] {
        const uint8_t values[16] = {0, 9, 18, 36, 4, 5, 20, 7, 56, 45, 58, 59, 60, 61, 62, 63};
        for (int i = 0; i < 16; ++i)
            setpalette(i, values[i]);
    });
    start_screen(vga_profile);
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    EXPECT_TRUE(same(expected, video_visible_frame()));
    expect_box_filled(boxes[0], 1, 1, {solid, 3}, "box A");
    expect_box_filled(boxes[1], 1, 1, {solid, 15}, "box B stays paper");
    expect_box_filled(boxes[2], 1, 1, {solid, 9}, "box C");
}

TEST_F(GrfTest, SixteenColoursOnThe64kEgaLoadTheDefaultPalette) {
    start_screen(ega64_profile);
    const std::vector<Rgb> defaults = reference_palette([] {
        for (int i = 0; i < 16; ++i)
            setpalette(i, ega_default_palette[i]);
    });
    start_screen(ega64_profile);
    write_file("TESSARO.GRF", grf_file_bytes(scheme_picture(0, 0), "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    EXPECT_TRUE(same(defaults, video_visible_frame()));
    expect_box_filled(boxes[0], 1, 2, {solid, 3}, "box A");
    expect_box_filled(boxes[2], 1, 2, {solid, 9}, "box C");
}

// Patterns in the paper colour; a pattern number past the table takes its last entry (solid).
struct MonoCase {
    const GrfProfile* profile;
    uint8_t pattern_c;
    int expected_pattern_c;
};

class Monochrome : public GrfTest, public ::testing::WithParamInterface<MonoCase> {};

TEST_P(Monochrome, FillsWithPatternsInThePaperColour) {
    const MonoCase& c = GetParam();
    start_screen(*c.profile);
    write_file("TESSARO.GRF", grf_file_bytes(scheme_picture(c.pattern_c, 0), "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    const unsigned paper = static_cast<unsigned>(screen_metrics.fg_color);
    const int xs = display_profile.x_scale, ys = display_profile.y_scale;
    expect_box_filled(boxes[0], xs, ys, {fill_patterns[2], paper}, "box A");
    expect_box_filled(boxes[2], xs, ys, {fill_patterns[c.expected_pattern_c], paper}, "box C");
}

INSTANTIATE_TEST_SUITE_P(Grf, Monochrome,
                         ::testing::Values(MonoCase{&ega_f_profile, 1, 1}, MonoCase{&ega_f_profile, 4, 4},
                                           MonoCase{&ega_f_profile, 6, 5}, MonoCase{&ega_f_profile, 255, 5},
                                           MonoCase{&cga_hi_profile, 3, 3}, MonoCase{&cga_hi_profile, 0, 0}));

// Four colours: the file's mode and background, shades as colour and pattern; a shade past the
// tables takes their last entry.
struct ShadeCase {
    uint8_t shade_c;
    int expected_shade_c;
};

class FourColours : public GrfTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(FourColours, UseTheFileModeBackgroundAndShades) {
    const ShadeCase& c = GetParam();
    start_screen(cga_profile);
    setgraphmode(1);
    const std::vector<Rgb> expected = reference_palette([] { setpalette(0, 2); });
    start_screen(cga_profile);
    write_file("TESSARO.GRF", grf_file_bytes(scheme_picture(0, c.shade_c), "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    EXPECT_EQ(getgraphmode(), 1);
    EXPECT_TRUE(same(expected, video_visible_frame()));
    expect_box_filled(boxes[0], 2, 2, {fill_patterns[cga_fill_pattern[8]], cga_fill_color[8]}, "box A");
    expect_box_filled(boxes[1], 2, 2, {solid, 3}, "box B stays paper");
    const int s = c.expected_shade_c;
    expect_box_filled(boxes[2], 2, 2, {fill_patterns[cga_fill_pattern[s]], cga_fill_color[s]}, "box C");
}

// Only the four-colour modes 0-3 reach setgraphmode: any other value leaves the 320 x 200 screen
// the picture is drawn for.
TEST_F(GrfTest, ModeByteOutsideTheFourColourModesLeavesTheMode) {
    for (const uint8_t mode : {uint8_t{0}, uint8_t{2}, uint8_t{3}, uint8_t{4}, uint8_t{5}, uint8_t{255}}) {
        SCOPED_TRACE(int{mode});
        start_screen(cga_profile);
        GrfImage image = scheme_picture(0, 0);
        image.header.cga_mode = mode;
        write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
        ASSERT_FALSE(render("TESSARO.GRF").exited);
        EXPECT_EQ(getgraphmode(), mode <= 3 ? mode : 3);
        EXPECT_EQ(getmaxx(), 319);
        expect_box_filled(boxes[1], 2, 2, {solid, 3}, "box B stays paper");
    }
}

INSTANTIATE_TEST_SUITE_P(Grf, FourColours,
                         ::testing::Values(ShadeCase{0, 0}, ShadeCase{5, 5}, ShadeCase{6, 6},
                                           ShadeCase{12, 12}, ShadeCase{15, 15}, ShadeCase{16, 15},
                                           ShadeCase{200, 15}));

}  // namespace
