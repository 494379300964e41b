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
    for (size_t i = 0; i < out->size(); ++i)
        (*out)[i] = packed(frame.palette[frame.pixels[i] & 15]);
    if (!pointer.visible) return;
    const uint32_t body = packed(frame.palette[std::clamp(pointer.color, 0, 15)]);
    const uint32_t outline = packed(frame.palette[0]);
    for (int row = 0; row < static_cast<int>(pointer_shape.size()); ++row) {
        const int y = pointer.y + row;
        if (y < 0 || y >= h) continue;
        for (int col = 0; col < static_cast<int>(pointer_shape[row].size()); ++col) {
            const int x = pointer.x + col;
            const char cell = pointer_shape[row][col];
            if (x < 0 || x >= w || cell == ' ') continue;
            (*out)[static_cast<size_t>(y) * w + x] = cell == '#' ? body : outline;
        }
    }
}
