// Judging a drawn picture: which regions' fills leak into other regions, which seeds land on the
// outline, which regions are left partly unfilled, and whether the fills look as they should.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/grfmake/grf_encode.h"
#include "tools/grfmake/line_art.h"

// One screen as the renderer left it: colour indices of rows 0 .. height - 1.
struct DrawnScreen {
    int width = 0;
    int height = 0;  // rows of the drawing area, frame included
    std::vector<uint8_t> pixels;
    unsigned at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

struct RegionFault {
    int region = 0;
    std::vector<int> leaks_into;  // other regions its fill reaches
    bool vanished = false;        // its seed lands on the outline
    long unfilled = 0;            // its pixels that its own fill does not reach
};

// How one seed's region is expected to look: its fill pattern's 1 bits in `color`, 0 bits in 0.
struct ExpectedFill {
    const uint8_t* pattern;
    unsigned color;
};

struct ScreenVerdict {
    std::vector<RegionFault> faults;
    long wrong_pixels = 0;  // pixels whose colour differs from what the fills should give
};

// `outline_only`: the file drawn without its seeds; `filled`: drawn in full. Screen pixel (x, y)
// shows picture pixels from (x * x_scale, y * y_scale); `seed_fills[i]` is how seed i fills;
// `paper` is the colour of the blank area.
ScreenVerdict judge_screen(const RegionMap& map, const std::vector<FillSeed>& seeds,
                           const std::vector<ExpectedFill>& seed_fills, const DrawnScreen& outline_only,
                           const DrawnScreen& filled, int x_scale, int y_scale, unsigned paper);
