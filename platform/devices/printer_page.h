// One sheet out of the emulated dot-matrix printer: 8.5 x 11 inch paper at 360 pixels an inch, so
// the print keeps its true aspect whatever the dot densities across (60 to 240 an inch) and down
// (72 an inch). Rows are kept only where something is printed, so a sheet with a few lines on it
// stays small; black is ink.
#pragma once

#include "platform/formats/png_file.h"

constexpr int page_dpi = 360;
constexpr int page_width_px = 3060;   // 8.5 inches
constexpr int page_height_px = 3960;  // 11 inches

using PrinterPage = PngBilevel;
