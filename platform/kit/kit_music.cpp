// The kit's music player: kit_play in the foreground, or from the timer interrupt in the
// background, every tone and silence on the speaker at its emulated time.
#include <cstdint>

#include "platform/devices/clock.h"
#include "platform/kit/kit.h"
#include "platform/kit/music_string.h"

namespace {

constexpr int64_t us_per_hundredth = 10'000;

// The player state lasts from string to string until the PC is reset.
MusicState player;

// A list played from the timer: each note is its sounding part, then its gap.
struct Background {
    MusicList list;
    size_t part = 0;  // 2 * note index, + 1 for the gap
    bool playing = false;
    int64_t end_us = 0;
};

Background background;

void start_tone(uint8_t note) {
    kit_set_frequency(music_note_hz(note));
    kit_speaker(1);
}

void play_foreground(const MusicList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        const MusicNote& n = list.notes[i];
        if (n.sound > 0) {
            if (n.note != 0) start_tone(n.note);
            delay(n.sound * 10u);
            kit_speaker(0);
        }
        if (n.gap > 0) delay(n.gap * 10u);
    }
}

// Starts the next part of nonzero length at the time it is due, or ends the list.
void background_tick() {
    kit_speaker(0);
    const MusicList& list = background.list;
    for (; background.part < 2 * list.count; ++background.part) {
        const MusicNote& n = list.notes[background.part / 2];
        const bool gap = background.part % 2 == 1;
        const uint16_t length = gap ? n.gap : n.sound;
        if (length == 0) continue;
        if (!gap && n.note != 0) start_tone(n.note);
        ++background.part;
        clock_set_timer(clock_us() + length * us_per_hundredth, background_tick);
        return;
    }
    background.playing = false;
}

void play_background(const MusicList& list) {
    int64_t total = 0;
    for (size_t i = 0; i < list.count; ++i)
        total += static_cast<int64_t>(list.notes[i].sound) + list.notes[i].gap;
    background.list = list;
    background.part = 0;
    background.playing = true;
    background.end_us = clock_us() + total * us_per_hundredth;
    background_tick();
}

}  // namespace

int kit_play(const char* text) {
    if (background.playing) delay_until(background.end_us);
    MusicList list;
    if (read_music_string(text, &player, &list) != MusicRead::ok) return 1;
    if (player.background_mode == MusicMode::background)
        play_background(list);
    else
        play_foreground(list);
    return 0;
}

void music_reset() {
    player = MusicState{};
    background = Background{};
}
