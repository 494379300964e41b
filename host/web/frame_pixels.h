// The screen and the pointer as the page's canvases take them: rows of red, green, blue and alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/frame_changes.h"
#include "platform/host.h"

// frame.width * frame.height opaque pixels, each index in the frame's palette; empty in text mode.
void frame_rgba(const VideoFrame& frame, std::vector<uint8_t>* out);
// The same for the part `area` of the frame, clipped to it: area.w * area.h pixels, row by row.
void frame_rgba_area(const VideoFrame& frame, ScreenRect* area, std::vector<uint8_t>* out);

// The arrow, pointer_shape_width by pointer_shape.size() pixels: the body in palette[color], the
// outline in palette[0], the rest transparent.
void pointer_rgba(const VideoFrame& frame, int color, std::vector<uint8_t>* out);
