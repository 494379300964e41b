// SDL's disk audio driver as the desktop tests use it, the tones in the samples it wrote, and the
// test thread's own pacing by the wall clock.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/speaker_audio.h"
#include "support/temp_dir.h"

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

    // The device took `samples` while open, and stood closed `closed_us` of the time between.
    void device_took(size_t samples, int64_t closed_us) {
        samples_ = samples;
        device_closed_us_ = closed_us;
    }

    // Why the measurement does not count, or "" when it does.
    std::string spoilt() const {
        if (late_us_ > SpeakerAudio::latency_us / 2)
            return "the test thread woke " + std::to_string(late_us_ / 1000) + " ms late";
        if (kept_waiting_us_ > buffer_us) {
            return "the test thread was kept from running " + std::to_string(kept_waiting_us_ / 1000) +
                   " ms after a sleep";
        }
        const int64_t open_us = closed_us_ - opened_us_ - device_closed_us_;
        const double wall_samples = static_cast<double>(open_us) * 44100 / 1e6;
        if (open_us > 0 && static_cast<double>(samples_) < 0.98 * wall_samples) {
            return "the disk driver took " + std::to_string(samples_) + " samples in " +
                   std::to_string(open_us / 1000) + " ms open";
        }
        return "";
    }

  private:
    int64_t start_us_ = SpeakerAudio::wall_us();
    int64_t late_us_ = 0;
    int64_t opened_us_ = 0, closed_us_ = 0;
    size_t samples_ = 0;
    int64_t device_closed_us_ = 0;
    // The longest a wake-up waited for the processor: a machine that keeps a thread waiting longer
    // than one device buffer (512 samples) moves the disk driver's clock by as much.
    int64_t kept_waiting_us_ = 0;
    static constexpr int64_t buffer_us = 512 * 1'000'000 / 44100;
};

// SDL's disk driver writing into a pipe of the test's own for as long as this lives, read as it
// writes. A device that rests is closed and opened again, and the driver starts its output afresh
// at each opening: what it wrote at each opening follows on, the time it stood closed as silence.
class DiskDriver {
  public:
    DiskDriver() : path_((dir_ / "sound.fifo").string()) {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << std::strerror(errno);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        reader_ = std::thread([this] { read_openings(); });
    }
    ~DiskDriver() {
        finish();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskDriver(const DiskDriver&) = delete;
    DiskDriver& operator=(const DiskDriver&) = delete;

    // Once the device is closed: the samples, and for `pacing` how many of them the device took
    // and how long it stood closed between openings.
    std::vector<int16_t> samples(Pacing& pacing) {
        finish();
        pacing.device_took(taken_, closed_us_);
        return samples_;
    }
    // How often the device opened, once `samples` returned.
    int openings() const { return openings_; }

  private:
    void finish() {
        done_ = true;
        if (reader_.joinable()) reader_.join();
    }
    // The device stood closed from `closed_at` (0: it has not been open yet) until now.
    void silence_since(int64_t closed_at) {
        if (closed_at == 0) return;
        const int64_t gap_us = SpeakerAudio::wall_us() - closed_at;
        closed_us_ += gap_us;
        samples_.resize(samples_.size() + static_cast<size_t>(gap_us * 44100 / 1'000'000));
    }
    // The pipe is opened without waiting, so the reader can stop while no device writes; a read of
    // nothing then says no device is open.
    void read_openings() {
        int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        bool writing = false;
        int64_t closed_at = 0;
        char bytes[4096];
        size_t odd = 0;  // a sample's first byte, read without its second
        while (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 2);
            const ssize_t n = read(fd, bytes + odd, sizeof bytes - odd);
            if (n > 0) {
                if (!writing) {
                    silence_since(closed_at);
                    ++openings_;
                }
                writing = true;
                const size_t have = odd + static_cast<size_t>(n);
                for (size_t i = 0; i + 1 < have; i += 2) {
                    samples_.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                            (static_cast<uint8_t>(bytes[i + 1]) << 8)));
                }
                taken_ += have / 2;
                odd = have % 2;
                if (odd) bytes[0] = bytes[have - 1];
            } else if (n == 0 && writing) {
                // The device closed; the pipe is opened again for its next opening.
                writing = false;
                closed_at = SpeakerAudio::wall_us();
                close(fd);
                fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            } else if (n == 0 && done_) {
                silence_since(closed_at);
                break;
            }
        }
        EXPECT_GE(fd, 0) << std::strerror(errno);
        if (fd >= 0) close(fd);
    }

    TempDir dir_{"speaker_audio"};
    std::string path_;
    std::atomic<bool> done_{false};
    std::thread reader_;
    std::vector<int16_t> samples_;
    size_t taken_ = 0;
    int64_t closed_us_ = 0;
    int openings_ = 0;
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
        why = pacing.spoilt();
        if (why.empty()) return samples;
        std::printf("attempt %d: %s; measuring again\n", attempt + 1, why.c_str());
    }
    ADD_FAILURE() << "no attempt of " << attempts << " counted; the last: " << why;
    return {};
}
