// Files the encoder never writes: truncated, empty, hostile header values, seeds off the screen,
// the longest streams. Each is drawn or refused as the format says, never a crash or a hang.
#include "grf_fixture.h"
#include "pictures/grf_format.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr char gfx_error[] = "GRF INPUT FILE ERROR\n\n";

GrfImage small_picture() {
    GrfImage image;
    image.header.info_text = "SMALL";
    image.header.check_1 = 150;
    std::vector<uint8_t> stream;
    for (int i = 0; i < 300; ++i)
        stream.push_back(i % 7 == 0 ? 0x00 : 0x7E);
    image.stream = stream;
    image.seeds = {{320, 300, 4, 3, 2}, {20, 20, 5, 7, 1}, {600, 100, 6, 12, 4}};
    return image;
}

// Every prefix of a valid file, the empty file and the one-byte file among them: a prefix that
// cuts off a check byte fails after drawing; one that keeps them all draws without failing.
class Truncated : public GrfTest, public ::testing::WithParamInterface<const GrfProfile*> {};

TEST_P(Truncated, PrefixesFailExactlyWhenTheyLoseACheckByte) {
    const std::vector<uint8_t> full = grf_file_bytes(small_picture(), "TESSARO.GRF");
    const size_t last_check = grf_header_size + grf_check_position_4 + 3;  // four copies up to there
    for (size_t length = 0; length <= full.size(); ++length) {
        start_screen(*GetParam());
        write_file("TESSARO.GRF",
                   std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(length)));
        const RenderOutcome outcome = render("TESSARO.GRF");
        if (length <= last_check) {
            ASSERT_TRUE(outcome.exited) << length;
            EXPECT_EQ(outcome.printed, gfx_error) << length;
        } else {
            ASSERT_FALSE(outcome.exited) << length << outcome.printed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grf, Truncated, ::testing::Values(&vga_profile, &cga_profile, &ega_f_profile),
                         [](const auto& p) { return std::string(p.param->name); });

// Header fields the checks do not cover, at their extremes, on every screen: drawn, never a crash.
struct HostileHeader {
    const char* name;
    int offset;
    int size;  // 1 or 2 bytes
    int value;
};

const HostileHeader hostile_headers[] = {
    {"start_x_lowest", grf_offset_start_x, 2, -32768},
    {"start_x_highest", grf_offset_start_x, 2, 32767},
    {"start_y_lowest", grf_offset_start_y, 2, -32768},
    {"start_y_highest", grf_offset_start_y, 2, 32767},
    {"width_lowest", grf_offset_width, 2, -32768},
    {"width_highest", grf_offset_width, 2, 32767},
    {"width_zero", grf_offset_width, 2, 0},
    {"height_lowest", grf_offset_height, 2, -32768},
    {"height_highest", grf_offset_height, 2, 32767},
    {"stream_length_negative", grf_offset_stream_length, 2, -1},
    {"stream_length_lowest", grf_offset_stream_length, 2, -32768},
    {"stream_length_highest", grf_offset_stream_length, 2, 32767},
    {"background_highest", grf_offset_background, 1, 255},
    {"palette_highest", grf_offset_palette + 5, 1, 255},
    {"cga_mode_highest", grf_offset_cga_mode, 1, 255},
    {"cga_mode_hi_res", grf_offset_cga_mode, 1, 4},
    {"cga_background_highest", grf_offset_cga_background, 1, 255},
};

struct HostileCase {
    HostileHeader header;
    const GrfProfile* profile;
};

class HostileHeaders : public GrfTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileHeaders, DrawWithoutFailing) {
    const HostileCase& c = GetParam();
    start_screen(*c.profile);
    std::vector<uint8_t> bytes = grf_file_bytes(small_picture(), "TESSARO.GRF");
    bytes[static_cast<size_t>(c.header.offset)] = static_cast<uint8_t>(c.header.value & 0xFF);
    if (c.header.size == 2)
        bytes[static_cast<size_t>(c.header.offset) + 1] = static_cast<uint8_t>(c.header.value >> 8 & 0xFF);
    write_file("TESSARO.GRF", bytes);
    const RenderOutcome outcome = render("TESSARO.GRF");
    // A longer stream than the file holds reads seeds and the end of the file as stream bytes; its
    // check copies are all in place, so only the drawing changes.
    EXPECT_FALSE(outcome.exited) << outcome.printed;
}

