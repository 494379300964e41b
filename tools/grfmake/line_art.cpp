/*
 * Splits a drawing into outline and regions, and picks one point in each region from which it can
 * be filled. outline_mask comes first and marks dark pixels and the frame; find_regions floods the
 * gaps between them, counts colours and then has place_seeds choose the points. The choice uses
 * scaled_ink to see which points a half-size screen would cover with outline. Masks and labels
 * share one row-by-row layout, indexed through at().
 */
#include "tools/grfmake/line_art.h"

#include <algorithm>
#include <map>

#include "pictures/grf_format.h"

namespace {

constexpr int W = grf_picture_width;
constexpr int H = grf_picture_rows;

size_t at(int x, int y) {
    return static_cast<size_t>(y) * W + static_cast<size_t>(x);
}

// The last two rows both count: at half height two picture rows share one screen row.
bool on_frame(int x, int y) {
    return x == 0 || x == W - 1 || y == 0 || y >= H - 2;
}

// City-block distance of each region pixel to the nearest pixel outside its region.
std::vector<int> distance_inside(const std::vector<int>& labels) {
    std::vector<int> d(labels.size(), 0);
    // Larger than any city-block distance inside the area, so it only stands in until a real
    // neighbour gives a value.
    const int far = W + H;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int l = labels[at(x, y)];
            if (l < 0) continue;
            int best = far;
            // The first pass knows just the left and upper neighbours. A neighbour with another
            // label is one step away; one in the same region adds a step to its own distance.
            if (x > 0) best = std::min(best, labels[at(x - 1, y)] == l ? d[at(x - 1, y)] + 1 : 1);
            if (y > 0) best = std::min(best, labels[at(x, y - 1)] == l ? d[at(x, y - 1)] + 1 : 1);
            d[at(x, y)] = best;
        }
    }
    // The second pass runs backwards to bring in the right and lower edges. Across a tall strip
    // five pixels wide, 1 2 3 4 5 becomes 1 2 3 2 1.
    for (int y = H - 1; y >= 0; --y) {
        for (int x = W - 1; x >= 0; --x) {
            const int l = labels[at(x, y)];
            if (l < 0) continue;
            int best = d[at(x, y)];
            if (x < W - 1) best = std::min(best, labels[at(x + 1, y)] == l ? d[at(x + 1, y)] + 1 : 1);
            if (y < H - 1) best = std::min(best, labels[at(x, y + 1)] == l ? d[at(x, y + 1)] + 1 : 1);
            d[at(x, y)] = best;
        }
    }
    return d;
}

// The seed of each region: deepest inside it, preferring points that stay off the outline on both
// half-size screens; among equally deep points the one nearest the region's centre, then the
// topmost, leftmost.
void place_seeds(RegionMap& map, const std::vector<uint8_t>& mask) {
    const std::vector<int> depth = distance_inside(map.labels);
    const std::vector<uint8_t> half_height = scaled_ink(mask, 1, 2, grf_short_screen_height);
    const std::vector<uint8_t> half_both = scaled_ink(mask, 2, 2, grf_short_screen_height);
    const size_t n = map.regions.size();
    // The sums must be complete before any candidate is judged, since the centre depends on every
    // pixel of the region.
    std::vector<long> sum_x(n, 0), sum_y(n, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int l = map.labels[at(x, y)];
            if (l < 0) continue;
            sum_x[static_cast<size_t>(l)] += x;
            sum_y[static_cast<size_t>(l)] += y;
        }
    }
    struct Best {
        bool found = false;
        bool survives = false;
        int depth = 0;
        long off_centre = 0;
        int x = 0, y = 0;
    };
    std::vector<Best> best(n);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int l = map.labels[at(x, y)];
            if (l < 0) continue;
            const size_t r = static_cast<size_t>(l);
            Best c;
            c.found = true;
            // Both half-size masks are indexed with y / 2, but their rows differ in width: W for
            // half height and W / 2 when both axes are halved.
            c.survives = half_height[static_cast<size_t>(y / 2) * W + static_cast<size_t>(x)] == 0 &&
                         half_both[static_cast<size_t>(y / 2) * (W / 2) + static_cast<size_t>(x / 2)] == 0;
            c.depth = depth[at(x, y)];
            const long count = map.regions[r].pixel_count;
            // Scaling by count keeps the centre in whole numbers until the division below. For x
            // values 10 to 13 the sum is 46: x = 12 gives 48 - 46 = 2, then 2 / 4 = 0, while x =
            // 10 gives -6 / 4 = -1.
            const long dx = x * count - sum_x[r], dy = y * count - sum_y[r];
            c.off_centre = (dx / count) * (dx / count) + (dy / count) * (dy / count);
            c.x = x;
            c.y = y;
            const Best& b = best[r];
            // Surviving outranks depth, so a shallow clear point beats a deeper covered one. The
            // strict comparisons keep the earlier pixel on a full tie, which is the topmost, then
            // leftmost.
            const bool better = !b.found || c.survives > b.survives ||
                                (c.survives == b.survives &&
                                 (c.depth > b.depth || (c.depth == b.depth && c.off_centre < b.off_centre)));
            if (better) best[r] = c;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        map.regions[i].seed_x = best[i].x;
        map.regions[i].seed_y = best[i].y;
    }
}

