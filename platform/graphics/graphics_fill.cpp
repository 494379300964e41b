// Filled areas: bar and flood fill, painted with the fill settings.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

namespace {

struct Region {
    long pixels = 0;
    int left, top, right, bottom;  // the rectangle that holds it
};

// Marks the 4-connected region around the seed that holds no border pixel, row run by row run,
// with a stack of its own instead of recursion.
Region mark_region(int seed_x, int seed_y, uint8_t border, std::vector<uint8_t>& region) {
    const int width = gfx_width();
    const int height = gfx_height();
    const uint8_t* pixels = gfx_active_pixels();
    auto open = [&](int x, int y) {
        const size_t at = static_cast<size_t>(y) * width + x;
        return pixels[at] != border && region[at] == 0;
    };
    std::vector<std::pair<int, int>> pending;
    pending.emplace_back(seed_x, seed_y);
    Region found{0, seed_x, seed_y, seed_x, seed_y};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (!open(x, y)) continue;
        int left = x;
        while (left > 0 && open(left - 1, y))
            --left;
        int right = x;
        while (right < width - 1 && open(right + 1, y))
            ++right;
        std::fill(region.begin() + static_cast<long>(y) * width + left,
                  region.begin() + static_cast<long>(y) * width + right + 1, uint8_t{1});
        found.pixels += right - left + 1;
        found.left = std::min(found.left, left);
        found.right = std::max(found.right, right);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
        for (int next_y : {y - 1, y + 1}) {
            if (next_y < 0 || next_y >= height) continue;
            bool in_run = false;
            for (int run_x = left; run_x <= right; ++run_x) {
                const bool here = open(run_x, next_y);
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
    const long x0 = std::max<long>(std::min(left, right), 0);
    const long x1 = std::min<long>(std::max(left, right), gfx_width() - 1);
    const long y0 = std::max<long>(std::min(top, bottom), 0);
    const long y1 = std::min<long>(std::max(top, bottom), gfx_height() - 1);
    long painted = 0;
    if (x0 <= x1 && y0 <= y1) {
        uint8_t* pixels = gfx_active_pixels();
        for (long y = y0; y <= y1; ++y) {
            for (long x = x0; x <= x1; ++x)
                pixels[y * gfx_width() + x] = gfx_fill_pixel(x, y);
        }
        painted = (x1 - x0 + 1) * (y1 - y0 + 1);
        gfx_active_changed();
    }
    clock_charge_draw(painted);
}

// The region is found before anything is painted, so a pattern whose 0 bits paint the border
// colour cannot stop or leak the fill.
void floodfill(int x, int y, int border) {
    if (!gfx_ready()) return;
    long painted = 0;
    const uint8_t border_color = static_cast<uint8_t>(border & gfx_max_color());
    const bool on_screen = x >= 0 && y >= 0 && x < gfx_width() && y < gfx_height();
    uint8_t* pixels = gfx_active_pixels();
    if (on_screen && pixels[static_cast<size_t>(y) * gfx_width() + x] != border_color) {
        // The work area stays all zero between fills: each fill clears what it marked.
        std::vector<uint8_t>& marks = graphics_state.fill_region;
        marks.resize(static_cast<size_t>(gfx_width()) * gfx_height(), 0);
        const Region region = mark_region(x, y, border_color, marks);
        for (long row = region.top; row <= region.bottom; ++row) {
            for (long column = region.left; column <= region.right; ++column) {
                uint8_t& mark = marks[row * gfx_width() + column];
                if (mark) pixels[row * gfx_width() + column] = gfx_fill_pixel(column, row);
                mark = 0;
            }
        }
        painted = region.pixels;
        gfx_active_changed();
    }
    clock_charge_draw(painted);
}
