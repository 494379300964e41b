// Where the emulated picture goes in the window, and back from window pixels to screen pixels.
#pragma once

#include "host/desktop_options.h"

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ViewRect&) const = default;
};

// The picture of a `frame_w` x `frame_h` screen in an `out_w` x `out_h` window, centred, the rest
// black: a 4:3 picture by default, square pixels with no_aspect, whole pixel factors with
// integer_scaling.
ViewRect view_rect(int frame_w, int frame_h, int out_w, int out_h, const DesktopOptions& options);

// The screen pixel under window pixel (x, y), clamped to the screen.
void window_to_screen(const ViewRect& view, int frame_w, int frame_h, int x, int y, int* screen_x,
                      int* screen_y);

// The window pixel the player's pointer goes to for screen pixel (x, y): one that window_to_screen
// takes back to it, when the window shows that pixel at all; the nearest otherwise.
void screen_to_window(const ViewRect& view, int frame_w, int frame_h, int x, int y, int* window_x,
                      int* window_y);
