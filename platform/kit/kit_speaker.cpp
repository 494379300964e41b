// The kit's delay calibration and the PC speaker: port 0x61's two gate bits and timer channel 2.
#include <cstdint>

#include "platform/devices/clock.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/recording/wav_recorder.h"

namespace {

SpeakerState speaker;

// The divisor the kit computes from a frequency; its own constant, not the timer's exact clock.
constexpr unsigned kit_timer_clock = 1193280;
constexpr unsigned lowest_frequency = 32;

void speaker_changed() {
    const int64_t now = clock_us();
    if (Host* host = installed_host()) host->speaker_changed(now, speaker.on, speaker.divisor);
    wav_recorder_speaker_changed(now, speaker.on, speaker.divisor);
}

}  // namespace

// The delay runs on the emulated clock, so there is nothing to measure.
int kit_calibrate() {
    return 0;
}

int kit_speaker(int on) {
    const bool gate = on != 0;
    if (gate == speaker.on) return 0;
    speaker.on = gate;
    speaker_changed();
    return 0;
}

int kit_set_frequency(unsigned hz) {
    if (hz < lowest_frequency) return 0;
    // Frequencies above the timer clock give 0, which the timer counts as 65536.
    const auto divisor = static_cast<uint16_t>(kit_timer_clock / hz);
    if (divisor == speaker.divisor) return 0;
    speaker.divisor = divisor;
    speaker_changed();
    return 0;
}

SpeakerState speaker_state() {
    return speaker;
}

void speaker_reset() {
    speaker = SpeakerState{};
}
