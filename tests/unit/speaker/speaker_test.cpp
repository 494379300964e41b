/*
 * Drives the emulated PC speaker through the kit's frequency and gate calls and checks the result
 * at three levels: the speaker's state, the changes reported to the host, and the samples written
 * to a WAV recording. Time passes only through delay(), so the sums of the delays give the
 * expected change times and sample positions. A recording has to be open before the first tone and
 * closed before its samples are read. The last two tests leave out the kit and the clock and
 * render SpeakerWave blocks directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/speaker_wave.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/recording/wav_recorder.h"
#include "support/fixture.h"
#include "support/test_host.h"
#include "support/wav_reader.h"

namespace {

constexpr double kit_clock = 1193280.0;

// The pitch the speaker really sounds for a requested frequency: the kit's divisor on the timer.
double sounding_hz(unsigned hz) {
    // The floor repeats the kit's whole-number division: 2000 Hz gives 1193280 / 2000 = 596.64, so
    // divisor 596 and a pitch slightly above the request. `hz` must not be 0; the caller skips
    // silent segments first.
    return timer_clock_hz / std::floor(kit_clock / hz);
}

// The sample nearest to a time.
int64_t nearest_sample_of_ms(int64_t ms) {
    // Adding 500 before dividing by 1000 rounds to the nearest sample instead of down.
    return (ms * wav_sample_rate + 500) / 1000;
}

// Sign changes between two samples, from `begin` up to `end`.
int sign_changes(const std::vector<int16_t>& s, int64_t begin, int64_t end) {
    int changes = 0;
    for (int64_t i = begin + 1; i < end; ++i) {
        // Zero counts as not positive, so a step between silence and the negative half is no
        // change.
        if ((s[i] > 0) != (s[i - 1] > 0)) ++changes;
    }
    return changes;
}

class SpeakerTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        machine_options.speed = DrawSpeed::fast;
    }
};

TEST_F(SpeakerTest, FrequencySetsTheKitsDivisorAndIgnoresLowFrequencies) {
    struct Case {
        unsigned hz;
        uint16_t divisor;  // after setting 440 Hz first
    };
    // 1193280 / 31 is 38492, which would still fit 16 bits, so 31 Hz is refused for being too low,
    // not for overflowing. Above the clock the whole-number quotient is 0, and that divisor is
    // stored.
    const Case cases[] = {
        {32, 37290}, {440, 2712}, {1000, 1193}, {31, 2712}, {0, 2712}, {1193280, 1}, {2000000, 0},
    };
    for (const Case& c : cases) {
        // A refused request leaves the divisor alone, so a known one must be in place: 31 and 0 Hz
        // read back 2712.
        kit_set_frequency(440);
        EXPECT_EQ(kit_set_frequency(c.hz), 0);
        EXPECT_EQ(speaker_state().divisor, c.divisor) << c.hz << " Hz";
    }
}

TEST_F(SpeakerTest, GateFollowsTheSpeakerCall) {
    // Any nonzero argument opens the gate, and closing a closed gate is harmless.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {7, true},
                                          {1, true}, {0, false}, {0, false}};
    for (const auto& [on, gate] : cases) {
        EXPECT_EQ(kit_speaker(on), 0);
        EXPECT_EQ(speaker_state().on, gate) << "kit_speaker(" << on << ")";
    }
    EXPECT_EQ(kit_calibrate(), 0);
}

TEST_F(SpeakerTest, EveryChangeReachesTheHostWithItsEmulatedTime) {
    TestHost host;
    host_install(&host);
    kit_set_frequency(440);
    delay(20);
    kit_speaker(1);
    delay(30);
    kit_set_frequency(20);  // ignored: no change
    kit_speaker(1);         // already on: no change
    kit_set_frequency(1000);
    delay(5);
    kit_speaker(0);
    // Times are in microseconds and add up the delays: 20, then 30, then 5 ms. Setting a frequency
    // with the gate closed is reported too, hence the first entry at 0.
    const std::vector<SpeakerChange> expected = {
        {0, false, 2712}, {20000, true, 2712}, {50000, true, 1193}, {55000, false, 1193}};
    EXPECT_EQ(host.speaker_changes, expected);
}

TEST_F(SpeakerTest, RecordingPlacesEveryToneAndSilenceAtItsSample) {
    const std::string path = temp_path("schedule.wav").string();
    ASSERT_TRUE(wav_recorder_open(path));

    // From 0: 440 Hz for 100 ms, 1000 Hz for 50 ms, 30 ms of silence, the 1000 Hz tone again
    // (a 20 Hz request changes nothing) for 40 ms, then 25 ms of silence; 2000 Hz from 245 ms.
    struct Segment {
        int64_t from_ms, to_ms;
        unsigned hz;  // 0: silence
    };
    // These rows must match the calls below, whose delays add up to 300 ms.
    const Segment segments[] = {{0, 100, 440},    {100, 150, 1000}, {150, 180, 0},
                                {180, 220, 1000}, {220, 245, 0},    {245, 300, 2000}};
    kit_set_frequency(440);
    kit_speaker(1);
    delay(100);
    kit_set_frequency(1000);
    delay(50);
    kit_speaker(0);
    delay(30);
    kit_set_frequency(20);
    kit_speaker(1);
    delay(40);
    kit_speaker(0);
    delay(25);
    kit_set_frequency(2000);
    kit_speaker(1);
    delay(55);
    wav_recorder_close();

    const WavData wav = read_wav(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, static_cast<uint32_t>(wav_sample_rate));
    // The RIFF size leaves out its own 8 bytes of the 44-byte header, and each mono 16-bit sample
    // takes 2 bytes.
    EXPECT_EQ(wav.riff_size, 36 + 2 * wav.samples.size());
    ASSERT_NEAR(static_cast<double>(wav.samples.size()), static_cast<double>(nearest_sample_of_ms(300)), 1.0);

    const std::vector<int16_t>& s = wav.samples;
    const auto size = static_cast<int64_t>(s.size());
    unsigned previous_hz = 0;
    for (const Segment& seg : segments) {
        SCOPED_TRACE(testing::Message() << seg.from_ms << ".." << seg.to_ms << " ms");
        const int64_t begin = nearest_sample_of_ms(seg.from_ms);
        // The recording may be one sample short, so the last segment is cut to what exists.
        const int64_t end = std::min(nearest_sample_of_ms(seg.to_ms), size);
        // A sound that follows silence, or silence that follows a sound, starts within one sample
        // of its time.
        if (seg.from_ms == 0 || (previous_hz == 0) != (seg.hz == 0)) {
            // Starting 3 samples early lets a premature change be caught. A switch from tone to
            // tone, as at 100 ms, has no silent edge to find and skips this search.
            int64_t first = std::max<int64_t>(begin - 3, 0);
            while (first < size && (s[first] != 0) != (seg.hz != 0))
                ++first;
            EXPECT_NEAR(static_cast<double>(first), static_cast<double>(begin), 1.0);
        }
        previous_hz = seg.hz;
        // One sample at either end is left out for rounding. A sounding sample is never 0, so 0
        // alone means silence.
        for (int64_t i = begin + 1; i < end - 1; ++i) {
            ASSERT_EQ(s[i] != 0, seg.hz != 0) << "sample " << i;
        }
        if (seg.hz == 0) continue;
        // A square wave changes sign twice per period.
        const double seconds = static_cast<double>(end - begin - 1) / wav_sample_rate;
        const double measured = sign_changes(s, begin, end) / 2.0 / seconds;
        // Miscounting two sign changes shifts the result by one period, or 1 / seconds: about 20
        // Hz over a 50 ms segment.
        EXPECT_NEAR(measured, sounding_hz(seg.hz), 1.0 / seconds + 1.0);
    }
}

TEST_F(SpeakerTest, RecordingThatNeverSoundsIsSilentAndComplete) {
    const std::string path = temp_path("silent.wav").string();
    ASSERT_TRUE(wav_recorder_open(path));
    // 10 Hz is ignored and the gate stays closed, yet the 123 ms must still be written as zeros.
    kit_set_frequency(10);
    delay(123);
    wav_recorder_close();
    const WavData wav = read_wav(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(wav.ok);
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), static_cast<double>(nearest_sample_of_ms(123)), 1.0);
    for (int16_t sample : wav.samples)
        ASSERT_EQ(sample, 0);
}

// A recording into a pipe (another program's input) cannot go back to its header: it streams, and
// its close is no lost write.
TEST_F(SpeakerTest, RecordingIntoAPipeStreamsAndClosesWhole) {
    const std::string fifo = temp_path("wave.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing waits for a reader, so the read end comes first, non-blocking
    // because no writer exists yet.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(wav_recorder_open(fifo));
    // With the writer connected, reads go back to blocking; otherwise the drain loop could stop at
    // a moment without data.
    fcntl(reader, F_SETFL, 0);
    std::string received;
    // Draining alongside keeps the recorder from stalling on a full pipe. The loop ends when the
    // recorder closes its end, so the join must follow the close, and `received` is read only
    // after the join.
    std::thread drain([&] {
        char chunk[4096];
        for (ssize_t got; (got = read(reader, chunk, sizeof chunk)) > 0;)
            received.append(chunk, static_cast<size_t>(got));
    });
    kit_set_frequency(440);
    kit_speaker(1);
    delay(100);
    EXPECT_TRUE(wav_recorder_close()) << "nothing was lost";
    drain.join();
    close(reader);
    ASSERT_GE(received.size(), 44u);
    EXPECT_EQ(received.substr(0, 4), "RIFF");
    EXPECT_EQ(received.substr(8, 4), "WAVE");
    EXPECT_NEAR(static_cast<double>(received.size() - 44) / 2, static_cast<double>(nearest_sample_of_ms(100)),
                1.0);
}

TEST_F(SpeakerTest, RecorderRefusesAPathItCannotCreate) {
    EXPECT_FALSE(wav_recorder_open(temp_path("no-such-dir/x.wav").string()));
    EXPECT_FALSE(wav_recorder_active());
    kit_speaker(1);  // nothing to record into: must not fail
    EXPECT_TRUE(speaker_state().on);
}

TEST(SpeakerWaveTest, BlockBoundariesDoNotDisturbTheWave) {
    const uint16_t divisors[] = {2712, 1193, 37290, 60};
    for (uint16_t divisor : divisors) {
        SpeakerWave whole(wav_sample_rate), pieces(wav_sample_rate);
        whole.set(true, divisor);
        pieces.set(true, divisor);
        std::vector<int16_t> a(5000), b(5000);
        whole.render(a.data(), a.size());
        // The sizes add up to 5000. Each call must resume the wave where the last one stopped, or
        // the two buffers differ.
        const size_t sizes[] = {1, 7, 64, 333, 1000, 3595};
        size_t at = 0;
        for (size_t n : sizes) {
            pieces.render(b.data() + at, n);
            at += n;
        }
        ASSERT_EQ(at, b.size());
        EXPECT_EQ(a, b) << "divisor " << divisor;
    }
}

TEST(SpeakerWaveTest, InaudibleFrequenciesAreSilent) {
    SpeakerWave wave(wav_sample_rate);
    wave.set(true, 3);  // about 400 kHz
    // Filled with 1 so that a render that wrote nothing would fail.
    std::vector<int16_t> out(100, 1);
    wave.render(out.data(), out.size());
    for (int16_t sample : out)
        EXPECT_EQ(sample, 0);
}

}  // namespace
