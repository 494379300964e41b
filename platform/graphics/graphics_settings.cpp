// Screen size, pages, colours, palette registers and the drawing settings.
#include <cstring>

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

// Queries answer 0 in text mode and leave graphresult alone.
int getmaxx() {
    // gfx_width is 0 in text mode, so without the mode test this would answer -1.
    return graphics_state.mode ? gfx_width() - 1 : 0;
}
int getmaxy() {
    return graphics_state.mode ? gfx_height() - 1 : 0;
}
int getmaxcolor() {
    return gfx_max_color();
}

namespace {
// A page the current mode offers; anything else sets grInvalidPage and changes nothing.
bool page_offered(int page) {
    // Text mode has its own code, grNoInitGraph, and must be ruled out before the mode pointer is
    // used below.
    if (!gfx_ready()) return false;
    if (page >= 0 && page < graphics_state.mode->pages) return true;
    gfx_fail(grInvalidPage);
    return false;
}
// The adapter clears its memory a byte at a time, every plane at once: eight pixels a byte in the
// two- and sixteen-colour modes, four in CGA's four colours, one in 256 colours.
long pixels_per_adapter_byte() {
    // The highest colour number plus one gives the count, 16 for a highest colour of 15.
    const int colours = gfx_max_color() + 1;
    if (colours == 4) return 4;
    if (colours > 16) return 1;
    return 8;
}
}  // namespace

void setactivepage(int page) {
    // Only later drawing is redirected; the picture shown stays the same, so no change is
    // reported.
    if (page_offered(page)) graphics_state.active_page = page;
}

void setvisualpage(int page) {
    if (!page_offered(page)) return;
    graphics_state.visual_page = page;
    // The other page may differ anywhere, so the whole frame is marked rather than a rectangle.
    gfx_frame_changed();
}

void cleardevice() {
    if (!gfx_ready()) return;
    std::vector<uint8_t>& page = graphics_state.pages[graphics_state.active_page];
    std::memset(page.data(), 0, page.size());
    // Time is charged per adapter byte, not per pixel: a page of 64000 pixels costs 16000 in four
    // colours and 8000 in sixteen.
    clock_charge_draw(static_cast<long>(page.size()) / pixels_per_adapter_byte());
    gfx_active_changed(0, 0, gfx_width() - 1, gfx_height() - 1);
}

void setcolor(int color) {
    if (!gfx_ready()) return;
    // The mask wraps a number that is too large instead of refusing it: with 16 colours, 17
    // becomes 1.
    graphics_state.color = color & gfx_max_color();
}

int getcolor() {
    return graphics_state.mode ? graphics_state.color : 0;
}

void setbkcolor(int color) {
    if (!gfx_ready()) return;
    GraphicsState& g = graphics_state;
    switch (g.mode->palette) {
        case PaletteKind::ega:
        case PaletteKind::rgbi:
        case PaletteKind::ega4:
            g.bk_color = color & gfx_max_color();
            // The background is a palette entry here, and register 0 takes the value that entry
            // holds now. The entries themselves are not changed, so setbkcolor(0) brings back
            // entry 0's own value.
            g.registers[0] = g.palette[g.bk_color];
            break;
        case PaletteKind::cga4:
            // Here the number is the colour itself, 0-15, not one of the four pixel values, so the
            // mask is 0x0F and not the mode's highest colour.
            g.bk_color = color & 0x0F;
            g.registers[0] = static_cast<uint8_t>(g.bk_color);
            break;
        case PaletteKind::black_white:
        case PaletteKind::amber:
        case PaletteKind::paper_white:
            // Remembered for getbkcolor only; no register is written.
            g.bk_color = color & gfx_max_color();
            break;
    }
    gfx_frame_changed();
}

int getbkcolor() {
    return graphics_state.mode ? graphics_state.bk_color : 0;
}

