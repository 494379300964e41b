/*
 * Holds the graphics library's one shared record and the helpers the drawing code leans on.
 * Drawing calls check that a mode is set, write to the active page, then report the rectangle they
 * touched, which reaches the host's change list only while that page is the visible one. Changes
 * to what the whole frame shows mark all of it instead.
 */
#include "platform/graphics/gfx_state.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/frame_changes.h"
#include "platform/graphics/graphics.h"

GraphicsState graphics_state;

bool gfx_ready() {
    if (graphics_state.mode) return true;
    graphics_state.result = grNoInitGraph;
    return false;
}

void gfx_fail(int code) {
    graphics_state.result = code;
}

int gfx_max_color() {
    return graphics_state.mode ? graphics_state.mode->colors - 1 : 0;
}
int gfx_width() {
    return graphics_state.mode ? graphics_state.mode->width : 0;
}
int gfx_height() {
    return graphics_state.mode ? graphics_state.mode->height : 0;
}

uint8_t* gfx_active_pixels() {
    return graphics_state.pages[graphics_state.active_page].data();
}

void gfx_active_changed(long long left, long long top, long long right, long long bottom) {
    GraphicsState& g = graphics_state;
    if (g.active_page != g.visual_page) return;
    ++g.generation;
    // Narrows to int without wrapping: 5000000000 becomes 16384 and -70000 becomes -1, so far-off
    // corners stay off the screen.
    auto coordinate = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -1, max_image_side * 4LL));
    };
    frame_changes_add(g.visible_changes, coordinate(left), coordinate(top), coordinate(right),
                      coordinate(bottom), gfx_width(), gfx_height());
}

void gfx_frame_changed() {
    ++graphics_state.generation;
    frame_changes_all(graphics_state.visible_changes);
}

void gfx_default_settings() {
    GraphicsState& g = graphics_state;
    g.active_page = 0;
    g.visual_page = 0;
    g.bk_color = 0;
    // Read from the mode, which must therefore be set first.
    g.color = gfx_max_color();
    g.line_style = SOLID_LINE;
    g.line_pattern = solid_pattern;
    g.line_thickness = NORM_WIDTH;
    g.fill_style = SOLID_FILL;
    g.fill_color = gfx_max_color();
    std::memset(g.fill_pattern, 0xFF, sizeof g.fill_pattern);
    std::memset(g.user_pattern, 0xFF, sizeof g.user_pattern);
    g.text_size = 1;
    g.text_horiz = LEFT_TEXT;
    g.text_vert = TOP_TEXT;
}
