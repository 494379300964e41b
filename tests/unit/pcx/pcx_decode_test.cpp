/*
 * Checks pcx_decode on files held in memory, in three ways: encoder files are compared with what
 * other readers make of them, small files built byte by byte must give known pixels and palettes,
 * and broken files must end in a given error. Each goes through decode(), which wraps the bytes in
 * a memory source and passes on the largest width and height to keep. The outcome is read from the
 * PcxPicture, either as colour numbers in pixels or, after pcx_rgb(), as red, green and blue
 * triples.
 */
#include "platform/kit/pcx_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcx_files.h"

namespace {

// The source is given the vector's pointer and size, and lives only for this call; the limits clip
// the picture rather than reject it.
PcxError decode(const std::vector<uint8_t>& file, int max_width, int max_height, PcxPicture* picture) {
    PcxMemorySource source(file.data(), file.size());
    return pcx_decode(source, max_width, max_height, picture);
}

struct EncoderCase {
    const char* name;  // fixtures/NAME.pcx, with NAME.netpbm.ppm and NAME.imagemagick.ppm read back
    int bits_per_pixel;
    int planes;
    PcxColors colors;
    int color_count;
    bool imagemagick_agrees;  // ImageMagick reads one-bit files as black and white whatever their header
};

class EncoderFiles : public ::testing::TestWithParam<EncoderCase> {};

// Each file decodes to the pixels the independent readers take from it, whole and clipped.
TEST_P(EncoderFiles, DecodeToThePixelsTheReadersReadBack) {
    const EncoderCase& c = GetParam();
    const std::vector<uint8_t> file = read_bytes(fixture_path(std::string(c.name) + ".pcx"));
    std::vector<std::string> readers = {"netpbm"};
    if (c.imagemagick_agrees) readers.push_back("imagemagick");
    for (const std::string& reader : readers) {
        SCOPED_TRACE(reader);
        PpmImage expected;
        ASSERT_TRUE(read_ppm(fixture_path(std::string(c.name) + "." + reader + ".ppm"), &expected));

        PcxPicture picture;
        ASSERT_EQ(decode(file, 640, 480, &picture), PcxError::none);
        EXPECT_EQ(picture.header.bits_per_pixel, c.bits_per_pixel);
        EXPECT_EQ(picture.header.planes, c.planes);
        EXPECT_EQ(picture.colors, c.colors);
        EXPECT_EQ(picture.color_count, c.color_count);
        // ASSERT, because the row comparison further down steps through expected.rgb by these
        // sizes.
        ASSERT_EQ(picture.width, expected.width);
        ASSERT_EQ(picture.height, expected.height);
        EXPECT_EQ(pcx_rgb(picture), expected.rgb);

        // Clipped to a smaller screen: the top-left part, the same pixels.
        const int w = 20, h = 9;
        // The same picture object is used again, so the decoder must replace the earlier result
        // and not add to it.
        ASSERT_EQ(decode(file, w, h, &picture), PcxError::none);
        ASSERT_EQ(picture.width, w);
        ASSERT_EQ(picture.height, h);
        const std::vector<uint8_t> rgb = pcx_rgb(picture);
        for (int y = 0; y < h; ++y) {
            // Rows are expected.width * 3 bytes apart in the full image but w * 3 = 60 in the
            // clipped one, so each list needs its own step.
            const auto row = expected.rgb.begin() + static_cast<long>(y) * expected.width * 3;
            EXPECT_TRUE(std::equal(row, row + w * 3, rgb.begin() + static_cast<long>(y) * w * 3))
                << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EncoderFiles,
                         ::testing::Values(EncoderCase{"netpbm-1bit", 1, 1, PcxColors::header, 2, false},
                                           EncoderCase{"netpbm-2planes", 1, 2, PcxColors::header, 4, true},
                                           EncoderCase{"netpbm-3planes", 1, 3, PcxColors::header, 8, true},
                                           EncoderCase{"netpbm-4planes", 1, 4, PcxColors::header, 16, true},
                                           EncoderCase{"netpbm-packed2", 2, 1, PcxColors::header, 4, true},
                                           EncoderCase{"netpbm-packed4", 4, 1, PcxColors::header, 16, true},
                                           EncoderCase{"netpbm-8bit", 8, 1, PcxColors::trailing, 256, true},
                                           EncoderCase{"netpbm-24bit", 8, 3, PcxColors::rgb, 0, true},
                                           EncoderCase{"netpbm-offset", 1, 4, PcxColors::header, 16, true},
                                           EncoderCase{"imagemagick-1bit", 1, 1, PcxColors::header, 2, false},
                                           EncoderCase{"imagemagick-8bit", 8, 1, PcxColors::trailing, 256,
                                                       true},
                                           EncoderCase{"imagemagick-24bit", 8, 3, PcxColors::rgb, 0, true}),
                         [](const ::testing::TestParamInfo<EncoderCase>& param_info) {
                             std::string name = param_info.param.name;
                             // GoogleTest names take only letters, digits and underscores, so
                             // netpbm-1bit becomes netpbm_1bit.
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// A CGA file keeps only its background and palette flags in the header.
TEST(PcxDecode, CgaHeaderNamesBackgroundAndPalette) {
    // byte0 goes to header byte 16, whose high four bits are the background: 0xF0 gives 15. byte3
    // goes to byte 19, where 0x40 adds 1 to the palette number and 0x20 adds 2, so 0x60 is palette
    // 3; 0x80 has no effect, so 0xA0 is palette 2.
    struct {
        uint8_t byte0, byte3;
        int background, palette;
        Rgb color1, color3;
    } cases[] = {
        {0x00, 0x00, 0, 0, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00}},   // dim green, red, brown
        {0x10, 0x40, 1, 1, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA}},   // blue behind dim cyan ... grey
        {0xF0, 0x60, 15, 3, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},  // bright cyan ... white
        {0x20, 0xA0, 2, 2, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55}},   // colour burst bit ignored
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = pcx_header(4, 1, 2, 1, 2);
        file[16] = c.byte0;
        file[19] = c.byte3;
        append_runs(file, {0x1B, 0x00}, 2);  // pixels 0, 1, 2, 3
        PcxPicture p;
        ASSERT_EQ(decode(file, 320, 200, &p), PcxError::none);
        EXPECT_EQ(p.colors, PcxColors::cga);
        EXPECT_EQ(p.cga_background, c.background);
        EXPECT_EQ(p.cga_palette, c.palette);
        EXPECT_EQ(p.pixels, (std::vector<uint8_t>{0, 1, 2, 3}));
        const std::vector<uint8_t> rgb = pcx_rgb(p);
        // Pixel n starts at byte 3 * n, so these are pixel 1 at 3 and, below, pixel 3 at 9.
        EXPECT_EQ((std::vector<uint8_t>(rgb.begin() + 3, rgb.begin() + 6)),
                  (std::vector<uint8_t>{c.color1.r, c.color1.g, c.color1.b}));
        EXPECT_EQ((std::vector<uint8_t>(rgb.begin() + 9, rgb.end())),
                  (std::vector<uint8_t>{c.color3.r, c.color3.g, c.color3.b}));
    }
}

TEST(PcxDecode, BlackHeaderPalettesMeanTheStandardColours) {
    // Sixteen colours: the standard EGA set; two: black and white.
    std::vector<uint8_t> sixteen = pcx_header(2, 1, 4, 1, 2);
    // 0x0E is the two four-bit pixels 0 and 14, the latter standard yellow; in the second file
    // 0x40 starts with the one-bit pixels 0 and 1.
    append_runs(sixteen, {0x0E, 0x00}, 2);
    PcxPicture p;
    ASSERT_EQ(decode(sixteen, 640, 350, &p), PcxError::none);
    EXPECT_EQ(pcx_rgb(p), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xFF, 0xFF, 0x55}));
    std::vector<uint8_t> two = pcx_header(2, 1, 1, 1, 2);
    append_runs(two, {0x40, 0x00}, 2);
    ASSERT_EQ(decode(two, 640, 350, &p), PcxError::none);
    EXPECT_EQ(pcx_rgb(p), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}));
}

