// The graphics library's one record: the adapter's mode, pages and registers, and the drawing
// settings. Shared by the library's own files: graphics*, gfx_* and video.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/frame_changes.h"
#include "platform/graphics/gfx_modes.h"

// Line patterns, leftmost (first) pixel in the high bit, restarting at each line's first point.
constexpr uint16_t solid_pattern = 0xFFFF;
constexpr uint16_t dotted_pattern = 0xCCCC;  // 2 on, 2 off
constexpr uint16_t center_pattern = 0xFC78;  // 6 on, 3 off, 4 on, 3 off
constexpr uint16_t dashed_pattern = 0xF8F8;  // 5 on, 3 off

// Width and height limit of a saved image: more than any screen, little enough to allocate.
constexpr int max_image_side = 4096;
constexpr int image_header_bytes = 4;  // width and height, 16 bits each, low byte first

struct GraphicsState {
    const GfxMode* mode = nullptr;  // nullptr: the adapter is in text mode
    unsigned registered = 0;        // bit per driver number served by a registered driver
    int result = 0;                 // the code graphresult reports next
    uint64_t generation = 0;
    FrameChanges visible_changes;  // what the host has not yet taken of the visible page's changes
    uint8_t text_mode = 3;         // the BIOS video mode initgraph found, which closegraph gives back

    std::vector<uint8_t> pages[2];
    int active_page = 0;
    int visual_page = 0;

    uint8_t palette[16] = {};    // what each entry was last given (setpalette or the mode's default)
    uint8_t registers[16] = {};  // the adapter's registers; register 0 follows setbkcolor
    int bk_color = 0;
    uint8_t hercules_config = 0;  // port 0x3BF: bit 0 graphics allowed, bit 1 second page mapped

    int color = 0;
    uint16_t line_pattern = solid_pattern;
    int line_style = 0;
    int line_thickness = 1;
    int fill_style = 1;
    int fill_color = 0;
    uint8_t fill_pattern[8] = {};  // the pattern in force (all ones for a solid fill, zeros for empty)
    uint8_t user_pattern[8] = {};  // what setfillpattern last gave
    int text_size = 1;
    int text_horiz = 0;
    int text_vert = 2;

    std::vector<uint8_t> fill_region;  // floodfill's work area, kept to spare an allocation per fill
};

extern GraphicsState graphics_state;

// False, and graphresult grNoInitGraph, while the adapter is in text mode.
bool gfx_ready();
// Records a failing call's code for graphresult.
void gfx_fail(int code);
int gfx_max_color();
int gfx_width();
int gfx_height();
uint8_t* gfx_active_pixels();
// A drawing call changed the active page between the corners given (inclusive, either order, clipped
// to the screen): the host must show them again if it is the visible page.
void gfx_active_changed(long long left, long long top, long long right, long long bottom);
// Something the visible frame shows changed (palette, visible page, mode).
void gfx_frame_changed();
// Drawing settings as a mode set leaves them.
void gfx_default_settings();
