/*
 * Places the emulated picture in the window and converts points between the two. view_rect settles
 * the picture's shape, then takes the largest fit or whole factors, centred. The point conversions
 * need that same rectangle and frame size; screen_to_window tests its guesses with
 * window_to_screen, so the two agree on rounding.
 */
#include "host/sdl/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The monitors of the time showed every mode as a 4:3 picture.
constexpr double monitor_aspect = 4.0 / 3.0;

double wanted_aspect(int frame_w, int frame_h, const DesktopOptions& options) {
    return options.no_aspect ? static_cast<double>(frame_w) / frame_h : monitor_aspect;
}

ViewRect centred(int w, int h, int out_w, int out_h) {
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

ViewRect fitted(double aspect, int out_w, int out_h) {
    // The full width is tried first, then the full height if that is too tall: 4:3 in 1920x1080
    // would need 1440 rows, so it becomes 1440x1080 at x 240.
    int w = out_w;
    int h = static_cast<int>(std::lround(out_w / aspect));
    if (h > out_h) {
        h = out_h;
        w = static_cast<int>(std::lround(out_h * aspect));
    }
    return centred(std::max(w, 1), std::max(h, 1), out_w, out_h);
}

// Among the whole factors that fit, those nearest the wanted aspect; of those, the largest.
ViewRect whole_factors(int frame_w, int frame_h, double aspect, int out_w, int out_h) {
    constexpr double tolerance = 0.03;
    const int max_sx = out_w / frame_w;
    const int max_sy = out_h / frame_h;
    auto error = [&](int sx, int sy) {
        // The logarithm weighs too wide and too narrow alike: twice the aspect and half of it give
        // the same error.
        return std::abs(std::log(static_cast<double>(sx * frame_w) / (sy * frame_h) / aspect));
    };
    double best_error = 1e9;
    for (int sx = 1; sx <= max_sx; ++sx) {
        for (int sy = 1; sy <= max_sy; ++sy)
            best_error = std::min(best_error, error(sx, sy));
    }
    int best_sx = 1, best_sy = 1;
    long best_area = 0;
    for (int sx = 1; sx <= max_sx; ++sx) {
        for (int sy = 1; sy <= max_sy; ++sy) {
            const long area = static_cast<long>(sx) * sy;
            // With 320x200 in 1920x1400 at 4:3, factors 5x6 match exactly, but 6x7 is off by only
            // 0.028 and covers more, so it wins.
            if (error(sx, sy) <= best_error + tolerance && area > best_area) {
                best_area = area;
                best_sx = sx;
                best_sy = sy;
            }
        }
    }
    return centred(frame_w * best_sx, frame_h * best_sy, out_w, out_h);
}

}  // namespace

ViewRect view_rect(int frame_w, int frame_h, int out_w, int out_h, const DesktopOptions& options) {
    if (frame_w <= 0 || frame_h <= 0 || out_w <= 0 || out_h <= 0)
        return {0, 0, std::max(out_w, 0), std::max(out_h, 0)};
    const double aspect = wanted_aspect(frame_w, frame_h, options);
    // Factors of 1x1 must fit, or whole_factors would return a picture larger than the window;
    // fitted shrinks such a frame instead.
    if (options.integer_scaling && frame_w <= out_w && frame_h <= out_h) {
        return whole_factors(frame_w, frame_h, aspect, out_w, out_h);
    }
    return fitted(aspect, out_w, out_h);
}

// A 640-wide view at x 0 showing 320 columns maps window x 3 to 7 * 320 / 1280, column 1.
void window_to_screen(const ViewRect& view, int frame_w, int frame_h, int x, int y, int* screen_x,
                      int* screen_y) {
    if (view.w <= 0 || view.h <= 0 || frame_w <= 0 || frame_h <= 0) {
        *screen_x = 0;
        *screen_y = 0;
        return;
    }
    // The screen pixel under the middle of the window pixel, in halves of a window pixel.
    const long dx = (2L * (x - view.x) + 1) * frame_w;
    const long dy = (2L * (y - view.y) + 1) * frame_h;
    // Floor division, so a pixel left of the picture does not round to column 0 from both sides.
    auto floor_div = [](long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // Points beside the picture take its nearest edge pixel.
    const long last_x = frame_w - 1, last_y = frame_h - 1;
    *screen_x = static_cast<int>(std::clamp(floor_div(dx, 2L * view.w), 0L, last_x));
    *screen_y = static_cast<int>(std::clamp(floor_div(dy, 2L * view.h), 0L, last_y));
}

void screen_to_window(const ViewRect& view, int frame_w, int frame_h, int x, int y, int* window_x,
                      int* window_y) {
    if (view.w <= 0 || view.h <= 0 || frame_w <= 0 || frame_h <= 0) {
        *window_x = view.x;
        *window_y = view.y;
        return;
    }
    // The middle of the screen pixel, then a step either way where rounding lands beside it.
    auto along = [](int at, int start, int size, int frame, auto back) {
        const long middle = start + (2L * at + 1) * size / (2L * frame);
        for (const long w : {middle, middle - 1, middle + 1}) {
            if (w >= start && w < start + size && back(static_cast<int>(w)) == at) return static_cast<int>(w);
        }
        // A shrunken view lacks a window pixel for some columns: with 320 columns in 160, column 0
        // tries window 0 and 1, which map back to 1 and 3, so it takes the clamped middle, 0.
        return static_cast<int>(std::clamp<long>(middle, start, start + size - 1));
    };
    *window_x = along(x, view.x, view.w, frame_w, [&](int w) {
        int sx = 0, sy = 0;
        // The axes are independent, so view.y merely fills the other argument.
        window_to_screen(view, frame_w, frame_h, w, view.y, &sx, &sy);
        return sx;
    });
    *window_y = along(y, view.y, view.h, frame_h, [&](int w) {
        int sx = 0, sy = 0;
        window_to_screen(view, frame_w, frame_h, view.x, w, &sx, &sy);
        return sy;
    });
}
