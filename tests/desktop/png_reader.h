// Reads a PNG file as 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/formats/png_file.h"

// Packs a decoded PNG's byte triples into one integer per pixel, row after row.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Unchecked: x equal to width reads the next row's first pixel.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool read_png(const std::string& path, RgbImage* out) {
    PngRgb picture;
    std::string error;
    // On failure *out keeps its old contents and the error text is dropped.
    if (!png_read_rgb(path, &picture, &error)) return false;
    out->width = picture.width;
    out->height = picture.height;
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const uint8_t* rgb = &picture.rgb[3 * i];
        // Bytes 0x12, 0x34, 0x56 become 0x123456.
        out->pixels[i] = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    }
    return true;
}
