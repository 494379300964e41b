// The desktop host: the emulated screen in a window, the PC keyboard and mouse from SDL's events,
// the speaker through SDL audio, and the emulated clock kept in step with the wall clock.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "host/button_chord.h"
#include "host/sdl/pc_keys.h"
#include "host/sdl/pointer_arrow.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/speaker_audio.h"
#include "host/sdl/view_geometry.h"
#include "host/sdl/view_scaler.h"

namespace {

constexpr int64_t frame_us = 1'000'000 / 60;
// The emulated clock may run this far ahead of the wall clock before the host sleeps.
constexpr int64_t sleep_threshold_us = 2'000;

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

class SdlHost : public Host {
  public:
    SdlHost(const DesktopOptions& options, WindowPlacement* placement)
        : options_(options), placement_(placement) {}
    ~SdlHost() override;

    bool start(std::string* error);

    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView& machine) override;
    void speaker_changed(int64_t t_us, bool on, uint16_t divisor) override;

  private:
    int64_t wall_us() const;
    int64_t emulated_lead_us(const MachineView& m) const { return m.now_us - (wall_us() - origin_us_); }
    void handle(const MachineView& m, const SDL_Event& event, std::vector<HostEvent>& out);
    void handle_key(const MachineView& m, const SDL_KeyboardEvent& key, std::vector<HostEvent>& out);
    void handle_text(const char* text, std::vector<HostEvent>& out);
    void push_mouse(const MachineView& m, HostEvent event, int window_x, int window_y,
                    std::vector<HostEvent>& out);
    void take_events(const MachineView& m, std::vector<HostEvent>& out);
    Shown wanted(const MachineView& m) const;
    bool frame_due() const { return wall_us() - last_present_us_ >= frame_us; }
    bool change_to_show(const MachineView& m) const;
    // Waits for a window event until wall time `until_us` (no_deadline: for ever); false when none came.
    bool wait_event(int64_t until_us, SDL_Event* event) const;
    void present_if_due(const MachineView& m);
    void draw(const MachineView& m);
    // The sound device opens on a thread of its own once the window shows (opening it can take
    // longer than drawing the first frames); the first sound waits for it.
    void start_opening_audio();
    SpeakerAudio& audio();
    // The next wall time (as `wall_us` counts) the host must wake at for the sound device to
    // pause, or no_deadline.
    int64_t audio_rest_us() const;
    // Until `until_us`, or earlier if the sound device pauses before it.
    int64_t with_audio_rest(int64_t until_us) const;
    // The window's pixels as last drawn, `canvas_w_` x `canvas_h_`.
    std::vector<uint32_t> window_pixels() const;
    void save_screenshot(const MachineView& m);
    void toggle_fullscreen();
    void note_placement();

    DesktopOptions options_;
    WindowPlacement* placement_;
    bool video_started_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    bool window_shown_ = false;
    bool input_asked_ = false;        // the game has polled for input: it needs the window even in text mode
    std::vector<uint32_t> composed_;  // the screen as the player sees it, at the emulated resolution
    // The window's pixels as last drawn: the window's surface itself when it holds 0xRRGGBB pixels
    // as we draw them (the usual case), else `canvas_`, converted into the surface.
    std::vector<uint32_t> canvas_;
    const SDL_Surface* drawn_surface_ = nullptr;
    int canvas_w_ = 0, canvas_h_ = 0;
    ViewScaler scaler_;
    std::unique_ptr<SpeakerAudio> audio_;
    std::unique_ptr<SpeakerAudio> opened_audio_;  // set by the opening thread
    std::thread audio_opener_;
    std::vector<HostEvent> early_;  // input that arrived while the host slept in time_passed
    std::string start_directory_;
    uint64_t counter_frequency_ = 1;
    uint64_t counter_start_ = 0;
    int64_t origin_us_ = 0;  // wall time at which the emulated clock read 0
    int64_t last_present_us_ = -frame_us;
    Shown shown_;
    bool window_damaged_ = true;
    uint8_t text_scan_ = 0;   // scan code of the key whose typed text comes next
    bool drop_text_ = false;  // the last key press was a whole PC key: its text is not typed
    bool cursor_hidden_ = false;
    ButtonChord chord_;
};

