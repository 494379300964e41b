// A PNG file read back for a test: each pixel as 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row by row

    // Outside the picture the current test fails and the answer is 0xFFFFFFFF, which no pixel is.
    uint32_t at(int x, int y) const;
};

inline constexpr uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// False when the file is not a readable PNG.
bool read_png(const std::string& path, Picture* out);

// The resolution a PNG file declares in its pHYs chunk, in dots an inch, when both axes agree; 0
// when it declares none or is no PNG.
int png_declared_dpi(const std::string& path);
