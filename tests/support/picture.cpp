/*
 * Gets test data out of PNG files in two separate ways. Pixels come through the PNG reader and are
 * packed one to a word, while the resolution is found by walking the file's chunks directly.
 * Problems with a file show in the return value; a pixel outside the picture fails the running
 * test.
 */
#include "support/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/formats/png_file.h"

uint32_t Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << width << " x " << height
                      << " picture";
        return 0xFFFFFFFF;
    }
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool read_png(const std::string& path, Picture* out) {
    PngRgb picture;
    std::string error;
    // On failure `out` is left as it was.
    if (!png_read_rgb(path, &picture, &error)) return false;
    out->width = picture.width;
    out->height = picture.height;
    out->pixels.resize(picture.rgb.size() / 3);
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = rgb(picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]);
    return true;
}

int png_declared_dpi(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto word = [&](size_t at) {
        // PNG stores its numbers with the highest byte first.
        return static_cast<uint32_t>(file[at]) << 24 | static_cast<uint32_t>(file[at + 1]) << 16 |
               static_cast<uint32_t>(file[at + 2]) << 8 | file[at + 3];
    };
    constexpr double metres_per_inch = 0.0254;
    // Chunks start after the 8-byte signature. Each has 12 bytes besides its data: length, type
    // and checksum.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = word(at);
        if (std::memcmp(&file[at + 4], "pHYs", 4) == 0 && length == 9 && at + 17 <= file.size()) {
            const uint32_t per_unit = word(at + 8);
            const bool per_metre = file[at + 16] == 1;
            // The half rounds to the nearest: 2835 per metre gives 72.009, plus 0.5, cut to 72.
            return per_metre && per_unit == word(at + 12) ? static_cast<int>(per_unit * metres_per_inch + 0.5)
                                                          : 0;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return 0;
}
