// The music-string language of the kit's player: one string read into a list of timed notes and
// pauses. Durations count hundredths of a second.
#pragma once

#include <cstddef>
#include <cstdint>

enum class MusicMode : uint8_t { foreground, background };  // MF, MB

// What the player keeps from one string to the next.
struct MusicState {
    uint8_t octave = 4;           // 0..9
    uint16_t whole_note = 200;    // tempo 120
    uint8_t articulation = 7;     // eighths of a note's time that sound
    uint16_t default_sound = 45;  // a note or pause written without a length
    uint16_t default_gap = 5;
    MusicMode background_mode = MusicMode::foreground;
    bool operator==(const MusicState&) const = default;
};

// One note or pause: `sound` hundredths at its pitch (silent for a pause), then `gap` of silence.
struct MusicNote {
    uint8_t note;  // 1..120; 0: a pause
    uint16_t sound;
    uint16_t gap;
};

inline constexpr size_t music_string_limit = 131;  // characters
inline constexpr size_t music_note_limit = 128;    // notes and pauses
inline constexpr uint8_t highest_note = 120;       // B of octave 9

struct MusicList {
    MusicNote notes[music_note_limit];
    size_t count = 0;
};

enum class MusicRead { ok, no_string, too_long, too_many_notes };

// Reads the NUL-terminated `text` into `out` and updates `state` as the string says. Nothing past
// the terminator, nor past the character limit, is read. A string over either limit is refused
// whole: `state` stays as it was and `out` is empty.
MusicRead read_music_string(const char* text, MusicState* state, MusicList* out);

// The equal-tempered pitch of note 1..120 in whole hertz: note 46 is A at 440 Hz.
unsigned music_note_hz(uint8_t note);
