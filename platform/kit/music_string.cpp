/*
 * Turns a music string into timed notes and pauses. read_music_string measures the text and hands
 * a copy of the player's state to Reader, which walks the characters once: notes and pauses are
 * appended to the list, marks and digits alter the one appended last, and commands change the
 * octave, tempo or defaults that later notes use. The changed state goes back to the caller when
 * the whole string has fitted the list, so the next string carries on from it. music_note_hz
 * stands apart and turns a note number into a pitch.
 */
#include "platform/kit/music_string.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A dot on a dot keeps lengthening; the kit's 16-bit counts stop at their top.
constexpr unsigned longest_part = 0xFFFF;
constexpr unsigned largest_number = 0xFFFF;

constexpr uint8_t highest_octave = 9;
constexpr unsigned shortest_length = 1, longest_length = 64;
constexpr unsigned slowest_tempo = 30, fastest_tempo = 255;

// Semitones above C, plus one, of A to G: note number = 12 * octave + this.
constexpr std::array<uint8_t, 7> letter_steps = {10, 12, 1, 3, 5, 6, 8};

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

class Reader {
  public:
    Reader(const char* text, size_t length, MusicState& state, MusicList& out)
        : text_(text), length_(length), state_(state), out_(out) {}

    // False when the string holds more notes and pauses than the list takes.
    bool read() {
        while (!at_end()) {
            const char c = upper(text_[pos_++]);
            if (c >= 'A' && c <= 'G') {
                // A in octave 4 is 12 * 4 + 10 = 58; B in octave 9 gives 120, the top of the
                // range.
                const auto note = static_cast<unsigned>(12 * state_.octave + letter_steps[c - 'A']);
                if (!add(note, state_.default_sound, state_.default_gap)) return false;
            } else if (c == 'P') {
                if (!add(0, state_.default_sound, 0)) return false;
            } else if (c == '#' || c == '+') {
                // A pause is note 0 and must be passed by, or a sharp would turn it into note 1.
                if (last_ != nullptr && last_->note != 0 && last_->note < highest_note) ++last_->note;
            } else if (c == '-') {
                // Stops at note 1, since one step lower would make the note a pause.
                if (last_ != nullptr && last_->note > 1) --last_->note;
            } else if (c == '.') {
                // A sound of 43 becomes 43 + 21 = 64, and a second dot makes it 96; the gap stays
                // as it was.
                if (last_ != nullptr)
                    last_->sound =
                        static_cast<uint16_t>(std::min(last_->sound + last_->sound / 2u, longest_part));
            } else if (is_digit(c)) {
                // The first digit is already consumed, so number() needs it back. A length
                // rewrites both parts of the note, so it undoes dots written before it: C8. ends
                // up dotted, C.8 does not.
                --pos_;
                const unsigned length = number();
                if (last_ != nullptr) set_length(*last_, length);
            } else if (c == '>') {
                if (state_.octave < highest_octave) ++state_.octave;
            } else if (c == '<') {
                if (state_.octave > 0) --state_.octave;
            } else if (c == 'O' || c == 'N' || c == 'L' || c == 'T' || c == 'M') {
                // A command letter at the very end has nothing to act on.
                if (at_end()) break;
                // O and M take their next character without looking for the end, so the check
                // above must come first.
                if (!command(c)) return false;
            }
        }
        return true;
    }

  private:
    bool at_end() const { return pos_ >= length_; }

    // The digits from here on; 0 when there are none. Too many digits stop at the largest number.
    unsigned number() {
        unsigned n = 0;
        while (!at_end() && is_digit(text_[pos_])) {
            n = std::min(n * 10 + static_cast<unsigned>(text_[pos_] - '0'), largest_number);
            ++pos_;
        }
        return n;
    }

    bool add(unsigned note, unsigned sound, unsigned gap) {
        if (out_.count == music_note_limit) return false;
        last_ = &out_.notes[out_.count++];
        *last_ =
            MusicNote{static_cast<uint8_t>(note), static_cast<uint16_t>(sound), static_cast<uint16_t>(gap)};
        return true;
    }

