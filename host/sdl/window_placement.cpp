/*
 * Chooses the size and place a window opens with, then keeps a WindowPlacement in step with what
 * happens to the window. The two initial functions only work out numbers from the options and the
 * displays. After that, window_event passes moves and resizes to note(), which writes the frame's
 * corner and the picture's size through placement_, and handles maximizing and restoring itself.
 * keep_on_a_display reads and writes no placement: it acts on the window alone.
 */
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
    // The upper bounds are raised to at least 160 and 120 because std::clamp needs its low bound
    // no greater than its high one.
    if (options.width > 0 && options.height > 0) {
        *w = std::clamp(options.width, 160, std::max(160, usable.w));
        *h = std::clamp(options.height, 120, std::max(120, usable.h));
        return;
    }
    *h = std::max(240, usable.h * 3 / 4);
    *w = *h * 4 / 3;
    // On a 1080 x 1920 desktop the height comes to 1440 and the width to 1920, over the limit of
    // 972, so the window becomes 972 x 729.
    if (*w > usable.w * 9 / 10) {
        *w = std::max(320, usable.w * 9 / 10);
        *h = *w * 3 / 4;
    }
}

namespace {
// The overlap must equal the whole area on a single display, so an area straddling two displays
// fails even if all of it is visible.
bool wholly_on_a_display(const SDL_Rect& area) {
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        SDL_Rect bounds;
        SDL_Rect common;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&area, &bounds, &common) &&
            common.w == area.w && common.h == area.h)
            return true;
    }
    return false;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this is true for both
// kinds of fullscreen.
bool is_fullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}
}  // namespace

void initial_position(const DesktopOptions& options, int w, int h, int* x, int* y) {
    *x = *y = SDL_WINDOWPOS_CENTERED;
    if (!options.has_position) return;
    if (wholly_on_a_display(SDL_Rect{options.x, options.y, w, h})) {
        *x = options.x;
        *y = options.y;
    }
}

void PlacementKeeper::window_event(SDL_Window* window, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            note(window, event.timestamp);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED: {
            if (is_fullscreen(window)) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            // The resize to the maximized size came first: what it replaced is the size kept.
            if (!placement_->maximized && placement_->width == w && placement_->height == h) {
                placement_->x = before_change_.x;
                placement_->y = before_change_.y;
                placement_->width = before_change_.width;
                placement_->height = before_change_.height;
            }
            placement_->maximized = true;
            break;
        }
        case SDL_WINDOWEVENT_RESTORED:
            if (!is_fullscreen(window)) placement_->maximized = false;
            break;
        default:
            break;
    }
}

void PlacementKeeper::note(SDL_Window* window, uint32_t time_ms) {
    // The stored flag counts too: sizes reported before the restored event clears it are not
    // recorded.
    if (is_fullscreen(window) || (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0 ||
        placement_->maximized)
        return;
    // One reconfiguration of the window comes as a move and a resize at the same moment.
    if (time_ms != change_ms_) before_change_ = *placement_;
    change_ms_ = time_ms;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    int top = 0, left = 0, bottom = 0, right = 0;
    // No frame (no window manager, or one that says nothing of it): the frame is the window.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = 0;
    // SDL gives the picture's corner: at (104, 130) with a left border of 4 and a top border of
    // 30, (100, 100) is kept.
    placement_->x = x - left;
    placement_->y = y - top;
    SDL_GetWindowSize(window, &placement_->width, &placement_->height);
}

void PlacementKeeper::keep_on_a_display(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) return;
    // Without a window manager's frame the window is where initial_position put it.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
        (top == 0 && left == 0 && bottom == 0 && right == 0))
        return;
    SDL_Rect area;
    SDL_GetWindowPosition(window, &area.x, &area.y);
    SDL_GetWindowSize(window, &area.w, &area.h);
    if (wholly_on_a_display(area)) return;
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect usable;
    // The full bounds are asked for only when the usable ones fail.
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0)
        return;
    const int w = std::max(160, std::min(area.w, usable.w - left - right));
    const int h = std::max(120, std::min(area.h, usable.h - top - bottom));
    if (w != area.w || h != area.h) SDL_SetWindowSize(window, w, h);
    // With 1920 usable pixels from 0, borders of 4 and a width of 800, x stays within 4 to 1116.
    // When the window is too wide to fit, the inner max makes both bounds equal and the left edge
    // wins.
    const int x =
        std::clamp(area.x, usable.x + left, std::max(usable.x + left, usable.x + usable.w - right - w));
    const int y =
        std::clamp(area.y, usable.y + top, std::max(usable.y + top, usable.y + usable.h - bottom - h));
    SDL_SetWindowPosition(window, x, y);
}
