// The picture the player sees at the emulated resolution: the visible page in its palette with the
// mouse driver's arrow on top, as the driver drew it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/video.h"

struct PointerDraw {
    bool visible = false;
    int x = 0, y = 0;  // the arrow's tip, screen pixels
    int color = 15;    // colour index of the arrow's body
    bool operator==(const PointerDraw&) const = default;
};

// Rows of 0xRRGGBB pixels, frame.width * frame.height of them.
void compose_frame(const VideoFrame& frame, const PointerDraw& pointer, std::vector<uint32_t>* out);
