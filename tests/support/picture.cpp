#include "support/picture.h"

#include <gtest/gtest.h>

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
    if (!png_read_rgb(path, &picture, &error)) return false;
    out->width = picture.width;
    out->height = picture.height;
    out->pixels.resize(picture.rgb.size() / 3);
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = rgb(picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]);
    return true;
}
