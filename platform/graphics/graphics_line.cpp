// Lines and rectangle outlines in the line style, clipped to the screen.
#include <algorithm>
#include <cstdlib>

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

namespace {

// Steps times lengths of lines between far-off coordinates need more than 64 bits.
__extension__ typedef __int128 Wide;

// Draws the on-screen pixels of one line; returns how many. Every point of the line is one step
// along its longer axis; the other axis follows by rounding, so the pixels, and the pattern phase
// counted from the first point, do not depend on how much of the line is on the screen.
long draw_line(long long x1, long long y1, long long x2, long long y2) {
    const GraphicsState& g = graphics_state;
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const long long a1 = x_major ? x1 : y1;
    const long long b1 = x_major ? y1 : x1;
    const long long sa = (x_major ? dx : dy) < 0 ? -1 : 1;
    const long long sb = (x_major ? dy : dx) < 0 ? -1 : 1;
    const long long n = std::llabs(x_major ? dx : dy);
    const long long m = std::llabs(x_major ? dy : dx);
    const long long a_max = (x_major ? gfx_width() : gfx_height()) - 1;
    const long long b_max = (x_major ? gfx_height() : gfx_width()) - 1;
    const long long first = sa > 0 ? std::max(0LL, -a1) : std::max(0LL, a1 - a_max);
    const long long last = sa > 0 ? std::min(n, a_max - a1) : std::min(n, a1);
    const int reach = g.line_thickness == THICK_WIDTH ? 1 : 0;
    const int width = gfx_width();
    uint8_t* pixels = gfx_active_pixels();
    const uint8_t color = static_cast<uint8_t>(g.color);
    long drawn = 0;
    for (long long i = first; i <= last; ++i) {
        if (((g.line_pattern >> (15 - (i & 15))) & 1) == 0) continue;
        const long long a = a1 + sa * i;
        const long long offset = n == 0 ? 0 : static_cast<long long>((Wide{2} * i * m + n) / (Wide{2} * n));
        const long long b = b1 + sb * offset;
        for (int k = -reach; k <= reach; ++k) {
            if (b + k < 0 || b + k > b_max) continue;
            const long long x = x_major ? a : b + k;
            const long long y = x_major ? b + k : a;
            pixels[y * width + x] = color;
            ++drawn;
        }
    }
    if (drawn > 0)
        gfx_active_changed(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
                           std::max(y1, y2) + reach);
    return drawn;
}

}  // namespace

void line(int x1, int y1, int x2, int y2) {
    if (!gfx_ready()) return;
    clock_charge_draw(draw_line(x1, y1, x2, y2));
}

// Top and bottom run left to right, the sides top to bottom; each restarts the line pattern.
void rectangle(int left, int top, int right, int bottom) {
    if (!gfx_ready()) return;
    long drawn = draw_line(left, top, right, top);
    drawn += draw_line(left, bottom, right, bottom);
    drawn += draw_line(left, top, left, bottom);
    drawn += draw_line(right, top, right, bottom);
    clock_charge_draw(drawn);
}
