/*
 * Chooses how a picture's regions are coloured on each kind of screen: a 16-register EGA palette,
 * a CGA mode with its background and shades, and a monochrome pattern. Colours are compared as
 * distances in CIE Lab, where equal steps look roughly equal, and each error is weighted by the
 * area it covers. choose_schemes first merges the regions into demands, then picks fourteen EGA
 * colours and assigns them to registers, then tries every CGA mode and background. Only after that
 * does it map each region to its nearest available colour.
 */
#include "tools/grfmake/color_choice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "pictures/grf_format.h"

namespace {

struct Lab {
    double l, a, b;
};

double linear(uint8_t channel) {
    const double c = channel / 255.0;
    // Undoes the sRGB transfer curve, because light can only be added and mixed in linear values.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double lab_f(double t) {
    // The straight piece near zero avoids the cube root's steep start; at t = 0 it gives 16/116,
    // which makes black's lightness exactly 0.
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

Lab to_lab_linear(double r, double g, double b) {
    // The divisors are the D65 white point, so r = g = b = 1 comes out at lightness 100 with a and
    // b close to 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return {116.0 * lab_f(y) - 16.0, 500.0 * (lab_f(x) - lab_f(y)), 200.0 * (lab_f(y) - lab_f(z))};
}

Lab to_lab(PictureColor c) {
    return to_lab_linear(linear(c.r), linear(c.g), linear(c.b));
}

double distance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// The distinct region colours with the area each covers, in a stable order.
struct Demand {
    Lab lab;
    double area;
};

std::vector<Demand> demands_of(const std::vector<Region>& regions) {
    std::map<uint32_t, double> area;
    for (const Region& r : regions) {
        // Regions of one colour share a packed key and add up: 255, 128, 0 becomes 0xFF8000. The
        // map sorts by key, so the result does not depend on the order of the regions.
        area[static_cast<uint32_t>(r.color.r) << 16 | static_cast<uint32_t>(r.color.g) << 8 | r.color.b] +=
            static_cast<double>(r.pixel_count);
    }
    std::vector<Demand> out;
    for (const auto& [key, a] : area) {
        out.push_back({to_lab({static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8 & 0xFF),
                               static_cast<uint8_t>(key & 0xFF)}),
                       a});
    }
    return out;
}

// Sums, over the demands, the distance to the closest choice times the area. The choices must not
// be empty, or the starting maximum would enter the sum.
double palette_cost(const std::vector<Demand>& demands, const std::vector<Lab>& choices) {
    double total = 0;
    for (const Demand& d : demands) {
        double best = std::numeric_limits<double>::max();
        for (const Lab& c : choices)
            best = std::min(best, distance(d.lab, c));
        total += best * d.area;
    }
    return total;
}

int nearest(const Lab& target, const std::vector<Lab>& choices) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(choices.size()); ++i) {
        // Strictly less, so the earliest of equal choices wins; shade_looks relies on this for its
        // order of preference.
        if (distance(target, choices[static_cast<size_t>(i)]) <
            distance(target, choices[static_cast<size_t>(best)]))
            best = i;
    }
    return best;
}

constexpr int black_value = 0;
// Scheme 2 draws the outlines in the background colour; thin as they are, they carry the drawing, so
// a background far from black costs ten times the outline's area.
constexpr double outline_weight = 10.0;
constexpr int white_value = 63;
constexpr int free_registers = 14;  // 1..14; 0 is the outline black, 15 the paper white

