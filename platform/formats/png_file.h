// PNG files, the one place that speaks libpng: 8-bit RGB pictures and pictures of colour indices
// with their palette, read and written. Every failure comes back as false with a reason.
#pragma once

#include <cstdint>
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

enum class PngWrite {
    replace,   // an existing file is overwritten
    new_file,  // fail rather than replace a file that is there already
};

// A file that cannot be written completely is removed rather than left half written.
bool png_write_rgb(const std::string& path, const PngRgb& picture, PngWrite how, std::string* error);
// False as well for an index the palette does not hold, which would make the file invalid.
bool png_write_indexed(const std::string& path, const PngIndexed& picture, PngWrite how, std::string* error);

// Any colour type and depth as 8-bit RGB: palettes and grey expanded, 16 bits cut to 8, alpha dropped.
bool png_read_rgb(const std::string& path, PngRgb* out, std::string* error);
// A palette PNG as its indices and palette; false for every other colour type.
bool png_read_indexed(const std::string& path, PngIndexed* out, std::string* error);
