// The fills are bounded by what the screen can show: however many seeds a file holds, drawing it
// costs about as much as drawing a few screens, and a seed is only left out where filling it would
// change nothing or where the file repaints the screen over and over.
#include <algorithm>
#include <string>
#include <vector>

#include "grf_fixture.h"
#include "pictures/grf_format.h"
#include "platform/devices/clock.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"

namespace {

constexpr FillSeed fill_a{0, 0, 3, 7, 2};
constexpr FillSeed fill_b{0, 0, 5, 12, 4};
constexpr FillSeed fill_border{0, 0, 0, 0, 0};  // colour 0, shade 0, pattern 0: paints the border colour
constexpr FillSeed fill_solid{0, 0, 9, 5, 5};

FillSeed at(FillSeed fill, int x, int y) {
    fill.x = static_cast<int16_t>(x);
    fill.y = static_cast<int16_t>(y);
    return fill;
}

// --- hostile seed lists cost bounded drawing time ---

struct SeedFlood {
    const char* name;
    std::vector<FillSeed> seeds;
    bool draws_as_its_first_seed;  // every later seed changes nothing
};

std::vector<FillSeed> repeated(int count, const std::vector<FillSeed>& cycle) {
    std::vector<FillSeed> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(cycle[static_cast<size_t>(i) % cycle.size()]);
    return seeds;
}

std::vector<FillSeed> wandering(int count) {
    std::vector<FillSeed> seeds;
    const FillSeed fills[] = {fill_a, fill_b, fill_solid};
    for (int i = 0; i < count; ++i)
        seeds.push_back(at(fills[i % 3], 10 + i * 37 % 600, 10 + i * 53 % 300));
    return seeds;
}

const SeedFlood floods[] = {
    {"one_seed_repeated", repeated(10000, {at(fill_a, 320, 150)}), true},
    {"two_fills_alternating", repeated(10000, {at(fill_a, 320, 150), at(fill_b, 320, 150)}), false},
    {"fills_wandering", wandering(10000), false},
    {"a_megabyte_of_zeros", repeated(150000, {FillSeed{}}), true},
};

struct FloodCase {
    const SeedFlood* flood;
    const GrfProfile* profile;
};

class SeedFloods : public GrfTest, public ::testing::WithParamInterface<FloodCase> {
  protected:
    // Draws the picture with `seeds` at the drawing speed of the PC; the emulated time it took.
    int64_t draw_us(const std::vector<FillSeed>& seeds) {
        machine_options.speed = DrawSpeed::original;
        start_screen(*GetParam().profile);
        write_file("TESSARO.GRF", grf_file_bytes(image_with({}, seeds), "TESSARO.GRF"));
        const int64_t start = clock_us();
        const RenderOutcome outcome = render("TESSARO.GRF");
        EXPECT_FALSE(outcome.exited) << outcome.printed;
        return clock_us() - start;
    }
};

// Without an outline every seed lands in the one region of the whole drawing area, so each fill
// that is done at all paints a whole screen.
TEST_P(SeedFloods, CostAboutAsMuchAsAFewScreens) {
    const SeedFlood& flood = *GetParam().flood;
    const int64_t one_seed = draw_us({flood.seeds.front()});
    const std::vector<uint8_t> first_seed_screen = screen_pixels();
    const int64_t all_seeds = draw_us(flood.seeds);
    EXPECT_LT(all_seeds - one_seed, 1'000'000) << "emulated microseconds for the other seeds";
    if (flood.draws_as_its_first_seed) {
        EXPECT_TRUE(screen_pixels() == first_seed_screen) << "the later seeds changed the screen";
    }
}

std::vector<FloodCase> flood_cases() {
    std::vector<FloodCase> cases;
    for (const SeedFlood& flood : floods) {
        for (const GrfProfile* profile : {&vga_profile, &ega_f_profile, &ega64_profile, &cga_profile})
            cases.push_back({&flood, profile});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Grf, SeedFloods, ::testing::ValuesIn(flood_cases()), [](const auto& p) {
    return std::string(p.param.flood->name) + "_" + p.param.profile->name;
});

// The seed list ends after grf_max_seeds records: a seed past them is not read.
TEST_F(GrfTest, SeedsPastTheLimitAreNotRead) {
    for (const bool within : {true, false}) {
        start_screen(vga_profile);
        // Seeds on the frame fill nothing; the last one would fill the whole drawing area.
        std::vector<FillSeed> seeds(static_cast<size_t>(grf_max_seeds - (within ? 1 : 0)), FillSeed{});
        seeds.push_back(at(fill_a, 320, 150));
        write_file("TESSARO.GRF", grf_file_bytes(image_with({}, seeds), "TESSARO.GRF"));
        ASSERT_FALSE(render("TESSARO.GRF").exited);
        EXPECT_EQ(pixel(320, 150), within ? 3u : 15u) << (within ? "the last seed read" : "a seed too many");
    }
}

// --- seeds the renderer may leave out draw exactly as the graphics library would fill them ---

// Two boxes in the middle of the picture, and the area around them. The two points in the first box
// lie on set bits of fill_a's pattern on every screen, so that its fill cuts them apart.
const std::vector<std::vector<int>> two_boxes = {{100, 50, 300, 200}, {350, 60, 600, 300}};
constexpr int in_first[] = {206, 120};
constexpr int in_first_elsewhere[] = {150, 80};
constexpr int in_second[] = {450, 150};
constexpr int around[] = {50, 300};
constexpr int status_strip[] = {320, 345};

FillSeed at(FillSeed fill, const int (&point)[2]) {
    return at(fill, point[0], point[1]);
}

struct SeedSequence {
    const char* name;
    std::vector<FillSeed> seeds;
};

const SeedSequence sequences[] = {
    {"same_seed_thrice", {at(fill_a, in_first), at(fill_a, in_first), at(fill_a, in_first)}},
    {"same_fill_elsewhere_in_the_region", {at(fill_a, in_first), at(fill_a, in_first_elsewhere)}},
    {"back_and_forth", {at(fill_a, in_first), at(fill_b, in_first), at(fill_a, in_first)}},
    {"back_after_a_split", {at(fill_a, in_first), at(fill_b, in_first_elsewhere), at(fill_a, in_first)}},
    {"second_fill_in_another_piece",
     {at(fill_a, in_first), at(fill_b, in_first_elsewhere), at(fill_b, in_first)}},
    {"interleaved_regions",
     {at(fill_a, in_first), at(fill_b, in_second), at(fill_a, in_first), at(fill_b, in_second),
      at(fill_b, in_first), at(fill_a, in_second)}},
    {"border_fill_then_more",
     {at(fill_border, in_first), at(fill_a, in_first), at(fill_a, in_first_elsewhere)}},
    {"solid_then_patterns",
     {at(fill_solid, in_first), at(fill_a, in_first_elsewhere), at(fill_solid, in_first)}},
    {"around_the_boxes", {at(fill_a, around), at(fill_b, around), at(fill_a, in_first), at(fill_a, around)}},
    {"in_the_status_line", {at(fill_a, status_strip), at(fill_a, status_strip), at(fill_b, status_strip)}},
};

// The fill a seed gets in the profile's colour scheme, as the format defines it.
void set_format_fill(const FillSeed& seed) {
    const int shade = std::min<int>(seed.cga_shade, grf_shade_count - 1);
    if (display_profile.color_scheme == 0) {
        setfillstyle(SOLID_FILL, seed.color);
    } else if (display_profile.color_scheme == 1) {
        setfillpattern(fill_patterns[std::min<int>(seed.mono_pattern, grf_pattern_count - 1)],
                       screen_metrics.fg_color);
    } else {
        setfillstyle(SOLID_FILL, 0);
        setfillpattern(fill_patterns[cga_fill_pattern[shade]], cga_fill_color[shade]);
    }
}

struct SequenceCase {
    const SeedSequence* sequence;
    const GrfProfile* profile;
};

class RedundantSeeds : public GrfTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(RedundantSeeds, DrawAsTheLibraryFillsEverySeed) {
    const SequenceCase& c = GetParam();
    start_screen(*c.profile);
    GrfImage image = image_with(boxes_stream(two_boxes));
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    for (const FillSeed& seed : c.sequence->seeds) {
        set_format_fill(seed);
        floodfill(seed.x / display_profile.x_scale, seed.y / display_profile.y_scale, 0);
    }
    setfillstyle(EMPTY_FILL, screen_metrics.bg_color);
    const std::vector<uint8_t> expected = screen_pixels();

    start_screen(*c.profile);
    image.seeds = c.sequence->seeds;
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    EXPECT_TRUE(screen_pixels() == expected) << "the screen differs from the library's fills";
}

std::vector<SequenceCase> sequence_cases() {
    std::vector<SequenceCase> cases;
    for (const SeedSequence& sequence : sequences) {
        for (const GrfProfile* profile :
             {&vga_profile, &ega_f_profile, &ega64_profile, &cga_hi_profile, &cga_profile})
            cases.push_back({&sequence, profile});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Grf, RedundantSeeds, ::testing::ValuesIn(sequence_cases()), [](const auto& p) {
    return std::string(p.param.sequence->name) + "_" + p.param.profile->name;
});

}  // namespace
