// The desktop host's window: opened hidden and shown with its first frame, the emulated screen and
// the mouse's arrow scaled into it at most once a display frame, redrawing only what changed; full
// screen, the F12 screenshot and the title. Times are the host's wall clock in microseconds.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop_options.h"
#include "host/sdl/title_bar.h"
#include "host/sdl/view_scaler.h"
#include "host/sdl/window_placement.h"
#include "platform/host.h"

class SdlWindow {
  public:
    static constexpr int64_t frame_us = 1'000'000 / 60;

    // While the window lives it keeps *placement (which must outlive it) up to date with where the
    // player has it.
    SdlWindow(const DesktopOptions& options, WindowPlacement* placement)
        : options_(options), placement_(placement), keeper_(placement) {}

    // Creates the window, hidden; SDL's video must be started. False with a message in *error.
    bool open(std::string* error);
    void close() { window_.reset(); }
    SDL_Window* sdl_window() const { return window_.get(); }

    // The game asked for input: it needs the window even in text mode.
    void input_asked() { input_asked_ = true; }
    bool change_to_show(const MachineView& m) const;
    int64_t next_frame_us() const { return last_present_us_ + frame_us; }
    // When the title changes by itself next (a message of the window's ends).
    int64_t title_changes_at_us(int64_t now_us) const { return title_.changes_at_us(now_us); }
    // Presents a change when its frame is due; true when the window showed for the first time.
    bool present_if_due(const MachineView& m, int64_t now_us);
    void save_screenshot(const MachineView& m, int64_t now_us);
    void toggle_fullscreen();
    // The title bar says `text`, after a message of the window's while it lasts.
    void show_title(const std::string& text, int64_t now_us);
    void window_event(const SDL_WindowEvent& event);
    // Every event waiting was taken.
    void events_taken();

  private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    // What was on the window at the last present.
    struct Shown {
        uint64_t generation = ~uint64_t{0};
        PointerView pointer;
        int out_w = 0, out_h = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown wanted(const MachineView& m) const;
    void refresh_title(int64_t now_us);
    void set_icon();
    void draw(const MachineView& m);
    // The window's pixels as last drawn, `canvas_w_` x `canvas_h_`.
    std::vector<uint32_t> window_pixels() const;

    DesktopOptions options_;
    WindowPlacement* placement_;
    PlacementKeeper keeper_;
    bool checked_on_display_ = false;
    bool display_check_due_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    bool window_shown_ = false;
    bool input_asked_ = false;
    std::vector<uint32_t> composed_;  // the screen as the player sees it, at the emulated resolution
    // The window's pixels as last drawn: the window's surface itself when it holds 0xRRGGBB pixels
    // as we draw them (the usual case), else `canvas_`, converted into the surface.
    std::vector<uint32_t> canvas_;
    const SDL_Surface* drawn_surface_ = nullptr;
    int canvas_w_ = 0, canvas_h_ = 0;
    ViewScaler scaler_;
    std::string start_directory_;
    int64_t last_present_us_ = -frame_us;
    Shown shown_;
    bool window_damaged_ = true;
    TitleBar title_;
    std::string title_shown_;
};
