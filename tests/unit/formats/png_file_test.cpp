/*
 * Writes small made-up pictures to a temporary directory and reads them back, comparing size,
 * pixels, palette and declared resolution. One file may be examined in several ways: as raw bytes
 * for the bit depth in its header, as colour indices and as RGB. Other tests hand over broken
 * pictures, broken files or a full device and check both the failure and what it leaves behind:
 * the message, the file or errno. The picture builders are deterministic, so expected values can
 * be worked out from the pixel number.
 */
#include "platform/formats/png_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class PngFileTest : public ::testing::Test {
  protected:
    std::string named(const std::string& name) const { return (dir_ / name).string(); }
    static std::string fixture(const std::string& name) {
        return std::string(TESSARO_SOURCE_DIR) + "/tests/unit/formats/fixtures/" + name;
    }
    static std::vector<char> bytes_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened comes back as an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TempDir dir_{"png"};
};

PngRgb rgb_picture(int width, int height) {
    PngRgb picture{width, height, {}};
    // Multiplying by the odd 37 modulo 256 gives 256 different bytes before the pattern repeats,
    // so shifted rows or swapped channels show. The first pixel is 5, 42, 79, and byte 7 wraps
    // from 264 to 8.
    for (int i = 0; i < width * height * 3; ++i)
        picture.rgb.push_back(static_cast<uint8_t>(i * 37 + 5));
    return picture;
}

PngIndexed indexed_picture(int width, int height, int entries) {
    PngIndexed picture{width, height, {}, {}};
    // The indices cycle through the palette, so entries must be at least 1. In a 9 x 4 picture of
    // 256 entries only 0 to 35 are used.
    for (int i = 0; i < width * height; ++i)
        picture.indices.push_back(static_cast<uint8_t>(i % entries));
    for (int i = 0; i < entries; ++i)
        picture.palette.insert(
            picture.palette.end(),
            {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)});
    return picture;
}

