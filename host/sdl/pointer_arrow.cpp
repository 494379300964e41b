/*
 * Turns a page of palette indices into packed RGB pixels and lays the mouse arrow over them. The
 * full pass sizes and clears the output, then runs the area pass over the whole screen; later
 * calls can redo single rectangles in that buffer. An area pass rewrites page pixels before the
 * arrow, so redoing the old box of a moved arrow erases it.
 */
#include "host/sdl/pointer_arrow.h"

#include <algorithm>

#include "host/pointer_shape.h"

namespace {

uint32_t packed(const Rgb& c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace

void compose_frame(const VideoFrame& frame, const PointerView& pointer, std::vector<uint32_t>* out) {
    const int w = frame.width;
    const int h = frame.height;
    out->assign(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), 0);
    if (w <= 0 || h <= 0 || frame.pixels == nullptr) return;
    compose_area(frame, pointer, ScreenRect{0, 0, w, h}, out);
}

void compose_area(const VideoFrame& frame, const PointerView& pointer, const ScreenRect& area,
                  std::vector<uint32_t>* out) {
    const int w = frame.width;
    const int h = frame.height;
    // A buffer of another size is left untouched, since the row offsets below would not fit it.
    if (w <= 0 || h <= 0 || frame.pixels == nullptr || out->size() != static_cast<size_t>(w) * h) return;
    // Clipped to the frame: x = -3 with w = 10 gives columns 0 to 6.
    const int x0 = std::max(area.x, 0), x1 = std::min(area.x + area.w, w);
    const int y0 = std::max(area.y, 0), y1 = std::min(area.y + area.h, h);
    uint32_t colors[16];
    for (int i = 0; i < 16; ++i)
        colors[i] = packed(frame.palette[i]);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* page = frame.pixels + static_cast<size_t>(y) * w;
        uint32_t* row = out->data() + static_cast<size_t>(y) * w;
        for (int x = x0; x < x1; ++x)
            row[x] = colors[page[x] & 15];
    }
    if (!pointer.visible) return;
    const uint32_t body = colors[std::clamp(pointer.color, 0, 15)];
    const uint32_t outline = colors[0];
    for (int line = 0; line < static_cast<int>(pointer_shape.size()); ++line) {
        const int y = pointer.y + line;
        if (y < y0 || y >= y1) continue;
        for (int col = 0; col < static_cast<int>(pointer_shape[line].size()); ++col) {
            const int x = pointer.x + col;
            const char cell = pointer_shape[line][col];
            // Spaces in the shape let the page show through; '#' takes the pointer's color, other
            // marks palette entry 0.
            if (x < x0 || x >= x1 || cell == ' ') continue;
            (*out)[static_cast<size_t>(y) * w + x] = cell == '#' ? body : outline;
        }
    }
}

ScreenRect pointer_box(const PointerView& pointer) {
    if (!pointer.visible) return {};
    // Not clipped to the screen; compose_area does that.
    return {pointer.x, pointer.y, pointer_shape_width, static_cast<int>(pointer_shape.size())};
}
