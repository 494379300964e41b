// Holds a run's --wav recording to the music strings its trace shows handed to the player: every
// tone starts and ends at the sample the strings' durations give, at the pitch of the kit's divisor,
// and nothing else sounds while a tune plays.
#pragma once

#include <cstdint>
#include <string>

#include "support/headless_run.h"

struct RecordedTunes {
    bool ok = false;
    int64_t end_us = -1;  // emulated time at which the last string handed to the player ended
};

// Reads the strings of all play events in order from the player's power-on state. Each passage of
// strings of one tune starts at its first play event; the recording fixes the microsecond within
// that millisecond, and everything after must fall on its sample.
RecordedTunes expect_recorded_tunes(const RunResult& run, const std::string& wav_name);
