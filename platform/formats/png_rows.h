// A picture checked and laid out for the plain PNG writer of builds without libpng: the header's
// colour type and depth, and the rows. The checks refuse what png_file.cpp refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The colour types of the PNG header that Tessaro writes.
inline constexpr int png_color_grey = 0;
inline constexpr int png_color_rgb = 2;
inline constexpr int png_color_palette = 3;

struct PngRows {
    int width = 0;
    int height = 0;
    int color_type = png_color_rgb;
    int bit_depth = 8;              // 1 for black-and-white pages, their rows packed
    const uint8_t* data = nullptr;  // height rows of row_bytes each
    size_t row_bytes = 0;
    const std::vector<uint8_t>* palette = nullptr;  // red, green, blue a colour; palette pictures only
    int dots_per_inch = 0;                          // recorded when above 0, as for a printed page
};

// False with a reason naming `path` when the size does not match the pixels, the size is beyond any
// screen or page, the palette is not 1 to 256 colours or an index lies outside it. The rows point
// into the given vectors.
bool png_rows_rgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                  PngRows* out, std::string* error);
bool png_rows_indexed(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                      const std::vector<uint8_t>& palette, PngRows* out, std::string* error);

// Larger pictures than any screen or printed page; the bound keeps a hostile header from asking
// for gigabytes.
inline constexpr int png_max_side = 16384;
