// Fitting a photograph to a display type's screen at the screen's pixel aspect.
#pragma once

#include <cstdint>
#include <vector>

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
};

// No display type's picture is larger: a photograph is read no larger than it needs to be for it.
inline constexpr int largest_fit_width = 640;
inline constexpr int largest_fit_height = 480;

// What pcxmake writes for a display type: the part of the screen the game draws on (at most 640 x
// 350, less the status line), the screen's pixel aspect (width over height of one pixel on a 4:3
// monitor) and its colours.
struct PcxTarget {
    int type;
    int width, height;
    double pixel_aspect;
    int colors;  // 2, 4 or 16
};

// False for a type that has no display.
bool pcx_target(int type, PcxTarget* target);

// The photograph scaled by area averaging into the target: `crop` fills it, cutting what overhangs;
// otherwise the whole photograph fits, centred on black.
RgbPicture fit_picture(const RgbPicture& photo, const PcxTarget& target, bool crop);
