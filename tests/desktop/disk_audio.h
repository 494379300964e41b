// SDL's disk audio driver as the desktop tests use it, the tones in the samples it wrote, and the
// test thread's own pacing by the wall clock.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/sdl/speaker_audio.h"
#include "support/temp_dir.h"

// SDL's disk driver writing to a file of the test's own for as long as this lives; the samples
// it wrote once the device is closed.
class DiskDriver {
  public:
    DiskDriver() : path_((dir_ / "sound.raw").string()) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    ~DiskDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskDriver(const DiskDriver&) = delete;
    DiskDriver& operator=(const DiskDriver&) = delete;

    std::vector<int16_t> samples() const {
        std::ifstream in(path_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> out(bytes.size() / 2);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        }
        return out;
    }

  private:
    TempDir dir_{"speaker_audio"};
    std::string path_;
};

struct Span {
    size_t begin, end;
};

// The runs of samples that are not silence.
inline std::vector<Span> sounding_spans(const std::vector<int16_t>& s) {
    std::vector<Span> out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && s[j] != 0)
            ++j;
        out.push_back({i, j});
        i = j;
    }
    return out;
}

// The test thread handing changes over at their wall times, counted from its start, as the host does
// when the emulated clock follows the wall clock. It keeps how late it woke at worst: a change handed
// over later than half the device's latency lands late through no fault of the code under test.
class Pacing {
  public:
    // Times count from now.
    void start() { start_us_ = SpeakerAudio::wall_us(); }
    // Sleeps until `t_us` after the start, waking every `slice_ms` at most to call `meanwhile`.
    template <class Meanwhile>
    void until(int64_t t_us, Uint32 slice_ms, Meanwhile meanwhile) {
        const int64_t due = start_us_ + t_us;
        for (int64_t now = SpeakerAudio::wall_us(); now < due; now = SpeakerAudio::wall_us()) {
            SDL_Delay(std::clamp(static_cast<Uint32>((due - now) / 1000), Uint32{1}, slice_ms));
            meanwhile();
        }
        late_us_ = std::max(late_us_, SpeakerAudio::wall_us() - due);
    }
    void until(int64_t t_us) {
        until(t_us, UINT32_MAX, [] {});
    }
    int64_t late_us() const { return late_us_; }
    bool on_time() const { return late_us_ <= SpeakerAudio::latency_us / 2; }

  private:
    int64_t start_us_ = SpeakerAudio::wall_us();
    int64_t late_us_ = 0;
};

// What `play(pacing)` recorded, played again while its thread woke too late (a busy machine), a few
// times at most; a failure says so when no attempt kept time.
template <class Play>
std::vector<int16_t> played_on_time(Play play) {
    constexpr int attempts = 5;
    int64_t late_us = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Pacing pacing;
        std::vector<int16_t> samples = play(pacing);
        if (pacing.on_time()) return samples;
        late_us = pacing.late_us();
        std::printf("attempt %d: the test thread woke %lld ms late; measuring again\n", attempt + 1,
                    static_cast<long long>(late_us / 1000));
    }
    ADD_FAILURE() << "the test thread woke up to " << late_us / 1000 << " ms late in each of " << attempts
                  << " attempts";
    return {};
}
