// The speaker through SDL's audio path, written to a file by SDL's "disk" driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/sdl/speaker_audio.h"
#include "platform/devices/speaker_wave.h"
#include "support/temp_dir.h"

namespace {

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

TEST(SpeakerAudioTest, DiskDriverReceivesTheTonesAtTheirEmulatedSpacing) {
    const DiskDriver disk;
    // A tune as the game plays it: 440 Hz, a rest, 880 Hz going straight over into 660 Hz.
    struct Step {
        int64_t t_us;
        bool on;
        uint16_t divisor;  // the kit's divisor of the tone
    };
    const Step steps[] = {{0, false, 2712},      {20'000, true, 2712},  {170'000, false, 2712},
                          {230'000, true, 1356}, {330'000, true, 1808}, {420'000, false, 1808}};
    {
        SpeakerAudio audio;
        ASSERT_TRUE(audio.open()) << audio.error();
        // Each change arrives at its emulated time, as the clock follows the wall clock; the disk
        // driver takes samples at the pace of a real device.
        const Uint64 start = SDL_GetTicks64();
        for (const Step& step : steps) {
            const Uint64 due = start + static_cast<Uint64>(step.t_us / 1000);
            const Uint64 now = SDL_GetTicks64();
            if (due > now) SDL_Delay(static_cast<Uint32>(due - now));
            audio.changed(step.t_us, step.on, step.divisor);
        }
        SDL_Delay(static_cast<Uint32>(SpeakerAudio::latency_us / 1000 + 300));
    }
    const std::vector<int16_t> s = disk.samples();

    size_t first = 0;
    while (first < s.size() && s[first] == 0)
        ++first;
    ASSERT_LT(first, s.size()) << "no tone in " << s.size() << " samples";
    EXPECT_GE(first, static_cast<size_t>(SpeakerAudio::latency_us * 44100 / 1'000'000));
    // Sample of an emulated time, counted from the first tone's start.
    auto at = [&](int64_t t_us) { return first + static_cast<size_t>((t_us - 20'000) * 44100 / 1'000'000); };
    ASSERT_GT(s.size(), at(420'000) + 100);
    struct Segment {
        int64_t from_us, to_us;
        uint16_t divisor;  // 0: silence
    };
    const Segment segments[] = {{20'000, 170'000, 2712},
                                {170'000, 230'000, 0},
                                {230'000, 330'000, 1356},
                                {330'000, 420'000, 1808},
                                {420'000, 470'000, 0}};
    for (const Segment& seg : segments) {
        SCOPED_TRACE(testing::Message() << seg.from_us / 1000 << ".." << seg.to_us / 1000 << " ms");
        const size_t begin = at(seg.from_us), end = at(seg.to_us);
        // Every change lands on its sample, give or take one for rounding.
        for (size_t i = begin + 1; i + 1 < end; ++i)
            ASSERT_EQ(s[i] != 0, seg.divisor != 0) << "sample " << i;
        if (seg.divisor == 0) continue;
        int changes = 0;
        for (size_t i = begin + 1; i < end; ++i)
            changes += (s[i] > 0) != (s[i - 1] > 0);
        const double seconds = static_cast<double>(end - begin) / 44100.0;
        EXPECT_NEAR(changes / 2.0 / seconds, static_cast<double>(timer_clock_hz) / seg.divisor,
                    1.0 / seconds + 2.0);
    }
}

// A device whose clock runs apart from the wall clock (SDL's disk driver runs some per cent fast)
// must not cut or stretch a run of tones: what it gains is taken up in the silences between runs.
TEST(SpeakerAudioTest, RunsOfTonesKeepTheirLengthsWhileTheSilencesTakeUpTheDrift) {
    const DiskDriver disk;
    // Runs of eight legato tones of 50 ms, each followed by 30 ms of silence, for about four seconds.
    constexpr int64_t tone_us = 50'000, rest_us = 30'000, runs = 10;
    {
        SpeakerAudio audio;
        ASSERT_TRUE(audio.open()) << audio.error();
        SDL_Delay(300);  // past the device's start
        const Uint64 start = SDL_GetTicks64();
        auto at = [&](int64_t t_us) {
            const Uint64 due = start + static_cast<Uint64>(t_us / 1000);
            const Uint64 now = SDL_GetTicks64();
            if (due > now) SDL_Delay(static_cast<Uint32>(due - now));
        };
        int64_t t = 0;
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < 8; ++k) {
                at(t);
                const uint16_t divisor = k % 2 == 0 ? 2712 : 1808;
                audio.changed(t, false, divisor);
                audio.changed(t, true, divisor);
                t += tone_us;
            }
            at(t);
            audio.changed(t, false, 1808);
            t += rest_us;
        }
        SDL_Delay(static_cast<Uint32>(SpeakerAudio::latency_us / 1000 + 300));
    }
    const std::vector<int16_t> s = disk.samples();

    struct Span {
        size_t begin, end;
    };
    std::vector<Span> sounding;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && s[j] != 0)
            ++j;
        sounding.push_back({i, j});
        i = j;
    }
    ASSERT_EQ(sounding.size(), static_cast<size_t>(runs));
    const auto run_samples = static_cast<size_t>(8 * tone_us * 44100 / 1'000'000);
    const auto rest_samples = static_cast<size_t>(rest_us * 44100 / 1'000'000);
    for (size_t r = 0; r < sounding.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "run " << r);
        EXPECT_NEAR(static_cast<double>(sounding[r].end - sounding[r].begin),
                    static_cast<double>(run_samples), 1.0);
        if (r == 0) continue;
        const size_t rest = sounding[r].begin - sounding[r - 1].end;
        EXPECT_GE(rest + 1, rest_samples / 2);
        EXPECT_LE(rest, rest_samples + static_cast<size_t>(SpeakerAudio::latency_us * 44100 / 1'000'000));
    }
}

}  // namespace
