/*
 * Converts palette-indexed frames and the pointer's character-cell shape into tightly packed RGBA
 * bytes, four to a pixel. Each function replaces the contents of the caller's vector and writes
 * its pixels through put(); the two frame functions leave it empty when there is nothing to draw.
 */
#include "host/web/frame_pixels.h"

#include <algorithm>

#include "host/pointer_shape.h"

namespace {

void put(const Rgb& c, uint8_t alpha, uint8_t* at) {
    at[0] = c.r;
    at[1] = c.g;
    at[2] = c.b;
    at[3] = alpha;
}

}  // namespace

void frame_rgba(const VideoFrame& frame, std::vector<uint8_t>* out) {
    out->clear();
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr) return;
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    out->resize(count * 4);
    // The mask keeps the palette index within 0 to 15 whatever the upper bits hold.
    for (size_t i = 0; i < count; ++i)
        put(frame.palette[frame.pixels[i] & 15], 255, out->data() + i * 4);
}

void frame_rgba_area(const VideoFrame& frame, ScreenRect* area, std::vector<uint8_t>* out) {
    out->clear();
    // An area with x = -3 and w = 10 becomes left 0, right 7, width 7. The clipped area goes back
    // to the caller, who needs it to place the pixels.
    const int left = std::max(area->x, 0);
    const int top = std::max(area->y, 0);
    const int right = std::min(area->x + area->w, frame.width);
    const int bottom = std::min(area->y + area->h, frame.height);
    *area = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    // Null pixels leave a clipped area that may not be empty, so callers should test `out`.
    if (area->w == 0 || area->h == 0 || frame.pixels == nullptr) return;
    out->resize(static_cast<size_t>(area->w) * static_cast<size_t>(area->h) * 4);
    uint8_t* at = out->data();
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
        for (int x = left; x < right; ++x, at += 4)
            put(frame.palette[row[x] & 15], 255, at);
    }
}

void pointer_rgba(const VideoFrame& frame, int color, std::vector<uint8_t>* out) {
    const int w = pointer_shape_width;
    const int h = static_cast<int>(pointer_shape.size());
    out->assign(static_cast<size_t>(w) * h * 4, 0);
    const Rgb& body = frame.palette[std::clamp(color, 0, 15)];
    const Rgb& outline = frame.palette[0];
    for (int row = 0; row < h; ++row) {
        // Cells past the end of a shorter row keep the zero alpha set above.
        for (int col = 0; col < static_cast<int>(pointer_shape[row].size()); ++col) {
            const char cell = pointer_shape[row][col];
            if (cell == ' ') continue;
            put(cell == '#' ? body : outline, 255, out->data() + (static_cast<size_t>(row) * w + col) * 4);
        }
    }
}