TEST(PcxDecode, RunsCarryOverIntoTheNextLineAndPlainFilesNeedNoRuns) {
    // One run of six bytes across three lines of two.
    std::vector<uint8_t> file = pcx_header(2, 3, 8, 1, 2);
    // 0xC6 has both high bits set, so its low six bits are a count of 6 for the byte 7 that
    // follows. 12 is the marker before the 768 palette bytes.
    file.push_back(0xC6);
    file.push_back(7);
    file.push_back(12);
    file.insert(file.end(), 768, 9);
    PcxPicture p;
    ASSERT_EQ(decode(file, 640, 350, &p), PcxError::none);
    EXPECT_EQ(p.pixels, std::vector<uint8_t>(6, 7));
    EXPECT_EQ(p.palette[7].r, 9);
    // Encoding 0: every byte is a pixel, even those with the two high bits set.
    std::vector<uint8_t> plain = pcx_header(2, 1, 8, 1, 2, 0);
    // With runs in use 0xC1, 0xFF would be a single pixel of 0xFF; here both bytes must come
    // through as pixels.
    plain.push_back(0xC1);
    plain.push_back(0xFF);
    plain.push_back(12);
    plain.insert(plain.end(), 768, 1);
    ASSERT_EQ(decode(plain, 640, 350, &p), PcxError::none);
    EXPECT_EQ(p.pixels, (std::vector<uint8_t>{0xC1, 0xFF}));
}

struct HostileCase {
    const char* name;
    std::vector<uint8_t> file;
    PcxError error;
};

