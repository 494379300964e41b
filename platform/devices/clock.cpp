#include "platform/devices/clock.h"

#include <algorithm>
#include <cstdint>

#include "platform/machine.h"

namespace {

// Drawing costs of a PC of the period. A 4 x 4 board's minimum scramble is 32 swaps of two getimage
// and two putimage calls on 160 x 84 pixels: 128 calls and about 1.72 million pixels, so about 0.95 s.
// A GRF picture's outline is tens of thousands of putpixel calls and its fills cover the 640 x 339
// drawing area about once: 30,000 to 50,000 calls give 1.0 to 1.6 s.
constexpr int64_t draw_call_ns = 30'000;
constexpr int64_t draw_pixel_ns = 550;

constexpr long max_pixels_per_call = 1L << 30;

// The host hears of passing time at most once per emulated millisecond.
constexpr int64_t notify_step_ns = 1'000'000;

struct Clock {
    int64_t now_ns = 0;
    int64_t last_poll_ns = 0;
    int64_t last_notify_ns = 0;
    bool worked_since_poll = false;  // the game is busy even when its work costs no time
    int64_t timer_ns = 0;
    void (*timer_handler)() = nullptr;
};

Clock emulated;
ClockTick tick = nullptr;

int64_t ns_of_us(int64_t us) {
    return std::clamp<int64_t>(us, 0, INT64_MAX / 1000) * 1000;
}

// Time moves on to `target_ns`, stopping at the timer on the way.
void advance_to(int64_t target_ns) {
    while (emulated.timer_handler != nullptr && emulated.timer_ns <= target_ns) {
        void (*handler)() = emulated.timer_handler;
        emulated.timer_handler = nullptr;
        emulated.now_ns = std::max(emulated.now_ns, emulated.timer_ns);
        handler();
    }
    emulated.now_ns = std::max(emulated.now_ns, target_ns);
}

void time_advanced() {
    if (emulated.now_ns - emulated.last_notify_ns < notify_step_ns) return;
    emulated.last_notify_ns = emulated.now_ns;
    if (tick != nullptr) tick();
}

}  // namespace

int64_t clock_us() {
    return emulated.now_ns / 1000;
}
int64_t clock_ms() {
    return emulated.now_ns / 1'000'000;
}

void delay(unsigned ms) {
    advance_to(emulated.now_ns + static_cast<int64_t>(ms) * 1'000'000);
    time_advanced();
}

void delay_until(int64_t us) {
    const int64_t target = ns_of_us(us);
    if (target <= emulated.now_ns) return;
    advance_to(target);
    time_advanced();
}

void clock_set_timer(int64_t at_us, void (*handler)()) {
    emulated.timer_ns = ns_of_us(at_us);
    emulated.timer_handler = handler;
}

void clock_charge_draw(long pixels) {
    clock_note_work();
    if (machine_options.speed == DrawSpeed::fast) return;
    // No operation touches more than a few screens' worth; the bound keeps the sum in range.
    pixels = std::clamp(pixels, 0L, max_pixels_per_call);
    advance_to(emulated.now_ns + draw_call_ns + static_cast<int64_t>(pixels) * draw_pixel_ns);
    time_advanced();
}

void clock_advance_to(int64_t us) {
    const int64_t target = ns_of_us(us);
    if (target > emulated.now_ns) advance_to(target);
}

void clock_note_work() {
    emulated.worked_since_poll = true;
}

bool clock_idle_since_last_poll() {
    return emulated.now_ns == emulated.last_poll_ns && !emulated.worked_since_poll;
}

void clock_mark_poll() {
    emulated.last_poll_ns = emulated.now_ns;
    emulated.worked_since_poll = false;
}

void clock_set_tick(ClockTick handler) {
    tick = handler;
}

void clock_reset() {
    emulated = Clock{};
}
