// The desktop host playing the speaker through SDL's disk driver, with the emulated PC playing a
// tune itself: the device's samples must hold every tone of the tune's --wav recording, also after
// the silence in which the device was closed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "disk_audio.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/speaker_audio.h"
#include "platform/devices/clock.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/recording/wav_recorder.h"
#include "support/fixture.h"
#include "support/wav_reader.h"

namespace {

class HostSoundTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        // The window is not looked at: SDL's driver that draws nowhere, asked for by name.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);  // no desktop session to talk to
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        TessaroTest::TearDown();
    }
};

TEST_F(HostSoundTest, TheDeviceSoundsTheTunesOfTheWavRecordingAcrossItsPause) {
    const std::string wav_path = temp_path("tune.wav").string();
    int openings = 0;
    const std::vector<int16_t> played = played_on_time([&](Pacing& pacing) {
        reset_everything();
        DiskDriver disk;
        EXPECT_TRUE(wav_recorder_open(wav_path));
        {
            std::string error;
            WindowPlacement placement;
            std::unique_ptr<Host> host = create_sdl_host(DesktopOptions{}, &placement, &error);
            EXPECT_TRUE(host) << error;
            if (!host) return std::vector<int16_t>{};
            host_install(host.get());
            // The device opens at the first sound. Each note of the normal articulation ends in a
            // rest, so every note sounds on its own.
            pacing.opened();
            const char* tune = "MFT200O4L16CEG>C<GE";
            EXPECT_EQ(kit_play(tune), 0);
            // Longer than the silence after which the device closes.
            delay(static_cast<unsigned>(SpeakerAudio::rest_after_us / 1000 + 400));
            EXPECT_EQ(kit_play(tune), 0);
            delay(static_cast<unsigned>(SpeakerAudio::latency_us / 1000 + 200));
            wav_recorder_close();
            host_install(nullptr);
        }
        pacing.closed();
        std::vector<int16_t> samples = disk.samples(pacing);
        openings = disk.openings();
        return samples;
    });
    EXPECT_EQ(openings, 2);  // closed in the silence, opened again by the second tune
    const WavData wav = read_wav(wav_path);
    ASSERT_TRUE(wav.ok);
    const std::vector<Span> recorded = sounding_spans(wav.samples), sounded = sounding_spans(played);
    ASSERT_EQ(recorded.size(), 12u);
    ASSERT_EQ(sounded.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i);
        const Span& r = recorded[i];
        const Span& s = sounded[i];
        // The tone's length, to the sample its rounding may move; the same wave from its start.
        const size_t length = std::min(r.end - r.begin, s.end - s.begin);
        EXPECT_LE(std::max(r.end - r.begin, s.end - s.begin) - length, 1u);
        EXPECT_TRUE(std::equal(wav.samples.begin() + static_cast<std::ptrdiff_t>(r.begin),
                               wav.samples.begin() + static_cast<std::ptrdiff_t>(r.begin + length),
                               played.begin() + static_cast<std::ptrdiff_t>(s.begin)));
    }
}

}  // namespace
