#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/button_chord.h"
#include "host/outputs/run_outputs.h"
#include "host/pacer.h"
#include "host/pointer_follow.h"
#include "host/pointer_shape.h"
#include "host/web/frame_pixels.h"

// The page's side: Module.tessaroHost (host/web/page/web_host.mjs). Times go across as doubles,
// since this toolchain passes no 64-bit integers to JavaScript.

EM_JS(double, web_now_ms, (), { return performance.now(); });

// The next input event into fields[0..7] (kind, character, scan, x, y, button, down, and the page's
// time of a button change in milliseconds); 0 when none has arrived. Kinds: 0 key, 1 mouse move,
// 2 mouse button, 3 quit. `first`: the first take of a poll that holds no input back, which tells
// the page whether the game found input waiting.
EM_JS(int, web_take_event, (int* fields, int first),
      { return Module.tessaroHost.takeEvent(HEAP32, fields >> 2, first); });

// Back to the browser until input arrives or `timeout_ms` passed (negative: no timeout).
EM_ASYNC_JS(void, web_wait_for_input, (double timeout_ms),
            { await Module.tessaroHost.waitForInput(timeout_ms); });
// Back to the browser for `ms` milliseconds; input that arrives meanwhile waits in the queue.
EM_ASYNC_JS(void, web_sleep, (double ms), { await Module.tessaroHost.sleep(ms); });
// Back to the browser for one turn of its event loop, so that it paints and takes input.
EM_ASYNC_JS(void, web_yield, (), { await Module.tessaroHost.yieldTurn(); });

