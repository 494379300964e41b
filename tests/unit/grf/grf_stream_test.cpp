// Decoding the outline stream: items, runs, the row rule and the limits, at full size and scaled.
#include <random>

#include "app/records/display.h"
#include "grf_fixture.h"
#include "pictures/grf_format.h"

namespace {

struct Segment {
    int x0, x1, y;  // ink from x0 to x1 on row y
};

struct StreamCase {
    const char* name;
    // Width and height are absolute limits, not extents from the start point: a start x of 16 with
    // width 30 leaves room for x 16 to 29, and a start y of 20 with height 21 leaves a single row.
    int16_t start_x, start_y, width, height;
    // A byte below 0xC0 holds eight pixels, high bit leftmost, and a 0 bit is ink. A byte from
    // 0xC0 up carries a run count in its low six bits and repeats the byte after it, so 0xC3 0x0F
    // inks 16-19, 24-27 and 32-35 from x 16. A single data byte of 0xC0 or more has to be written
    // as a run of one.
    std::vector<uint8_t> stream;
    std::vector<Segment> ink;
};

// A row ends once x has gone past the width, not when it equals it, and the next one begins at x
// 0. With start 16 and width 24, the byte 0x00 moves x to 24 and stays on the row, 0x7F is used up
// there without drawing and moves x to 32, and only then does 0xBF ink x 1 of row 21. The row is
// tested after a whole item: the run 0xC3 0x00 from x 624 loses everything from 639 on and does
// not wrap.
const StreamCase stream_cases[] = {
    {"data_byte_draws_its_zero_bits", 16, 20, 639, 338, {0x7E}, {{16, 16, 20}, {23, 23, 20}}},
    {"run_of_count_0_consumes_its_data_byte", 16, 20, 639, 338, {0xC0, 0x00, 0x7F}, {{16, 16, 20}}},
    {"paper_run_of_63_advances_504", 16, 20, 639, 338, {0xFF, 0xFF, 0x7F}, {{520, 520, 20}}},
    {"ink_run_repeats_its_byte", 16, 20, 639, 338, {0xC3, 0x0F}, {{16, 19, 20}, {24, 27, 20}, {32, 35, 20}}},
    {"high_data_byte_as_run_of_one", 16, 20, 639, 338, {0xC1, 0xC3}, {{18, 21, 20}}},
    {"item_past_the_right_limit_is_cut",
     16,
     20,
     639,
     338,
     {0xFF, 0xFF, 0xCD, 0xFF, 0xC3, 0x00, 0xBF},
     {{624, 638, 20}, {1, 1, 21}}},
    {"pixels_at_x_width_are_not_drawn", 16, 20, 30, 338, {0x00, 0x00, 0xBF}, {{16, 29, 20}, {1, 1, 21}}},
    {"x_at_width_stays_on_the_row", 16, 20, 24, 338, {0x00, 0x7F, 0xBF}, {{16, 23, 20}, {1, 1, 21}}},
    {"rows_at_height_are_not_drawn", 16, 20, 30, 21, {0x00, 0x00, 0x00, 0x00}, {{16, 29, 20}}},
    {"start_position", 300, 100, 639, 338, {0x7F, 0xBE}, {{300, 300, 100}, {309, 309, 100}, {315, 315, 100}}},
    {"row_advances_once_per_item", 632, 20, 639, 338, {0x7F, 0xBF}, {{632, 632, 20}, {1, 1, 21}}},
};

class StreamItems : public GrfTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamItems, DrawExactlyTheirPixels) {
    const StreamCase& c = GetParam();
    start_screen(vga_profile);
    GrfImage image = image_with(c.stream);
    image.header.start_x = c.start_x;
    image.header.start_y = c.start_y;
    image.header.width = c.width;
    image.header.height = c.height;
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    const RenderOutcome outcome = render("TESSARO.GRF");
    ASSERT_FALSE(outcome.exited) << outcome.printed;
    PixelSet expected;
    for (const Segment& s : c.ink) {
        for (int x = s.x0; x <= s.x1; ++x)
            expected.insert({x, s.y});
    }
    // Comparing whole sets makes a stray pixel fail the test just as a missing one does.
    EXPECT_EQ(inner_ink(), expected);
}

