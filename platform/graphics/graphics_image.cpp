// Single pixels and saved images. An image buffer is self-describing: width and height (16 bits
// each, low byte first), then one byte per pixel, row by row. putimage can only trust that
// header, so its buffer must come from getimage; what it draws is still clipped to the page.
#include <algorithm>
#include <cstring>

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

namespace {

// In text mode the width and height are 0, so no point passes.
bool on_screen(long long x, long long y) {
    return x >= 0 && y >= 0 && x < gfx_width() && y < gfx_height();
}

// Counts both end pixels, in either order: from 10 to 3 gives 8. Widening before the subtraction
// keeps two extreme ints from overflowing.
long long side(int from, int to) {
    return std::llabs(static_cast<long long>(to) - from) + 1;
}

// COPY_PUT is served by the default case; putimage turns away numbers outside the PutMode range
// before it gets here.
uint8_t combine(uint8_t screen, uint8_t image, int op) {
    switch (op) {
        case XOR_PUT:
            return static_cast<uint8_t>(screen ^ image);
        case OR_PUT:
            return static_cast<uint8_t>(screen | image);
        case AND_PUT:
            return static_cast<uint8_t>(screen & image);
        case NOT_PUT:
            // The complement sets the high bits as well, so it is cut to the mode's colours: with
            // 16 colours, 5 becomes 10.
            return static_cast<uint8_t>(~image & gfx_max_color());
        default:
            return image;
    }
}

}  // namespace

unsigned getpixel(int x, int y) {
    // Tests the mode directly instead of through gfx_ready, so a read in text mode gives 0 and
    // leaves graphresult alone.
    if (!graphics_state.mode) return 0;
    clock_charge_draw(1);
    if (!on_screen(x, y)) return 0;
    return gfx_active_pixels()[static_cast<size_t>(y) * gfx_width() + x];
}

void putpixel(int x, int y, int color) {
    if (!gfx_ready()) return;
    // Charged before the clip test, so a pixel off the screen costs the same as one on it.
    clock_charge_draw(1);
    if (!on_screen(x, y)) return;
    gfx_active_pixels()[static_cast<size_t>(y) * gfx_width() + x] =
        static_cast<uint8_t>(color & gfx_max_color());
    gfx_active_changed(x, y, x, y);
}

// 0 (and graphresult grError) for a rectangle wider or taller than any image may be.
unsigned imagesize(int left, int top, int right, int bottom) {
    const long long width = side(left, right);
    const long long height = side(top, bottom);
    if (width > max_image_side || height > max_image_side) {
        gfx_fail(grError);
        return 0;
    }
    // At most 4 + 4096 * 4096 = 16777220, which fits in unsigned.
    return static_cast<unsigned>(image_header_bytes + width * height);
}

// Corners in either order. Pixels off the screen are stored as 0.
void getimage(int left, int top, int right, int bottom, void* buffer) {
    if (!gfx_ready() || !buffer) return;
    // This also enforces the size limit: on 0 it has already recorded grError, and the buffer is
    // left untouched.
    const unsigned size = imagesize(left, top, right, bottom);
    if (size == 0) return;
    const long long width = side(left, right);
    const long long height = side(top, bottom);
    const long long x0 = std::min(left, right);
    const long long y0 = std::min(top, bottom);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    out[0] = static_cast<uint8_t>(width & 0xFF);
    out[1] = static_cast<uint8_t>(width >> 8);
    out[2] = static_cast<uint8_t>(height & 0xFF);
    out[3] = static_cast<uint8_t>(height >> 8);
    uint8_t* image = out + image_header_bytes;
    // Cleared first because the loop below copies only on-screen pixels; whatever it skips must
    // read 0.
    std::memset(image, 0, size - image_header_bytes);
    const long long page_width = gfx_width();
    const long long first_x = std::max(x0, 0LL);
    const long long last_x = std::min(x0 + width - 1, page_width - 1);
    const uint8_t* pixels = gfx_active_pixels();
    long copied = 0;
    for (long long row = 0; row < height && first_x <= last_x; ++row) {
        const long long y = y0 + row;
        if (y < 0 || y >= gfx_height()) continue;
        // The offset keeps clipped pixels in their own columns: a rectangle from x = -3 to 4 is 8
        // wide, and its on-screen pixels 0 to 4 land in columns 3 to 7.
        std::memcpy(image + row * width + (first_x - x0), pixels + y * page_width + first_x,
                    static_cast<size_t>(last_x - first_x + 1));
        copied += static_cast<long>(last_x - first_x + 1);
    }
    clock_charge_draw(copied);
}

void putimage(int left, int top, const void* buffer, int op) {
    if (!gfx_ready()) return;
    if (!buffer || op < COPY_PUT || op > NOT_PUT) {
        gfx_fail(grError);
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    const long long width = in[0] | (in[1] << 8);
    const long long height = in[2] | (in[3] << 8);
    // Each side could read up to 65535 from the header; sizes getimage never writes, 0 or above
    // 4096, are refused before any pixel is touched.
    if (width < 1 || height < 1 || width > max_image_side || height > max_image_side) {
        gfx_fail(grError);
        return;
    }
    const uint8_t* image = in + image_header_bytes;
    const long long page_width = gfx_width();
    const long long first_x = std::max(static_cast<long long>(left), 0LL);
    const long long last_x = std::min(left + width - 1, page_width - 1);
    const long long first_y = std::max(static_cast<long long>(top), 0LL);
    const long long last_y = std::min(top + height - 1, static_cast<long long>(gfx_height()) - 1);
    // The buffer may hold values above the mode's highest colour, so each result is cut to this
    // range before it is stored.
    const uint8_t mask = static_cast<uint8_t>(gfx_max_color());
    uint8_t* pixels = gfx_active_pixels();
    long drawn = 0;
    for (long long y = first_y; y <= last_y && first_x <= last_x; ++y) {
        uint8_t* screen = pixels + y * page_width;
        // Shifted by left so that the screen x indexes it directly: with left = -3, screen column
        // 0 reads image column 3.
        const uint8_t* source = image + (y - top) * width - left;
        for (long long x = first_x; x <= last_x; ++x)
            screen[x] = combine(screen[x], source[x], op) & mask;
        drawn += static_cast<long>(last_x - first_x + 1);
    }
    clock_charge_draw(drawn);
    // With nothing drawn the bounds can be reversed, and since the change list takes corners in
    // either order, an untouched area would be reported without this test.
    if (drawn > 0) gfx_active_changed(first_x, first_y, last_x, last_y);
}
