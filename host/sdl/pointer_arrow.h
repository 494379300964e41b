// The picture the player sees at the emulated resolution: the visible page in its palette with the
// mouse driver's arrow on top, as the driver drew it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

// Rows of 0xRRGGBB pixels, frame.width * frame.height of them.
void compose_frame(const VideoFrame& frame, const PointerView& pointer, std::vector<uint32_t>* out);
// The same for the pixels of `area` alone, in a picture compose_frame made for a frame of this size.
void compose_area(const VideoFrame& frame, const PointerView& pointer, const ScreenRect& area,
                  std::vector<uint32_t>* out);
// The screen pixels the arrow may cover; empty when it is hidden.
ScreenRect pointer_box(const PointerView& pointer);