EM_JS(void, web_present, (const uint8_t* rgba, int width, int height),
      { Module.tessaroHost.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
// A part of the screen canvas, `width` x `height` pixels at (x, y).
EM_JS(void, web_present_area, (const uint8_t* rgba, int x, int y, int width, int height), {
    Module.tessaroHost.presentArea(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height);
});

EM_JS(void, web_pointer, (int visible, int x, int y, const uint8_t* rgba, int width, int height), {
    Module.tessaroHost.pointer(visible, x, y, HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, web_speaker, (double t_us, int on, int divisor),
      { Module.tessaroHost.speaker(t_us, on, divisor); });

// The outputs: a page file written in the page's file system, DOS text, the end of the run.
EM_JS(void, web_page_printed, (const char* path), { Module.tessaroHost.pagePrinted(UTF8ToString(path)); });
EM_JS(void, web_dos_text, (const char* text), { Module.tessaroHost.dosText(UTF8ToString(text)); });
EM_JS(void, web_run_ended, (int status), { Module.tessaroHost.runEnded(status); });
EM_JS(void, web_puzzle_words, (const char* text), { Module.tessaroHost.puzzleWords(UTF8ToString(text)); });

namespace {

constexpr int64_t frame_us = 1'000'000 / 60;
// Long sleeps are cut into pieces so that the page paints while the game draws slowly.
constexpr int64_t longest_nap_us = 16'000;

// What the canvases show.
struct Shown {
    uint64_t generation = ~uint64_t{0};
    int width = -1, height = -1;
    bool operator==(const Shown&) const = default;
};

class WebHost : public Host {
  public:
    WebHost(const OutputDestinations& destinations, const WindowTitle* title)
        : pacer_(wall_us(), machine_view().now_us), outputs_(destinations), title_(title) {}

    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView& machine) override;
    void speaker_changed(int64_t t_us, bool on, uint16_t divisor) override {
        web_speaker(static_cast<double>(t_us), on ? 1 : 0, divisor);
    }
    // Pages are files the page offers for download; a page has no print queue of its own.
    PrintDelivery page_printed(int port, const PrinterPage& page) override {
        PrintDelivery delivery = outputs_.page_printed(port, page);
        if (delivery.kind == PrintDelivery::Kind::page_file && delivery.failure == PrinterFailure::none)
            web_page_printed(delivery.where.c_str());
        return delivery;
    }
    PrintDelivery port_byte(int port, uint8_t byte) override { return outputs_.port_byte(port, byte); }
    PrintDelivery print_ended(int port) override { return outputs_.print_ended(port); }
    void dos_text(const char* text) override {
        if (text != nullptr) web_dos_text(text);
    }
    void run_ended(int status) override { web_run_ended(status); }

  private:
    static int64_t wall_us() { return static_cast<int64_t>(web_now_ms() * 1000.0); }
    int64_t browser_time_us() const { return pacer_.emulated_at(wall_us()); }
    static Shown wanted(const MachineView& m) {
        return {m.screen_generation, m.screen.width, m.screen.height};
    }
    bool screen_current(const MachineView& m) const { return wanted(m) == shown_; }
    int64_t until_frame_due_us() const {
        return std::max<int64_t>(0, last_present_us_ + frame_us - wall_us());
    }
    void present_if_due(const MachineView& m);
    void present(const MachineView& m);
    void show_pointer(const MachineView& m);
    void yield_if_due();
    void take_events(std::vector<HostEvent>& out);
    std::vector<HostEvent> ready_events(std::vector<HostEvent> arrived);

    Pacer pacer_;  // the emulated clock against the browser's
    int64_t last_present_us_ = -frame_us;
    int64_t last_yield_us_ = 0;
    Shown shown_;
    PointerView pointer_shown_;
    std::vector<uint8_t> sprite_shown_;  // the arrow in its colours as last drawn
    std::vector<uint8_t> rgba_;
    ButtonChord chord_;
    PointerFollow follow_;
    RunOutputs outputs_;
    const WindowTitle* title_;
    std::string title_shown_ = "Tessaro";
};

void WebHost::present_if_due(const MachineView& m) {
    if (title_ != nullptr && title_->text != title_shown_) {
        title_shown_ = title_->text;
        web_puzzle_words(title_shown_.c_str());
    }
    show_pointer(m);
    if (!screen_current(m) && until_frame_due_us() == 0) present(m);
}

// Only the parts that changed are converted and drawn, unless the frame changed as a whole (a new
// mode, palette or page) or its size.
void WebHost::present(const MachineView& m) {
    const FrameChanges changes = take_frame_changes();
    const Shown now = wanted(m);
    if (changes.all || now.width <= 0 || now.width != shown_.width || now.height != shown_.height) {
        frame_rgba(m.screen, &rgba_);
        web_present(rgba_.data(), rgba_.empty() ? 0 : m.screen.width, rgba_.empty() ? 0 : m.screen.height);
    } else {
        std::vector<uint8_t> part;
        for (int i = 0; i < changes.count; ++i) {
            ScreenRect area = changes.rects[i];
            frame_rgba_area(m.screen, &area, &part);
            if (!part.empty()) web_present_area(part.data(), area.x, area.y, area.w, area.h);
        }
    }
    shown_ = now;
    last_present_us_ = wall_us();
}

// The arrow is a layer of its own, moved at once: it costs the page a few hundred pixels.
void WebHost::show_pointer(const MachineView& m) {
    std::vector<uint8_t> sprite;
    pointer_rgba(m.screen, m.pointer.color, &sprite);
    if (m.pointer == pointer_shown_ && sprite == sprite_shown_) return;
    web_pointer(m.pointer.visible ? 1 : 0, m.pointer.x, m.pointer.y, sprite.data(), pointer_shape_width,
                static_cast<int>(pointer_shape.size()));
    pointer_shown_ = m.pointer;
    sprite_shown_ = std::move(sprite);
}

void WebHost::yield_if_due() {
    if (wall_us() - last_yield_us_ < frame_us) return;
    web_yield();
    last_yield_us_ = wall_us();
}

// A poll that finds nothing new while a button waits for its partner has not found the queue empty.
void WebHost::take_events(std::vector<HostEvent>& out) {
    int f[8] = {};
    const bool holding = chord_.due_in_ms(static_cast<uint32_t>(web_now_ms())) >= 0;
    for (int first = holding ? 0 : 1; web_take_event(f, first) != 0; first = 0) {
        HostEvent e;
        e.kind = f[0] == 1   ? HostEvent::Kind::mouse_move
                 : f[0] == 2 ? HostEvent::Kind::mouse_button
                 : f[0] == 3 ? HostEvent::Kind::quit
                             : HostEvent::Kind::key;
        e.character = static_cast<uint8_t>(f[1]);
        e.scan = static_cast<uint8_t>(f[2]);
        e.x = f[3];
        e.y = f[4];
        e.button = f[5];
        e.down = f[6] != 0;
        if (e.kind == HostEvent::Kind::mouse_button) chord_.mark(e, static_cast<uint32_t>(f[7]));
        out.push_back(e);
    }
}

std::vector<HostEvent> WebHost::ready_events(std::vector<HostEvent> arrived) {
    return chord_.ready(std::move(arrived), static_cast<uint32_t>(web_now_ms()));
}

HostInput WebHost::poll(const MachineView& m) {
    HostInput input;
    const bool idle = m.deadline_us == no_deadline;
    std::vector<HostEvent> arrived;
    take_events(arrived);
    follow_.pin_buttons(m, arrived);
    present_if_due(m);
    input.events = ready_events(std::move(arrived));
    if (idle && input.events.empty()) {
        // A change still to show waits for its frame, a held button for its partner's time; then
        // nothing wakes the game but input.
        const int held_ms = chord_.due_in_ms(static_cast<uint32_t>(web_now_ms()));
        if (!screen_current(m)) {
            const double frame_ms = static_cast<double>(until_frame_due_us()) / 1000.0;
            web_wait_for_input(held_ms >= 0 ? std::min<double>(frame_ms, held_ms) : frame_ms);
            present(m);
        } else {
            web_wait_for_input(held_ms);
        }
        take_events(arrived);
        follow_.pin_buttons(m, arrived);
        input.events = ready_events(std::move(arrived));
        last_yield_us_ = wall_us();
    } else {
        yield_if_due();
    }
    if (idle) input.advance_to_us = browser_time_us();
    return input;
}

void WebHost::time_passed(const MachineView& m) {
    present_if_due(m);
    while (pacer_.ahead(m.now_us, wall_us())) {
        const int64_t lead = pacer_.lead_us(m.now_us, wall_us());
        web_sleep(static_cast<double>(std::min(lead, longest_nap_us)) / 1000.0);
        last_yield_us_ = wall_us();
        present_if_due(m);
    }
    yield_if_due();
}

}  // namespace

std::unique_ptr<Host> create_web_host(const OutputDestinations& destinations, const WindowTitle* title) {
    return std::make_unique<WebHost>(destinations, title);
}

void web_start_refused(int status) {
    web_run_ended(status);
}
