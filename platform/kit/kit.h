// The picture-and-sound kit: calibrated delay and the PC speaker. Every operation returns 0 for
// success.
#pragma once

#include <cstdint>

int kit_calibrate();
// 1: speaker driven by timer channel 2 (port 0x61 bits 0 and 1 set); 0: both bits cleared.
int kit_speaker(int on);
// Timer channel 2 square wave of divisor 1193280 / hz; below 32 Hz nothing changes.
int kit_set_frequency(unsigned hz);

// Platform side: the speaker as the hosts and the WAV recorder see it.
struct SpeakerState {
    bool on = false;
    uint16_t divisor = 0;  // 0 counts as 65536, as the timer counts it
};
SpeakerState speaker_state();
void speaker_reset();
