#include "platform/graphics/frame_changes.h"

#include <algorithm>

namespace {

// Two rectangles this close together are drawn as one: the pixels between cost less than the
// second pass over the rows would.
constexpr long joined_slack_pixels = 256;

long area(const ScreenRect& r) {
    return static_cast<long>(r.w) * r.h;
}

ScreenRect joined(const ScreenRect& a, const ScreenRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels that joining `r` to `into` adds beyond the two themselves.
long growth(const ScreenRect& into, const ScreenRect& r) {
    return area(joined(into, r)) - area(into) - area(r);
}

}  // namespace

void frame_changes_add(FrameChanges& changes, int left, int top, int right, int bottom, int width,
                       int height) {
    if (changes.all) return;
    const int x0 = std::max(std::min(left, right), 0), x1 = std::min(std::max(left, right), width - 1);
    const int y0 = std::max(std::min(top, bottom), 0), y1 = std::min(std::max(top, bottom), height - 1);
    if (x0 > x1 || y0 > y1) return;
    const ScreenRect r{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    int best = -1;
    long best_growth = 0;
    for (int i = 0; i < changes.count; ++i) {
        const long g = growth(changes.rects[i], r);
        if (best < 0 || g < best_growth) {
            best = i;
            best_growth = g;
        }
    }
    if (best >= 0 && (best_growth <= joined_slack_pixels || changes.count == FrameChanges::most_rects)) {
        changes.rects[best] = joined(changes.rects[best], r);
        return;
    }
    changes.rects[changes.count++] = r;
}

void frame_changes_all(FrameChanges& changes) {
    changes.all = true;
    changes.count = 0;
}
