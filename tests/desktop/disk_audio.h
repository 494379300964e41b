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
// when the emulated clock follows the wall clock, and what a busy machine did to the measurement. A
// change handed over later than half the device's latency lands late through no fault of the code
// under test. So does every change once the disk driver, a thread that sleeps a buffer's time between
// buffers, was starved into running slower than the wall clock, or was likely held up (the test's own
// thread was): a sound device's clock does not fall behind by per cents or stop for a buffer's time
// (an idle disk driver runs a few per cent fast).
class Pacing {
  public:
    // Times count from now.
    void start() { start_us_ = SpeakerAudio::wall_us(); }
    // Sleeps until `t_us` after the start, waking every `slice_ms` at most to call `meanwhile`.
    template <class Meanwhile>
    void until(int64_t t_us, Uint32 slice_ms, Meanwhile meanwhile) {
        const int64_t due = start_us_ + t_us;
        for (int64_t now = SpeakerAudio::wall_us(); now < due; now = SpeakerAudio::wall_us()) {
            const Uint32 ms = std::clamp(static_cast<Uint32>((due - now) / 1000), Uint32{1}, slice_ms);
            SDL_Delay(ms);
            kept_waiting_us_ = std::max(kept_waiting_us_, SpeakerAudio::wall_us() - now - int64_t{ms} * 1000);
            meanwhile();
        }
        late_us_ = std::max(late_us_, SpeakerAudio::wall_us() - due);
    }
    void until(int64_t t_us) {
        until(t_us, UINT32_MAX, [] {});
    }
    // The device was opened, and closed: the samples it took between are its pace.
    void opened() { opened_us_ = SpeakerAudio::wall_us(); }
    void closed() { closed_us_ = SpeakerAudio::wall_us(); }

    // Why the measurement taken with `samples` does not count, or "" when it does.
    std::string spoilt(size_t samples) const {
        if (late_us_ > SpeakerAudio::latency_us / 2)
            return "the test thread woke " + std::to_string(late_us_ / 1000) + " ms late";
        if (kept_waiting_us_ > buffer_us) {
            return "the test thread was kept from running " + std::to_string(kept_waiting_us_ / 1000) +
                   " ms after a sleep";
        }
        const double wall_samples = static_cast<double>(closed_us_ - opened_us_) * 44100 / 1e6;
        if (closed_us_ > opened_us_ && static_cast<double>(samples) < 0.98 * wall_samples) {
            return "the disk driver took " + std::to_string(samples) + " samples in " +
                   std::to_string((closed_us_ - opened_us_) / 1000) + " ms";
        }
        return "";
    }

  private:
    int64_t start_us_ = SpeakerAudio::wall_us();
    int64_t late_us_ = 0;
    int64_t opened_us_ = 0, closed_us_ = 0;
    // The longest a wake-up waited for the processor: a machine that keeps a thread waiting longer
    // than one device buffer (512 samples) moves the disk driver's clock by as much.
    int64_t kept_waiting_us_ = 0;
    static constexpr int64_t buffer_us = 512 * 1'000'000 / 44100;
};

// What `play(pacing)` recorded, played again while the busy machine spoilt the measurement, a few
// times at most; a failure says so when no attempt counted.
template <class Play>
std::vector<int16_t> played_on_time(Play play) {
    constexpr int attempts = 5;
    std::string why;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Pacing pacing;
        std::vector<int16_t> samples = play(pacing);
        why = pacing.spoilt(samples.size());
        if (why.empty()) return samples;
        std::printf("attempt %d: %s; measuring again\n", attempt + 1, why.c_str());
    }
    ADD_FAILURE() << "no attempt of " << attempts << " counted; the last: " << why;
    return {};
}