SdlHost::~SdlHost() {
    if (audio_opener_.joinable()) audio_opener_.join();
    opened_audio_.reset();
    audio_.reset();
    window_.reset();
    // The host is SDL's only user: everything SDL started goes with it.
    if (video_started_) SDL_Quit();
}

int64_t SdlHost::wall_us() const {
    const uint64_t ticks = SDL_GetPerformanceCounter() - counter_start_;
    return static_cast<int64_t>(ticks / counter_frequency_ * 1'000'000 +
                                ticks % counter_frequency_ * 1'000'000 / counter_frequency_);
}

// `scale` times 640 x 480; else the size asked for, as far as the desktop holds it; else a 4:3
// window of about three quarters of the desktop's height.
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

// The place asked for when the window's top-left corner lies on one of the displays (a display
// unplugged since would leave the window out of reach); else centred.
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

bool SdlHost::start(std::string* error) {
    // Our own scaling into the window's surface redraws only what changed; the window system's
    // framebuffer takes it without an OpenGL context, which would cost more than it saves where
    // there is no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    video_started_ = true;
    if (!shows_a_window(error)) return false;
    int w = 0, h = 0, x = 0, y = 0;
    initial_size(options_, &w, &h);
    initial_position(options_, &x, &y);
    // Hidden until its first frame is drawn, so it appears once, at its size, with a picture.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("Tessaro", x, y, w, h, flags));
    if (!window_) {
        *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 160, 120);
    SDL_StartTextInput();
    // In full screen the window's own size and place are those it will have out of it.
    *placement_ = WindowPlacement{true, 0, 0, w, h, options_.fullscreen};
    SDL_GetWindowPosition(window_.get(), &placement_->x, &placement_->y);

    std::error_code ec;
    start_directory_ = std::filesystem::current_path(ec).string();
    counter_frequency_ = std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1);
    counter_start_ = SDL_GetPerformanceCounter();
    const MachineView m = machine_view();
    origin_us_ = -m.now_us;
    // A PC already in a graphics mode has its first frame now.
    if (m.screen.width > 0) present_if_due(m);
    return true;
}

void SdlHost::start_opening_audio() {
    if (audio_ || audio_opener_.joinable()) return;
    audio_opener_ = std::thread([this] {
        opened_audio_ = std::make_unique<SpeakerAudio>();
        // What SDL kept for this thread (its error message) goes with it.
        SDL_TLSCleanup();
    });
}

SpeakerAudio& SdlHost::audio() {
    if (audio_) return *audio_;
    start_opening_audio();
    audio_opener_.join();
    audio_ = std::move(opened_audio_);
    if (!audio_->open()) {
        std::fprintf(stderr, "tessaro: no sound device (%s); the speaker is silent\n",
                     audio_->error().c_str());
    }
    return *audio_;
}

int64_t SdlHost::audio_rest_us() const {
    const int64_t due = audio_ ? audio_->rest_due_us() : -1;
    if (due < 0) return no_deadline;
    return wall_us() + std::max<int64_t>(due - SpeakerAudio::wall_us(), 0);
}

int64_t SdlHost::with_audio_rest(int64_t until_us) const {
    const int64_t rest = audio_rest_us();
    if (rest == no_deadline) return until_us;
    return until_us == no_deadline ? rest : std::min(until_us, rest);
}

Shown SdlHost::wanted(const MachineView& m) const {
    Shown s;
    s.generation = m.screen_generation;
    s.pointer = m.pointer;
    SDL_GetWindowSize(window_.get(), &s.out_w, &s.out_h);
    return s;
}

