// PNG files: 8-bit RGB pictures and pictures of colour indices with their palette, read and
// written, and black-and-white pages written. Every failure comes back as false with a reason.
// png_file.cpp, the one place that speaks libpng, implements it; builds without libpng (the web
// build) write through png_file_plain.cpp instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PngRgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3: red, green, blue, row by row
};

struct PngIndexed {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;  // width * height colour indices, row by row
    std::vector<uint8_t> palette;  // red, green, blue of each index; 1 to 256 entries
};

// Black and white at a given resolution, as a printed page is: mostly bare paper, so a row without
// black may be left empty.
struct PngBilevel {
    int width = 0;
    int height = 0;
    int dots_per_inch = 0;                   // recorded in the file, so it shows at its size on paper
    std::vector<std::vector<uint8_t>> rows;  // `height` rows, each empty or `width` pixels, 1 for black

    bool black(int x, int y) const {
        const std::vector<uint8_t>& row = rows[static_cast<size_t>(y)];
        return !row.empty() && row[static_cast<size_t>(x)] != 0;
    }
};

enum class PngWrite {
    replace,   // an existing file is overwritten
    new_file,  // fail rather than replace a file that is there already
};

// A file that cannot be written completely is removed rather than left half written.
bool png_write_rgb(const std::string& path, const PngRgb& picture, PngWrite how, std::string* error);
// False as well for an index the palette does not hold, which would make the file invalid.
bool png_write_indexed(const std::string& path, const PngIndexed& picture, PngWrite how, std::string* error);
// One bit a pixel into a file the caller opened and closes, which may be a fresh file it created
// under a name of its choosing. False for a picture whose rows do not match its size, and when the
// file cannot be written in full: errno then says why, so that a full disk can be told apart.
bool png_write_bilevel(std::FILE* file, const PngBilevel& picture);

// Any colour type and depth as 8-bit RGB: palettes and grey expanded, 16 bits cut to 8, alpha dropped.
bool png_read_rgb(const std::string& path, PngRgb* out, std::string* error);
// As png_read_rgb, for a photograph that only has to make a picture of `width` x `height`: read a
// row at a time, each square of k x k pixels averaged into one, k the largest that leaves at least
// that size (and no more than a few million pixels), so that no size of file takes more memory than
// the reduced picture.
bool png_read_rgb_reduced(const std::string& path, int width, int height, PngRgb* out, std::string* error);
// A palette PNG as its indices and palette; false for every other colour type.
bool png_read_indexed(const std::string& path, PngIndexed* out, std::string* error);
