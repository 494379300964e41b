// The parts of the visible page that changed, as the platform hands them to a host, and how the
// record is kept small: each changed area joins the rectangle it grows least, so a host redraws a
// little more than changed, never less, and the record never grows.
#pragma once

// Screen pixels [x, x + w) x [y, y + h).
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The parts of the visible frame that changed since a host last took them: all of it after a new
// mode, palette or visible page, else a few rectangles that hold every changed pixel.
struct FrameChanges {
    static constexpr int most_rects = 16;
    bool all = true;
    int count = 0;
    ScreenRect rects[most_rects] = {};
};

// Adds the screen pixels from (left, top) to (right, bottom), inclusive, clipped to a screen of
// `width` x `height`.
void frame_changes_add(FrameChanges& changes, int left, int top, int right, int bottom, int width,
                       int height);
// Everything changed.
void frame_changes_all(FrameChanges& changes);
