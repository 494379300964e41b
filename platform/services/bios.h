// The BIOS data area bytes the game and the platform use.
#pragma once

#include <cstdint>

// Current video mode (segment 0x40, offset 0x49). The graphics library keeps it for every mode it
// sets; the mouse bring-up saves, overwrites and restores it; the PCX kit checks it.
uint8_t bios_video_mode();
void bios_set_video_mode(uint8_t mode);

// Power-on: the video mode byte reads as the machine's text mode until a mode is set.
void bios_reset();
