/*
 * Splits the outline-only screen into connected open areas, finds the area each seed falls in, and
 * compares the picture's regions with those areas. Regions that share an area leak into each
 * other; a region with pixels outside its own seed's area is partly unfilled. The same scan works
 * out the colour each inner pixel should have and counts where `filled` differs. `seed_component`
 * ties the steps together, so it must be complete before the scan and the fault list use it.
 */
#include "tools/grfmake/screen_check.h"

#include <algorithm>
#include <set>

namespace {

// The region a screen pixel off the outline shows: the first non-outline picture pixel under it.
int screen_region(const RegionMap& map, int x, int y, int x_scale, int y_scale) {
    // At scales 2 and 1, screen pixel (5, 3) looks at picture pixels (10, 3) and (11, 3); -1 means
    // that the whole block is outline.
    for (int dy = 0; dy < y_scale; ++dy) {
        for (int dx = 0; dx < x_scale; ++dx) {
            const int l = map.label(x * x_scale + dx, y * y_scale + dy);
            if (l >= 0) return l;
        }
    }
    return -1;
}

}  // namespace

ScreenVerdict judge_screen(const RegionMap& map, const std::vector<FillSeed>& seeds,
                           const std::vector<ExpectedFill>& seed_fills, const DrawnScreen& outline_only,
                           const DrawnScreen& filled, int x_scale, int y_scale, unsigned paper) {
    const int w = outline_only.width, h = outline_only.height;
    const auto index = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    // The border pixels never count as open, so a step to a neighbour of an open pixel cannot
    // leave the arrays. The range tests must stay ahead of `at`.
    const auto open = [&](int x, int y) {
        return x > 0 && y > 0 && x < w - 1 && y < h - 1 && outline_only.at(x, y) != 0;
    };
    // Components of the screen off the outline, 4-connected like the flood fill.
    std::vector<int> component(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    std::vector<int> owner;  // region of each screen pixel
    int components = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            if (!open(x, y) || component[index(x, y)] >= 0) continue;
            // Marked when pushed, not when popped, so that no pixel is stacked twice.
            component[index(x, y)] = components;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                const int nx[4] = {px - 1, px + 1, px, px};
                const int ny[4] = {py, py, py - 1, py + 1};
                for (int i = 0; i < 4; ++i) {
                    if (!open(nx[i], ny[i]) || component[index(nx[i], ny[i])] >= 0) continue;
                    component[index(nx[i], ny[i])] = components;
                    stack.push_back({nx[i], ny[i]});
                }
            }
            ++components;
        }
    }
    // Which seed fills each component last, and which component each region's seed fills.
    std::vector<int> filler(static_cast<size_t>(components), -1);
    std::vector<int> seed_component(seeds.size(), -1);
    for (size_t i = 0; i < seeds.size(); ++i) {
        const int sx = seeds[i].x / x_scale, sy = seeds[i].y / y_scale;
        // A seed on the outline or the border keeps -1, which is reported below as vanished.
        if (!open(sx, sy)) continue;
        seed_component[i] = component[index(sx, sy)];
        // A later seed overwrites an earlier one: if seeds 2 and 5 share a component, its colour
        // is expected from seed 5.
        filler[static_cast<size_t>(seed_component[i])] = static_cast<int>(i);
    }
    std::vector<std::set<int>> regions_in(static_cast<size_t>(components));
    std::vector<long> unfilled(map.regions.size(), 0);
    ScreenVerdict verdict;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const int c = component[index(x, y)];
            unsigned expected = 0;
            if (c >= 0) {
                const int r = screen_region(map, x, y, x_scale, y_scale);
                if (r >= 0) regions_in[static_cast<size_t>(c)].insert(r);
                // A vanished seed's -1 matches no component, so its region's pixels seen here all
                // count as unfilled.
                if (r >= 0 && r < static_cast<int>(seeds.size()) &&
                    seed_component[static_cast<size_t>(r)] != c)
                    ++unfilled[static_cast<size_t>(r)];
                const int f = filler[static_cast<size_t>(c)];
                expected = paper;
                if (f >= 0) {
                    // Indexed by seed, so `seed_fills` must be as long as `seeds`.
                    const ExpectedFill& fill = seed_fills[static_cast<size_t>(f)];
                    // One pattern byte per row, leftmost pixel in the high bit: x = 10, y = 9
                    // takes byte 1 shifted right by 5.
                    expected = (fill.pattern[y % 8] >> (7 - x % 8) & 1) ? fill.color : 0u;
                }
            }
            if (filled.at(x, y) != expected) ++verdict.wrong_pixels;
        }
    }
    // Seeds are in region order: seed i belongs to region i.
    for (size_t r = 0; r < map.regions.size() && r < seeds.size(); ++r) {
        RegionFault fault;
        fault.region = static_cast<int>(r);
        fault.vanished = seed_component[r] < 0;
        fault.unfilled = unfilled[r];
        if (!fault.vanished) {
            // If two regions' seeds both land in one shared component, each region lists the
            // other.
            for (int other : regions_in[static_cast<size_t>(seed_component[r])]) {
                if (other != static_cast<int>(r)) fault.leaks_into.push_back(other);
            }
        }
        if (fault.vanished || fault.unfilled > 0 || !fault.leaks_into.empty())
            verdict.faults.push_back(fault);
    }
    return verdict;
}
