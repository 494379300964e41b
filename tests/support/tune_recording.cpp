/*
 * Checks a WAV recording against the play events of a run. The music strings are read into tones
 * with microsecond offsets, the start of each passage is found in the samples, and then sound and
 * silence are checked sample by sample from there. Pitch is checked apart from that, by counting
 * sign changes. Mismatches are recorded as test failures; those of pitch and of the traced play
 * times do not lower the returned flag.
 */
#include "support/tune_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/devices/speaker_wave.h"
#include "platform/kit/music_string.h"
#include "platform/recording/wav_recorder.h"
#include "support/wav_reader.h"

namespace {

constexpr unsigned kit_timer_clock = 1193280;

struct Tone {
    int64_t begin_us, end_us;  // from the start of its run of strings
    uint16_t divisor;
};

// The strings of one tune played one after another.
struct Passage {
    int64_t first_play_ms = 0;
    std::vector<Tone> tones;
    int64_t length_us = 0;
};

int64_t sample_of(int64_t us) {
    // Adding half a million before the division rounds to the nearest sample. At a rate of 44100,
    // 20 us would be 0.882 of a sample and gives 1382000 / 1000000 = 1.
    return (us * wav_sample_rate + 500'000) / 1'000'000;
}

std::vector<Passage> passages_of(const RunResult& run) {
    std::vector<Passage> passages;
    // One state serves all strings, so what one string sets can carry over into the next, across
    // passages too.
    MusicState state;
    std::string tune;
    for (const TraceRecord* play : run.events("play")) {
        // Index 0 opens a new passage even when the tune is the same, so a tune played twice in a
        // row gives two.
        if (passages.empty() || play->str("tune") != tune || play->num("index") == 0) {
            passages.push_back({play->t, {}, 0});
            tune = play->str("tune");
        }
        Passage& p = passages.back();
        // No time passes between the strings of a tune.
        EXPECT_EQ(play->t, p.first_play_ms + p.length_us / 1000) << play->str("text");
        MusicList list;
        if (read_music_string(play->str("text").c_str(), &state, &list) != MusicRead::ok) continue;
        for (size_t i = 0; i < list.count; ++i) {
            const MusicNote& n = list.notes[i];
            // Durations count in hundredths of a second: a sound of 25 lasts 250,000 us.
            const int64_t sound_us = n.sound * int64_t{10'000};
            // Note 0 makes no tone, but its time still counts below, so that span is later checked
            // as silence.
            if (n.note != 0 && n.sound != 0) {
                // The fraction is dropped: 1193280 / 262 is about 4554.5 and gives the divisor
                // 4554.
                const auto divisor = static_cast<uint16_t>(kit_timer_clock / music_note_hz(n.note));
                p.tones.push_back({p.length_us, p.length_us + sound_us, divisor});
            }
            p.length_us += sound_us + n.gap * int64_t{10'000};
        }
    }
    return passages;
}

void expect_pitch(const std::vector<int16_t>& s, int64_t begin, int64_t end, uint16_t divisor) {
    // Too few samples would remain after trimming both ends to tell a pitch.
    if (end - begin < 8) return;
    int changes = 0;
    for (int64_t i = begin + 2; i < end - 2; ++i)
        changes += (s[i] > 0) != (s[i - 1] > 0);
    const double seconds = static_cast<double>(end - begin - 4) / wav_sample_rate;
    const double want = static_cast<double>(timer_clock_hz) / divisor;
    // A wave changes sign twice a cycle, hence the half. The count can miss part of a cycle at the
    // ends, so one cycle over the span plus 1 Hz is allowed: 11 Hz for a tenth of a second.
    EXPECT_NEAR(changes / 2.0 / seconds, want, 1.0 / seconds + 1.0) << "divisor " << divisor;
}

// The sample at which the passage began: its first tone that starts out of silence (other sounds,
// such as the placement chime, may run straight into the passage) fixes it within the traced
// millisecond.
bool passage_start(const std::vector<int16_t>& s, const Passage& p, int64_t* start) {
    const int64_t traced = sample_of(p.first_play_ms * 1000);
    for (const Tone& t : p.tones) {
        const int64_t at = traced + sample_of(t.begin_us);
        // The trace gives whole milliseconds, so the search covers one millisecond and a sample of
        // rounding on either side.
        for (int64_t i = std::max<int64_t>(at - 1, 0); i <= at + wav_sample_rate / 1000 + 1; ++i) {
            if (i >= static_cast<int64_t>(s.size())) return false;
            if ((i == 0 || s[i - 1] == 0) && s[i] != 0) {
                *start = i - sample_of(t.begin_us);
                return true;
            }
        }
    }
    return false;
}

// Every sample from `begin` to `end` (one either side left out for rounding) sounds or is silent.
bool expect_span(const std::vector<int16_t>& s, int64_t begin, int64_t end, bool sounding) {
    for (int64_t i = begin + 1; i < end - 1; ++i) {
        if (i >= static_cast<int64_t>(s.size()) || (s[i] != 0) != sounding) {
            ADD_FAILURE() << (sounding ? "silence" : "sound") << " at sample " << i << " of " << begin << ".."
                          << end;
            return false;
        }
    }
    return true;
}

}  // namespace

RecordedTunes expect_recorded_tunes(const RunResult& run, const std::string& wav_name) {
    RecordedTunes result;
    const WavData wav = read_wav(run.path(wav_name).string());
    if (!wav.ok) {
        ADD_FAILURE() << "no recording in " << wav_name;
        return result;
    }
    const std::vector<int16_t>& s = wav.samples;
    bool ok = true;
    for (const Passage& p : passages_of(run)) {
        if (p.tones.empty()) continue;
        int64_t start = 0;
        if (!passage_start(s, p, &start)) {
            ADD_FAILURE() << "no tone of the passage at " << p.first_play_ms << " ms starts where it should";
            return result;
        }
        int64_t silent_from = 0;
        for (const Tone& t : p.tones) {
            const int64_t begin = start + sample_of(t.begin_us);
            const int64_t end = start + sample_of(t.end_us);
            // The call stands before `&& ok` so that it runs, and reports, even after an earlier
            // span has failed.
            if (t.begin_us > silent_from)
                ok = expect_span(s, start + sample_of(silent_from), begin, false) && ok;
            ok = expect_span(s, begin, end, true) && ok;
            expect_pitch(s, begin, end, t.divisor);
            silent_from = t.end_us;
        }
        ok = expect_span(s, start + sample_of(silent_from), start + sample_of(p.length_us), false) && ok;
        result.end_us = start * 1'000'000 / wav_sample_rate + p.length_us;
    }
    // Without any passage that has a tone, end_us is still -1 and the result is not ok.
    result.ok = ok && result.end_us >= 0;
    return result;
}
