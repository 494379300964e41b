/*
 * Copies the visible frame into an indexed picture with a sixteen-colour palette and writes it as
 * a PNG.
 */
#include "host/headless/shot.h"

bool write_shot(const std::string& path, const VideoFrame& frame, std::string* error, PngWrite how) {
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr) {
        *error = "no picture to write: the screen is in text mode";
        return false;
    }
    constexpr int palette_size = 16;
    PngIndexed picture;
    picture.width = frame.width;
    picture.height = frame.height;
    // Widened before multiplying, so the product is not computed in int.
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    // One byte a pixel, rows back to back; masking below changes this copy, not the frame.
    picture.indices.assign(frame.pixels, frame.pixels + count);
    // An index the palette does not hold would make the file invalid; the mode never shows one.
    for (uint8_t& index : picture.indices)
        index &= palette_size - 1;
    for (int i = 0; i < palette_size; ++i)
        picture.palette.insert(picture.palette.end(),
                               {frame.palette[i].r, frame.palette[i].g, frame.palette[i].b});
    return png_write_indexed(path, picture, how, error);
}
