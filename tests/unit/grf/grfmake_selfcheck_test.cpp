// The self-check as grfmake runs it: a drawing encoded, drawn by the renderer without and with its
// seeds, and judged. Thin regions vanish and necks split on half-size screens; nothing leaks.
#include "app/records/display.h"
#include "grf_fixture.h"
#include "pictures/grf_format.h"
#include "platform/graphics/graphics.h"
#include "tools/grfmake/line_art.h"
#include "tools/grfmake/screen_check.h"

namespace {

constexpr PictureColor black{0, 0, 0};

// Both corners are included, and nothing is clipped, so the rectangle must lie within the picture.
void paint(LineArt& art, int left, int top, int right, int bottom, PictureColor c) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            art.pixels[static_cast<size_t>(y) * grf_picture_width + x] = c;
    }
}

// A box, a strip one pixel high, and two boxes joined by a one-pixel neck.
LineArt test_drawing() {
    LineArt art;
    art.pixels.assign(static_cast<size_t>(grf_picture_width) * grf_picture_height, {255, 255, 255});
    // Each shape is painted black first and then hollowed out, so the order matters; here the
    // walls left over are two pixels thick.
    paint(art, 20, 20, 200, 120, black);
    paint(art, 22, 22, 198, 118, {200, 40, 40});
    paint(art, 20, 150, 300, 152, black);
    // At half height rows 150 and 151 share screen row 75, where the ink of row 150 wins, so
    // nothing of the strip remains to fill.
    paint(art, 21, 151, 299, 151, {40, 200, 40});
    paint(art, 350, 50, 600, 150, black);
    paint(art, 351, 51, 449, 149, {40, 40, 200});
    paint(art, 501, 51, 599, 149, {40, 40, 200});
    // The neck makes the two boxes one region with one seed. At half height its row 100 shares
    // screen row 50 with the black row 101, which closes the neck and leaves the box without the
    // seed unfilled.
    paint(art, 450, 100, 500, 100, {40, 40, 200});
    return art;
}

struct Case {
    const GrfProfile* profile;
    bool halved;
};

class SelfCheck : public GrfTest, public ::testing::WithParamInterface<Case> {
  protected:
    // Uses EXPECT because the ASSERT macros need a function returning void. Pixels are stored row
    // by row, and rows from picture_area_bottom() down are left out.
    DrawnScreen drawn(const std::string& name) {
        EXPECT_FALSE(render(name).exited);
        DrawnScreen screen;
        screen.width = screen_metrics.max_x + 1;
        screen.height = picture_area_bottom();
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x)
                screen.pixels.push_back(static_cast<uint8_t>(getpixel(x, y)));
        }
        return screen;
    }
};

TEST_P(SelfCheck, JudgesTheRenderersDrawing) {
    const Case& c = GetParam();
    const LineArt art = test_drawing();
    // The fill colours stay out of the outline at threshold 48 because each has one channel of
    // 200, though the other two are only 40.
    const std::vector<uint8_t> mask = outline_mask(art, 48);
    const RegionMap map = find_regions(art, mask);
    GrfImage image = image_with(grf_encode_outline(mask, grf_picture_width, grf_picture_rows, 639));
    for (size_t i = 0; i < map.regions.size(); ++i) {
        const Region& r = map.regions[i];
        // Seed i belongs to region i, and the judge relies on that order. The drawing has four
        // regions, giving colours 1 to 4, shades 2, 6, 10 and 14 and patterns 1 to 4; none gets
        // colour 0, which the outline uses.
        image.seeds.push_back({static_cast<int16_t>(r.seed_x), static_cast<int16_t>(r.seed_y),
                               static_cast<uint8_t>(1 + i), static_cast<uint8_t>(2 + 4 * i),
                               static_cast<uint8_t>(1 + i)});
    }
    GrfImage outline = image;
    outline.seeds.clear();

    start_screen(*c.profile);
    write_file("PLAIN.GRF", grf_file_bytes(outline, "PLAIN.GRF"));
    const DrawnScreen outline_only = drawn("PLAIN.GRF");
    // The screen is started afresh so that the second drawing does not land on top of the first.
    start_screen(*c.profile);
    write_file("FILLED.GRF", grf_file_bytes(image, "FILLED.GRF"));
    const DrawnScreen filled = drawn("FILLED.GRF");

    const unsigned paper = static_cast<unsigned>(screen_metrics.fg_color);
    static const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<ExpectedFill> fills;
    // Exactly one branch applies for each of the three schemes, which keeps the fills in step with
    // the regions.
    for (const FillSeed& s : image.seeds) {
        if (display_profile.color_scheme == 0) fills.push_back({solid, s.color});
        if (display_profile.color_scheme == 1) fills.push_back({fill_patterns[s.mono_pattern], paper});
        if (display_profile.color_scheme == 2)
            fills.push_back({fill_patterns[cga_fill_pattern[s.cga_shade]], cga_fill_color[s.cga_shade]});
    }
    const ScreenVerdict v = judge_screen(map, image.seeds, fills, outline_only, filled,
                                         display_profile.x_scale, display_profile.y_scale, paper);
    // Holds on halved screens too: the judge expects paper where no seed can reach, so the cut-off
    // box counts as unfilled and not as wrong.
    EXPECT_EQ(v.wrong_pixels, 0);
    const int strip = map.label(100, 151);
    const int dumbbell = map.label(400, 100);
    bool strip_vanished = false, dumbbell_split = false;
    for (const RegionFault& f : v.faults) {
        EXPECT_TRUE(f.leaks_into.empty()) << f.region;
        if (f.region == strip) strip_vanished = f.vanished;
        if (f.region == dumbbell) dumbbell_split = f.unfilled > 0 && !f.vanished;
    }
    EXPECT_EQ(strip_vanished, c.halved);
    EXPECT_EQ(dumbbell_split, c.halved);
    // Halved screens may show faults in other regions as well, as long as none is a leak; at full
    // size there must be none at all.
    if (!c.halved) {
        EXPECT_TRUE(v.faults.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Grf, SelfCheck,
                         ::testing::Values(Case{&vga_profile, false}, Case{&ega_f_profile, false},
                                           Case{&ega64_profile, true}, Case{&cga_hi_profile, true},
                                           Case{&cga_profile, true}),
                         [](const auto& p) { return std::string(p.param.profile->name); });

}  // namespace
