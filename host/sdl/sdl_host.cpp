// The desktop host: the window, the input and the sound put together, and the emulated clock kept
// in step with the wall clock.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/outputs/delivering_host.h"
#include "host/pacer.h"
#include "host/pointer_follow.h"
#include "host/sdl/sdl_input.h"
#include "host/sdl/sdl_sound.h"
#include "host/sdl/sdl_window.h"

namespace {

// Without a window system that answers, SDL falls back on a driver that draws nowhere: the game
// would run unseen. Such a driver is taken only when SDL_VIDEODRIVER asks for it by name.
bool shows_a_window(std::string* error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && SDL_strcasecmp(asked, name.c_str()) == 0) return true;
    const char* display = SDL_getenv("DISPLAY");
    *error = "no window system answered (DISPLAY is " +
             (display != nullptr ? "\"" + std::string(display) + "\"" : std::string("not set")) + ")";
    return false;
}

class SdlHost : public DeliveringHost {
  public:
    SdlHost(const DesktopOptions& options, WindowPlacement* placement, const OutputDestinations& destinations,
            const WindowTitle* title)
        : DeliveringHost(destinations),
          window_(options, placement),
          input_(options),
          title_(title),
          program_started_us_(options.program_started_us) {}
    ~SdlHost() override;

    bool start(std::string* error);

    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView& machine) override;
    void speaker_changed(int64_t t_us, bool on, uint16_t divisor) override;

  protected:
    bool print_waits() override;

  private:
    int64_t wall_us() const;
    void handle(const MachineView& m, const SDL_Event& event, std::vector<HostEvent>& out);
    void take_events(const MachineView& m, std::vector<HostEvent>& out);
    // Waits for a window event until wall time `until_us` (no_deadline: for ever); false when none came.
    bool wait_event(int64_t until_us, SDL_Event* event) const;
    void present_if_due(const MachineView& m);

    bool video_started_ = false;
    SdlWindow window_;
    SdlInput input_;
    PointerFollow follow_;
    SdlSound sound_;
    const WindowTitle* title_;
    int64_t program_started_us_;
    std::vector<HostEvent> early_;  // input that arrived while the host slept in time_passed
    uint64_t counter_frequency_ = 1;
    uint64_t counter_start_ = 0;
    Pacer pacer_{0, 0};
};

SdlHost::~SdlHost() {
    sound_.close();
    window_.close();
    // The host is SDL's only user: everything SDL started goes with it.
    if (video_started_) SDL_Quit();
}

int64_t SdlHost::wall_us() const {
    const uint64_t ticks = SDL_GetPerformanceCounter() - counter_start_;
    return static_cast<int64_t>(ticks / counter_frequency_ * 1'000'000 +
                                ticks % counter_frequency_ * 1'000'000 / counter_frequency_);
}