// Adds the bytes as they are, with no run encoding, so the cases can hold broken runs.
std::vector<uint8_t> with_data(std::vector<uint8_t> header, std::vector<uint8_t> data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

// Eight pixels of 3 from one run, 0xC8, then the marker and palette. With 768 and 12 the file
// would be whole, so each caller spoils just one of the two.
std::vector<uint8_t> eight_bit(size_t palette_bytes, uint8_t marker) {
    std::vector<uint8_t> file = pcx_header(4, 2, 8, 1, 4);
    file.push_back(0xC8);
    file.push_back(3);
    file.push_back(marker);
    file.insert(file.end(), palette_bytes, 0x80);
    return file;
}

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

// Hostile headers and data end in an error, within memory the limit bounds.
TEST_P(HostileFiles, FailCleanlyWithinTheLimit) {
    const HostileCase& c = GetParam();
    PcxPicture p;
    EXPECT_EQ(decode(c.file, 640, 350, &p), c.error) << c.name;
    // 640 x 350 x 3 is 672000 bytes, a full three-channel picture at the limits, however large a
    // size the header claims.
    EXPECT_LE(p.pixels.size(), size_t{640} * 350 * 3);
}

std::vector<HostileCase> hostile_cases() {
    const std::vector<uint8_t> huge = pcx_header(65535, 65535, 8, 3, 65535);
    const std::vector<uint8_t> huge_planar = pcx_header(65535, 65535, 1, 4, 8192);
    std::vector<uint8_t> not_pcx = pcx_header(2, 2, 8, 1, 2);
    not_pcx[0] = 'G';
    std::vector<uint8_t> backwards = pcx_header(2, 2, 8, 1, 2);
    backwards[4] = 9;  // xmin past xmax
    // Some cases miss by very little. lines_too_short has 4 bytes for 40 one-bit pixels, which
    // need 5. run_past_the_end_of_the_file gives 63 of the 64 pixels. The 9000 bytes of 0xFF are
    // 4500 runs of 63, or 283500 bytes, under nine lines of 4 x 8192 bytes, so the data runs out
    // long before 350 lines are filled.
    return {
        {"empty", {}, PcxError::unreadable},
        {"half_a_header", std::vector<uint8_t>(64, 10), PcxError::unreadable},
        {"not_pcx", not_pcx, PcxError::not_pcx},
        {"huge_without_data", huge, PcxError::truncated},
        {"huge_with_some_data", with_data(huge, std::vector<uint8_t>(5000, 0xC1)), PcxError::truncated},
        {"huge_planar_with_long_runs", with_data(huge_planar, std::vector<uint8_t>(9000, 0xFF)),
         PcxError::truncated},
        {"zero_planes", with_data(pcx_header(2, 2, 1, 0, 2), {0, 0, 0, 0}), PcxError::unsupported},
        {"nine_planes", with_data(pcx_header(2, 2, 1, 9, 2), {}), PcxError::unsupported},
        {"three_bits", with_data(pcx_header(2, 2, 3, 1, 2), {}), PcxError::unsupported},
        {"encoding_two", with_data(pcx_header(2, 2, 8, 1, 2, 2), {}), PcxError::unsupported},
        {"lines_too_short", with_data(pcx_header(40, 2, 1, 1, 4), {}), PcxError::unsupported},
        {"xmin_past_xmax", backwards, PcxError::unsupported},
        {"run_past_the_end_of_the_file", with_data(pcx_header(8, 8, 8, 1, 8), {0xFF, 1}),
         PcxError::truncated},
        {"run_count_without_its_byte", with_data(pcx_header(2, 1, 8, 1, 2), {0xC2}), PcxError::truncated},
        {"data_ends_in_a_line", with_data(pcx_header(4, 4, 1, 4, 2), {1, 2, 3}), PcxError::truncated},
        {"no_256_palette", with_data(pcx_header(4, 2, 8, 1, 4), {0xC8, 3}), PcxError::no_palette},
        {"truncated_256_palette", eight_bit(700, 12), PcxError::no_palette},
        {"wrong_palette_marker", eight_bit(768, 11), PcxError::no_palette},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(hostile_cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& param_info) {
                             return param_info.param.name;
                         });

TEST(PcxDecode, TheWholePaletteStandsAtTheEndWhateverComesBefore) {
    // Extra bytes between the pixels and the palette, and a picture clipped in height, still find it.
    std::vector<uint8_t> file = pcx_header(4, 100, 8, 1, 4);
    append_runs(file, std::vector<uint8_t>(400, 5), 4);
    // The extra bytes end in a 12 of their own, so neither the byte after the pixels nor the first
    // 12 found is the right marker; counting 769 bytes back from the end gives it. Taking the
    // false one would shift the palette by a byte.
    file.insert(file.end(), {1, 2, 3, 12});
    file.push_back(12);
    for (int i = 0; i < 256; ++i)
        file.insert(file.end(), {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)});
    PcxPicture p;
    // Only 10 of the 100 lines are kept, so the palette must be found without relying on where the
    // kept pixels end.
    ASSERT_EQ(decode(file, 640, 10, &p), PcxError::none);
    EXPECT_EQ(p.height, 10);
    EXPECT_EQ(p.palette[5].r, 5);
    EXPECT_EQ(p.palette[5].b, 250);
}

}  // namespace