// Redraws into the window's surface what changed since the last draw: the screen rectangles the
// platform reports and the arrow's old and new places; everything after a new mode, palette, page,
// window size, surface or a damaged window.
void SdlHost::draw(const MachineView& m) {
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
            scaler_.draw(composed_.data(), target, stride, v);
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
bool SdlHost::change_to_show(const MachineView& m) const {
    if (!window_shown_) return m.screen.width > 0 || input_asked_;
    return window_damaged_ || !(wanted(m) == shown_);
}

void SdlHost::present_if_due(const MachineView& m) {
    if (audio_) audio_->rest_if_due();
    if (!change_to_show(m) || !frame_due()) return;
    const bool first = !window_shown_;
    if (first) {
        SDL_ShowWindow(window_.get());
        window_shown_ = true;
        window_damaged_ = true;
    }
    // Frames are paced from the start of one present to the next, however long drawing took.
    last_present_us_ = wall_us();
    draw(m);
    if (first) start_opening_audio();
}

std::vector<uint32_t> SdlHost::window_pixels() const {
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

void SdlHost::save_screenshot(const MachineView& m) {
    last_present_us_ = wall_us();
    draw(m);
    const std::string path = next_screenshot_path(start_directory_);
    const std::vector<uint32_t> pixels = window_pixels();
    if (!pixels.empty() && !path.empty() && write_screenshot(path, canvas_w_, canvas_h_, pixels)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "tessaro: the screenshot could not be written\n");
    }
}

void SdlHost::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    placement_->fullscreen = !full;
    window_damaged_ = true;
}

// The window's size and place out of full screen: in full screen they are the desktop's.
void SdlHost::note_placement() {
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    SDL_GetWindowPosition(window_.get(), &placement_->x, &placement_->y);
    SDL_GetWindowSize(window_.get(), &placement_->width, &placement_->height);
}

void SdlHost::handle_key(const MachineView& m, const SDL_KeyboardEvent& key, std::vector<HostEvent>& out) {
    const SDL_Keysym& k = key.keysym;
    const bool alt = (k.mod & KMOD_ALT) != 0;
    if (alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER)) {
        if (key.repeat == 0) toggle_fullscreen();
        return;
    }
    if (k.scancode == SDL_SCANCODE_F12) {
        if (key.repeat == 0) save_screenshot(m);
        return;
    }
    const KeyMapping mapping = pc_key_of(k.sym, k.scancode, k.mod);
    text_scan_ = mapping.press == KeyPress::text ? mapping.key.scan : 0;
    drop_text_ = mapping.press == KeyPress::key;
    if (mapping.press != KeyPress::key) return;
    HostEvent e;
    e.kind = HostEvent::Kind::key;
    e.character = mapping.key.character;
    e.scan = mapping.key.scan;
    out.push_back(e);
}

void SdlHost::handle_text(const char* text, std::vector<HostEvent>& out) {
    // Alt+letter, for one, is a PC key of its own; the letter the desktop types with it is not.
    if (drop_text_) return;
    const std::vector<uint8_t> chars = pc_characters(text);
    for (uint8_t c : chars) {
        HostEvent e;
        e.kind = HostEvent::Kind::key;
        e.character = c;
        e.scan = chars.size() == 1 ? text_scan_ : 0;
        out.push_back(e);
    }
    text_scan_ = 0;
}

void SdlHost::push_mouse(const MachineView& m, HostEvent event, int window_x, int window_y,
                         std::vector<HostEvent>& out) {
    const VideoFrame& frame = m.screen;
    int out_w = 1, out_h = 1;
    SDL_GetWindowSize(window_.get(), &out_w, &out_h);
    const int x = window_x;
    const int y = window_y;
    const ViewRect v = view_rect(frame.width, frame.height, out_w, out_h, options_);
    window_to_screen(v, frame.width, frame.height, x, y, &event.x, &event.y);

    const bool over_picture = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
    if (over_picture != cursor_hidden_) {
        SDL_ShowCursor(over_picture ? SDL_DISABLE : SDL_ENABLE);
        cursor_hidden_ = over_picture;
    }
    // Moves in a row count as one: only where the pointer ended up matters.
    if (event.kind == HostEvent::Kind::mouse_move && !out.empty() &&
        out.back().kind == HostEvent::Kind::mouse_move) {
        out.back() = event;
        return;
    }
    out.push_back(event);
}