// SDL opens the X input method in the environment's locale, and for a UTF-8 locale Xlib parses
// that locale's whole Compose table first: a quarter of the time to the first frame. The game reads
// PC keys, whose characters are those of code page 437, so the input method opens in the C locale,
// whose table composes the Latin-1 letters; the locale of the process itself is not touched.
bool start_video(std::string* error) {
    const char* const before = std::getenv("LC_ALL");
    const std::string kept = before != nullptr ? before : "";
    setenv("LC_ALL", "C", 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (before != nullptr) {
        setenv("LC_ALL", kept.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    if (!started) *error = SDL_GetError();
    return started;
}

bool SdlHost::start(std::string* error) {
    // Our own scaling into the window's surface redraws only what changed; the window system's
    // framebuffer takes it without an OpenGL context, which would cost more than it saves where
    // there is no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window's class is the desktop entry's id, so the desktop finds the entry (and its icon)
    // of the running window; a class the player set stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", TESSARO_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", TESSARO_APP_ID, 0);
    if (!start_video(error)) return false;
    video_started_ = true;
    if (!shows_a_window(error) || !window_.open(error)) return false;
    counter_frequency_ = std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1);
    counter_start_ = SDL_GetPerformanceCounter();
    const MachineView m = machine_view();
    // The PC was switched on with the program: the time the window took to open is time it has
    // already run (up to a limit), so its first screen is not kept waiting behind the window.
    pacer_ = Pacer(wall_us() - opening_credit_us(program_started_us_, steady_clock_us()), m.now_us);
    // A PC already in a graphics mode has its first frame now.
    if (m.screen.width > 0) present_if_due(m);
    return true;
}

void SdlHost::present_if_due(const MachineView& m) {
    if (title_ != nullptr) window_.show_title(title_->text, wall_us());
    sound_.rest_if_due();
    if (window_.present_if_due(m, wall_us())) sound_.start_opening();
}

void SdlHost::handle(const MachineView& m, const SDL_Event& event, std::vector<HostEvent>& out) {
    switch (input_.handle(event, window_.sdl_window(), m.screen, out)) {
        case WindowRequest::toggle_fullscreen:
            window_.toggle_fullscreen();
            break;
        case WindowRequest::screenshot:
            window_.save_screenshot(m, wall_us());
            break;
        case WindowRequest::window_event:
            window_.window_event(event.window);
            break;
        case WindowRequest::none:
            break;
    }
}

void SdlHost::take_events(const MachineView& m, std::vector<HostEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handle(m, event, out);
    window_.events_taken();
}

bool SdlHost::wait_event(int64_t until_us, SDL_Event* event) const {
    if (until_us == no_deadline) return SDL_WaitEvent(event) != 0;
    const int64_t left_us = until_us - wall_us();
    if (left_us <= 0) return false;
    // Rounded up, so the wait never ends just before the time it waits for.
    const int64_t ms = std::min<int64_t>((left_us + 999) / 1000, INT32_MAX);
    return SDL_WaitEventTimeout(event, static_cast<int>(ms)) != 0;
}

HostInput SdlHost::poll(const MachineView& m) {
    HostInput input;
    std::vector<HostEvent> arrived;
    arrived.swap(early_);
    const bool idle = m.deadline_us == no_deadline;
    window_.input_asked();
    int placed_x = 0, placed_y = 0;
    if (follow_.placed(m, &placed_x, &placed_y))
        input_.place_pointer(window_.sdl_window(), m.screen, placed_x, placed_y);
    take_events(m, arrived);
    present_if_due(m);
    input.events = input_.ready(std::move(arrived));
    while (idle && input.events.empty()) {
        // Nothing to do until input arrives, a held button is due, the sound device may rest or,
        // with a change to show, the next frame is due.
        int64_t until =
            sound_.with_rest(window_.change_to_show(m) ? window_.next_frame_us() : no_deadline, wall_us());
        until = std::min(until, window_.title_changes_at_us(wall_us()));
        const int held_ms = input_.held_due_in_ms();
        if (held_ms >= 0) until = std::min<int64_t>(until, wall_us() + int64_t{held_ms} * 1000);
        SDL_Event event;
        arrived.clear();
        const bool woken = wait_event(until, &event);
        if (woken) {
            handle(m, event, arrived);
            take_events(m, arrived);
        }
        present_if_due(m);
        input.events = input_.ready(std::move(arrived));
        // Only a window event came: the view the game gave still stands, so the wait goes on here.
        if (woken && input.events.empty()) continue;
        break;
    }
    if (idle) input.advance_to_us = pacer_.emulated_at(wall_us());
    return input;
}

void SdlHost::time_passed(const MachineView& m) {
    present_if_due(m);
    // Sleeps until the wall clock catches up with the emulated one, waking only to present a change
    // when its frame comes and to answer the window system; input is kept for the next poll.
    while (pacer_.ahead(m.now_us, wall_us())) {
        int64_t until = wall_us() + pacer_.lead_us(m.now_us, wall_us());
        if (window_.change_to_show(m)) until = std::min(until, window_.next_frame_us());
        until = std::min(until, window_.title_changes_at_us(wall_us()));
        until = sound_.with_rest(until, wall_us());
        SDL_Event event;
        if (wait_event(until, &event)) {
            handle(m, event, early_);
            take_events(m, early_);
        }
        present_if_due(m);
    }
}

// A print waiting for its destination keeps the window alive: it answers the window system and
// redraws, and the player's input is kept for the next poll. A close gives the print up, and the
// next poll hands the close to the game.
bool SdlHost::print_waits() {
    const MachineView m = machine_view();
    take_events(m, early_);
    present_if_due(m);
    return std::none_of(early_.begin(), early_.end(),
                        [](const HostEvent& event) { return event.kind == HostEvent::Kind::quit; });
}

void SdlHost::speaker_changed(int64_t t_us, bool on, uint16_t divisor) {
    sound_.speaker().changed(t_us, on, divisor);
}

}  // namespace

std::unique_ptr<Host> create_sdl_host(const DesktopOptions& options, WindowPlacement* placement,
                                      std::string* error, const OutputDestinations& destinations,
                                      const WindowTitle* title) {
    auto host = std::make_unique<SdlHost>(options, placement, destinations, title);
    std::string reason;
    if (!host->start(&reason)) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    return host;
}
