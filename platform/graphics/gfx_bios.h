// Platform side of the BIOS data area.
#pragma once

// Power-on: the video mode byte reads as the machine's text mode until a mode is set.
void bios_reset();
