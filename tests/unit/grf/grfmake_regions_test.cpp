// grfmake's reading of a line drawing: outline pixels, 4-connected regions, their colours and seeds,
// and the judging of a drawn screen.
#include <gtest/gtest.h>

#include "pictures/grf_format.h"
#include "tools/grfmake/line_art.h"
#include "tools/grfmake/screen_check.h"

namespace {

constexpr PictureColor white{255, 255, 255};
constexpr PictureColor black{0, 0, 0};
constexpr PictureColor red{200, 30, 30};

LineArt blank_art(PictureColor paper = white) {
    LineArt art;
    art.pixels.assign(static_cast<size_t>(grf_picture_width) * grf_picture_height, paper);
    return art;
}

void paint(LineArt& art, int left, int top, int right, int bottom, PictureColor c) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            art.pixels[static_cast<size_t>(y) * grf_picture_width + x] = c;
    }
}

void outline_box(LineArt& art, int left, int top, int right, int bottom, int thickness) {
    paint(art, left, top, right, top + thickness - 1, black);
    paint(art, left, bottom - thickness + 1, right, bottom, black);
    paint(art, left, top, left + thickness - 1, bottom, black);
    paint(art, right - thickness + 1, top, right, bottom, black);
}

TEST(GrfmakeOutline, DarkPixelsAndTheFrameAreOutline) {
    LineArt art = blank_art();
    paint(art, 10, 10, 10, 10, {47, 47, 47});
    paint(art, 11, 10, 11, 10, {48, 0, 0});
    paint(art, 12, 10, 12, 10, {0, 0, 170});
    const std::vector<uint8_t> mask = outline_mask(art, 48);
    auto at = [&](int x, int y) { return mask[static_cast<size_t>(y) * grf_picture_width + x]; };
    EXPECT_EQ(at(10, 10), 1);
    EXPECT_EQ(at(11, 10), 0);
    EXPECT_EQ(at(12, 10), 0);
    for (int x : {0, 5, 639}) {
        EXPECT_EQ(at(x, 0), 1);
        EXPECT_EQ(at(x, 336), 1);
        EXPECT_EQ(at(x, 337), 1);
        EXPECT_EQ(at(x, 335), x == 0 || x == 639 ? 1 : 0);
    }
}

// A diagonal line of single pixels separates regions, because the fill is 4-connected.
TEST(GrfmakeRegions, AreFourConnectedWithTheirMostFrequentColour) {
    LineArt art = blank_art();
    for (int i = 0; i < 335; ++i)
        paint(art, 100 + i, 1 + i, 100 + i, 1 + i, black);
    paint(art, 300, 20, 302, 20, red);  // a few stray pixels in the upper-right region
    const std::vector<uint8_t> mask = outline_mask(art, 48);
    const RegionMap map = find_regions(art, mask);
    ASSERT_EQ(map.regions.size(), 2u);
    EXPECT_NE(map.label(101, 1), map.label(100, 2));
    const Region& upper = map.regions[static_cast<size_t>(map.label(300, 20))];
    EXPECT_EQ(upper.color, white);
    EXPECT_EQ(upper.other_color_pixels, 3);
    long total = 0;
    for (const Region& r : map.regions)
        total += r.pixel_count;
    long outline = 0;
    for (uint8_t m : mask)
        outline += m;
    EXPECT_EQ(total + outline, static_cast<long>(mask.size()));
}

// Seeds stand inside their regions, deepest inside, and stay off the outline when halved.
TEST(GrfmakeSeeds, StandDeepInsideAndSurviveHalving) {
    LineArt art = blank_art();
    outline_box(art, 20, 20, 220, 120, 3);  // a wide box: its seed near the middle
    paint(art, 23, 23, 217, 117, red);
    outline_box(art, 300, 50, 306, 200, 2);  // a box 3 pixels wide inside
    const RegionMap map = find_regions(art, outline_mask(art, 48));
    const Region& wide = map.regions[static_cast<size_t>(map.label(100, 70))];
    EXPECT_EQ(wide.color, red);
    EXPECT_NEAR(wide.seed_x, 120, 2);
    EXPECT_NEAR(wide.seed_y, 70, 2);
    const int narrow = map.label(303, 100);
    const Region& n = map.regions[static_cast<size_t>(narrow)];
    EXPECT_EQ(map.label(n.seed_x, n.seed_y), narrow);
    const std::vector<uint8_t> mask = outline_mask(art, 48);
    const std::vector<uint8_t> half = scaled_ink(mask, 2, 2, grf_short_screen_height);
    for (const Region& r : map.regions) {
        EXPECT_EQ(half[static_cast<size_t>(r.seed_y / 2) * (grf_picture_width / 2) + r.seed_x / 2], 0)
            << r.seed_x << "," << r.seed_y;
    }
}

