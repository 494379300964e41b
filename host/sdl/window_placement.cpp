#include "host/sdl/window_placement.h"

#include <algorithm>

void initial_size(const DesktopOptions& options, int* w, int* h) {
    if (options.scale > 0) {
        *w = 640 * std::min(options.scale, 8);
        *h = 480 * std::min(options.scale, 8);
        return;
    }
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    if (options.width > 0 && options.height > 0) {
        *w = std::clamp(options.width, 160, std::max(160, usable.w));
        *h = std::clamp(options.height, 120, std::max(120, usable.h));
        return;
    }
    *h = std::max(240, usable.h * 3 / 4);
    *w = *h * 4 / 3;
    if (*w > usable.w * 9 / 10) {
        *w = std::max(320, usable.w * 9 / 10);
        *h = *w * 3 / 4;
    }
}

void initial_position(const DesktopOptions& options, int* x, int* y) {
    *x = *y = SDL_WINDOWPOS_CENTERED;
    if (!options.has_position) return;
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        SDL_Rect bounds;
        const SDL_Point corner{options.x, options.y};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
            *x = options.x;
            *y = options.y;
            return;
        }
    }
}

void note_placement(SDL_Window* window, WindowPlacement* placement) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    SDL_GetWindowPosition(window, &placement->x, &placement->y);
    SDL_GetWindowSize(window, &placement->width, &placement->height);
}
