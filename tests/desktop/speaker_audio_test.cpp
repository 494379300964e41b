// The speaker through SDL's audio path, written to a file by SDL's "disk" driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "disk_audio.h"
#include "host/sdl/speaker_audio.h"
#include "platform/devices/speaker_wave.h"

namespace {

TEST(SpeakerAudioTest, DiskDriverReceivesTheTonesAtTheirEmulatedSpacing) {
    // A tune as the game plays it: 440 Hz, a rest, 880 Hz going straight over into 660 Hz.
    struct Step {
        int64_t t_us;
        bool on;
        uint16_t divisor;  // the kit's divisor of the tone
    };
    const Step steps[] = {{0, false, 2712},      {20'000, true, 2712},  {170'000, false, 2712},
                          {230'000, true, 1356}, {330'000, true, 1808}, {420'000, false, 1808}};
    const std::vector<int16_t> s = played_on_time([&](Pacing& pacing) {
        DiskDriver disk;
        {
            SpeakerAudio audio;
            pacing.opened();
            EXPECT_TRUE(audio.open()) << audio.error();
            // Each change arrives at its emulated time, as the clock follows the wall clock; the disk
            // driver takes samples at the pace of a real device.
            pacing.start();
            for (const Step& step : steps) {
                pacing.until(step.t_us);
                audio.changed(step.t_us, step.on, step.divisor);
            }
            SDL_Delay(static_cast<Uint32>(SpeakerAudio::latency_us / 1000 + 300));
        }
        pacing.closed();
        return disk.samples(pacing);
    });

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
    // Runs of eight legato tones of 50 ms, each followed by 30 ms of silence, for about four seconds.
    constexpr int64_t tone_us = 50'000, rest_us = 30'000, runs = 10;
    const std::vector<int16_t> s = played_on_time([&](Pacing& pacing) {
        DiskDriver disk;
        {
            SpeakerAudio audio;
            pacing.opened();
            EXPECT_TRUE(audio.open()) << audio.error();
            SDL_Delay(300);  // past the device's start
            pacing.start();
            int64_t t = 0;
            for (int run = 0; run < runs; ++run) {
                for (int k = 0; k < 8; ++k) {
                    pacing.until(t);
                    const uint16_t divisor = k % 2 == 0 ? 2712 : 1808;
                    audio.changed(t, false, divisor);
                    audio.changed(t, true, divisor);
                    t += tone_us;
                }
                pacing.until(t);
                audio.changed(t, false, 1808);
                t += rest_us;
            }
            SDL_Delay(static_cast<Uint32>(SpeakerAudio::latency_us / 1000 + 300));
        }
        pacing.closed();
        return disk.samples(pacing);
    });

    const std::vector<Span> sounding = sounding_spans(s);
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

// A tune, a silence long enough for the device to close, the tune again and a silence, as the host
// plays them: each change at its emulated time, the device asked to rest as the host's waits do.
// The samples the disk driver took, whether the device rested at both silences, and how often the
// driver saw it open.
std::vector<int16_t> play_tune_twice(bool pauses, Pacing& pacing, int* pauses_seen, int* openings) {
    DiskDriver disk;
    struct Step {
        int64_t t_us;
        bool on;
        uint16_t divisor;
    };
    const Step tune[] = {{0, true, 2712},
                         {80'000, true, 2031},
                         {160'000, false, 2031},
                         {200'000, true, 1356},
                         {280'000, false, 1356}};
    constexpr int64_t again_us = 280'000 + SpeakerAudio::rest_after_us + 300'000;
    *pauses_seen = 0;
    {
        SpeakerAudio audio(pauses);
        pacing.opened();
        EXPECT_TRUE(audio.open()) << audio.error();
        SDL_Delay(200);  // past the device's start
        pacing.start();
        // Every 20 ms at most, a chance for the device to rest.
        auto wait_until = [&](int64_t t_us) {
            pacing.until(t_us, 20, [&] {
                const bool was_paused = audio.resting();
                audio.rest_if_due();
                *pauses_seen += audio.resting() && !was_paused;
            });
        };
        for (int64_t offset : {int64_t{0}, again_us}) {
            for (const Step& step : tune) {
                wait_until(offset + step.t_us);
                audio.changed(offset + step.t_us, step.on, step.divisor);
            }
        }
        wait_until(2 * again_us);
    }
    pacing.closed();
    std::vector<int16_t> samples = disk.samples(pacing);
    *openings = disk.openings();
    return samples;
}

// Closing the device in the silences changes no tone: the tones of a tune, played twice with a long
// silence between, are the same samples with pauses as without, and the silences keep their
// lengths to within the device's buffer.
TEST(SpeakerAudioTest, PausesInTheSilencesLeaveEveryToneAsItWas) {
    int paused_plain = 0, paused = 0, opened_plain = 0, opened = 0;
    const std::vector<int16_t> plain = played_on_time(
        [&](Pacing& pacing) { return play_tune_twice(false, pacing, &paused_plain, &opened_plain); });
    const std::vector<int16_t> rested =
        played_on_time([&](Pacing& pacing) { return play_tune_twice(true, pacing, &paused, &opened); });
    EXPECT_EQ(paused_plain, 0);
    EXPECT_EQ(paused, 2);
    // A resting device is closed, not left running: the second tune opens it again.
    EXPECT_EQ(opened_plain, 1);
    EXPECT_EQ(opened, 2);
    const std::vector<Span> a = sounding_spans(plain), b = sounding_spans(rested);
    ASSERT_EQ(a.size(), 4u);  // each tune: a legato pair of tones, a rest, a tone
    ASSERT_EQ(b.size(), a.size());
    constexpr size_t buffer = 1024;  // two device buffers of wall-clock jitter
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tone " << i);
        ASSERT_TRUE(std::equal(plain.begin() + static_cast<std::ptrdiff_t>(a[i].begin),
                               plain.begin() + static_cast<std::ptrdiff_t>(a[i].end),
                               rested.begin() + static_cast<std::ptrdiff_t>(b[i].begin),
                               rested.begin() + static_cast<std::ptrdiff_t>(b[i].end)));
        if (i == 0) continue;
        const auto gap_a = static_cast<double>(a[i].begin - a[i - 1].end);
        const auto gap_b = static_cast<double>(b[i].begin - b[i - 1].end);
        EXPECT_NEAR(gap_b, gap_a, static_cast<double>(buffer));
    }
}

// A device that cannot be opened again after its rest leaves the speaker silent, said once, however
// many changes follow; nothing waits for it to rest again.
TEST(SpeakerAudioTest, ADeviceThatFailsToReopenLeavesTheSpeakerSilentWithOneMessage) {
    DiskDriver disk;
    Pacing pacing;
    SpeakerAudio audio;
    ASSERT_TRUE(audio.open()) << audio.error();
    pacing.start();
    audio.changed(0, true, 2712);
    audio.changed(50'000, false, 2712);
    const int64_t quiet_us = 50'000 + SpeakerAudio::latency_us + SpeakerAudio::rest_after_us;
    pacing.until(quiet_us + 100'000, 20, [&] { audio.rest_if_due(); });
    ASSERT_TRUE(audio.resting());
    // The driver's output is a file in a folder that does not exist: it cannot open.
    setenv("SDL_DISKAUDIOFILE", "no such folder/sound.raw", 1);
    testing::internal::CaptureStderr();
    for (int64_t t = quiet_us + 100'000; t < quiet_us + 400'000; t += 50'000)
        audio.changed(t, t % 100'000 == 0, 2712);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.open());
    EXPECT_FALSE(audio.resting());
    EXPECT_EQ(audio.rest_due_us(), -1);
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;
    EXPECT_EQ(said.find("no sound device"), said.rfind("no sound device")) << said;
}

}  // namespace
