// Keeps the emulated clock in step with the wall clock, for the hosts that show the game to a
// player (the desktop and the web host): the emulated clock read `start_emulated_us` at wall time
// `start_wall_us`, and from then on each emulated microsecond takes one of the wall clock's.
#pragma once

#include <cstdint>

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