// Fourteen of the 64 EGA colours, greedy first, then improved one register at a time until no swap
// lowers the cost. White is always there as register 15.
std::vector<int> pick_ega_colors(const std::vector<Demand>& demands, const ScreenColors& colors) {
    std::vector<Lab> ega(64);
    for (int v = 0; v < 64; ++v)
        ega[static_cast<size_t>(v)] = to_lab(colors.ega[static_cast<size_t>(v)]);
    std::vector<int> picked;
    auto labs_of = [&](const std::vector<int>& values) {
        // White counts in every trial, so no free register is spent on a colour that white already
        // serves well.
        std::vector<Lab> labs{ega[white_value]};
        for (int v : values)
            labs.push_back(ega[static_cast<size_t>(v)]);
        return labs;
    };
    while (static_cast<int>(picked.size()) < free_registers) {
        int best_value = -1;
        double best_cost = std::numeric_limits<double>::max();
        for (int v = 0; v < 64; ++v) {
            // White and colours already picked are skipped, which keeps the fourteen values
            // distinct. With 63 candidates for 14 places one is always left, so best_value never
            // stays at -1.
            if (v == white_value || std::find(picked.begin(), picked.end(), v) != picked.end()) continue;
            std::vector<int> trial = picked;
            trial.push_back(v);
            const double cost = palette_cost(demands, labs_of(trial));
            // Ties go to the lowest value: with no regions every cost is 0 and the picks are 0 to
            // 13.
            if (cost < best_cost) best_cost = cost, best_value = v;
        }
        picked.push_back(best_value);
    }
    double cost = palette_cost(demands, labs_of(picked));
    for (bool improved = true; improved;) {
        improved = false;
        for (size_t slot = 0; slot < picked.size(); ++slot) {
            for (int v = 0; v < 64; ++v) {
                // Picked values are skipped here too, so each slot has 49 candidates and a swap
                // can't create a duplicate.
                if (v == white_value || std::find(picked.begin(), picked.end(), v) != picked.end()) continue;
                std::vector<int> trial = picked;
                trial[slot] = v;
                const double trial_cost = palette_cost(demands, labs_of(trial));
                // The margin keeps rounding noise from passing as progress, so the cost falls with
                // each swap and the loop ends. An accepted swap takes effect at once, and the
                // remaining values are tried against it.
                if (trial_cost + 1e-9 < cost) cost = trial_cost, picked = trial, improved = true;
            }
        }
    }
    return picked;
}

// Registers 1-14 take the picked colours so that colour i looks like what the 64K EGA shows for i:
// the colours covering most of the picture choose first, each the free register nearest to it;
// then pairs trade registers while that brings the picture closer.
std::array<uint8_t, 16> order_registers(const std::vector<int>& picked, const std::vector<Demand>& demands,
                                        const ScreenColors& colors) {
    std::vector<Lab> picked_labs;
    for (int v : picked)
        picked_labs.push_back(to_lab(colors.ega[static_cast<size_t>(v)]));
    std::vector<double> area(picked.size(), 0.0);
    // Credits each demand to the picked colour closest to it; a colour nobody is closest to keeps
    // area 0.
    for (const Demand& d : demands)
        area[static_cast<size_t>(nearest(d.lab, picked_labs))] += d.area;
    std::vector<size_t> order(picked.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so colours with equal areas stay in the order they were picked.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return area[a] > area[b]; });

    auto cost = [&](size_t c, size_t r) {
        return area[c] * color_distance(colors.ega[static_cast<size_t>(picked[c])], colors.ega64_colors[r]);
    };
    std::vector<size_t> register_of(picked.size(), 0);
    std::vector<bool> used_register(16);
    for (size_t c : order) {
        size_t best_r = 0;
        double best = std::numeric_limits<double>::max();
        // Registers 0 and 15 are fixed and never offered. Fourteen colours meet fourteen free
        // registers, so each colour finds one and no palette entry is left unset.
        for (size_t r = 1; r <= free_registers; ++r) {
            if (used_register[r]) continue;
            const double d =
                color_distance(colors.ega[static_cast<size_t>(picked[c])], colors.ega64_colors[r]);
            if (d < best) best = d, best_r = r;
        }
        used_register[best_r] = true;
        register_of[c] = best_r;
    }
    // Then swap the registers of two colours while that lowers the area-weighted distance.
    for (bool improved = true; improved;) {
        improved = false;
        for (size_t a = 0; a < picked.size(); ++a) {
            for (size_t b = a + 1; b < picked.size(); ++b) {
                const double now = cost(a, register_of[a]) + cost(b, register_of[b]);
                const double swapped = cost(a, register_of[b]) + cost(b, register_of[a]);
                // Suppose areas 100 and 10, with distances 5 and 40 where they are, and 6 and 2
                // after trading: 500 + 400 = 900 falls to 600 + 20 = 620, so they trade.
                if (swapped + 1e-9 < now) {
                    std::swap(register_of[a], register_of[b]);
                    improved = true;
                }
            }
        }
    }
    std::array<uint8_t, 16> palette{};
    palette[0] = black_value;
    palette[15] = white_value;
    for (size_t c = 0; c < picked.size(); ++c)
        palette[register_of[c]] = static_cast<uint8_t>(picked[c]);
    return palette;
}

// Pattern densities (the share of 1 bits) and the order in which equal densities are preferred:
// fine checks before coarse ones.
double pattern_density(int pattern) {
    int bits = 0;
    for (uint8_t row : fill_patterns[pattern])
        bits += std::popcount(row);
    // A pattern is 8 rows of 8 bits; one with every second bit set gives 32 / 64 = 0.5.
    return bits / 64.0;
}

