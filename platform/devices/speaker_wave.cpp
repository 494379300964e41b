#include "platform/devices/speaker_wave.h"

namespace {

// Above this the wave is inaudible and would only alias back into the audible range.
constexpr int64_t highest_audible_hz = 20000;

}  // namespace

void SpeakerWave::set(bool on, uint16_t divisor) {
    const int64_t count = divisor == 0 ? 65536 : divisor;
    if (on && !on_) phase_ = 0;  // opening the gate restarts the counter
    if (count != count_) phase_ = phase_ * count / count_;
    on_ = on;
    count_ = count;
}

void SpeakerWave::render(int16_t* out, size_t count) {
    const bool audible = on_ && timer_clock_hz / count_ <= highest_audible_hz;
    for (size_t i = 0; i < count; ++i) {
        if (!audible) {
            out[i] = 0;
            continue;
        }
        out[i] = phase_ < period() / 2 ? amplitude : static_cast<int16_t>(-amplitude);
        phase_ = (phase_ + timer_clock_hz) % period();
    }
}
