// One sheet out of the emulated dot-matrix printer: 8.5 x 11 inch paper at 360 pixels an inch, so
// the print keeps its true aspect whatever the dot densities across (60 to 240 an inch) and down
// (72 an inch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int page_dpi = 360;
constexpr int page_width_px = 3060;   // 8.5 inches
constexpr int page_height_px = 3960;  // 11 inches

// Rows are kept only where something is printed, so a sheet with a few lines on it stays small.
struct PrinterPage {
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>>
        rows;  // `height` rows; each empty (bare paper) or `width` dots, 1 for ink

    bool inked(int x, int y) const {
        const std::vector<uint8_t>& row = rows[static_cast<size_t>(y)];
        return !row.empty() && row[static_cast<size_t>(x)] != 0;
    }
};