struct ShadeLook {
    int shade;
    Lab lab;
};

// Works out how each of the shades looks from a distance, as the blend of its pattern's two
// colours over the given background.
std::vector<ShadeLook> shade_looks(const ScreenColors& colors, int mode, int background) {
    const PictureColor bg = colors.cga_backgrounds[static_cast<size_t>(background)];
    std::vector<ShadeLook> looks;
    // Earlier shades win ties in nearest. Shade 0 must stay first, since choose_schemes takes
    // looks[0] as the colour of the outlines.
    const int order[grf_shade_count] = {0, 5, 4, 1, 2, 3, 10, 9, 6, 7, 8, 15, 14, 11, 12, 13};
    for (int shade : order) {
        const int c = cga_fill_color[shade];
        const double d = pattern_density(cga_fill_pattern[shade]);
        // Colour 0 is the background itself, so such a shade looks the same whatever its pattern.
        const PictureColor fg =
            c == 0 ? bg : colors.cga_palettes[static_cast<size_t>(mode)][static_cast<size_t>(c)];
        // Mixed as light, not as channel values: half white on black has linear value 0.5 and
        // lightness of about 76, far brighter than a channel value of 128 would suggest.
        const double r = d * linear(fg.r) + (1 - d) * linear(bg.r);
        const double g = d * linear(fg.g) + (1 - d) * linear(bg.g);
        const double b = d * linear(fg.b) + (1 - d) * linear(bg.b);
        looks.push_back({shade, to_lab_linear(r, g, b)});
    }
    return looks;
}

}  // namespace

double color_distance(PictureColor a, PictureColor b) {
    return distance(to_lab(a), to_lab(b));
}

double lightness(PictureColor c) {
    return to_lab(c).l;
}

uint8_t mono_pattern_for(PictureColor c) {
    // Spreads lightness 0 to 100 evenly over the pattern numbers, black on 0 and white on the
    // last; the clamp holds rounding at the ends within range.
    const long level = std::lround(lightness(c) / 100.0 * (grf_pattern_count - 1));
    return static_cast<uint8_t>(std::clamp<long>(level, 0, grf_pattern_count - 1));
}

SchemeChoice choose_schemes(const std::vector<Region>& regions, long outline_pixels,
                            const ScreenColors& colors) {
    SchemeChoice choice;
    const std::vector<Demand> demands = demands_of(regions);
    choice.palette = order_registers(pick_ega_colors(demands, colors), demands, colors);
    std::vector<Lab> registers;
    // Starts at register 1, so the outline's register 0 is never offered to a region.
    for (int i = 1; i < 16; ++i)
        registers.push_back(to_lab(colors.ega[choice.palette[static_cast<size_t>(i)]]));

    const Lab black = to_lab({0, 0, 0});
    double best_cost = std::numeric_limits<double>::max();
    for (int mode = 0; mode < 4; ++mode) {
        for (int background = 0; background < 16; ++background) {
            const std::vector<ShadeLook> looks = shade_looks(colors, mode, background);
            double cost =
                outline_weight * static_cast<double>(outline_pixels) * distance(looks[0].lab, black);
            for (const Demand& d : demands) {
                double best = std::numeric_limits<double>::max();
                for (const ShadeLook& look : looks)
                    best = std::min(best, distance(d.lab, look.lab));
                cost += best * d.area;
            }
            // Of equal costs the lowest mode, then the lowest background, is kept.
            if (cost < best_cost) {
                best_cost = cost;
                choice.cga_mode = static_cast<uint8_t>(mode);
                choice.cga_background = static_cast<uint8_t>(background);
            }
        }
    }
    const std::vector<ShadeLook> looks = shade_looks(colors, choice.cga_mode, choice.cga_background);
    std::vector<Lab> look_labs;
    for (const ShadeLook& look : looks)
        look_labs.push_back(look.lab);

    // Each region adds one entry to all three lists, so index i in them belongs to regions[i].
    for (const Region& r : regions) {
        const Lab lab = to_lab(r.color);
        // The list begins with register 1, so index 0 means register 1 and index 14 the white
        // register 15.
        choice.color.push_back(static_cast<uint8_t>(nearest(lab, registers) + 1));
        choice.mono_pattern.push_back(mono_pattern_for(r.color));
        // nearest returns a place in the order of preference, which must be turned back into a
        // shade number: place 1 is shade 5.
        choice.cga_shade.push_back(
            static_cast<uint8_t>(looks[static_cast<size_t>(nearest(lab, look_labs))].shade));
    }
    return choice;
}
