// A line drawing as grfmake reads it: dark outline pixels and regions of flat colour between them,
// each region one 4-connected component with one seed.
#pragma once

#include <cstdint>
#include <vector>

struct PictureColor {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const PictureColor&) const = default;
};

// The 640 x 350 picture space, row by row.
struct LineArt {
    std::vector<PictureColor> pixels;
};

struct Region {
    long pixel_count = 0;
    PictureColor color;           // its most frequent colour
    long other_color_pixels = 0;  // pixels of any other colour (0 for a flat region)
    int seed_x = 0, seed_y = 0;
};

// Picture rows 0..grf_picture_rows - 1 of the picture space, labelled: -1 outline, else a region.
struct RegionMap {
    std::vector<int> labels;  // grf_picture_width * grf_picture_rows
    std::vector<Region> regions;
    int label(int x, int y) const;
};

// Outline pixels (1) of the drawing area: dark pixels (every channel below dark_limit) and the frame,
// whose bottom is two rows thick so that it stays closed on screens of half height.
std::vector<uint8_t> outline_mask(const LineArt& art, int dark_limit);

// Regions of the mask, their colours from the picture, in order of their first pixel (top to bottom,
// left to right), and one seed each.
RegionMap find_regions(const LineArt& art, const std::vector<uint8_t>& mask);

// What a screen of these scales shows of the mask: 1 where any picture pixel on a screen pixel is
// drawn as outline (rows below `drawn_height`, columns left of the last). Screen size is the picture
// space divided by the scales.
std::vector<uint8_t> scaled_ink(const std::vector<uint8_t>& mask, int x_scale, int y_scale, int drawn_height);
