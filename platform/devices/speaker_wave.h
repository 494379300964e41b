// The PC speaker's signal as samples: timer channel 2's square wave while the gate is on,
// silence while it is off. The phase carries over from one block to the next, so block
// boundaries never click.
#pragma once

#include <cstddef>
#include <cstdint>

// The input clock of the PC's timer.
inline constexpr int64_t timer_clock_hz = 1193182;

class SpeakerWave {
  public:
    explicit SpeakerWave(int sample_rate) : rate_(sample_rate) {}

    void set(bool on, uint16_t divisor);
    void render(int16_t* out, size_t count);

    static constexpr int16_t amplitude = 8000;

  private:
    int64_t period() const { return count_ * rate_; }

    int64_t rate_;
    bool on_ = false;
    int64_t count_ = 65536;  // the divisor as the timer counts it
    int64_t phase_ = 0;      // position in the period, in 1 / rate_ timer ticks
};
