#include "regions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

constexpr int kW = Canvas::kWidth;
constexpr int kH = Canvas::kHeight;
constexpr int kTinyRegion = 24;  // fewer pixels than this cannot be seen once halved

// 4-connected labels of the cells where open[i] is true; -1 elsewhere. Returns the label count.
int label(const std::vector<uint8_t>& open, int w, int h, std::vector<int>& labels) {
    labels.assign(open.size(), -1);
    int next = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!open[start] || labels[start] >= 0) continue;
        labels[start] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            const std::array<int, 4> around{x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                                            y + 1 < h ? i + w : -1};
            for (int j : around) {
                if (j >= 0 && open[j] && labels[j] < 0) labels[j] = next, stack.push_back(j);
            }
        }
        ++next;
    }
    return next;
}

std::vector<uint8_t> paper_of(const Canvas& canvas) {
    std::vector<uint8_t> open(canvas.pixels.size());
    for (size_t i = 0; i < open.size(); ++i)
        open[i] = !(canvas.pixels[i] == kInk);
    return open;
}

uint8_t nearest_level(uint8_t v) {
    return static_cast<uint8_t>((v + 42) / 85 * 85);
}

void frame_and_snap(Canvas& canvas) {
    for (Rgb& p : canvas.pixels)
        p = {nearest_level(p.r), nearest_level(p.g), nearest_level(p.b)};
    for (int x = 0; x < kW; ++x)
        for (int y : {0, 1, kH - 2, kH - 1})
            canvas.set(x, y, kInk);
    for (int y = 0; y < kH; ++y)
        for (int x : {0, 1, kW - 2, kW - 1})
            canvas.set(x, y, kInk);
}

// One colour per region (its most common), and tiny regions become outline.
void flatten(Canvas& canvas) {
    std::vector<int> labels;
    const int count = label(paper_of(canvas), kW, kH, labels);
    // Snapped colours are one of 64, indexed by their channel levels, red first.
    auto index = [](Rgb c) { return c.r / 85 * 16 + c.g / 85 * 4 + c.b / 85; };
    std::vector<std::array<int, 64>> votes(count);
    std::vector<int> size(count);
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] >= 0) ++votes[labels[i]][index(canvas.pixels[i])], ++size[labels[i]];
    std::vector<Rgb> chosen(count);
    for (int r = 0; r < count; ++r) {
        const int best =
            static_cast<int>(std::max_element(votes[r].begin(), votes[r].end()) - votes[r].begin());
        chosen[r] = size[r] < kTinyRegion ? kInk : ega(best / 16, best / 4 % 4, best % 4);
    }
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] >= 0) canvas.pixels[i] = chosen[labels[i]];
}