TEST_F(PngFileTest, RgbComesBackAsWritten) {
    const PngRgb picture = rgb_picture(7, 3);
    std::string error;
    ASSERT_TRUE(png_write_rgb(named("rgb.png"), picture, PngWrite::replace, &error)) << error;
    PngRgb back;
    ASSERT_TRUE(png_read_rgb(named("rgb.png"), &back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgb, picture.rgb);

    PngIndexed as_indices;
    EXPECT_FALSE(png_read_indexed(named("rgb.png"), &as_indices, &error)) << "an RGB file has no indices";
    EXPECT_NE(error.find("not a picture of colour indices"), std::string::npos) << error;
}

TEST_F(PngFileTest, IndicesComeBackWithTheirPaletteAndReadAsTheirColours) {
    // Each side of every packing boundary; nine pixels a row leave a part byte at its end. A file
    // takes the fewest bits a pixel that hold its palette, as a screen of sixteen colours takes four.
    const struct {
        int entries;
        // Nine pixels of 2 bits take 18 bits, so each row has 3 bytes and the last 6 bits are
        // unused.
        int bits;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
    for (const auto& [entries, bits] : cases) {
        const PngIndexed picture = indexed_picture(9, 4, entries);
        std::string error;
        const std::string path = named("indexed" + std::to_string(entries) + ".png");
        ASSERT_TRUE(png_write_indexed(path, picture, PngWrite::replace, &error)) << error;
        const std::vector<char> file = bytes_of(path);
        // Guards the look at byte 24, which follows the 8-byte signature, the 8 bytes of chunk
        // length and type, and 4 bytes each of width and height.
        ASSERT_GT(file.size(), 24u);
        EXPECT_EQ(file[24], bits) << entries << " entries: the header's bit depth";
        PngIndexed back;
        ASSERT_TRUE(png_read_indexed(path, &back, &error)) << error;
        EXPECT_EQ(back.width, 9);
        EXPECT_EQ(back.height, 4);
        EXPECT_EQ(back.indices, picture.indices) << entries << " entries";
        EXPECT_EQ(back.palette, picture.palette) << entries << " entries";

        PngRgb colours;
        ASSERT_TRUE(png_read_rgb(path, &colours, &error)) << error;
        ASSERT_EQ(colours.rgb.size(), picture.indices.size() * 3);
        for (size_t i = 0; i < picture.indices.size(); ++i) {
            // Each index picks three palette bytes: in the 4-entry picture pixel 5 has index 1, so
            // bytes 3 to 5 give 16, 254, 3.
            for (size_t c = 0; c < 3; ++c)
                EXPECT_EQ(colours.rgb[i * 3 + c], picture.palette[picture.indices[i] * 3 + c]) << i;
        }
    }
}

TEST_F(PngFileTest, NewFileNeverReplacesOneThatIsThere) {
    const std::string path = named("shot.png");
    std::string error;
    ASSERT_TRUE(png_write_rgb(path, rgb_picture(2, 2), PngWrite::new_file, &error)) << error;
    const std::vector<char> first = bytes_of(path);
    EXPECT_FALSE(png_write_rgb(path, rgb_picture(3, 3), PngWrite::new_file, &error));
    EXPECT_EQ(bytes_of(path), first);
    // The same picture goes through under replace, so the refusal came from the mode and not from
    // the data.
    EXPECT_TRUE(png_write_rgb(path, rgb_picture(3, 3), PngWrite::replace, &error)) << error;
    EXPECT_NE(bytes_of(path), first);
}

TEST_F(PngFileTest, PicturesThatWouldMakeAnInvalidFileAreRefusedAndLeaveNoFile) {
    struct Case {
        const char* name;
        PngIndexed picture;
    };
    PngIndexed outside = indexed_picture(4, 4, 16);
    outside.indices[5] = 16;
    PngIndexed ragged = indexed_picture(4, 4, 16);
    ragged.palette.pop_back();
    PngIndexed too_many = indexed_picture(4, 4, 16);
    // 257 colours are one more than an 8-bit index can reach; the length is still a multiple of
    // three, so only the count is wrong.
    too_many.palette.resize(257 * 3);
    PngIndexed short_rows = indexed_picture(4, 4, 16);
    short_rows.indices.pop_back();
    const Case cases[] = {
        {"index outside the palette", outside},    {"palette of partial colours", ragged},
        {"palette of 257 colours", too_many},      {"fewer pixels than the size", short_rows},
        {"no palette", PngIndexed{1, 1, {0}, {}}}, {"no pixels", PngIndexed{0, 0, {}, {0, 0, 0}}},
    };
    // Each case expects to start with no bad.png, as the one before must have left none. They
    // write with replace, so a file already there could not be the reason for a refusal.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(png_write_indexed(named("bad.png"), c.picture, PngWrite::replace, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(fs::exists(named("bad.png"))) << c.name;
    }
    PngRgb short_rgb = rgb_picture(3, 3);
    short_rgb.rgb.pop_back();
    std::string error;
    EXPECT_FALSE(png_write_rgb(named("bad.png"), short_rgb, PngWrite::replace, &error));
    // Both sides are negative while their product, 4, is positive, so the sign of the product does
    // not reveal them.
    EXPECT_FALSE(png_write_rgb(named("bad.png"), PngRgb{-2, -2, {}}, PngWrite::replace, &error));
    EXPECT_FALSE(fs::exists(named("bad.png")));
    EXPECT_FALSE(png_write_rgb(named("no/such/dir.png"), rgb_picture(1, 1), PngWrite::replace, &error));
    EXPECT_NE(error.find("no/such/dir.png"), std::string::npos) << error;
}

TEST_F(PngFileTest, EveryKindOfPixelReadsAsEightBitRgb) {
    // 16-bit grey with alpha: the high byte of each level, three times; the alpha is dropped.
    PngRgb picture;
    std::string error;
    ASSERT_TRUE(png_read_rgb(fixture("grey_alpha_16bit.png"), &picture, &error)) << error;
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    const std::vector<uint8_t> levels = {0x00, 0x80, 0xFF, 0x12, 0x40, 0xC0};
    std::vector<uint8_t> want;
    for (uint8_t level : levels)
        want.insert(want.end(), {level, level, level});
    EXPECT_EQ(picture.rgb, want);
}

TEST_F(PngFileTest, FilesThatAreNotWholePngsAreRefused) {
    std::ofstream(named("text.png")) << "not a picture at all";
    std::string error;
    ASSERT_TRUE(png_write_rgb(named("whole.png"), rgb_picture(40, 30), PngWrite::replace, &error)) << error;
    std::vector<char> half = bytes_of(named("whole.png"));
    half.resize(half.size() / 2);
    std::ofstream(named("half.png"), std::ios::binary)
        .write(half.data(), static_cast<std::streamsize>(half.size()));

    for (const std::string& path :
         {named("text.png"), named("half.png"), named("missing.png"), fixture("huge_header.png")}) {
        PngRgb picture;
        PngIndexed indices;
        error.clear();
        EXPECT_FALSE(png_read_rgb(path, &picture, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(png_read_indexed(path, &indices, &error)) << path;
    }
}

// Thirteen pixels a row leave a part byte at each row's end; an empty row is white throughout.
PngBilevel bilevel_picture() {
    PngBilevel picture{13, 4, 360, {}};
    // 1 is black. Rows 1 and 3 have no dots stored at all, which is allowed and differs from a row
    // of the wrong length.
    picture.rows = {std::vector<uint8_t>(13, 0), {}, std::vector<uint8_t>(13, 1), {}};
    // Dots at the edges of the packed bytes: 0 opens the first byte, 8 the second, and 12 is the
    // last pixel before three unused bits.
    picture.rows[0][0] = 1;
    picture.rows[0][8] = 1;
    picture.rows[0][12] = 1;
    return picture;
}

// png_write_bilevel takes an open stream, so the file exists, empty, even when the picture is
// refused.
bool write_bilevel(const std::string& path, const PngBilevel& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = png_write_bilevel(file, picture);
    // fclose comes first in the condition so that the stream is closed after a failed write too;
    // its own result counts because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

TEST_F(PngFileTest, BilevelComesBackBlackAndWhiteWithItsResolution) {
    const PngBilevel picture = bilevel_picture();
    ASSERT_TRUE(write_bilevel(named("page.png"), picture));
    EXPECT_EQ(bytes_of(named("page.png"))[24], 1) << "one bit a pixel";
    // PNG stores whole pixels per metre: 360 dots per inch is 14173.2, kept as 14173, which is
    // 359.99 again, so the exact 360 needs rounding.
    EXPECT_EQ(png_declared_dpi(named("page.png")), 360);
    PngRgb back;
    std::string error;
    ASSERT_TRUE(png_read_rgb(named("page.png"), &back, &error)) << error;
    ASSERT_EQ(back.width, 13);
    ASSERT_EQ(back.height, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 13; ++x) {
            const uint8_t level = picture.black(x, y) ? 0x00 : 0xFF;
            // Offset of the red byte: pixel (8, 0) is at 24 and (0, 2) at 78.
            const size_t at = (static_cast<size_t>(y) * 13 + static_cast<size_t>(x)) * 3;
            EXPECT_EQ(back.rgb[at], level) << "(" << x << ", " << y << ")";
        }
    }

    PngBilevel no_resolution = picture;
    no_resolution.dots_per_inch = 0;
    ASSERT_TRUE(write_bilevel(named("plain.png"), no_resolution));
    EXPECT_EQ(png_declared_dpi(named("plain.png")), 0);
}

TEST_F(PngFileTest, BilevelRowsThatDoNotMatchTheSizeWriteNothing) {
    PngBilevel short_row = bilevel_picture();
    // Twelve dots for a width of 13; only an entirely empty row may be short.
    short_row.rows[2].pop_back();
    PngBilevel missing_row = bilevel_picture();
    missing_row.rows.pop_back();
    const PngBilevel empty{0, 0, 360, {}};
    for (const PngBilevel& picture : {short_row, missing_row, empty}) {
        EXPECT_FALSE(write_bilevel(named("bad.png"), picture));
        // Zero bytes means the rows are checked before even the signature is written.
        EXPECT_EQ(fs::file_size(named("bad.png")), 0u);
    }
}

// A full disk is told apart from other failures by errno, as the printer's message needs it, and
// libpng says nothing of its own on standard error: the printer's message is the only one.
TEST_F(PngFileTest, BilevelOnAFullDiskFailsWithNoSpaceAndNoWordOfLibpng) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
    std::fflush(stderr);
    const int saved = dup(2);
    const std::string said = named("stderr.txt");
    const int capture = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    dup2(capture, 2);
    // Dots at random, so that the file outgrows the stream's buffer while libpng writes it.
    PngBilevel noise{1000, 200, 360, {}};
    uint32_t state = 1;
    for (int y = 0; y < noise.height; ++y) {
        noise.rows.emplace_back();
        for (int x = 0; x < noise.width; ++x) {
            state = state * 1103515245u + 12345u;
            // The top bit is used because the low bits of such a generator repeat quickly; the
            // lowest simply alternates. The fixed start value gives the same dots on every run.
            noise.rows.back().push_back(static_cast<uint8_t>(state >> 31));
        }
    }
    // Cleared first and read straight after the call, before flushing or closing can change it.
    errno = 0;
    const bool written = png_write_bilevel(full, noise);
    const int error = errno;
    // Flushed while descriptor 2 is still the capture file, so that buffered words land there and
    // not on the real standard error.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(capture);
    std::fclose(full);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, ENOSPC);
    const std::vector<char> spoken = bytes_of(said);
    EXPECT_TRUE(spoken.empty()) << "libpng spoke: " << std::string(spoken.begin(), spoken.end());
}

}  // namespace
