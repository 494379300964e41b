// What settling a drawing guarantees the converter: a black frame, flat regions, and regions that
// survive halving in one piece each; and what every bundled scene holds to.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "dice.h"
#include "draw.h"
#include "regions.h"
#include "scenes.h"

namespace {

constexpr int kW = Canvas::kWidth, kH = Canvas::kHeight;

// 4-connected components of non-black pixels of a w x h grid given by paper(x, y).
template <typename Paper>
std::vector<int> components(int w, int h, Paper paper, int* count) {
    // -1 marks a pixel that is black or not reached yet; the callers rely on black pixels keeping
    // it.
    std::vector<int> label(static_cast<size_t>(w * h), -1);
    std::vector<int> stack;
    *count = 0;
    for (int start = 0; start < w * h; ++start) {
        if (label[start] >= 0 || !paper(start % w, start / w)) continue;
        label[start] = *count;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            const std::array<std::array<int, 2>, 4> around{{{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}};
            for (auto [nx, ny] : around) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int j = ny * w + nx;
                // The label is set when a pixel is pushed, not when it is popped, so no pixel
                // enters the stack twice.
                if (label[j] < 0 && paper(nx, ny)) label[j] = *count, stack.push_back(j);
            }
        }
        ++*count;
    }
    return label;
}

// Every property settle_regions promises, checked from the pixels alone.
void expect_settled(const Canvas& canvas) {
    // The ASSERT macros return from this helper alone; a caller carries on after a failure here.
    for (int x = 0; x < kW; ++x)
        ASSERT_TRUE(canvas.at(x, 0) == kInk && canvas.at(x, kH - 1) == kInk) << x;
    for (int y = 0; y < kH; ++y)
        ASSERT_TRUE(canvas.at(0, y) == kInk && canvas.at(kW - 1, y) == kInk) << y;
    int regions = 0;
    const std::vector<int> label = components(
        kW, kH, [&](int x, int y) { return !(canvas.at(x, y) == kInk); }, &regions);
    std::vector<Rgb> colour(static_cast<size_t>(regions));
    std::vector<bool> seen(static_cast<size_t>(regions));
    // The first pixel met in a region sets the colour that the rest of it must equal.
    for (int i = 0; i < kW * kH; ++i) {
        if (label[i] < 0) continue;
        const Rgb p = canvas.pixels[static_cast<size_t>(i)];
        if (!seen[label[i]]) seen[label[i]] = true, colour[label[i]] = p;
        ASSERT_TRUE(p == colour[label[i]])
            << "region " << label[i] << " is not flat at " << i % kW << "," << i / kW;
    }
    // Each pair is the number of source columns and rows that make one halved pixel: both ways,
    // then height alone, then width alone.
    for (auto [sx, sy] : {std::array{2, 2}, std::array{1, 2}, std::array{2, 1}}) {
        // A halved pixel is paper only when all its source pixels are; it then belongs to their region.
        auto owner = [&](int x, int y) {
            // The top left source pixel names the region and the others must agree. With 2 x 2,
            // halved pixel (1, 0) looks at columns 2 and 3 of rows 0 and 1; one black pixel among
            // them gives -1, and so do four.
            int r = label[static_cast<size_t>(y * sy * kW + x * sx)];
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx)
                    if (label[static_cast<size_t>((y * sy + dy) * kW + x * sx + dx)] != r) return -1;
            return r;
        };
        const int w = kW / sx, h = kH / sy;
        int pieces = 0;
        // Two halved neighbours that are both paper have touching source pixels, so they share a
        // region. A piece therefore lies in one region, and the owner of any of its pixels speaks
        // for the whole piece.
        const std::vector<int> piece = components(
            w, h, [&](int x, int y) { return owner(x, y) >= 0; }, &pieces);
        std::vector<int> pieces_of(static_cast<size_t>(regions));
        std::set<int> counted;
        // insert succeeds for the first pixel of a piece alone, so a piece counts once however
        // large it is.
        for (int i = 0; i < w * h; ++i)
            if (piece[i] >= 0 && counted.insert(piece[i]).second) ++pieces_of[owner(i % w, i / w)];
        // A count of 0 means the region vanished in halving, and 2 or more that it fell apart.
        for (int r = 0; r < regions; ++r)
            ASSERT_EQ(pieces_of[r], 1) << "region " << r << " halved by " << sx << " x " << sy;
    }
}

// Random overlapping shapes with thin slivers between them: the cases that need cutting and inking.
TEST(SettleRegions, RandomDrawingsComeOutReadyForConversion) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Dice dice(seed);
        Canvas canvas;
        for (int i = 0; i < 40; ++i) {
            // Blue starts at 1, so no shape is drawn in ega(0, 0, 0).
            const Rgb colour = ega(dice.below(4), dice.below(4), 1 + dice.below(3));
            const double x = dice.range(0, 640), y = dice.range(0, 338);
            switch (dice.below(3)) {
                case 0:
                    shape(canvas, circle(x, y, dice.range(3, 60)), colour);
                    break;
                case 1:
                    shape(canvas, rect(x, y, x + dice.range(2, 120), y + dice.range(2, 30)), colour);
                    break;
                default:
                    // The star is filled without the ink outline that shape draws, so its colour
                    // can lie directly against another and settle_regions has to part them.
                    fill(canvas, {star(x, y, dice.range(10, 50), dice.range(3, 10), 5, 0)}, colour);
                    break;
            }
            if (dice.below(2) == 0)
                line(canvas, x - 50, y + dice.range(-20, 20), x + 50, y, dice.range(1, 3));
        }
        // The checks hold for a settled canvas only; the raw drawing has no promised frame and may
        // have slivers that halving would break.
        settle_regions(canvas);
        expect_settled(canvas);
    }
}

TEST(Scenes, NamesTitlesAndContentsFitTheGame) {
    std::set<std::string> names;
    for (const Scene& scene : all_scenes()) {
        const std::string name = scene.name, title = scene.title;
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "twice";
        // Eight characters is the longest base name DOS allows, and the loop below admits only
        // capitals and digits.
        EXPECT_TRUE(!name.empty() && name.size() <= 8);
        for (char c : name)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)));
        EXPECT_TRUE(!title.empty() && title.size() <= 14);
        for (char c : title)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
        Canvas canvas;
        scene.draw(canvas);
        // The report describes the canvas as settled here, so the limits below apply to the
        // picture after cutting and inking, not to what the scene drew.
        const RegionReport report = settle_regions(canvas);
        expect_settled(canvas);
        EXPECT_LE(report.colours, 14);  // the sixteen-colour palette keeps black and the paper white
        EXPECT_LE(report.regions, 400);
        EXPECT_EQ(report.identical_tiles, 0) << report.first_alike;
        // No colour may cover more than six tenths of the canvas: 640 * 338 * 6 / 10 = 129792
        // pixels.
        EXPECT_LE(report.largest_colour, kW * kH * 6 / 10);
    }
    EXPECT_TRUE(names.count("TESSARO"));
}

}  // namespace
