// Pictures of many colours on an adapter's few: the sixteen of the EGA's 64 colours or the CGA
// palette chosen for a picture, and error-diffusion dithering onto any small set of colours.
// The display and tools/pcxmake share them, so a converted picture shows as the tool made it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/video.h"

// The 6-bit EGA values (rgbRGB) of the sixteen colours that show `pixels` RGB pixels best, darkest
// first, so colour 0 is the darkest and colour 15 the brightest.
void choose_ega_colors(const uint8_t* rgb, size_t pixels, uint8_t values[16]);
// Both steps for a 350-line screen: the sixteen colours chosen into `values`, the picture dithered
// onto them into `out`.
void dither_to_chosen_ega(const uint8_t* rgb, int width, int height, uint8_t values[16], uint8_t* out);
// The background (0-15) and palette (0-3) of the CGA's four-colour mode that show them best.
void choose_cga_colors(const uint8_t* rgb, size_t pixels, int* background, int* palette);

// The colour of `colors` nearest to (r, g, b), weighing green most and blue least, as the eye does.
int nearest_color(int r, int g, int b, const Rgb* colors, int count);
// Floyd-Steinberg error diffusion of width x height RGB pixels onto the nearest of `colors`: `out`
// gets one colour number a pixel.
void dither_to(const uint8_t* rgb, int width, int height, const Rgb* colors, int count, uint8_t* out);
