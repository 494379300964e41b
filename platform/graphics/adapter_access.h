// What the picture kit reaches of the adapter directly, as it did through the PC's ports and video
// memory rather than through the graphics library.
#pragma once

#include <cstdint>

#include "platform/graphics/video.h"

// One page of the adapter's memory in the current mode, as colour indices row by row.
struct AdapterPage {
    uint8_t* pixels = nullptr;  // nullptr in text mode or when the mode has no such page
    int width = 0;
    int height = 0;
    int colors = 0;
};

// The graphics mode's BIOS number (as the BIOS data area holds it), or -1 in text mode and on the
// Hercules card, whose graphics the BIOS does not know.
int adapter_bios_mode();
bool adapter_is_hercules_graphics();
AdapterPage adapter_page(int page);
// The page was written: its pixels cost drawing time, and the host shows it again if it is visible.
void adapter_page_written(int page, long pixels);

// The sixteen palette registers, loaded as setpalette loads each one (6-bit values; on 200-line
// screens read as RGBI).
void adapter_load_registers(const uint8_t values[16]);
// The CGA colour-select register (port 0x3D9): bits 0-3 the background (four-colour modes) or the
// foreground (two-colour modes), bit 4 the intensity, bit 5 the palette.
void adapter_cga_select(uint8_t value);
// The colours the screen shows now for each colour number (the mode's count of them).
void adapter_colors(Rgb out[16]);

// The Hercules configuration switch (port 0x3BF): bit 0 allows graphics, bit 1 maps the second page.
void adapter_hercules_config(uint8_t value);
uint8_t adapter_hercules_config_value();
