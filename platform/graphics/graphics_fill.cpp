// Filled areas: bar and flood fill, painted with the fill settings.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

namespace {

// Pixels [left, right] of row y.
struct Span {
    int y, left, right;
};

struct Region {
    long pixels = 0;
    int left, top, right, bottom;  // the rectangle that holds it
};

// Paints pixels [left, right] of row y with the fill pattern, which is anchored to the screen: the
// row's eight pattern colours repeat along it.
void paint_span(uint8_t* row, int y, int left, int right) {
    const GraphicsState& g = graphics_state;
    const uint8_t bits = g.fill_pattern[y & 7];
    const auto color = static_cast<uint8_t>(g.fill_color);
    if (bits == 0xFF || bits == 0x00) {
        std::memset(row + left, bits == 0 ? 0 : color, static_cast<size_t>(right - left + 1));
        return;
    }
    uint8_t colors[8];
    for (int i = 0; i < 8; ++i)
        colors[i] = ((bits >> (7 - i)) & 1) != 0 ? color : 0;
    for (int x = left; x <= right; ++x)
        row[x] = colors[x & 7];
}

// Marks the 4-connected region around the seed that holds no border pixel, row run by row run,
// with a stack of its own instead of recursion; each run is kept in `spans`.
Region mark_region(int seed_x, int seed_y, uint8_t border, std::vector<uint8_t>& region,
                   std::vector<Span>& spans) {
    const int width = gfx_width();
    const int height = gfx_height();
    const uint8_t* pixels = gfx_active_pixels();
    uint8_t* marks = region.data();
    auto open = [&](size_t at) { return pixels[at] != border && marks[at] == 0; };
    std::vector<std::pair<int, int>> pending;
    pending.emplace_back(seed_x, seed_y);
    Region found{0, seed_x, seed_y, seed_x, seed_y};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const size_t row = static_cast<size_t>(y) * width;
        if (!open(row + x)) continue;
        int left = x;
        while (left > 0 && open(row + left - 1))
            --left;
        int right = x;
        while (right < width - 1 && open(row + right + 1))
            ++right;
        std::memset(marks + row + left, 1, static_cast<size_t>(right - left + 1));
        spans.push_back({y, left, right});
        found.pixels += right - left + 1;
        found.left = std::min(found.left, left);
        found.right = std::max(found.right, right);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
        for (int next_y : {y - 1, y + 1}) {
            if (next_y < 0 || next_y >= height) continue;
            const size_t next_row = static_cast<size_t>(next_y) * width;
            bool in_run = false;
            for (int run_x = left; run_x <= right; ++run_x) {
                const bool here = open(next_row + run_x);
                if (here && !in_run) pending.emplace_back(run_x, next_y);
                in_run = here;
            }
        }
    }
    return found;
}

}  // namespace

// Corners in either order; no outline.
void bar(int left, int top, int right, int bottom) {
    if (!gfx_ready()) return;
    const int width = gfx_width();
    const long x0 = std::max<long>(std::min(left, right), 0);
    const long x1 = std::min<long>(std::max(left, right), width - 1);
    const long y0 = std::max<long>(std::min(top, bottom), 0);
    const long y1 = std::min<long>(std::max(top, bottom), gfx_height() - 1);
    long painted = 0;
    if (x0 <= x1 && y0 <= y1) {
        uint8_t* pixels = gfx_active_pixels();
        for (long y = y0; y <= y1; ++y)
            paint_span(pixels + y * width, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        painted = (x1 - x0 + 1) * (y1 - y0 + 1);
        gfx_active_changed(x0, y0, x1, y1);
    }
    clock_charge_draw(painted);
}

// The region is found before anything is painted, so a pattern whose 0 bits paint the border
// colour cannot stop or leak the fill.
void floodfill(int x, int y, int border) {
    if (!gfx_ready()) return;
    const int width = gfx_width();
    long painted = 0;
    const uint8_t border_color = static_cast<uint8_t>(border & gfx_max_color());
    const bool on_screen = x >= 0 && y >= 0 && x < width && y < gfx_height();
    uint8_t* pixels = gfx_active_pixels();
    if (on_screen && pixels[static_cast<size_t>(y) * width + x] != border_color) {
        // The work area stays all zero between fills: each fill clears what it marked.
        std::vector<uint8_t>& marks = graphics_state.fill_region;
        marks.resize(static_cast<size_t>(width) * gfx_height(), 0);
        std::vector<Span> spans;
        const Region region = mark_region(x, y, border_color, marks, spans);
        for (const Span& span : spans) {
            const size_t row = static_cast<size_t>(span.y) * width;
            paint_span(pixels + row, span.y, span.left, span.right);
            std::memset(marks.data() + row + span.left, 0, static_cast<size_t>(span.right - span.left + 1));
        }
        painted = region.pixels;
        gfx_active_changed(region.left, region.top, region.right, region.bottom);
    }
    clock_charge_draw(painted);
}