void SdlHost::handle(const MachineView& m, const SDL_Event& event, std::vector<HostEvent>& out) {
    switch (event.type) {
        case SDL_QUIT:
            out.push_back(HostEvent{HostEvent::Kind::quit});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN) {
                // The window system lost the pixels the surface still holds: they are sent again at
                // once, outside the frames' pace, so the first frame's own exposure takes no frame.
                if (window_shown_ && !window_damaged_ && drawn_surface_ != nullptr)
                    SDL_UpdateWindowSurface(window_.get());
            } else if (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                       event.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                       event.window.event != SDL_WINDOWEVENT_ENTER &&
                       event.window.event != SDL_WINDOWEVENT_LEAVE &&
                       event.window.event != SDL_WINDOWEVENT_TAKE_FOCUS &&
                       event.window.event != SDL_WINDOWEVENT_MOVED) {
                // Focus and the pointer crossing the edge leave the pixels as they are.
                window_damaged_ = true;
            }
            if (event.window.event == SDL_WINDOWEVENT_MOVED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                note_placement();
            break;
        case SDL_KEYDOWN:
            handle_key(m, event.key, out);
            break;
        case SDL_TEXTINPUT:
            handle_text(event.text.text, out);
            break;
        case SDL_MOUSEMOTION: {
            HostEvent e;
            e.kind = HostEvent::Kind::mouse_move;
            push_mouse(m, e, event.motion.x, event.motion.y, out);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const Uint8 b = event.button.button;
            if (b != SDL_BUTTON_LEFT && b != SDL_BUTTON_RIGHT && b != SDL_BUTTON_MIDDLE) break;
            HostEvent e;
            e.kind = HostEvent::Kind::mouse_button;
            e.button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2;
            e.down = event.type == SDL_MOUSEBUTTONDOWN;
            chord_.mark(e, event.button.timestamp);
            push_mouse(m, e, event.button.x, event.button.y, out);
            break;
        }
        default:
            break;
    }
}

void SdlHost::take_events(const MachineView& m, std::vector<HostEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handle(m, event, out);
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
    input_asked_ = true;
    take_events(m, arrived);
    present_if_due(m);
    input.events = chord_.ready(std::move(arrived), SDL_GetTicks());
    while (idle && input.events.empty()) {
        // Nothing to do until input arrives, a held button is due, the sound device may pause or,
        // with a change to show, the next frame is due.
        int64_t until = with_audio_rest(change_to_show(m) ? last_present_us_ + frame_us : no_deadline);
        const int held_ms = chord_.due_in_ms(SDL_GetTicks());
        if (held_ms >= 0) until = std::min<int64_t>(until, wall_us() + int64_t{held_ms} * 1000);
        SDL_Event event;
        arrived.clear();
        const bool woken = wait_event(until, &event);
        if (woken) {
            handle(m, event, arrived);
            take_events(m, arrived);
        }
        present_if_due(m);
        input.events = chord_.ready(std::move(arrived), SDL_GetTicks());
        // Only a window event came: the view the game gave still stands, so the wait goes on here.
        if (woken && input.events.empty()) continue;
        break;
    }
    if (idle) input.advance_to_us = wall_us() - origin_us_;
    return input;
}

void SdlHost::time_passed(const MachineView& m) {
    present_if_due(m);
    // Sleeps until the wall clock catches up with the emulated one, waking only to present a change
    // when its frame comes and to answer the window system; input is kept for the next poll.
    for (int64_t lead = emulated_lead_us(m); lead > sleep_threshold_us; lead = emulated_lead_us(m)) {
        int64_t until = wall_us() + lead;
        if (change_to_show(m)) until = std::min(until, last_present_us_ + frame_us);
        until = with_audio_rest(until);
        SDL_Event event;
        if (wait_event(until, &event)) {
            handle(m, event, early_);
            take_events(m, early_);
        }
        present_if_due(m);
    }
}

void SdlHost::speaker_changed(int64_t t_us, bool on, uint16_t divisor) {
    audio().changed(t_us, on, divisor);
}

}  // namespace

std::unique_ptr<Host> create_sdl_host(const DesktopOptions& options, WindowPlacement* placement,
                                      std::string* error) {
    auto host = std::make_unique<SdlHost>(options, placement);
    std::string reason;
    if (!host->start(&reason)) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    return host;
}
