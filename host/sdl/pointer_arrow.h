// The picture the player sees at the emulated resolution: the visible page in its palette with the
// mouse driver's arrow on top, as the driver drew it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

// Rows of 0xRRGGBB pixels, frame.width * frame.height of them.
void compose_frame(const VideoFrame& frame, const PointerView& pointer, std::vector<uint32_t>* out);
