// Our own scaling of the composed screen (0xRRGGBB at the emulated resolution) into the window's
// picture: sharp (each window pixel takes the screen pixel under its middle) or smooth (bilinear
// between the four nearest). Every window pixel is a function of the screen alone, so redrawing only
// the window pixels that a changed screen rectangle reaches gives the same picture as scaling all.
#pragma once

#include <cstdint>
#include <vector>

#include "host/sdl/view_geometry.h"
#include "platform/host.h"

enum class Scaling { sharp, smooth };

// Whole factors stay sharp with integer scaling; other factors, also those of a window too small for
// whole ones, are smoothed so rows do not come out uneven.
Scaling scaling_for(int frame_w, int frame_h, const ViewRect& view, const DesktopOptions& options);

class ViewScaler {
  public:
    // A `frame_w` x `frame_h` screen shown at `view` of a window `out_w` pixels wide.
    void set(int frame_w, int frame_h, const ViewRect& view, Scaling scaling);
    bool matches(int frame_w, int frame_h, const ViewRect& view, Scaling scaling) const {
        return frame_w == frame_w_ && frame_h == frame_h_ && view == view_ && scaling == scaling_;
    }

    // The window pixels whose colour depends on screen rectangle `r`; empty when none do.
    ViewRect window_rect_of(const ScreenRect& r) const;
    // Recomputes the window pixels of `area` (within the view) from `screen` into `window`, whose
    // rows are `window_w` pixels long.
    void draw(const uint32_t* screen, uint32_t* window, int window_w, const ViewRect& area) const;

  private:
    // A window column (or row) takes `first` and `second` of the screen, `weight` / 256 of the second.
    struct Tap {
        int first = 0, second = 0;
        uint32_t weight = 0;
    };
    static std::vector<Tap> taps(int screen_side, int view_side, Scaling scaling);
    static void span_of(const std::vector<Tap>& taps, int from, int to, int* first, int* last);

    // A screen row scaled across the columns being drawn, kept for the window rows that read it.
    struct ScaledRow {
        int screen_row = -1;
        std::vector<uint32_t> pixels;
    };
    mutable ScaledRow kept_rows_[2];

    int frame_w_ = 0, frame_h_ = 0;
    ViewRect view_;
    Scaling scaling_ = Scaling::sharp;
    std::vector<Tap> columns_, rows_;
};

// The whole window: the screen scaled into `view`, black around it. What the window shows after any
// sequence of partial redraws.
std::vector<uint32_t> scaled_window(const std::vector<uint32_t>& screen, int frame_w, int frame_h, int out_w,
                                    int out_h, const ViewRect& view, Scaling scaling);