    // A total time split into its sounding part and the silence after it.
    void split(unsigned total, uint16_t* sound, uint16_t* gap) const {
        // With 7 eighths a total of 50 sounds for 350 / 8 = 43. The gap is the remainder, so
        // rounding never changes the total.
        const unsigned s = total * state_.articulation / 8;
        *sound = static_cast<uint16_t>(s);
        *gap = static_cast<uint16_t>(total - s);
    }

    // Length 0 counts as 1, which also keeps the divisor from being zero. Length 8 of a 200 whole
    // note is 25, split 21 and 4 at 7 eighths.
    void set_length(MusicNote& note, unsigned length) {
        split(state_.whole_note / std::clamp(length, shortest_length, longest_length), &note.sound,
              &note.gap);
    }

    // The old total is the sum of the two parts: 43 and 7 at 6 eighths become 37 and 13.
    void split_default_again() {
        split(static_cast<unsigned>(state_.default_sound) + state_.default_gap, &state_.default_sound,
              &state_.default_gap);
    }

    void set_articulation(uint8_t eighths) {
        state_.articulation = eighths;
        split_default_again();
    }

    bool command(char c) {
        switch (c) {
            case 'O': {
                // Takes a single digit: in O12 the 2 is read afterwards as a length for the last
                // note.
                const char d = text_[pos_++];
                state_.octave = is_digit(d) ? static_cast<uint8_t>(d - '0') : highest_octave;
                return true;
            }
            case 'N': {
                // Number 0, or no digits at all, adds a pause.
                const unsigned note = std::min(number(), static_cast<unsigned>(highest_note));
                return add(note, state_.default_sound, state_.default_gap);
            }
            case 'L': {
                const unsigned length = std::clamp(number(), shortest_length, longest_length);
                split(state_.whole_note / length, &state_.default_sound, &state_.default_gap);
                return true;
            }
            case 'T': {
                const unsigned tempo = std::clamp(number(), slowest_tempo, fastest_tempo);
                // The quarter note is rounded first, so a whole note is exactly four of them:
                // tempo 110 gives 54 and 216, not 218.
                state_.whole_note = static_cast<uint16_t>(4 * (6000 / tempo));
                split_default_again();
                return true;
            }
            default:
                break;
        }
        // M and the character after it.
        switch (upper(text_[pos_++])) {
            case 'N':
                set_articulation(7);
                break;
            case 'L':
                set_articulation(8);
                break;
            case 'S':
                set_articulation(6);
                break;
            case 'F':
                state_.background_mode = MusicMode::foreground;
                break;
            case 'B':
                state_.background_mode = MusicMode::background;
                break;
            default:
                break;
        }
        return true;
    }

    const char* text_;
    size_t length_;
    size_t pos_ = 0;
    MusicState& state_;
    MusicList& out_;
    MusicNote* last_ = nullptr;  // the string's most recent note or pause
};

}  // namespace

MusicRead read_music_string(const char* text, MusicState* state, MusicList* out) {
    out->count = 0;
    if (text == nullptr) return MusicRead::no_string;
    size_t length = 0;
    // Looks no further than index 131, where a string of the longest allowed size has its
    // terminator.
    while (length <= music_string_limit && text[length] != '\0')
        ++length;
    if (length > music_string_limit) return MusicRead::too_long;
    // Reader changes the state as it goes, so it works on a copy that can be dropped if the list
    // overflows.
    MusicState next = *state;
    if (!Reader(text, length, next, *out).read()) {
        out->count = 0;
        return MusicRead::too_many_notes;
    }
    *state = next;
    return MusicRead::ok;
}

// Twelve notes double the pitch: 46 gives 440 and 58 gives 880. Note 0 would come out as 31 Hz,
// not silence, so pauses must be handled before calling.
unsigned music_note_hz(uint8_t note) {
    return static_cast<unsigned>(std::lround(440.0 * std::pow(2.0, (static_cast<int>(note) - 46) / 12.0)));
}
