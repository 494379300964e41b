// Fuzz target: a PCX file decoded within a small screen, then its colours chosen and dithered as the
// display does for a picture of more colours than the screen: sixteen of the EGA's 64, or the CGA's
// background and palette. The choice stays within its ranges, never takes a colour twice, and a
// picture made of no more than sixteen EGA colours comes out exactly as it is.
#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "fuzz_check.h"
#include "platform/graphics/gfx_palette.h"
#include "platform/kit/pcx_colors.h"
#include "platform/kit/pcx_decode.h"

namespace {

constexpr int screen_width = 160, screen_height = 100;
constexpr int ega_values = 64;

using Color = std::tuple<int, int, int>;

Color color_of(const Rgb& c) {
    return {c.r, c.g, c.b};
}

// The picture's distinct colours when there are at most sixteen, all of them EGA colours; else none.
std::set<Color> few_ega_colors(const std::vector<uint8_t>& rgb) {
    std::set<Color> ega;
    for (int value = 0; value < ega_values; ++value)
        ega.insert(color_of(gfx_ega_color(static_cast<uint8_t>(value))));
    std::set<Color> colors;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const Color c{rgb[i], rgb[i + 1], rgb[i + 2]};
        if (ega.count(c) == 0) return {};
        colors.insert(c);
        if (colors.size() > 16) return {};
    }
    return colors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcxMemorySource source(data, size);
    PcxPicture picture;
    if (pcx_decode(source, screen_width, screen_height, &picture) != PcxError::none) return 0;
    const std::vector<uint8_t> rgb = pcx_rgb(picture);

    uint8_t values[16];
    std::vector<uint8_t> out(rgb.size() / 3);
    dither_to_chosen_ega(rgb.data(), picture.width, picture.height, values, out.data());
    const std::set<uint8_t> chosen(values, values + 16);
    FUZZ_CHECK(chosen.size() == 16, "%zu different colours among the sixteen chosen", chosen.size());
    FUZZ_CHECK(*chosen.rbegin() < ega_values, "EGA value %d chosen", *chosen.rbegin());
    for (uint8_t c : out)
        FUZZ_CHECK(c <= 15, "dithered to colour %d", c);
    if (!few_ega_colors(rgb).empty()) {
        for (size_t i = 0; i < out.size(); ++i) {
            const Rgb shown = gfx_ega_color(values[out[i]]);
            FUZZ_CHECK(color_of(shown) == Color(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]),
                       "pixel %zu of a picture of few EGA colours changed colour", i);
        }
    }

    int background = -1;
    int palette = -1;
    choose_cga_colors(rgb.data(), out.size(), &background, &palette);
    FUZZ_CHECK(background >= 0 && background <= 15 && palette >= 0 && palette <= 3,
               "CGA background %d, palette %d", background, palette);
    return 0;
}
