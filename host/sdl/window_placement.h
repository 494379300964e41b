// The window's size and place: from the options and the settings file when it opens, and back into
// the placement the settings file keeps when the player moves or resizes it.
#pragma once

#include <SDL.h>

#include "host/desktop_options.h"

// `scale` times 640 x 480; else the size asked for, as far as the desktop holds it; else a 4:3
// window of about three quarters of the desktop's height.
void initial_size(const DesktopOptions& options, int* w, int* h);
// The place asked for when the window's top-left corner lies on one of the displays (a display
// unplugged since would leave the window out of reach); else centred.
void initial_position(const DesktopOptions& options, int* x, int* y);
// The window's size and place out of full screen: in full screen they are the desktop's.
void note_placement(SDL_Window* window, WindowPlacement* placement);
