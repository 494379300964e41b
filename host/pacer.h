// Keeps the emulated clock in step with the wall clock, for the hosts that show the game to a
// player (the desktop and the web host): the emulated clock read `start_emulated_us` at wall time
// `start_wall_us`, and from then on each emulated microsecond takes one of the wall clock's.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

// The steady clock in microseconds: the program's start and the window's opening are read on it.
inline int64_t steady_clock_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When the process started, on the steady clock: now less the processor time it has used, which
// until main is all of its life (loading and linking take the processor throughout).
inline int64_t program_start_us() {
    timespec used{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return steady_clock_us();
    return steady_clock_us() - (int64_t{used.tv_sec} * 1'000'000 + used.tv_nsec / 1000);
}

class Pacer {
  public:
    // The emulated clock may run this far ahead of the wall clock before the host sleeps.
    static constexpr int64_t sleep_threshold_us = 2'000;

    Pacer(int64_t start_wall_us, int64_t start_emulated_us) : origin_us_(start_wall_us - start_emulated_us) {}

    // The emulated time the wall clock stands for: where an idle game may advance to.
    int64_t emulated_at(int64_t wall_us) const { return wall_us - origin_us_; }
    // How far the emulated clock is ahead of the wall clock (negative: behind).
    int64_t lead_us(int64_t emulated_us, int64_t wall_us) const { return emulated_us - emulated_at(wall_us); }
    // The host should sleep off the lead before the game goes on.
    bool ahead(int64_t emulated_us, int64_t wall_us) const {
        return lead_us(emulated_us, wall_us) > sleep_threshold_us;
    }

  private:
    int64_t origin_us_;  // wall time at which the emulated clock read 0
};

// How much of the time since the program started (`program_started_us`, 0 when not known) counts as
// time the PC already ran when its window opens at `now_us`: enough for the first screen's clear,
// and far below the title tune's first note, which keeps its pace.
constexpr int64_t most_opening_credit_us = 40'000;
inline int64_t opening_credit_us(int64_t program_started_us, int64_t now_us) {
    if (program_started_us <= 0) return 0;
    return std::clamp<int64_t>(now_us - program_started_us, 0, most_opening_credit_us);
}
