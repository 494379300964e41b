// The PNG writer of builds without libpng, read back by libpng: stored blocks of any length, the
// CRCs and the Adler checksum must all hold for it to read the pixels at all.
#include "platform/formats/png_stored.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/formats/png_file.h"
#include "support/temp_dir.h"

namespace {

std::string write_bytes(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct SizeCase {
    int width, height;
    const char* why;
};

// Raw image data (a filter byte a row) of less than one stored block, exactly one and several.
const SizeCase sizes[] = {
    {1, 1, "one pixel"},
    {7, 3, "a few rows"},
    {300, 100, "RGB rows over two blocks"},
    {640, 350, "a whole EGA screen"},
};

TEST(PngStored, RgbPicturesOfEverySizeReadBackThroughLibpng) {
    TempDir dir{"png-stored"};
    for (const SizeCase& size : sizes) {
        SCOPED_TRACE(size.why);
        PngRgb picture{size.width, size.height, {}};
        for (int i = 0; i < size.width * size.height * 3; ++i)
            picture.rgb.push_back(static_cast<uint8_t>(i * 31 + i / 255));
        PngRows rows;
        std::string error;
        ASSERT_TRUE(png_rows_rgb("rgb.png", picture.width, picture.height, picture.rgb, &rows, &error))
            << error;
        const std::string path = write_bytes(dir, "rgb.png", png_stored_file(rows));
        PngRgb back;
        ASSERT_TRUE(png_read_rgb(path, &back, &error)) << error;
        EXPECT_EQ(back.width, size.width);
        EXPECT_EQ(back.height, size.height);
        EXPECT_EQ(back.rgb, picture.rgb);
    }
}

struct PaletteCase {
    int entries, width, height;
};

// 13106 x 5 with its filter bytes fills one stored block to its last byte.
const PaletteCase palette_cases[] = {{1, 640, 200}, {16, 640, 200}, {256, 640, 200}, {16, 13106, 5}};

TEST(PngStored, PalettePicturesKeepTheirIndicesAndPalette) {
    TempDir dir{"png-stored"};
    for (const auto& [entries, width, height] : palette_cases) {
        PngIndexed picture{width, height, {}, {}};
        for (int i = 0; i < width * height; ++i)
            picture.indices.push_back(static_cast<uint8_t>((i / 7) % entries));
        for (int i = 0; i < entries; ++i)
            picture.palette.insert(
                picture.palette.end(),
                {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 5)});
        PngRows rows;
        std::string error;
        ASSERT_TRUE(
            png_rows_indexed("indexed.png", width, height, picture.indices, picture.palette, &rows, &error))
            << error;
        const std::string path = write_bytes(dir, "indexed.png", png_stored_file(rows));
        PngIndexed back;
        ASSERT_TRUE(png_read_indexed(path, &back, &error)) << entries << ": " << error;
        EXPECT_EQ(back.indices, picture.indices) << entries << " entries";
        EXPECT_EQ(back.palette, picture.palette) << entries << " entries";
    }
}

TEST(PngStored, AFlippedByteIsCaughtByTheReader) {
    TempDir dir{"png-stored"};
    PngRgb picture{4, 4, std::vector<uint8_t>(48, 90)};
    PngRows rows;
    std::string error;
    ASSERT_TRUE(png_rows_rgb("bad.png", picture.width, picture.height, picture.rgb, &rows, &error));
    std::vector<uint8_t> bytes = png_stored_file(rows);
    // A pixel byte inside the image data: its chunk's CRC and the Adler checksum no longer match.
    bytes[bytes.size() - 12 - 4 - 10] ^= 0x40;
    PngRgb back;
    EXPECT_FALSE(png_read_rgb(write_bytes(dir, "bad.png", bytes), &back, &error));
}

}  // namespace