INSTANTIATE_TEST_SUITE_P(Grf, StreamItems, ::testing::ValuesIn(stream_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// Random outlines of several densities, so runs of every length, bytes at and above the marker
// value and rows of all ink or all paper occur, encoded and drawn back on every screen.
std::vector<uint8_t> random_mask(unsigned seed, int percent_ink) {
    // The fixed seed makes a failing case repeat with the same mask on the same standard library.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> roll(0, 99);
    std::vector<uint8_t> mask(static_cast<size_t>(grf_picture_width) * grf_picture_rows);
    for (int y = 0; y < grf_picture_rows; ++y) {
        // One roll decides for the whole row: about a tenth of the rows become all ink and a tenth
        // all paper, whatever the density, which gives the encoder its longest runs.
        const int row_kind = roll(random);
        for (int x = 0; x < grf_picture_width; ++x) {
            uint8_t ink = roll(random) < percent_ink ? 1 : 0;
            if (row_kind < 10) ink = 1;
            if (row_kind >= 90) ink = 0;
            mask[static_cast<size_t>(y) * grf_picture_width + static_cast<size_t>(x)] = ink;
        }
    }
    return mask;
}

// What the screen shows of a mask: a screen pixel is ink when any picture pixel on it is, for
// picture pixels left of x 639 and above the height the screen draws.
PixelSet expected_screen_ink(const std::vector<uint8_t>& mask, int x_scale, int y_scale, int height,
                             int max_x, int max_y) {
    PixelSet ink;
    for (int y = 0; y < height; ++y) {
        // The last picture column is left out because the stream is encoded for a width one less
        // than the picture's, so x 639 is never drawn.
        for (int x = 0; x < grf_picture_width - 1; ++x) {
            if (!mask[static_cast<size_t>(y) * grf_picture_width + static_cast<size_t>(x)]) continue;
            // Several picture pixels may share a screen pixel, and the set merges them: at scale 2
            // by 2, ink at (10, 6) and at (11, 7) both give (5, 3).
            const int sx = x / x_scale;
            const int sy = y / y_scale;
            // The frame's pixels and the strip at the foot of the screen are skipped, to match
            // what inner_ink() is compared on.
            if (sx >= 1 && sx < max_x && sy >= 1 && sy < max_y - 12) ink.insert({sx, sy});
        }
    }
    return ink;
}

struct RoundTrip {
    const GrfProfile* profile;
    unsigned seed;
    int percent_ink;
};

class EncodedOutline : public GrfTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(EncodedOutline, DrawsAsTheMaskOnEveryScreen) {
    const RoundTrip& c = GetParam();
    start_screen(*c.profile);
    const std::vector<uint8_t> mask = random_mask(c.seed, c.percent_ink);
    const std::vector<uint8_t> stream =
        grf_encode_outline(mask, grf_picture_width, grf_picture_rows, grf_picture_width - 1);
    // At 50 percent ink about a quarter of the bytes are 0xC0 or more and take two bytes when they
    // stand alone, so the stream hardly shrinks. Checking here reports an overlong stream as such
    // and not as a puzzling pixel difference.
    ASSERT_LE(stream.size(), static_cast<size_t>(grf_max_stream_length));
    write_file("TESSARO.GRF", grf_file_bytes(image_with(stream), "TESSARO.GRF"));
    const RenderOutcome outcome = render("TESSARO.GRF");
    ASSERT_FALSE(outcome.exited) << outcome.printed;
    // The profile's screen must already be started, since the drawing area and the scales used
    // below are those of the current screen.
    const int drawn_height =
        picture_area_bottom() < grf_picture_rows ? grf_short_screen_height : grf_picture_rows;
    EXPECT_EQ(inner_ink(), expected_screen_ink(mask, display_profile.x_scale, display_profile.y_scale,
                                               drawn_height, screen_metrics.max_x, screen_metrics.max_y));
}

INSTANTIATE_TEST_SUITE_P(Grf, EncodedOutline,
                         ::testing::Values(RoundTrip{&vga_profile, 1, 3}, RoundTrip{&vga_profile, 2, 50},
                                           RoundTrip{&vga_profile, 3, 97}, RoundTrip{&ega64_profile, 4, 10},
                                           RoundTrip{&cga_profile, 5, 10},
                                           RoundTrip{&cga_hi_profile, 6, 40}));

// The height rule: a file taller than a short screen's drawing area is drawn with height 337.
struct HeightCase {
    const GrfProfile* profile;
    int16_t height;
    int last_inked_row;  // lowest inner screen row with ink, when every outline row is all ink
};

class HeightRule : public GrfTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightRule, EndsTheOutlineWhereTheScreenAllows) {
    const HeightCase& c = GetParam();
    start_screen(*c.profile);
    const std::vector<uint8_t> mask(static_cast<size_t>(grf_picture_width) * grf_picture_rows, 1);
    // The stream covers every picture row in each case and only the header's height changes, so
    // the height alone decides where the ink stops.
    GrfImage image = image_with(grf_encode_outline(mask, grf_picture_width, grf_picture_rows, 639));
    image.header.height = c.height;
    write_file("TESSARO.GRF", grf_file_bytes(image, "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    // Stays -1 if nothing was drawn, which no case expects.
    int last = -1;
    for (const auto& p : inner_ink())
        last = std::max(last, p.second);
    EXPECT_EQ(last, c.last_inked_row);
}

// On the 64K EGA a height of 188 is kept, and its last row 187 halves to 93. One more, 189, is
// over the limit and is replaced by 337, so ink reaches picture row 336, which is screen row 168:
// deeper than the file's own height asks for. The full-size VGA screen keeps 200 and ends at row
// 199.
INSTANTIATE_TEST_SUITE_P(
    Grf, HeightRule,
    ::testing::Values(HeightCase{&ega64_profile, 188, 93}, HeightCase{&ega64_profile, 189, 168},
                      HeightCase{&ega64_profile, 338, 168}, HeightCase{&ega64_profile, 100, 49},
                      HeightCase{&cga_profile, 338, 168}, HeightCase{&vga_profile, 338, 336},
                      HeightCase{&vga_profile, 200, 199}));

}  // namespace
