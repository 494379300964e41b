// The regions of the drawing area as the renderer leaves them to the fills. Its frame and outline
// split the area into regions, and fills only split them further (a fill never turns a border pixel
// into anything else). Knowing them, the renderer skips a seed that would repaint a region with the
// fill it already has, and stops repainting regions once the fills have gone over the screen a few
// times: the work of the fills is bounded by what the screen can show, whatever the seed list holds.
#pragma once

#include <cstdint>
#include <vector>

// A fill as a seed asks for it: an index into fill_patterns and a colour number.
struct SeedFill {
    int pattern;
    int color;
    bool operator==(const SeedFill&) const = default;
};

class GrfRegions {
  public:
    // A screen of `width` x `height` pixels whose drawing area (0, 0)-(right, bottom) has just been
    // painted in a colour that is no border and framed in the border colour. `known` false: the
    // screen is not what the renderer expects, so every fill counts as a repaint of all of it.
    void start(int width, int height, int right, int bottom, bool known);
    // A border pixel put at screen point (x, y).
    void ink(int x, int y);
    // Whether the seed at screen point (x, y) is to be filled with `fill`: not when the fill would
    // change nothing, nor when it repaints a region once the repaint allowance is spent.
    // `leaves_border`: the fill paints some pixels in the border colour.
    bool take(int x, int y, const SeedFill& fill, bool leaves_border);

  private:
    struct Region {
        long pixels = 0;
        bool filled = false;   // some fill has painted in it
        bool whole = true;     // still one region on the screen: no fill has left border pixels in it
        bool uniform = false;  // all of it shows `fill`, painted over the whole region at once
        SeedFill fill{0, 0};
    };

    int label_region(int x, int y);
    bool repaint(long pixels);

    bool known_ = false;
    int area_width_ = 0;
    int area_height_ = 0;
    long outside_pixels_ = 0;     // the screen beyond the drawing area, where nothing is tracked
    std::vector<int32_t> label_;  // per area pixel: -1 border, 0 not yet labelled, else region + 1
    std::vector<Region> regions_;
    long repainted_ = 0;
    long repaint_allowance_ = 0;
};
