// The music-string language: what each string leaves as notes, pauses and player state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/music_string.h"

namespace {

// Runs music strings through read_music_string and checks the notes, pauses and player state that
// come out, without playing a sound. The timing table goes through notes_after, which feeds a
// case's strings in order to one MusicState and returns the last string's result as Note values.
// The other tests call the reader or inspect the state directly, covering lasting settings, the
// size limits, strings that break off mid-command, and pitches. Times are in hundredths of a
// second, split into a sounding part and a silent gap.
struct Note {
    int note, sound, gap;
    bool operator==(const Note&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Note; a
// failed comparison then shows the three numbers.
void PrintTo(const Note& n, std::ostream* os) {
    *os << "{" << n.note << ", " << n.sound << ", " << n.gap << "}";
}

// Reads the strings in order from power-on, as the player keeps its state from one to the next;
// the notes are those of the last string.
std::vector<Note> notes_after(const std::vector<std::string>& strings, MusicState* state) {
    // One list serves all the strings: the reader starts it afresh each time, so for "MLC" then
    // "MSC" only the second note is left at the end.
    MusicList list;
    for (const std::string& s : strings)
        EXPECT_EQ(read_music_string(s.c_str(), state, &list), MusicRead::ok) << s;
    std::vector<Note> out;
    for (size_t i = 0; i < list.count; ++i)
        out.push_back({list.notes[i].note, list.notes[i].sound, list.notes[i].gap});
    return out;
}

// A case is one power-on session. Several strings are given where a setting has to survive from
// one to the next.
struct TimingCase {
    const char* what;
    std::vector<std::string> strings;
    std::vector<Note> notes;  // of the last string: note number (0 a pause), sound, gap
};

// Note numbers: C of octave o is 12 * o + 1, A of octave 3 is 46.
const TimingCase timing_cases[] = {
    {"a string of settings plays nothing", {"O4T160"}, {}},
    {"sixteenth at tempo 160", {"O4T160", "E16"}, {{53, 7, 2}}},
    {"the same legato", {"O4T160", "MLE16"}, {{53, 9, 0}}},
    {"a tempo change keeps the default total", {"T210", "C"}, {{49, 43, 7}}},
    {"thirty-second at tempo 210", {"T210", "D32"}, {{51, 2, 1}}},
    {"dotted pause at tempo 210", {"T210MNP4."}, {{0, 36, 4}}},
    {"dotted sixty-fourth, legato, tempo 180", {"T180MLG64."}, {{56, 3, 0}}},
    {"the power-on default", {"C"}, {{49, 45, 5}}},
    {"a pause without a length has no gap", {"P"}, {{0, 45, 0}}},
    {"length 0 is a whole note", {"C0"}, {{49, 175, 25}}},
    {"lengths above 64 are 64", {"C65C99999999999"}, {{49, 2, 1}, {49, 2, 1}}},
    {"tempo 20 is 30", {"T20C1"}, {{49, 700, 100}}},
    {"tempo 300 is 255", {"T300C1"}, {{49, 80, 12}}},
    {"tempo without a number is 30", {"TC1"}, {{49, 700, 100}}},
    {"staccato", {"MSC4"}, {{49, 37, 13}}},
    {"every dot adds half of the sound", {"C4.."}, {{49, 96, 7}}},
    {"O and a letter: octave 9, the letter taken", {"OCD"}, {{111, 45, 5}}},
    {"> in octave 9 stays", {"O9>C"}, {{109, 45, 5}}},
    {"< in octave 0 stays", {"O0<C"}, {{1, 45, 5}}},
    {"octave and tempo last to the next string", {"O2T160", "A8"}, {{34, 15, 3}}},
    {"lower case", {"o3t160mla8"}, {{46, 18, 0}}},
    {"sharps and flats", {"C#C+D-"}, {{50, 45, 5}, {50, 45, 5}, {50, 45, 5}}},
    {"no flat below note 1, no sharp above 120", {"O0C-O9B#"}, {{1, 45, 5}, {120, 45, 5}}},
    {"octave and articulation changed after a note last", {"C>MN#8T30.", "C"}, {{61, 43, 7}}},
    {"sharp, length and dot reach over commands", {"C>MN#8T30."}, {{50, 31, 4}}},
    {"sharp, length and dot before the first note are ignored", {"#8.-C"}, {{49, 45, 5}}},
    {"a sharp on a pause is ignored", {"P#"}, {{0, 45, 0}}},
    {"other characters change nothing", {"X C;Z!Q c"}, {{49, 45, 5}, {49, 45, 5}}},
    {"M and any other character are skipped", {"MCDMXE"}, {{51, 45, 5}, {53, 45, 5}}},
    {"N plays a note number", {"N46"}, {{46, 45, 5}}},
    {"N above 120 is 120, N0 a pause", {"N130N0"}, {{120, 45, 5}, {0, 45, 5}}},
    {"N takes a length after its number", {"N46 8"}, {{46, 21, 4}}},
    {"L sets the default length", {"L8C"}, {{49, 21, 4}}},
    {"L without a number is a whole note", {"LC"}, {{49, 175, 25}}},
    {"articulation splits the default again", {"MLC", "MSC"}, {{49, 37, 13}}},
    {"a command letter at the end does nothing", {"CO", "CT", "CN", "CL", "CM", "C"}, {{49, 45, 5}}},
};

TEST(MusicStringTest, TimingRulesOfTheLanguage) {
    for (const TimingCase& c : timing_cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own state, because settings outlast a string. Even the default note
        // would differ: it is 45 + 5 at power-on but 43 + 7 once a tempo has been set.
        MusicState state;
        EXPECT_EQ(notes_after(c.strings, &state), c.notes);
    }
}

TEST(MusicStringTest, SettingsLastFromStringToString) {
    MusicState state;
    notes_after({"O4T160"}, &state);
    EXPECT_EQ(state.octave, 4);
    // The length fits four quarters of 6000 / tempo, each cut to a whole number first: 6000 / 160
    // gives 37, and 4 * 37 is 148, not 150.
    EXPECT_EQ(state.whole_note, 148);
    notes_after({"O9>>", "T210MS", "<<MB"}, &state);
    // The two steps up from octave 9 have no effect and are not remembered, so the two steps down
    // in the last string lead to 7.
    EXPECT_EQ(state.octave, 7);
    EXPECT_EQ(state.whole_note, 112);
    // Articulation counts the eighths of a note that sound: staccato is 6, so the default total of
    // 50 splits into 50 * 6 / 8 = 37 and a gap of 13.
    EXPECT_EQ(state.articulation, 6);
    EXPECT_EQ(state.default_sound + state.default_gap, 50);
    EXPECT_EQ(state.default_sound, 37);
    EXPECT_EQ(state.background_mode, MusicMode::background);
    notes_after({"MF"}, &state);
    EXPECT_EQ(state.background_mode, MusicMode::foreground);
}

// A string in a heap block of exactly its size, so a read past its terminator is caught by the
// address sanitizer.
struct ExactString {
    // The copied range leaves out the terminator, so it is added here.
    explicit ExactString(const std::string& s) : bytes(s.begin(), s.end()) { bytes.push_back('\0'); }
    std::vector<char> bytes;
    const char* c_str() const { return bytes.data(); }
};

TEST(MusicStringTest, LimitsRefuseTheWholeStringAndKeepTheState) {
    struct Case {
        std::string text;
        MusicRead result;
        size_t notes;
    };
    // The cases sit on both sides of two limits: 131 characters and 128 notes, pauses included.
    // "T255" with 127 more characters is 131 and passes; one more is refused. 130 notes after "O7"
    // break both limits, and the length is the one reported.
    const Case cases[] = {
        {"T255" + std::string(127, 'X'), MusicRead::ok, 0},
        {"T255" + std::string(128, 'X'), MusicRead::too_long, 0},
        {"O7" + std::string(130, 'C'), MusicRead::too_long, 0},
        {std::string(128, 'C'), MusicRead::ok, 128},
        {"O7" + std::string(128, 'P') + "C", MusicRead::too_many_notes, 0},
        {std::string(64, 'P') + std::string(64, 'C') + "N1", MusicRead::too_many_notes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        MusicState state;
        MusicList list;
        const ExactString text(c.text);
        EXPECT_EQ(read_music_string(text.c_str(), &state, &list), c.result);
        EXPECT_EQ(list.count, c.notes);
        // An accepted string may change the state, as T255 does, so only refused ones are held to
        // the power-on values, octave 4 and a whole note of 200.
        if (c.result != MusicRead::ok) {
            EXPECT_EQ(state.octave, 4) << "a refused string changes nothing";
            EXPECT_EQ(state.whole_note, 200);
        }
    }
    MusicState state;
    MusicList list;
    EXPECT_EQ(read_music_string(nullptr, &state, &list), MusicRead::no_string);
}

TEST(MusicStringTest, EndingsNeverReadPastTheTerminator) {
    for (const char* ending : {"O", "M", "N", "L", "T", "N12", "T1", "C4", "C#", "C.", "MB", ">"}) {
        SCOPED_TRACE(ending);
        MusicState state;
        MusicList list;
        // The leading C ensures at least one note whatever the ending does, and gives endings such
        // as "#" or "." a note to follow.
        const ExactString text(std::string("C") + ending);
        EXPECT_EQ(read_music_string(text.c_str(), &state, &list), MusicRead::ok);
        EXPECT_GE(list.count, 1u);
    }
}

TEST(MusicStringTest, NotePitchesAreEqualTemperedWholeHertz) {
    // The values fit 440 * 2^((note - 46) / 12) rounded to the nearest hertz: note 37 is 261.6, so
    // 262. Notes 1 and 120 are the ends of the range.
    const std::pair<uint8_t, unsigned> cases[] = {{1, 33},   {37, 262}, {46, 440},
                                                  {58, 880}, {49, 523}, {120, 31609}};
    for (const auto& [note, hz] : cases)
        EXPECT_EQ(music_note_hz(note), hz) << int{note};
}

}  // namespace
