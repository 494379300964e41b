/*
 * Keeps a label map of the drawing area to decide which flood fills are worth doing. start sizes
 * the map and inks the frame, ink marks border pixels, and take labels a region when a seed first
 * lands in it, then judges later seeds by that region's record. All ink must come before the first
 * take, since a labelled region is never split or measured again.
 */
#include "pictures/grf_regions.h"

#include <cstddef>
#include <utility>

namespace {
// Fills that repaint a region already filled may together cover the screen this many times over;
// a file with one seed per region repaints nothing.
constexpr long repaint_screens = 3;
}  // namespace

void GrfRegions::start(int width, int height, int right, int bottom, bool known) {
    // A frame that does not fit the screen is treated like an unknown screen. The area is then 0 x
    // 0, so each seed falls outside it and is charged as a whole screen: three are granted, the
    // fourth refused.
    known_ = known && right >= 0 && bottom >= 0 && right < width && bottom < height;
    const long screen_pixels = static_cast<long>(width) * height;
    repaint_allowance_ = repaint_screens * screen_pixels;
    repainted_ = 0;
    regions_.clear();
    if (!known_) {
        area_width_ = area_height_ = 0;
        label_.clear();
        outside_pixels_ = screen_pixels;
        return;
    }
    area_width_ = right + 1;
    area_height_ = bottom + 1;
    // On a 640 x 350 screen with right 639 and bottom 338, the area is 216960 pixels, leaving 7040
    // outside.
    outside_pixels_ = screen_pixels - static_cast<long>(area_width_) * area_height_;
    label_.assign(static_cast<size_t>(area_width_) * area_height_, 0);
    for (int x = 0; x < area_width_; ++x) {
        ink(x, 0);
        ink(x, bottom);
    }
    for (int y = 0; y < area_height_; ++y) {
        ink(0, y);
        ink(right, y);
    }
}

void GrfRegions::ink(int x, int y) {
    if (x < 0 || y < 0 || x >= area_width_ || y >= area_height_) return;
    label_[static_cast<size_t>(y) * area_width_ + x] = -1;
}

// Labels the 4-connected region around (x, y), row run by row run, and returns its label.
int GrfRegions::label_region(int x, int y) {
    // The label is the region's index plus 1, because 0 means unlabelled.
    regions_.emplace_back();
    const auto label = static_cast<int32_t>(regions_.size());
    long pixels = 0;
    std::vector<std::pair<int, int>> pending{{x, y}};
    auto open = [&](int px, int py) { return label_[static_cast<size_t>(py) * area_width_ + px] == 0; };
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        // Two runs can queue the same neighbouring run; the second entry finds it labelled and is
        // dropped.
        if (!open(px, py)) continue;
        int left = px;
        while (left > 0 && open(left - 1, py))
            --left;
        int right = px;
        while (right < area_width_ - 1 && open(right + 1, py))
            ++right;
        for (int run_x = left; run_x <= right; ++run_x)
            label_[static_cast<size_t>(py) * area_width_ + run_x] = label;
        pixels += right - left + 1;
        for (const int next_y : {py - 1, py + 1}) {
            if (next_y < 0 || next_y >= area_height_) continue;
            bool in_run = false;
            for (int run_x = left; run_x <= right; ++run_x) {
                const bool here = open(run_x, next_y);
                // One point per open stretch is enough, as the stretch is widened both ways when
                // popped.
                if (here && !in_run) pending.emplace_back(run_x, next_y);
                in_run = here;
            }
        }
    }
    regions_.back().pixels = pixels;
    return label;
}

bool GrfRegions::repaint(long pixels) {
    // Tested before adding, so the last repaint granted may overshoot the allowance.
    if (repainted_ >= repaint_allowance_) return false;
    repainted_ += pixels;
    return true;
}

bool GrfRegions::take(int x, int y, const SeedFill& fill, bool leaves_border) {
    if (x < 0 || y < 0 || x >= area_width_ || y >= area_height_) return repaint(outside_pixels_);
    int32_t label = label_[static_cast<size_t>(y) * area_width_ + x];
    if (label < 0) return true;  // on the border: the fill paints nothing
    if (label == 0) label = label_region(x, y);
    // Taken only after label_region, whose emplace_back may move the regions in memory.
    Region& region = regions_[static_cast<size_t>(label) - 1];
    // A region painted whole with this fill shows it everywhere: the fill would change nothing.
    if (region.uniform && region.fill == fill) return false;
    // A region's first fill is free; only later ones draw on the allowance.
    if (region.filled && !repaint(region.pixels)) return false;
    region.filled = true;
    // Uses whole as it was before this fill. A first patterned fill thus sets uniform, then clears
    // whole, so a different fill afterwards leaves uniform false and repeating that one is
    // charged, not skipped.
    region.uniform = region.whole;
    region.fill = fill;
    region.whole = region.whole && !leaves_border;
    return true;
}
