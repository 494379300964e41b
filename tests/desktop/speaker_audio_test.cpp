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

std::vector<int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

TEST(SpeakerAudioTest, DiskDriverReceivesTheTonesAtTheirEmulatedSpacing) {
    const TempDir dir("speaker_audio");
    const std::string path = (dir / "sound.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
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
    const std::vector<int16_t> s = read_samples(path);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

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

}  // namespace
