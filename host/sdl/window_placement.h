// The window's size and place: from the options and the settings file when it opens, and back into
// the placement the settings file keeps when the player moves, resizes or maximizes it. The place
// kept is the frame's, where a window manager puts a new window's frame, so the window opens again
// where it was rather than a title bar's height lower each time.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "host/desktop_options.h"

// `scale` times 640 x 480; else the size asked for, as far as the desktop holds it; else a 4:3
// window of about three quarters of the desktop's height.
void initial_size(const DesktopOptions& options, int* w, int* h);
// The frame's place asked for when a `w` x `h` picture area there lies wholly on one of the
// displays (a display unplugged since would leave the window out of reach); else centred.
void initial_position(const DesktopOptions& options, int w, int h, int* x, int* y);

// What the window's own events tell of the placement.
class PlacementKeeper {
  public:
    explicit PlacementKeeper(WindowPlacement* placement) : placement_(placement) {}
    void window_event(SDL_Window* window, const SDL_WindowEvent& event);
    // Moves a window whose picture area a window manager's placing left partly off every display
    // back onto the display that holds it, smaller when it must be.
    static void keep_on_a_display(SDL_Window* window);

  private:
    void note(SDL_Window* window, uint32_t time_ms);

    WindowPlacement* placement_;
    // The placement before the last change, which a maximize that comes after its own resize
    // restores: the size kept is the one the window goes back to.
    WindowPlacement before_change_;
    uint32_t change_ms_ = 0;
};
