// The screen print: a rectangle of the screen sent to an Epson 8-pin dot-matrix printer as a bit
// image, one band of 8 pixel rows a printed line, through the BIOS printer service.
#pragma once

#include <cstdint>

// Prints columns left .. right - 1 and rows top .. bottom - 1, rounded up to whole bands, on printer
// `port` (0 LPT1, 1 LPT2). 1 when every band was printed, 0 when the player cancelled with Esc.
uint8_t screen_print(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t port);

// ESC '*' in mode 4 (80 dots an inch) for a band of `count` columns, the count low byte first.
void printer_graphics_header(uint16_t count, uint8_t port);

// The 8 pixels from (x, y) down as one byte, the top pixel in bit 7; a bit is set where the pixel
// has colour 0. Pixels off the screen print nothing.
uint8_t pixel_column_byte(int16_t x, int16_t y);
