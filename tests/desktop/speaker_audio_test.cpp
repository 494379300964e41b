// The speaker through SDL's audio path, written to a file by SDL's "disk" driver.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/sdl/speaker_audio.h"
#include "platform/speaker_wave.h"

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

TEST(SpeakerAudioTest, DiskDriverReceivesTheScheduledTone) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tessaro-audio-" + std::to_string(getpid()) + ".raw"))
            .string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    constexpr uint16_t divisor = 2712;  // the kit's divisor for 440 Hz
    constexpr int64_t tone_us = 300'000;
    {
        SpeakerAudio audio;
        ASSERT_TRUE(audio.open()) << audio.error();
        // Changes arrive as the game makes them, at their emulated time; the disk driver takes
        // samples at the pace of a real device.
        audio.changed(0, false, divisor);
        SDL_Delay(20);
        audio.changed(20'000, true, divisor);
        SDL_Delay(static_cast<Uint32>(tone_us / 1000));
        audio.changed(20'000 + tone_us, false, divisor);
        SDL_Delay(static_cast<Uint32>(SpeakerAudio::latency_us / 1000 + 300));
    }
    const std::vector<int16_t> s = read_samples(path);
    std::filesystem::remove(path);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    size_t first = 0;
    while (first < s.size() && s[first] == 0)
        ++first;
    size_t last = s.size();
    while (last > first && s[last - 1] == 0)
        --last;
    ASSERT_LT(first, s.size()) << "no tone in " << s.size() << " samples";
    // The tone starts no earlier than the latency and lasts as its emulated times say, to the
    // sample.
    EXPECT_GE(first, static_cast<size_t>(SpeakerAudio::latency_us * 44100 / 1'000'000));
    const double expected_samples = tone_us * 44100 / 1e6;
    EXPECT_NEAR(static_cast<double>(last - first), expected_samples, 2.0);
    int changes = 0;
    for (size_t i = first + 1; i < last; ++i) {
        ASSERT_NE(s[i], 0) << "gap in the tone at sample " << i;
        if ((s[i] > 0) != (s[i - 1] > 0)) ++changes;
    }
    const double hz = changes / 2.0 / (static_cast<double>(last - first) / 44100.0);
    EXPECT_NEAR(hz, static_cast<double>(timer_clock_hz) / divisor, 5.0);
}

}  // namespace
