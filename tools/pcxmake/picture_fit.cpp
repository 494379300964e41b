/*
 * Scales a photograph to the pixel size of a display, allowing for pixels that are not square.
 * pcx_target looks up a display type and fills in the size, pixel aspect and colour count that
 * fit_picture then works from. fit_picture chooses a part of the photograph and a rectangle on the
 * target, and has average compute each pixel of that rectangle. What lies outside it stays black
 * from the initial fill.
 */
#include "tools/pcxmake/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int status_line_rows = 11;

struct Screen {
    int type, width, height, colors;
};
constexpr Screen screens[] = {
    {0, 320, 200, 4},  {1, 640, 200, 2}, {3, 640, 200, 16}, {4, 640, 350, 2},
    {5, 640, 350, 16}, {6, 640, 480, 2}, {9, 720, 348, 2},
};

// The mean colour of source rectangle [x0, x1) x [y0, y1).
void average(const RgbPicture& photo, double x0, double x1, double y0, double y1, uint8_t* out) {
    // Widens the rectangle to whole pixels, so 2.4 to 3.1 covers columns 2 and 3. `right` and
    // `bottom` are at least one past `left` and `top`, so n is not zero even when a small
    // photograph is enlarged. The photograph must not be empty, or the clamp bounds would cross.
    const int left = std::clamp(static_cast<int>(std::floor(x0)), 0, photo.width - 1);
    const int top = std::clamp(static_cast<int>(std::floor(y0)), 0, photo.height - 1);
    const int right = std::clamp(static_cast<int>(std::ceil(x1)), left + 1, photo.width);
    const int bottom = std::clamp(static_cast<int>(std::ceil(y1)), top + 1, photo.height);
    long sum[3] = {0, 0, 0};
    for (int y = top; y < bottom; ++y) {
        const uint8_t* p = photo.rgb.data() + (static_cast<size_t>(y) * photo.width + left) * 3;
        for (int x = left; x < right; ++x, p += 3) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
        }
    }
    const long n = static_cast<long>(right - left) * (bottom - top);
    // Adding n / 2 rounds to the nearest value: a sum of 5 over 2 pixels gives 3, not 2.
    for (int ch = 0; ch < 3; ++ch)
        out[ch] = static_cast<uint8_t>((sum[ch] + n / 2) / n);
}

}  // namespace

bool pcx_target(int type, PcxTarget* target) {
    for (const Screen& s : screens) {
        if (s.type != type) continue;
        target->type = type;
        // Larger screens are capped before the status rows come off: type 6 gives 640 x 339 and
        // type 9 gives 640 x 337.
        target->width = std::min(s.width, 640);
        target->height = std::min(s.height, 350) - status_line_rows;
        // Width of a pixel over its height on a 4:3 screen: 0.833 for 320 x 200 and 1 for 640 x
        // 480. It uses the full screen size, as the cap above does not change the shape of a
        // pixel.
        target->pixel_aspect = (4.0 * s.height) / (3.0 * s.width);
        target->colors = s.colors;
        return true;
    }
    return false;
}

RgbPicture fit_picture(const RgbPicture& photo, const PcxTarget& target, bool crop) {
    RgbPicture out;
    out.width = target.width;
    out.height = target.height;
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    // An empty photograph gives an all-black picture, and the divisions below and average are kept
    // from a zero size.
    if (photo.width <= 0 || photo.height <= 0) return out;
    // The target's shape in photograph pixels: its width counts pixel_aspect times its height's.
    const double target_shape = target.width * target.pixel_aspect / target.height;
    const double photo_shape = static_cast<double>(photo.width) / photo.height;
    // The photograph's part that is shown, and where on the target it lands.
    double src_x = 0, src_y = 0, src_w = photo.width, src_h = photo.height;
    int dst_x = 0, dst_y = 0, dst_w = target.width, dst_h = target.height;
    if (crop) {
        // For type 5 the target shape is about 1.377. A 3000 x 2000 photograph has 1.5, so it
        // keeps its full height and a width of about 2753, losing some 123 pixels on either side.
        if (photo_shape > target_shape) {
            src_w = photo.height * target_shape;
            src_x = (photo.width - src_w) / 2;
        } else {
            src_h = photo.width / target_shape;
            src_y = (photo.height - src_h) / 2;
        }
    } else if (photo_shape > target_shape) {
        // The same photograph without cropping keeps the full width of 640 and gets 339 x 1.377 /
        // 1.5 = 311 rows, starting at row 14. The minimum of 1 keeps a very long, thin picture
        // from making dst_h zero, which sy divides by.
        dst_h = std::max(1, static_cast<int>(std::lround(target.height * target_shape / photo_shape)));
        dst_y = (target.height - dst_h) / 2;
    } else {
        dst_w = std::max(1, static_cast<int>(std::lround(target.width * photo_shape / target_shape)));
        dst_x = (target.width - dst_w) / 2;
    }
    // Photograph pixels per target pixel. The two steps differ when the pixels are not square,
    // which is what corrects the shape.
    const double sx = src_w / dst_w;
    const double sy = src_h / dst_h;
    for (int y = 0; y < dst_h; ++y) {
        for (int x = 0; x < dst_w; ++x) {
            uint8_t* p = out.rgb.data() + (static_cast<size_t>(dst_y + y) * out.width + dst_x + x) * 3;
            average(photo, src_x + x * sx, src_x + (x + 1) * sx, src_y + y * sy, src_y + (y + 1) * sy, p);
        }
    }
    return out;
}
