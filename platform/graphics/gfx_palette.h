// Palette registers at mode start and what the monitor shows for each colour number.
#pragma once

#include <cstdint>

#include "platform/graphics/gfx_modes.h"
#include "platform/graphics/rgb.h"

// Where the CGA's colour-select register lands among the registers: in the four-colour modes register
// 0 is the background and this one the palette (0-3: palette bit plus twice the intensity bit); in
// the two-colour modes this one is the foreground colour (0-15).
constexpr int cga_palette_register = 1;
constexpr int foreground_register = 1;

// The registers a mode starts with: the standard EGA palette on 350- and 480-line screens, the
// CGA colours 0-7 and 16-23 on 200-line ones (read as RGBI), black background and the mode's palette
// for CGA, a white foreground on the two-colour screens.
void gfx_default_palette(const GfxMode& mode, uint8_t registers[16]);
// The sixteen RGB colours the monitor shows for the registers of `mode`.
void gfx_palette_rgb(const GfxMode& mode, const uint8_t registers[16], Rgb out[16]);
// What a CGA-type monitor shows for colour 0-15, for a 6-bit EGA value, and for the four colours of
// a CGA background and palette 0-3.
Rgb gfx_rgbi_color(int color);
Rgb gfx_ega_color(uint8_t value);
void gfx_cga4_colors(int background, int palette, Rgb out[4]);
