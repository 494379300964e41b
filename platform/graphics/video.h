// What a host needs to show the emulated screen: the visible page as colour indices and the
// adapter's palette as RGB, as the monitor of the time showed it, and which parts of it changed.
#pragma once

#include <cstdint>

#include "platform/graphics/frame_changes.h"
#include "platform/graphics/rgb.h"

struct VideoFrame {
    int width = 0;   // full resolution of the mode (720 x 348 on Hercules, 640 x 480 on MCGA)
    int height = 0;  // 0 x 0 while the PC is in text mode
    const uint8_t* pixels = nullptr;  // width * height colour indices, row by row
    Rgb palette[16] = {};             // RGB of each colour index the mode can show
};

// The page on screen now. The pointer stays valid until the next graphics call.
VideoFrame video_visible_frame();
// Changes whenever anything that video_visible_frame shows may have changed, so a host can skip
// presenting an unchanged frame.
uint64_t video_generation();
// What changed since the last call, which starts the count again.
FrameChanges video_take_changes();
