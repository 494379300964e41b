/*
 * Copies a frame's colour indices, builds a sixteen-entry RGB table from its palette and hands
 * both to libpng's simplified API. *error is written on the failing paths alone and must point to
 * a string.
 */
#include "platform/png_write.h"

#include <png.h>

#include <cstring>
#include <vector>

bool png_write_frame(const std::string& path, const VideoFrame& frame, std::string* error) {
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr) {
        *error = "no picture to write: the screen is in text mode";
        return false;
    }
    constexpr int palette_size = 16;
    // An index the palette does not hold would make the file invalid; the mode never shows one.
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    // A copy, because the frame's pixels are not this function's to change.
    std::vector<uint8_t> indices(frame.pixels, frame.pixels + count);
    // The low four bits are kept: 0x13 would become 3.
    for (uint8_t& index : indices)
        index &= palette_size - 1;
    uint8_t colormap[palette_size * 3];
    for (int i = 0; i < palette_size; ++i) {
        colormap[i * 3] = frame.palette[i].r;
        colormap[i * 3 + 1] = frame.palette[i].g;
        colormap[i * 3 + 2] = frame.palette[i].b;
    }
    png_image image;
    // libpng needs the fields not set below, its opaque pointer above all, to be zero.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = palette_size;
    // The row stride is the width, since each pixel is one byte and the rows have no padding.
    if (png_image_write_to_file(&image, path.c_str(), 0, indices.data(), frame.width, colormap) == 0) {
        *error = "cannot write \"" + path + "\": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
