#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/sdl/pointer_arrow.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/view_geometry.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/window_placement.h"

bool SdlWindow::open(std::string* error) {
    int w = 0, h = 0, x = 0, y = 0;
    initial_size(options_, &w, &h);
    initial_position(options_, w, h, &x, &y);
    // Hidden until its first frame is drawn, so it appears once, at its size, with a picture.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool maximized = options_.maximized && !options_.fullscreen;
    if (maximized) flags |= SDL_WINDOW_MAXIMIZED;
    title_shown_ = title_.text(0);
    window_.reset(SDL_CreateWindow(title_shown_.c_str(), x, y, w, h, flags));
    if (!window_) {
        *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 160, 120);
    set_icon();
    SDL_StartTextInput();
    // In full screen and maximized the window's own size and place are those it will have out of
    // them; the window manager's first placing tells where the frame is.
    *placement_ = WindowPlacement{true, 0, 0, w, h, options_.fullscreen, maximized};
    SDL_GetWindowPosition(window_.get(), &placement_->x, &placement_->y);
    if (options_.has_position && x == options_.x && y == options_.y) {
        placement_->x = x;
        placement_->y = y;
    }
    std::error_code ec;
    start_directory_ = std::filesystem::current_path(ec).string();
    return true;
}

void SdlWindow::show_title(const std::string& text, int64_t now_us) {
    title_.set_usual(text);
    if (window_) refresh_title(now_us);
}

void SdlWindow::set_icon() {
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(window_icon_rgb), window_icon_side,
                                           window_icon_side, 24, window_icon_side * 3, SDL_PIXELFORMAT_RGB24);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_.get(), icon);
    SDL_FreeSurface(icon);
}

SdlWindow::Shown SdlWindow::wanted(const MachineView& m) const {
    Shown s;
    s.generation = m.screen_generation;
    s.pointer = m.pointer;
    SDL_GetWindowSize(window_.get(), &s.out_w, &s.out_h);
    return s;
}

// Redraws into the window's surface what changed since the last draw: the screen rectangles the
// platform reports and the arrow's old and new places; everything after a new mode, palette, page,
// window size, surface or a damaged window.
void SdlWindow::draw(const MachineView& m) {
    const Shown now = wanted(m);
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    const VideoFrame& frame = m.screen;
    const FrameChanges changes = take_frame_changes();
    const bool graphics = frame.width > 0 && frame.height > 0 && frame.pixels != nullptr;
    const ViewRect v = view_rect(frame.width, frame.height, surface->w, surface->h, options_);
    const Scaling scaling = scaling_for(frame.width, frame.height, v, options_);
    const bool everything = window_damaged_ || changes.all || surface != drawn_surface_ ||
                            canvas_w_ != surface->w || canvas_h_ != surface->h ||
                            !scaler_.matches(frame.width, frame.height, v, scaling) ||
                            composed_.size() != static_cast<size_t>(frame.width) * frame.height;
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    uint32_t* target = direct ? static_cast<uint32_t*>(surface->pixels) : canvas_.data();
    int stride = direct ? surface->pitch / 4 : surface->w;
    std::vector<SDL_Rect> updated;
    if (everything) {
        drawn_surface_ = surface;
        canvas_w_ = surface->w;
        canvas_h_ = surface->h;
        if (direct) {
            canvas_ = {};
            for (int y = 0; y < canvas_h_; ++y)
                std::fill_n(target + static_cast<size_t>(y) * stride, canvas_w_, 0u);
        } else {
            canvas_.assign(static_cast<size_t>(canvas_w_) * canvas_h_, 0);
            target = canvas_.data();
        }
        compose_frame(frame, now.pointer, &composed_);
        if (graphics) {
            scaler_.set(frame.width, frame.height, v, scaling);
            // A page of one colour (the one a mode set cleared, as the window opens) scales to
            // that colour: filled, it costs a fraction of scaling.
            const uint32_t first = composed_.front();
            if (std::all_of(composed_.begin(), composed_.end(), [first](uint32_t c) { return c == first; })) {
                for (int y = v.y; y < v.y + v.h; ++y)
                    std::fill_n(target + static_cast<size_t>(y) * stride + v.x, v.w, first);
            } else {
                scaler_.draw(composed_.data(), target, stride, v);
            }
        }
        updated.push_back({0, 0, canvas_w_, canvas_h_});
    } else if (graphics) {
        std::vector<ScreenRect> changed(changes.rects, changes.rects + changes.count);
        if (!(now.pointer == shown_.pointer)) {
            changed.push_back(pointer_box(shown_.pointer));
            changed.push_back(pointer_box(now.pointer));
        }
        // Every changed screen pixel is composed before any window pixel is scaled from it.
        for (const ScreenRect& r : changed)
            compose_area(frame, now.pointer, r, &composed_);
        for (const ScreenRect& r : changed) {
            const ViewRect area = scaler_.window_rect_of(r);
            if (area.w <= 0 || area.h <= 0) continue;
            scaler_.draw(composed_.data(), target, stride, area);
            updated.push_back({area.x, area.y, area.w, area.h});
        }
    }
    if (!direct) {
        for (const SDL_Rect& r : updated) {
            const uint32_t* from = canvas_.data() + static_cast<size_t>(r.y) * canvas_w_ + r.x;
            auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(r.y) * surface->pitch +
                       static_cast<size_t>(r.x) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, from, canvas_w_ * 4, surface->format->format,
                              to, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_.get(), updated.data(), static_cast<int>(updated.size()));
    shown_ = now;
    window_damaged_ = false;
}

// The window first shows with a graphics frame, or when the game asks for input before it has one.
bool SdlWindow::change_to_show(const MachineView& m) const {
    if (!window_shown_) return m.screen.width > 0 || input_asked_;
    return window_damaged_ || !(wanted(m) == shown_);
}

bool SdlWindow::present_if_due(const MachineView& m, int64_t now_us) {
    refresh_title(now_us);
    if (!change_to_show(m) || now_us - last_present_us_ < frame_us) return false;
    const bool first = !window_shown_;
    if (first) {
        SDL_ShowWindow(window_.get());
        window_shown_ = true;
        window_damaged_ = true;
    } else {
        // Frames are paced from the start of one present to the next, however long drawing took.
        // The first is mostly the page the mode set cleared: what the game draws on it next shows
        // at once rather than a frame later.
        last_present_us_ = now_us;
    }
    draw(m);
    return first;
}

std::vector<uint32_t> SdlWindow::window_pixels() const {
    if (!canvas_.empty() || drawn_surface_ == nullptr) return canvas_;
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface != drawn_surface_) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(canvas_w_) * canvas_h_);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < canvas_h_; ++y) {
        const auto* row =
            static_cast<const uint32_t*>(surface->pixels) + static_cast<size_t>(y) * (surface->pitch / 4);
        std::copy_n(row, canvas_w_, pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas_w_);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return pixels;
}

