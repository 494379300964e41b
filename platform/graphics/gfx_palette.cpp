#include "platform/graphics/gfx_palette.h"

namespace {

constexpr uint8_t ega_default_registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr uint8_t rgbi_default_registers[16] = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
// EGA 64K at 350 lines: black and the three brightest colours of CGA palette 3.
constexpr uint8_t ega4_default_registers[16] = {0, 59, 61, 63};

// The sixteen colours of a CGA-type (RGBI) monitor; colour 6 is brown, as its monitor made it.
constexpr Rgb cga_colors[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Colours 1-3 of the four CGA palettes: green/red/brown, cyan/magenta/light grey, then both bright.
constexpr uint8_t cga_palette_colors[4][3] = {{2, 4, 6}, {3, 5, 7}, {10, 12, 14}, {11, 13, 15}};

constexpr Rgb black_rgb = {0x00, 0x00, 0x00};
constexpr Rgb amber_rgb = {0xFF, 0xB0, 0x00};
constexpr Rgb paper_white_rgb = {0xF0, 0xF0, 0xE6};

// rgbRGB: the low three bits are the strong primaries, the high three the weak secondaries.
Rgb ega_rgb(uint8_t value) {
    auto level = [value](int strong_bit, int weak_bit) {
        return static_cast<uint8_t>(((value >> strong_bit) & 1) * 0xAA + ((value >> weak_bit) & 1) * 0x55);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// RGBI: bits 0-2 blue, green, red; bit 4 intensity; bits 3 and 5 are not wired.
Rgb rgbi_rgb(uint8_t value) {
    return cga_colors[(value & 0x07) | ((value >> 1) & 0x08)];
}

}  // namespace

void gfx_default_palette(const GfxMode& mode, uint8_t registers[16]) {
    const uint8_t* source = ega_default_registers;
    if (mode.palette == PaletteKind::rgbi) source = rgbi_default_registers;
    if (mode.palette == PaletteKind::ega4) source = ega4_default_registers;
    for (int i = 0; i < 16; ++i) {
        registers[i] = mode.palette == PaletteKind::cga4 ? 0 : source[i];
    }
    if (mode.palette == PaletteKind::cga4)
        registers[cga_palette_register] = static_cast<uint8_t>(mode.cga_palette);
    if (mode.palette == PaletteKind::black_white) registers[foreground_register] = 15;
}

Rgb gfx_rgbi_color(int color) {
    return cga_colors[color & 0x0F];
}

Rgb gfx_ega_color(uint8_t value) {
    return ega_rgb(value);
}

void gfx_cga4_colors(int background, int palette, Rgb out[4]) {
    out[0] = cga_colors[background & 0x0F];
    for (int i = 1; i < 4; ++i)
        out[i] = cga_colors[cga_palette_colors[palette & 3][i - 1]];
}

void gfx_palette_rgb(const GfxMode& mode, const uint8_t registers[16], Rgb out[16]) {
    for (int i = 0; i < 16; ++i)
        out[i] = black_rgb;
    switch (mode.palette) {
        case PaletteKind::ega:
        case PaletteKind::ega4:
            for (int i = 0; i < mode.colors; ++i)
                out[i] = ega_rgb(registers[i]);
            break;
        case PaletteKind::rgbi:
            for (int i = 0; i < 16; ++i)
                out[i] = rgbi_rgb(registers[i]);
            break;
        case PaletteKind::cga4:
            gfx_cga4_colors(registers[0], registers[cga_palette_register], out);
            break;
        case PaletteKind::black_white:
            out[1] = cga_colors[registers[foreground_register] & 0x0F];
            break;
        case PaletteKind::amber:
            out[1] = amber_rgb;
            break;
        case PaletteKind::paper_white:
            out[1] = paper_white_rgb;
            break;
    }
}
