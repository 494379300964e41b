#include "platform/formats/png_rows.h"

namespace {

bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

bool size_fits(int width, int height) {
    return width > 0 && height > 0 && width <= png_max_side && height <= png_max_side;
}

size_t pixel_count(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

bool png_rows_of(const std::string& path, const PngRgb& picture, PngRows* out, std::string* error) {
    if (!size_fits(picture.width, picture.height) ||
        picture.rgb.size() != pixel_count(picture.width, picture.height) * 3) {
        return fail(error, "no picture to write to \"" + path + "\": its size does not match its pixels");
    }
    *out = PngRows{picture.width,
                   picture.height,
                   png_color_rgb,
                   picture.rgb.data(),
                   static_cast<size_t>(picture.width) * 3,
                   nullptr};
    return true;
}

bool png_rows_of(const std::string& path, const PngIndexed& picture, PngRows* out, std::string* error) {
    if (!size_fits(picture.width, picture.height) ||
        picture.indices.size() != pixel_count(picture.width, picture.height)) {
        return fail(error, "no picture to write to \"" + path + "\": its size does not match its pixels");
    }
    const size_t entries = picture.palette.size() / 3;
    if (picture.palette.size() % 3 != 0 || entries < 1 || entries > 256)
        return fail(error, "the palette for \"" + path + "\" is not 1 to 256 colours");
    for (uint8_t index : picture.indices) {
        if (index >= entries)
            return fail(error, "a colour index for \"" + path + "\" is outside its palette");
    }
    *out = PngRows{picture.width,
                   picture.height,
                   png_color_palette,
                   picture.indices.data(),
                   static_cast<size_t>(picture.width),
                   &picture.palette};
    return true;
}