// Judging a drawn screen: a gap in the outline leaks, a seed on ink vanishes, a neck cut by the
// outline leaves part of a region unfilled, and wrong colours are counted.
struct Scene {
    RegionMap map;
    std::vector<FillSeed> seeds;
    DrawnScreen outline;
};

Scene two_boxes() {
    LineArt art = blank_art();
    outline_box(art, 10, 10, 110, 60, 2);
    outline_box(art, 200, 10, 300, 60, 2);
    Scene s;
    const std::vector<uint8_t> mask = outline_mask(art, 48);
    s.map = find_regions(art, mask);
    for (const Region& r : s.map.regions)
        s.seeds.push_back({static_cast<int16_t>(r.seed_x), static_cast<int16_t>(r.seed_y), 1, 1, 1});
    s.outline.width = grf_picture_width;
    s.outline.height = grf_picture_rows;
    for (uint8_t m : mask)
        s.outline.pixels.push_back(m ? 0 : 15);
    return s;
}

DrawnScreen filled_as_expected(const Scene& s, const std::vector<ExpectedFill>& fills) {
    DrawnScreen filled = s.outline;
    for (int y = 1; y < filled.height - 1; ++y) {
        for (int x = 1; x < filled.width - 1; ++x) {
            const int r = s.map.label(x, y);
            if (r < 0) continue;
            const ExpectedFill& f = fills[static_cast<size_t>(r)];
            filled.pixels[static_cast<size_t>(y) * filled.width + x] =
                static_cast<uint8_t>((f.pattern[y % 8] >> (7 - x % 8) & 1) ? f.color : 0);
        }
    }
    return filled;
}

TEST(GrfmakeJudge, FindsNothingWrongWithAGoodDrawing) {
    const Scene s = two_boxes();
    std::vector<ExpectedFill> fills;
    for (size_t i = 0; i < s.seeds.size(); ++i)
        fills.push_back({fill_patterns[i % 6], static_cast<unsigned>(1 + i)});
    const ScreenVerdict v =
        judge_screen(s.map, s.seeds, fills, s.outline, filled_as_expected(s, fills), 1, 1, 15);
    EXPECT_TRUE(v.faults.empty());
    EXPECT_EQ(v.wrong_pixels, 0);
}

TEST(GrfmakeJudge, ReportsLeaksVanishedSeedsAndWrongPixels) {
    const Scene s = two_boxes();
    const int inside_a = s.map.label(50, 30);
    const int inside_b = s.map.label(250, 30);
    const int outside = s.map.label(150, 200);
    std::vector<ExpectedFill> fills(s.seeds.size(), ExpectedFill{fill_patterns[5], 4});

    DrawnScreen gap = s.outline;  // a hole in box A's right wall joins it to the outside
    for (int x = 109; x <= 110; ++x)
        gap.pixels[static_cast<size_t>(30) * gap.width + x] = 15;
    ScreenVerdict v = judge_screen(s.map, s.seeds, fills, gap, filled_as_expected(s, fills), 1, 1, 15);
    bool a_leaks = false;
    for (const RegionFault& f : v.faults) {
        if (f.region == inside_a || f.region == outside) {
            a_leaks = a_leaks || !f.leaks_into.empty();
        }
        EXPECT_NE(f.region, inside_b);
    }
    EXPECT_TRUE(a_leaks);

    std::vector<FillSeed> seeds = s.seeds;
    seeds[static_cast<size_t>(inside_b)].x = 200;  // on box B's wall
    DrawnScreen wrong = filled_as_expected(s, fills);
    wrong.pixels[static_cast<size_t>(30) * wrong.width + 50] = 9;
    v = judge_screen(s.map, seeds, fills, s.outline, wrong, 1, 1, 15);
    ASSERT_EQ(v.faults.size(), 1u);
    EXPECT_EQ(v.faults[0].region, inside_b);
    EXPECT_TRUE(v.faults[0].vanished);
    EXPECT_GT(v.faults[0].unfilled, 0);
    // Box B is left in paper while fill 4 was expected nowhere there, plus the one wrong pixel in A.
    EXPECT_EQ(v.wrong_pixels, 1 + v.faults[0].unfilled);
}

}  // namespace