// Packs the channels with red highest, so the colour map is sorted by this value: 255, 128, 0
// becomes 0xFF8000.
uint32_t color_key(PictureColor c) {
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

}  // namespace

int RegionMap::label(int x, int y) const {
    // Points outside the area answer -1, the same as outline, so callers can probe neighbours
    // without a range test.
    if (x < 0 || y < 0 || x >= W || y >= H) return -1;
    return labels[at(x, y)];
}

std::vector<uint8_t> outline_mask(const LineArt& art, int dark_limit) {
    std::vector<uint8_t> mask(static_cast<size_t>(W) * H, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const PictureColor c = art.pixels[at(x, y)];
            // The limit itself is not dark: at 48, a pixel needs all three channels at 47 or less.
            const bool dark = c.r < dark_limit && c.g < dark_limit && c.b < dark_limit;
            mask[at(x, y)] = dark || on_frame(x, y) ? 1 : 0;
        }
    }
    return mask;
}

RegionMap find_regions(const LineArt& art, const std::vector<uint8_t>& mask) {
    RegionMap map;
    // -1 means both outline and not yet visited; the mask tells the two apart during the flood.
    map.labels.assign(mask.size(), -1);
    std::vector<size_t> stack;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (mask[at(x, y)] != 0 || map.labels[at(x, y)] >= 0) continue;
            const int id = static_cast<int>(map.regions.size());
            std::map<uint32_t, long> colors;
            long count = 0;
            stack.push_back(at(x, y));
            // Pixels are labelled when pushed, not when popped. Otherwise two neighbours could
            // push the same pixel and it would be counted twice.
            map.labels[at(x, y)] = id;
            while (!stack.empty()) {
                const size_t p = stack.back();
                stack.pop_back();
                ++count;
                ++colors[color_key(art.pixels[p])];
                const int px = static_cast<int>(p % W), py = static_cast<int>(p / W);
                const int nx[4] = {px - 1, px + 1, px, px};
                const int ny[4] = {py, py, py - 1, py + 1};
                for (int i = 0; i < 4; ++i) {
                    if (nx[i] < 0 || ny[i] < 0 || nx[i] >= W || ny[i] >= H) continue;
                    const size_t q = at(nx[i], ny[i]);
                    if (mask[q] != 0 || map.labels[q] >= 0) continue;
                    map.labels[q] = id;
                    stack.push_back(q);
                }
            }
            // Most frequent colour; among equals the lowest colour value, so the choice is stable.
            auto top = colors.begin();
            for (auto it = colors.begin(); it != colors.end(); ++it) {
                if (it->second > top->second) top = it;
            }
            Region region;
            region.pixel_count = count;
            region.color = {static_cast<uint8_t>(top->first >> 16),
                            static_cast<uint8_t>(top->first >> 8 & 0xFF),
                            static_cast<uint8_t>(top->first & 0xFF)};
            // A region of 100 pixels with 97 in the chosen colour records 3 here.
            region.other_color_pixels = count - top->second;
            map.regions.push_back(region);
        }
    }
    // Seeds wait until all labels and pixel counts exist, as the distances and centres need both.
    place_seeds(map, mask);
    return map;
}

std::vector<uint8_t> scaled_ink(const std::vector<uint8_t>& mask, int x_scale, int y_scale,
                                int drawn_height) {
    const int sw = W / x_scale;
    const int sh = grf_picture_height / y_scale;
    std::vector<uint8_t> ink(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
    for (int y = 0; y < std::min(H, drawn_height); ++y) {
        // The last picture column is skipped, to match an outline stream that writes it as paper.
        for (int x = 0; x < W - 1; ++x) {
            if (mask[at(x, y)] == 0) continue;
            // Ink is set and never cleared, so one outline pixel is enough to cover the shared
            // screen pixel. With both scales 2, picture pixel (5, 7) marks (2, 3).
            ink[static_cast<size_t>(y / y_scale) * static_cast<size_t>(sw) +
                static_cast<size_t>(x / x_scale)] = 1;
        }
    }
    return ink;
}
