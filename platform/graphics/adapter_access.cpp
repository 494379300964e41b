/*
 * Gives direct access to the pages and colour registers held in the shared graphics state, which
 * the graphics library uses too. Callers fetch a page, write its pixels through the pointer, then
 * report the write so that time is charged and the display refreshed. Without a graphics mode,
 * queries give neutral answers and palette loads do nothing.
 */
#include "platform/graphics/adapter_access.h"

#include "platform/devices/clock.h"
#include "platform/graphics/gfx_palette.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"

int adapter_bios_mode() {
    const GfxMode* mode = graphics_state.mode;
    return mode ? mode->bios_mode : -1;
}

bool adapter_is_hercules_graphics() {
    return graphics_state.mode && graphics_state.mode->driver == HERCMONO;
}

AdapterPage adapter_page(int page) {
    AdapterPage out;
    const GfxMode* mode = graphics_state.mode;
    if (!mode || page < 0 || page >= mode->pages) return out;
    // Points into the live page, not a copy.
    out.pixels = graphics_state.pages[page].data();
    out.width = mode->width;
    out.height = mode->height;
    out.colors = mode->colors;
    return out;
}

void adapter_page_written(int page, long pixels) {
    // Hidden pages cost drawing time too; only the visible one marks the frame as changed.
    clock_charge_draw(pixels);
    if (page == graphics_state.visual_page) gfx_frame_changed();
}

void adapter_load_registers(const uint8_t values[16]) {
    if (!graphics_state.mode) return;
    for (int entry = 0; entry <= gfx_max_color(); ++entry)
        setpalette(entry, values[entry]);
}

void adapter_cga_select(uint8_t value) {
    GraphicsState& g = graphics_state;
    if (!g.mode) return;
    if (g.mode->palette == PaletteKind::cga4) {
        g.bk_color = value & 0x0F;
        g.registers[0] = static_cast<uint8_t>(g.bk_color);
        // Swaps the two bits into a palette number: bit 5 becomes bit 0 and bit 4 becomes bit 1,
        // so 0x20 gives palette 1 and 0x30 gives 3.
        g.registers[cga_palette_register] = static_cast<uint8_t>(((value >> 5) & 1) | ((value >> 3) & 2));
    } else if (g.mode->palette == PaletteKind::black_white && g.mode->bios_mode == 0x06) {
        g.registers[foreground_register] = value & 0x0F;
    } else {
        // Other modes ignore the register, so no redraw is asked for.
        return;
    }
    gfx_frame_changed();
}

void adapter_colors(Rgb out[16]) {
    // Black first, so text mode still fills all sixteen entries.
    for (int i = 0; i < 16; ++i)
        out[i] = Rgb{0, 0, 0};
    if (graphics_state.mode) gfx_palette_rgb(*graphics_state.mode, graphics_state.registers, out);
}

void adapter_hercules_config(uint8_t value) {
    graphics_state.hercules_config = value & 0x03;
}

uint8_t adapter_hercules_config_value() {
    return graphics_state.hercules_config;
}
