/*
 * Checks a picture's size, pixel count and palette, then describes it as rows for the PNG writer
 * without copying a pixel. The result borrows the caller's vectors, so they must stay alive and
 * unresized until the file has been built. On failure the output is left as it was and the reason
 * goes to the error string, if one was given.
 */
#include "platform/formats/png_rows.h"

namespace {

bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

bool size_fits(int width, int height) {
    return width > 0 && height > 0 && width <= png_max_side && height <= png_max_side;
}

// Widens before multiplying. At the largest size, three bytes a pixel come to 805,306,368, which
// still fits a 32-bit size_t.
size_t pixel_count(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

bool png_rows_rgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                  PngRows* out, std::string* error) {
    if (!size_fits(width, height) || rgb.size() != pixel_count(width, height) * 3) {
        return fail(error, "no picture to write to \"" + path + "\": its size does not match its pixels");
    }
    *out = PngRows{width, height, png_color_rgb, 8, rgb.data(), static_cast<size_t>(width) * 3, nullptr};
    return true;
}

bool png_rows_indexed(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                      const std::vector<uint8_t>& palette, PngRows* out, std::string* error) {
    if (!size_fits(width, height) || indices.size() != pixel_count(width, height)) {
        return fail(error, "no picture to write to \"" + path + "\": its size does not match its pixels");
    }
    const size_t entries = palette.size() / 3;
    if (palette.size() % 3 != 0 || entries < 1 || entries > 256)
        return fail(error, "the palette for \"" + path + "\" is not 1 to 256 colours");
    // Looks at each pixel, as one bad index spoils the file; with 256 entries no index can fail.
    for (uint8_t index : indices) {
        if (index >= entries)
            return fail(error, "a colour index for \"" + path + "\" is outside its palette");
    }
    *out = PngRows{width, height, png_color_palette, 8, indices.data(), static_cast<size_t>(width), &palette};
    return true;
}