// Halving keeps a screen pixel paper only when all its source pixels are paper. A region that falls
// apart into several pieces when halved would get one seed for all of them, so the rest would stay
// blank: such a region is cut into one region per piece, along seams where halving inks it anyway.
// A region with no piece at all vanishes when halved and becomes outline. Returns the pixels inked.
int settle_halving(Canvas& canvas, int sx, int sy) {
    std::vector<int> regions;
    const int region_count = label(paper_of(canvas), kW, kH, regions);
    const int w = kW / sx, h = kH / sy;
    auto source = [&](int x, int y, int dx, int dy) {
        return static_cast<size_t>((y * sy + dy) * kW + x * sx + dx);
    };
    std::vector<uint8_t> open(static_cast<size_t>(w * h));
    std::vector<int> owner(open.size(), -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int r = regions[source(x, y, 0, 0)];
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx)
                    if (regions[source(x, y, dx, dy)] < 0) r = -1;
            open[static_cast<size_t>(y * w + x)] = r >= 0;
            owner[static_cast<size_t>(y * w + x)] = r;
        }
    }
    std::vector<int> pieces;
    const int piece_count = label(open, w, h, pieces);
    std::vector<int> piece_count_of(region_count);
    std::vector<bool> seen(piece_count);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] >= 0 && !seen[pieces[i]]) seen[pieces[i]] = true, ++piece_count_of[owner[i]];
    }
    // Each pixel of a region in several pieces joins the piece nearest to it within the region.
    std::vector<int> territory(regions.size(), -1);
    std::vector<bool> covered(regions.size());
    std::vector<size_t> queue;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y * w + x);
            if (owner[at] < 0 || piece_count_of[owner[at]] < 2) continue;
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx) {
                    const size_t i = source(x, y, dx, dy);
                    territory[i] = pieces[at], covered[i] = true, queue.push_back(i);
                }
        }
    }
    auto neighbours = [](size_t i) {
        const int x = static_cast<int>(i) % kW, y = static_cast<int>(i) / kW;
        return std::array<long, 4>{
            x > 0 ? static_cast<long>(i) - 1 : -1, x + 1 < kW ? static_cast<long>(i) + 1 : -1,
            y > 0 ? static_cast<long>(i) - kW : -1, y + 1 < kH ? static_cast<long>(i) + kW : -1};
    };
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = queue[head];
        for (long j : neighbours(i)) {
            if (j >= 0 && regions[j] == regions[i] && territory[j] < 0)
                territory[j] = territory[i], queue.push_back(j);
        }
    }
    // Where two territories meet, the uncovered pixels (which halving inks anyway) become outline.
    std::vector<size_t> to_ink;
    for (size_t i = 0; i < regions.size(); ++i) {
        if (regions[i] < 0) continue;
        const int n = piece_count_of[regions[i]];
        bool seam = false;
        if (n > 1 && !covered[i])
            for (long j : neighbours(i))
                seam = seam || (j >= 0 && regions[j] == regions[i] && territory[j] != territory[i]);
        if (n == 0 || seam) to_ink.push_back(i);
    }
    for (size_t i : to_ink)
        canvas.pixels[i] = kInk;
    return static_cast<int>(to_ink.size());
}

bool tiles_alike(const Canvas& canvas, int c1, int r1, int c2, int r2) {
    constexpr int tw = 71, th = 36;
    for (int dy = 1; dy < th; ++dy)
        for (int dx = 1; dx < tw; ++dx)
            if (!(canvas.at(c1 * tw + dx, r1 * th + dy) == canvas.at(c2 * tw + dx, r2 * th + dy)))
                return false;
    return true;
}

}  // namespace

RegionReport settle_regions(Canvas& canvas) {
    RegionReport report;
    frame_and_snap(canvas);
    flatten(canvas);
    for (int pass = 0; pass < 6; ++pass) {
        int changed = 0;
        for (auto [sx, sy] : {std::pair{2, 2}, std::pair{1, 2}, std::pair{2, 1}})
            changed += settle_halving(canvas, sx, sy);
        flatten(canvas);
        report.inked += changed;
        if (changed == 0) break;
    }
    std::vector<int> labels;
    report.regions = label(paper_of(canvas), kW, kH, labels);
    std::map<uint32_t, int> colours;
    for (const Rgb& p : canvas.pixels)
        if (!(p == kInk)) ++colours[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
    report.colours = static_cast<int>(colours.size());
    for (const auto& [c, n] : colours)
        report.largest_colour = std::max(report.largest_colour, n);
    for (int a = 0; a < 81; ++a)
        for (int b = a + 1; b < 81; ++b)
            if (tiles_alike(canvas, a % 9, a / 9, b % 9, b / 9) && report.identical_tiles++ == 0)
                report.first_alike = std::to_string(a % 9) + "," + std::to_string(a / 9) + " and " +
                                     std::to_string(b % 9) + "," + std::to_string(b / 9);
    return report;
}

std::string describe(const RegionReport& r) {
    return std::to_string(r.regions) + " regions, " + std::to_string(r.colours) + " colours (largest " +
           std::to_string(r.largest_colour * 100 / (kW * kH)) + "%), " + std::to_string(r.inked) +
           " pixels inked, " + std::to_string(r.identical_tiles) + " look-alike tile pairs" +
           (r.identical_tiles ? " (first " + r.first_alike + ")" : "");
}
