// Text in the default 8 x 8 font, scaled by the character size, placed by the justification.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_font.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

namespace {

// A coordinate of the text's box as the change record takes it: off the screen stays off it.
long clamped(long long v) {
    return static_cast<long>(std::clamp<long long>(v, -1, INT_MAX));
}

long long text_pixels_wide(const char* text) {
    return static_cast<long long>(std::strlen(text)) * glyph_side * graphics_state.text_size;
}

// Paints the lit pixels of one glyph with its top-left corner at (left, top); returns how many.
long draw_glyph(long long left, long long top, unsigned char code) {
    const int size = graphics_state.text_size;
    const uint8_t* rows = gfx_glyph(code);
    const uint8_t color = static_cast<uint8_t>(graphics_state.color);
    const long long width = gfx_width();
    const long long height = gfx_height();
    uint8_t* pixels = gfx_active_pixels();
    long drawn = 0;
    for (long long y = 0; y < glyph_side * size; ++y) {
        const long long screen_y = top + y;
        if (screen_y < 0 || screen_y >= height) continue;
        for (long long x = 0; x < glyph_side * size; ++x) {
            const long long screen_x = left + x;
            if (screen_x < 0 || screen_x >= width) continue;
            if ((rows[y / size] >> (7 - x / size)) & 1) {
                pixels[screen_y * width + screen_x] = color;
                ++drawn;
            }
        }
    }
    return drawn;
}

}  // namespace

// Centred text starts width / 2 left of x (rounded down); right-justified text ends at x - 1.
// Bottom-aligned text has its last row on y; centred text starts height / 2 above y.
void outtextxy(int x, int y, const char* text) {
    if (!gfx_ready() || !text) return;
    const GraphicsState& g = graphics_state;
    const long long width = text_pixels_wide(text);
    const long long height = static_cast<long long>(glyph_side) * g.text_size;
    long long left = x;
    if (g.text_horiz == CENTER_TEXT) left -= width / 2;
    if (g.text_horiz == RIGHT_TEXT) left -= width;
    long long top = y;
    if (g.text_vert == CENTER_TEXT) top -= height / 2;
    if (g.text_vert == BOTTOM_TEXT) top -= height - 1;
    const long long step = static_cast<long long>(glyph_side) * g.text_size;
    const long long first_left = left;
    long drawn = 0;
    for (const char* c = text; *c; ++c, left += step) {
        if (left >= gfx_width()) break;
        if (left + step <= 0) continue;
        drawn += draw_glyph(left, top, static_cast<unsigned char>(*c));
    }
    clock_charge_draw(drawn);
    if (drawn > 0)
        gfx_active_changed(clamped(first_left), clamped(top), clamped(left - 1), clamped(top + height - 1));
}

int textheight(const char* text) {
    if (!text) return 0;
    return glyph_side * graphics_state.text_size;
}

int textwidth(const char* text) {
    if (!text) return 0;
    const long long width = text_pixels_wide(text);
    return width > INT_MAX ? INT_MAX : static_cast<int>(width);
}
