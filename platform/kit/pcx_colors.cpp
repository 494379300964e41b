/*
 * Reduces RGB pixels to a few adapter colours in two steps, choice and dithering. The choosers
 * first shrink the picture to weighted mean colours, so their searches cost the same for a large
 * picture as for a small one with equally many boxes. Both score a candidate set by the summed
 * squared distance to its nearest colour, and the dithering picks by that same distance. Dithering
 * yields indices into the chosen set, so the order of the set must not change between the two
 * steps. Nothing is kept between calls.
 */
#include "platform/kit/pcx_colors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/gfx_palette.h"

namespace {

constexpr int ega_colors = 64;
constexpr int chosen_count = 16;
constexpr int refine_passes = 8;

// Sums of errors over a whole screen of pixels outgrow 32 bits, as a long is in the page's build.
int64_t distance(int r, int g, int b, const Rgb& c) {
    const int64_t dr = r - c.r;
    const int64_t dg = g - c.g;
    const int64_t db = b - c.b;
    // Integer weights suffice because only comparisons matter. The largest value for 8-bit
    // channels is 9 * 255 * 255 = 585225, before a box's pixel count multiplies it.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The picture's colours in 4096 boxes (four bits a channel), each with its count and mean colour.
struct ColorBox {
    int64_t count = 0;
    int r = 0, g = 0, b = 0;
};

std::vector<ColorBox> histogram(const uint8_t* rgb, size_t pixels) {
    std::vector<std::array<int64_t, 4>> sums(4096, {0, 0, 0, 0});
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgb + 3 * i;
        // The top four bits of each channel form the index: (255, 128, 16) gives 15 * 256 + 8 * 16
        // + 1 = 3969.
        auto& box = sums[static_cast<size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4))];
        box[0] += 1;
        box[1] += p[0];
        box[2] += p[1];
        box[3] += p[2];
    }
    std::vector<ColorBox> boxes;
    for (const auto& s : sums) {
        // Leaving out empty boxes avoids a division by zero below and shortens the searches; an
        // empty picture gives an empty list.
        if (s[0] == 0) continue;
        boxes.push_back({s[0], static_cast<int>(s[1] / s[0]), static_cast<int>(s[2] / s[0]),
                         static_cast<int>(s[3] / s[0])});
    }
    return boxes;
}

// Luma in thousandths, used only to order the colours. Its weights differ from those of the
// distance, so it must not stand in for it.
int brightness(const Rgb& c) {
    return 299 * c.r + 587 * c.g + 114 * c.b;
}

}  // namespace

int nearest_color(int r, int g, int b, const Rgb* colors, int count) {
    int best = 0;
    int64_t best_distance = INT64_MAX;
    for (int i = 0; i < count; ++i) {
        const int64_t d = distance(r, g, b, colors[i]);
        // The strict comparison gives a tie to the lowest index, so duplicate colours resolve the
        // same way each time. With a count of 0 the result is still 0, so callers need at least
        // one colour.
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

// Greedy choice of the colour that lowers the error most, then swaps of one chosen colour for an
// unchosen one while any swap lowers it.
void choose_ega_colors(const uint8_t* rgb, size_t pixels, uint8_t values[16]) {
    const std::vector<ColorBox> boxes = histogram(rgb, pixels);
    const size_t n = boxes.size();
    // One row per box, one column per EGA colour, already multiplied by the box's pixel count. The
    // loops below then only take minima and add.
    std::vector<int64_t> cost(n * ega_colors);
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < ega_colors; ++c)
            cost[i * ega_colors + c] = boxes[i].count * distance(boxes[i].r, boxes[i].g, boxes[i].b,
                                                                 gfx_ega_color(static_cast<uint8_t>(c)));
    }
    std::array<int, chosen_count> chosen{};
    std::array<bool, ega_colors> taken{};
    // The cost of each box under the colours chosen so far. The maximum stands for no colour yet,
    // and the first minimum replaces it before anything is added.
    std::vector<int64_t> best(n, INT64_MAX);
    for (int slot = 0; slot < chosen_count; ++slot) {
        int pick = -1;
        int64_t pick_error = INT64_MAX;
        for (int c = 0; c < ega_colors; ++c) {
            if (taken[c]) continue;
            int64_t error = 0;
            for (size_t i = 0; i < n; ++i)
                error += std::min(best[i], cost[i * ega_colors + c]);
            // An error of 0 also passes, so a pick is found even for an empty picture, which takes
            // colours 0 to 15 in turn.
            if (error < pick_error) {
                pick_error = error;
                pick = c;
            }
        }
        chosen[slot] = pick;
        taken[pick] = true;
        for (size_t i = 0; i < n; ++i)
            best[i] = std::min(best[i], cost[i * ega_colors + pick]);
    }
    std::vector<int64_t> others(n);
    // The greedy choice never revisits an early pick that later ones made poor; the swaps do. The
    // pass limit bounds the time, and a pass without a swap ends it sooner.
    for (int pass = 0; pass < refine_passes; ++pass) {
        bool improved = false;
        for (int slot = 0; slot < chosen_count; ++slot) {
            int64_t current = 0;
            for (size_t i = 0; i < n; ++i) {
                int64_t m = INT64_MAX;
                for (int s = 0; s < chosen_count; ++s) {
                    if (s != slot) m = std::min(m, cost[i * ega_colors + chosen[s]]);
                }
                // What the box costs with this slot left out. It stays valid while the slot's own
                // colour changes, so a trial needs one minimum per box instead of sixteen.
                others[i] = m;
                current += std::min(m, cost[i * ega_colors + chosen[slot]]);
            }
            for (int c = 0; c < ega_colors; ++c) {
                if (taken[c]) continue;
                int64_t error = 0;
                for (size_t i = 0; i < n; ++i)
                    error += std::min(others[i], cost[i * ega_colors + c]);
                if (error < current) {
                    // Freeing the old colour makes it available to later slots, while marking the
                    // new one keeps the sixteen distinct. Lowering the current error means a
                    // further swap in this slot must beat this one.
                    taken[chosen[slot]] = false;
                    chosen[slot] = c;
                    taken[c] = true;
                    current = error;
                    improved = true;
                }
            }
        }
        if (!improved) break;
    }
    std::sort(chosen.begin(), chosen.end(), [](int a, int b) {
        const int la = brightness(gfx_ega_color(static_cast<uint8_t>(a)));
        const int lb = brightness(gfx_ega_color(static_cast<uint8_t>(b)));
        // Equal brightness falls back to the EGA number, so the order is fully determined.
        return la != lb ? la < lb : a < b;
    });
    for (int i = 0; i < chosen_count; ++i)
        values[i] = static_cast<uint8_t>(chosen[i]);
}

