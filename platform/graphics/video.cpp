/*
 * Hands the host the shared graphics state: a frame borrows the visual page's pixels without
 * copying them and gets its RGB palette from the adapter registers, while taking the changes also
 * empties the record for the next caller.
 */
#include "platform/graphics/video.h"

#include "platform/graphics/gfx_palette.h"
#include "platform/graphics/gfx_state.h"

VideoFrame video_visible_frame() {
    VideoFrame frame;
    const GraphicsState& g = graphics_state;
    if (!g.mode) return frame;
    frame.width = g.mode->width;
    frame.height = g.mode->height;
    frame.pixels = g.pages[g.visual_page].data();
    gfx_palette_rgb(*g.mode, g.registers, frame.palette);
    return frame;
}

uint64_t video_generation() {
    return graphics_state.generation;
}

FrameChanges video_take_changes() {
    const FrameChanges taken = graphics_state.visible_changes;
    graphics_state.visible_changes = FrameChanges{};
    graphics_state.visible_changes.all = false;
    return taken;
}
