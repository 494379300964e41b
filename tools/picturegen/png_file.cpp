/*
 * Copies the canvas row by row into an RGB buffer, pads it with ink to the file height and passes
 * it to the platform's PNG writer.
 */
#include "png_file.h"

#include "platform/formats/png_file.h"

namespace {
constexpr int kFileHeight = 350;
}  // namespace

bool write_png(const Canvas& canvas, const std::string& path, std::string* error) {
    PngRgb picture;
    picture.width = Canvas::kWidth;
    picture.height = kFileHeight;
    picture.rgb.reserve(static_cast<size_t>(Canvas::kWidth) * kFileHeight * 3);
    for (int y = 0; y < kFileHeight; ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x) {
            // Canvas::at does not check bounds, so the 12 rows past the canvas must not reach it.
            const Rgb c = y < Canvas::kHeight ? canvas.at(x, y) : kInk;
            picture.rgb.insert(picture.rgb.end(), {c.r, c.g, c.b});
        }
    }
    return png_write_rgb(path, picture, PngWrite::replace, error);
}