// The output holds positions 0 to 15 in the sorted values, not EGA values, so both results must be
// used together.
void dither_to_chosen_ega(const uint8_t* rgb, int width, int height, uint8_t values[16], uint8_t* out) {
    choose_ega_colors(rgb, static_cast<size_t>(width) * height, values);
    Rgb colors[chosen_count];
    for (int i = 0; i < chosen_count; ++i)
        colors[i] = gfx_ega_color(values[i]);
    dither_to(rgb, width, height, colors, chosen_count, out);
}

void choose_cga_colors(const uint8_t* rgb, size_t pixels, int* background, int* palette) {
    const std::vector<ColorBox> boxes = histogram(rgb, pixels);
    int64_t best_error = INT64_MAX;
    *background = 0;
    *palette = 0;
    // All 64 pairs are tried. Ties keep the lower palette, then the lower background, and an empty
    // picture gives 0 and 0.
    for (int p = 0; p < 4; ++p) {
        for (int bg = 0; bg < 16; ++bg) {
            Rgb colors[4];
            gfx_cga4_colors(bg, p, colors);
            int64_t error = 0;
            for (const ColorBox& box : boxes)
                error += box.count *
                         distance(box.r, box.g, box.b, colors[nearest_color(box.r, box.g, box.b, colors, 4)]);
            if (error < best_error) {
                best_error = error;
                *background = bg;
                *palette = p;
            }
        }
    }
}

void dither_to(const uint8_t* rgb, int width, int height, const Rgb* colors, int count, uint8_t* out) {
    if (width <= 0 || height <= 0) return;
    // Errors of this row and the next, in sixteenths, with a spare column on either side.
    const size_t stride = static_cast<size_t>(width + 2) * 3;
    std::vector<int> here(stride, 0);
    std::vector<int> below(stride, 0);
    for (int y = 0; y < height; ++y) {
        std::fill(below.begin(), below.end(), 0);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            // Shifted by one column, so the left neighbour of x = 0 and the right neighbour of the
            // last x fall in the spare columns, whose errors are dropped.
            const size_t e = static_cast<size_t>(x + 1) * 3;
            int want[3];
            for (int ch = 0; ch < 3; ++ch)
                want[ch] = std::clamp(p[ch] + here[e + ch] / 16, 0, 255);
            const int pick = nearest_color(want[0], want[1], want[2], colors, count);
            out[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(pick);
            const int got[3] = {colors[pick].r, colors[pick].g, colors[pick].b};
            for (int ch = 0; ch < 3; ++ch) {
                // Measured from the clamped value, so the error stays within 255 either way and
                // cannot pile up where the colours cannot reach the picture's.
                const int error = want[ch] - got[ch];
                // The shares 7, 3, 5 and 1 add up to 16. An error of 32 passes on 14, 6, 10 and 2
                // once divided; dividing only when read loses less to rounding.
                here[e + 3 + ch] += error * 7;
                below[e - 3 + ch] += error * 3;
                below[e + ch] += error * 5;
                below[e + 3 + ch] += error;
            }
        }
        // The row below becomes the current one, and the old buffer is cleared at the top of the
        // loop.
        std::swap(here, below);
    }
}
