// Palette registers at mode start and what the monitor shows for each colour number.
#pragma once

#include <cstdint>

#include "platform/graphics/gfx_modes.h"
#include "platform/graphics/video.h"

// The registers a mode starts with: the standard EGA palette on 350- and 480-line screens, the
// CGA colours 0-7 and 16-23 on 200-line ones (read as RGBI), 0 (black background) for CGA.
void gfx_default_palette(const GfxMode& mode, uint8_t registers[16]);
// The sixteen RGB colours the monitor shows for the registers of `mode`.
void gfx_palette_rgb(const GfxMode& mode, const uint8_t registers[16], Rgb out[16]);
