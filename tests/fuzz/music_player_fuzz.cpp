// The kit's music player on arbitrary strings, one a line, played one after another on the
// emulated PC as a tune plays them. Whatever they hold, each plays exactly when it reads as a
// string of the language, takes exactly the time its notes and pauses add up to (a background
// string after the one before it has ended), sounds the speaker exactly as long as its notes
// sound, and leaves the speaker off once everything has played.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "host/outputs/delivering_host.h"
#include "platform/devices/clock.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/kit/music_string.h"
#include "platform/platform.h"

namespace {

// Enough strings for background lists to overlap the ones after them, few enough that one input
// stays well under a second.
constexpr int most_strings = 12;
constexpr int64_t us_per_hundredth = 10'000;

// Adds up how long the speaker sounds, from its changes as the host sees them.
class SpeakerHost : public DeliveringHost {
  public:
    SpeakerHost() : DeliveringHost({}) {}
    HostInput poll(const MachineView&) override { return HostInput{{HostEvent::input_end(0)}, 0}; }
    void time_passed(const MachineView&) override {}
    void speaker_changed(int64_t t_us, bool on, uint16_t) override {
        FUZZ_CHECK(t_us >= last_us_, "the speaker changed at %lld us, before %lld us",
                   static_cast<long long>(t_us), static_cast<long long>(last_us_));
        if (on_) sounding_us_ += t_us - last_us_;
        last_us_ = t_us;
        on_ = on;
    }

    bool on() const { return on_; }
    int64_t sounding_us() const { return sounding_us_; }

  private:
    bool on_ = false;
    int64_t last_us_ = 0;
    int64_t sounding_us_ = 0;
};

struct ListTimes {
    int64_t total_us = 0;
    int64_t sounding_us = 0;
};

ListTimes times_of(const MusicList& list) {
    ListTimes times;
    for (size_t i = 0; i < list.count; ++i) {
        const MusicNote& n = list.notes[i];
        times.total_us += (static_cast<int64_t>(n.sound) + n.gap) * us_per_hundredth;
        if (n.note != 0) times.sounding_us += static_cast<int64_t>(n.sound) * us_per_hundredth;
    }
    return times;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform_reset();
    SpeakerHost host;
    host_install(&host);
    // What the player should do, from the strings read with a state of its own.
    MusicState state;
    int64_t background_end_us = 0;
    int64_t expected_sounding_us = 0;
    size_t at = 0;
    for (int strings = 0; at <= size && strings < most_strings; ++strings) {
        const void* line_end = std::memchr(data + at, '\n', size - at);
        const size_t end =
            line_end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(line_end) - data) : size;
        // A heap block of exactly the string's size: a read past its terminator is caught.
        std::vector<char> text(data + at, data + end);
        text.push_back('\0');
        at = end + 1;

        MusicList list;
        const bool reads = read_music_string(text.data(), &state, &list) == MusicRead::ok;
        const ListTimes times = times_of(list);
        const int64_t start_us = std::max(clock_us(), background_end_us);
        const int played = kit_play(text.data());
        FUZZ_CHECK((played == 0) == reads, "kit_play gave %d for a string that %s", played,
                   reads ? "reads" : "is refused");
        if (!reads) {
            // A refused string plays nothing, once the background list before it has ended.
            FUZZ_CHECK(clock_us() == start_us, "a refused string took %lld us",
                       static_cast<long long>(clock_us() - start_us));
            continue;
        }
        expected_sounding_us += times.sounding_us;
        if (state.background_mode == MusicMode::background) {
            FUZZ_CHECK(clock_us() == start_us, "a background string kept the game for %lld us",
                       static_cast<long long>(clock_us() - start_us));
            background_end_us = start_us + times.total_us;
        } else {
            FUZZ_CHECK(clock_us() == start_us + times.total_us, "a foreground string took %lld us, not %lld",
                       static_cast<long long>(clock_us() - start_us), static_cast<long long>(times.total_us));
            FUZZ_CHECK(!host.on(), "the speaker sounds after a foreground string");
        }
    }
    // An empty string waits for the background list and plays nothing.
    const int64_t last_end_us = std::max(clock_us(), background_end_us);
    FUZZ_CHECK(kit_play("") == 0, "the empty string is refused");
    FUZZ_CHECK(clock_us() == last_end_us, "the background list ended at %lld us, not %lld",
               static_cast<long long>(clock_us()), static_cast<long long>(last_end_us));
    FUZZ_CHECK(!host.on(), "the speaker sounds after everything has played");
    FUZZ_CHECK(host.sounding_us() == expected_sounding_us, "the speaker sounded %lld us, the notes %lld us",
               static_cast<long long>(host.sounding_us()), static_cast<long long>(expected_sounding_us));
    host_install(nullptr);
    return 0;
}
