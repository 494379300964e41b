// The one emulated clock that drives every duration: delays, music and the cost of drawing.
#pragma once

#include <cstdint>

int64_t clock_us();  // emulated microseconds since the PC started
int64_t clock_ms();

// The calibrated millisecond delay. Emulated time passes; a real host keeps in step with it.
void delay(unsigned ms);
// The same delay, up to emulated microsecond `us`; nothing when that time has passed.
void delay_until(int64_t us);

// The timer interrupt: `handler` runs once, with the clock reading exactly `at_us`, from inside
// whatever delay, drawing or wait carries the clock past that time. It may set the timer again but
// must not let time pass. Setting it replaces the timer set before; a reset of the clock clears it.
void clock_set_timer(int64_t at_us, void (*handler)());

// Drawing cost: each graphics operation charges a fixed cost plus one per pixel it touches,
// calibrated to a PC of the period. Nothing is charged with DrawSpeed::fast.
void clock_charge_draw(long pixels);

// Platform side: let time pass without a delay (a headless host's `wait`, a real host catching
// up with the wall clock).
void clock_advance_to(int64_t us);
// Called at most once per emulated millisecond while time passes, as a timer interrupt would be: the
// platform's link to the host sets it. nullptr: nobody listens.
using ClockTick = void (*)();
void clock_set_tick(ClockTick handler);
// The game did work that took no emulated time (drawing at full speed, drawing a random number):
// whatever loop it is in is busy, and its next poll must not wait.
void clock_note_work();
// True when no emulated time has passed and the game did no work since the last input poll: the
// game is in a pure wait loop.
bool clock_idle_since_last_poll();
void clock_mark_poll();
// Time back to 0; the tick stays.
void clock_reset();
