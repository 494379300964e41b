// Keeping FrameChanges small: each changed area joins the rectangle it grows least, so a host
// redraws a little more than changed, never less, and the record never grows.
#pragma once

#include "platform/graphics/video.h"

// Adds the screen pixels from (left, top) to (right, bottom), inclusive, clipped to a screen of
// `width` x `height`.
void frame_changes_add(FrameChanges& changes, int left, int top, int right, int bottom, int width,
                       int height);
// Everything changed.
void frame_changes_all(FrameChanges& changes);