void setpalette(int entry, int value) {
    if (!gfx_ready()) return;
    GraphicsState& g = graphics_state;
    switch (g.mode->palette) {
        case PaletteKind::ega:
        case PaletteKind::rgbi:
        case PaletteKind::ega4:
            // Checked against the mode's colours, so an entry can be refused even though the
            // arrays have room for sixteen.
            if (entry < 0 || entry > gfx_max_color()) {
                gfx_fail(grError);
                return;
            }
            g.palette[entry] = static_cast<uint8_t>(value & 0x3F);
            // For entry 0 this also replaces the background that setbkcolor put in register 0.
            g.registers[entry] = g.palette[entry];
            break;
        case PaletteKind::cga4:
            // Other entries are ignored without an error, and the return skips the frame change
            // because nothing was altered.
            if (entry != 0) return;
            g.bk_color = value & 0x0F;
            g.registers[0] = static_cast<uint8_t>(g.bk_color);
            break;
        case PaletteKind::black_white:
        case PaletteKind::amber:
        case PaletteKind::paper_white:
            return;
    }
    gfx_frame_changed();
}

void setlinestyle(int style, unsigned pattern, int thickness) {
    if (!gfx_ready()) return;
    // Indexed by LineStyle, so the order must match SOLID_LINE to DASHED_LINE, 0-3. USERBIT_LINE
    // is 4, past the end, and must never be used as an index.
    static constexpr uint16_t builtin_fill_patterns[] = {solid_pattern, dotted_pattern, center_pattern,
                                                         dashed_pattern};
    // All arguments are checked before any setting is written, so a refused call leaves the old
    // style whole.
    if (style < SOLID_LINE || style > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        gfx_fail(grError);
        return;
    }
    GraphicsState& g = graphics_state;
    g.line_style = style;
    g.line_pattern =
        style == USERBIT_LINE ? static_cast<uint16_t>(pattern & 0xFFFF) : builtin_fill_patterns[style];
    g.line_thickness = thickness;
}

void setfillstyle(int pattern, int color) {
    if (!gfx_ready()) return;
    GraphicsState& g = graphics_state;
    if (pattern == EMPTY_FILL) {
        std::memset(g.fill_pattern, 0x00, sizeof g.fill_pattern);
    } else if (pattern == SOLID_FILL) {
        std::memset(g.fill_pattern, 0xFF, sizeof g.fill_pattern);
    } else if (pattern == USER_FILL) {
        // Painting reads only fill_pattern, so the saved user pattern has to be copied into it to
        // take effect.
        std::memcpy(g.fill_pattern, g.user_pattern, sizeof g.fill_pattern);
    } else {
        gfx_fail(grError);
        return;
    }
    g.fill_style = pattern;
    g.fill_color = color & gfx_max_color();
}

void setfillpattern(const uint8_t* pattern8, int color) {
    if (!gfx_ready()) return;
    if (!pattern8) {
        gfx_fail(grError);
        return;
    }
    GraphicsState& g = graphics_state;
    // Kept apart from the pattern in force so that setfillstyle(USER_FILL) can bring it back after
    // a solid or empty fill. The caller must supply eight readable bytes.
    std::memcpy(g.user_pattern, pattern8, sizeof g.user_pattern);
    std::memcpy(g.fill_pattern, pattern8, sizeof g.fill_pattern);
    g.fill_style = USER_FILL;
    g.fill_color = color & gfx_max_color();
}

void getfillsettings(FillSettings* info) {
    // In text mode the caller's record is left as it was, so it should hold usable values
    // beforehand.
    if (!info || !graphics_state.mode) return;
    info->pattern = graphics_state.fill_style;
    info->color = graphics_state.fill_color;
}

void settextstyle(int font, int direction, int charsize) {
    if (!gfx_ready()) return;
    // The font is tested first, so a call with both a bad font and a bad size reports
    // grInvalidFontNum.
    if (font != DEFAULT_FONT) {
        gfx_fail(grInvalidFontNum);
        return;
    }
    if (direction != HORIZ_DIR || charsize < 1 || charsize > 10) {
        gfx_fail(grError);
        return;
    }
    graphics_state.text_size = charsize;
}

void settextjustify(int horiz, int vert) {
    if (!gfx_ready()) return;
    // The range tests rely on the enum values running from 0 to 2 in both directions; a vertical
    // 1, CENTER_TEXT, passes as well.
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        gfx_fail(grError);
        return;
    }
    graphics_state.text_horiz = horiz;
    graphics_state.text_vert = vert;
}
