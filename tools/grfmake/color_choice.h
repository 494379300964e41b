// Choosing how each region looks in the three colour schemes: a sixteen-register palette from the
// 64 EGA colours, a pattern by brightness, and a four-colour palette with dithered shades.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/grfmake/line_art.h"

// The colours the emulated screens show, taken from the graphics layer so that choices match what
// the player sees.
struct ScreenColors {
    std::array<PictureColor, 64> ega;           // a palette register value on a 350-line screen
    std::array<PictureColor, 16> ega64_colors;  // colour i on the 64K EGA, which loads the default palette
    std::array<std::array<PictureColor, 4>, 4> cga_palettes;  // colours 1-3 of CGA palettes 0-3
    std::array<PictureColor, 16> cga_backgrounds;             // colour 0 for each background value
};

struct SchemeChoice {
    std::array<uint8_t, 16> palette{};  // scheme 0 register values
    uint8_t cga_mode = 3;
    uint8_t cga_background = 0;
    std::vector<uint8_t> color;         // per region, scheme 0
    std::vector<uint8_t> mono_pattern;  // per region, scheme 1
    std::vector<uint8_t> cga_shade;     // per region, scheme 2
};

// A perceptual distance (CIE76 in L*a*b*).
double color_distance(PictureColor a, PictureColor b);
// L* of a colour, 0 (black) to 100 (white).
double lightness(PictureColor c);

// `outline_pixels`: how much of the picture is outline, which scheme 2 draws in its background colour.
SchemeChoice choose_schemes(const std::vector<Region>& regions, long outline_pixels,
                            const ScreenColors& colors);

// The brightness pattern of scheme 1: 0 for dark to 5 for white.
uint8_t mono_pattern_for(PictureColor c);