std::vector<HostileCase> hostile_cases() {
    std::vector<HostileCase> cases;
    for (const GrfProfile* profile :
         {&vga_profile, &ega_f_profile, &ega64_profile, &cga_hi_profile, &cga_profile}) {
        for (const HostileHeader& h : hostile_headers)
            cases.push_back({h, profile});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Grf, HostileHeaders, ::testing::ValuesIn(hostile_cases()), [](const auto& p) {
    return std::string(p.param.header.name) + "_" + p.param.profile->name;
});

// Seeds off the screen fill nothing: the screen is the same as without them.
class OffScreenSeeds : public GrfTest, public ::testing::WithParamInterface<const GrfProfile*> {};

TEST_P(OffScreenSeeds, FillNothing) {
    start_screen(*GetParam());
    GrfImage image = small_picture();
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    const std::vector<uint8_t> without = screen_pixels();

    start_screen(*GetParam());
    for (FillSeed s : std::vector<FillSeed>{{-1, 20, 1, 1, 1},
                                            {20, -1, 1, 1, 1},
                                            {-2, -2, 1, 1, 1},
                                            {1280, 20, 1, 1, 1},
                                            {20, 700, 1, 1, 1},
                                            {32767, 32767, 1, 1, 1},
                                            {-32768, -32768, 1, 1, 1}}) {
        image.seeds.push_back(s);
    }
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    EXPECT_EQ(screen_pixels(), without);
}

INSTANTIATE_TEST_SUITE_P(Grf, OffScreenSeeds, ::testing::Values(&vga_profile, &ega64_profile, &cga_profile),
                         [](const auto& p) { return std::string(p.param->name); });

// A short tail after the last seed is ignored: one to six bytes change nothing.
TEST_F(GrfTest, ShortSeedTailsAreIgnored) {
    start_screen(vga_profile);
    const std::vector<uint8_t> bytes = grf_file_bytes(small_picture(), "TESSARO.GRF");
    write_file("TESSARO.GRF", bytes);
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    const std::vector<uint8_t> expected = screen_pixels();
    for (size_t tail = 1; tail <= 6; ++tail) {
        start_screen(vga_profile);
        std::vector<uint8_t> longer = bytes;
        // The start of a seed that would fill the whole drawing area in colour 1.
        const uint8_t seed[6] = {10, 0, 10, 0, 1, 1};
        longer.insert(longer.end(), seed, seed + tail);
        write_file("TESSARO.GRF", longer);
        const RenderOutcome outcome = render("TESSARO.GRF");
        EXPECT_FALSE(outcome.exited) << tail;
        EXPECT_EQ(screen_pixels(), expected) << tail;
    }
}

// The longest streams: all paper runs, and ink runs over a huge row that never reaches the screen.
struct LongStream {
    const char* name;
    uint8_t data;
    int16_t width;
    int16_t start_y;
};

class LongestStream : public GrfTest, public ::testing::WithParamInterface<LongStream> {};

TEST_P(LongestStream, EndsAfterItsLength) {
    const LongStream& c = GetParam();
    start_screen(cga_profile);
    GrfImage image = small_picture();
    image.stream.clear();
    while (image.stream.size() + 2 <= static_cast<size_t>(grf_max_stream_length)) {
        image.stream.push_back(0xFF);
        image.stream.push_back(c.data);
    }
    image.stream.push_back(0x7E);
    image.header.width = c.width;
    image.header.start_y = c.start_y;
    image.seeds.clear();
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    const RenderOutcome outcome = render("TESSARO.GRF");
    EXPECT_FALSE(outcome.exited) << outcome.printed;
    EXPECT_TRUE(inner_ink().empty());
}

INSTANTIATE_TEST_SUITE_P(Grf, LongestStream,
                         ::testing::Values(LongStream{"paper_runs", 0xFF, 639, 0},
                                           LongStream{"ink_runs_above_the_screen", 0x00, 32767, -32768}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