// Where the screenshot went, or why it did not, on the terminal and for a few seconds in the title.
void SdlWindow::save_screenshot(const MachineView& m, int64_t now_us) {
    last_present_us_ = now_us;
    draw(m);
    const std::string path = next_screenshot_path(start_directory_);
    std::string why = "every name from tessaro-001.png to tessaro-99999.png is taken in " + start_directory_;
    if (!path.empty() && write_screenshot(path, canvas_w_, canvas_h_, window_pixels(), &why)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        title_.show_message("Screenshot saved as " + path, now_us);
    } else {
        std::fprintf(stderr, "tessaro: the screenshot %s could not be written: %s\n", path.c_str(),
                     why.c_str());
        title_.show_message("Screenshot " + path + " not saved: " + why, now_us);
    }
    refresh_title(now_us);
}

void SdlWindow::refresh_title(int64_t now_us) {
    const std::string text = title_.text(now_us);
    if (text == title_shown_) return;
    SDL_SetWindowTitle(window_.get(), text.c_str());
    title_shown_ = text;
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    placement_->fullscreen = !full;
    window_damaged_ = true;
}

void SdlWindow::window_event(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SHOWN) {
        // The window system lost the pixels the surface still holds: they are sent again at once,
        // outside the frames' pace, so the first frame's own exposure takes no frame.
        if (window_shown_ && !window_damaged_ && drawn_surface_ != nullptr)
            SDL_UpdateWindowSurface(window_.get());
    } else if (event.event != SDL_WINDOWEVENT_FOCUS_GAINED && event.event != SDL_WINDOWEVENT_FOCUS_LOST &&
               event.event != SDL_WINDOWEVENT_ENTER && event.event != SDL_WINDOWEVENT_LEAVE &&
               event.event != SDL_WINDOWEVENT_TAKE_FOCUS && event.event != SDL_WINDOWEVENT_MOVED) {
        // Focus and the pointer crossing the edge leave the pixels as they are.
        window_damaged_ = true;
    }
    keeper_.window_event(window_.get(), event);
    // The window manager's placing of the new window's frame may leave the picture partly off the
    // screen; later the player places it. The place is looked at once the events that came with
    // the showing are taken, so it is the window's place now.
    if (event.event == SDL_WINDOWEVENT_SHOWN && !checked_on_display_) {
        checked_on_display_ = true;
        display_check_due_ = true;
    }
}

void SdlWindow::events_taken() {
    if (!display_check_due_) return;
    display_check_due_ = false;
    PlacementKeeper::keep_on_a_display(window_.get());
}
