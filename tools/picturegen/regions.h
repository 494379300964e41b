// Makes a drawn canvas fit what a GRF file can hold, and reports how well it will cut into tiles.
#pragma once

#include <string>

#include "canvas.h"

struct RegionReport {
    int regions = 0;  // 4-connected non-black areas, one seed each
    int colours = 0;  // distinct fill colours
    int inked = 0;    // pixels turned to outline so that no region vanishes or falls apart when halved
    int identical_tiles = 0;  // pairs of look-alike tiles on a 9 x 9 board
    std::string first_alike;  // the first such pair, as column,row of each
    int largest_colour = 0;   // pixels of the most used fill colour
};

// Frames the picture, makes every region one flat colour, and turns into outline the slivers that
// would be lost or cut off from their region when the picture is halved across or down.
RegionReport settle_regions(Canvas& canvas);

std::string describe(const RegionReport& report);
