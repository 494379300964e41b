/*
 * Decodes a PNG into the line art's pixel list, keeping the decoder's pixel order, and refuses a
 * picture of the wrong size before `art` is touched.
 */
#include "tools/grfmake/png_input.h"

#include "pictures/grf_format.h"
#include "platform/formats/png_file.h"

bool read_line_art(const std::string& path, LineArt* art, std::string* error) {
    PngRgb picture;
    if (!png_read_rgb(path, &picture, error)) return false;
    if (picture.width != grf_picture_width || picture.height != grf_picture_height) {
        *error = path + " is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                 ", not 640 x 350";
        return false;
    }
    art->pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    // Three bytes make one pixel: pixel 2 comes from bytes 6, 7 and 8.
    for (size_t i = 0; i < art->pixels.size(); ++i) {
        art->pixels[i] = {picture.rgb[i * 3], picture.rgb[i * 3 + 1], picture.rgb[i * 3 + 2]};
    }
    return true;
}
