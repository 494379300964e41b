#include "sound/tunes.h"

#include <iterator>

// Both tunes are Tessaro's own, but for the Greensleeves of the title tune. They set octave and
// tempo in their first string and an articulation before their first note, and use no length
// command, so a note written without a length lasts 50 hundredths in both. An X ahead of the first
// note of many strings is skipped by the player.

namespace {

// About 72 seconds in A minor; each string lasts 0.3 to 1.7 seconds, so a key stops the tune soon.
const char* const title_strings[] = {
    // Octave 4 and tempo 160; nothing sounds.
    "O4T160",
    // Introduction: a chromatic flourish, A minor arpeggios and runs, a close on E.
    "MLX<<E64G#64>D64>E32D#16D16C#16D16C#16C16<B16",
    "A8E16A16>C16E16A8",
    "XG#8B16>D16F16E16D16<B16",
    ">C8<A8E8C8",
    "X<B16>C16D16E16F16E16D16C16",
    "MN<B8G#8E4",
    // The theme, in eighths.
    "X>A8>C8E8A8",
    "G#8.F16E8D8",
    "XE4.C8",
    "<B8A8G#8E8",
    "XA8B8>C8D8",
    "E8F8E8D8",
    "XC8.<B16A8G#8",
    "A4P8",
    // The theme in running sixteenths at tempo 180.
    "T180MLXA16E16A16>C16<B16E16B16>D16",
    "C16<A16>E16<A16>D16<A16>F16<A16",
    "X>E16<G#16B16>E16D16<B16G#16E16",
    "A16>C16E16A16G#8E8",
    "XF16E16D16C16<B16A16G#16F16",
    "E16G#16B16>D16C16<B16A16G#16",
    "XMNA8E8C8E8",
    "A4P8",
    // A pedal A in the bass, the melody leaping over it, the same over E, and the pedal again.
    "T160MNA16<A16A16A16A16A16>A16ML<A16>",
    "MNX>E16<<A16>>E16<<A16>>F16<<A16>>E16<<A16",
    ">>D16<<A16>>C16<<A16>B16<A16>>C16<<A16",
    "X>>D16<<A16>>E16<<A16>>F16<<A16>>G16<<A16",
    ">>A16<<A16>>G16<<A16>>F16<<A16>>E16<<A16",
    "X>>D16<<A16>>D16<<A16>>E16<<A16>>D16<<A16",
    ">>C16<<A16>B16<A16>A16<A16>B16<A16",
    "X>>C16<<A16>>D16<<A16>>E16<<A16>>D16<<A16",
    ">>C16<<A16>B16<A16>A16<A16>G#16<A16",
    "MSX>E16<E16E16E16E16E16>E16<E16",
    "MN>B16<E16>B16<E16>>C16<<E16>B16<E16",
    "X>A16<E16>G#16<E16>F16<E16>G#16<E16",
    ">A16<E16>B16<E16>>C16<<E16>>D16<<E16",
    "X>>E16<<E16>>D16<<E16>>C16<<E16>B16<E16",
    "MS>A16<A16A16A16A16A16>A16<A16",
    "MNX>A4P8",
    // Greensleeves, the traditional English melody of the sixteenth century (public domain), verse
    // and refrain at tempo 170, every bar of three beats in two strings.
    "T170XA4",
    ">C2",
    "D4",
    "XE4.F8",
    "E4",
    "D2",
    "<B4",
    "XG4.A8",
    "B4",
    ">C2",
    "<A4",
    "XA4.G#8",
    "A4",
    "B2",
    "G#4",
    "XE2",
    "A4",
    ">C2",
    "D4",
    "XE4.F8",
    "E4",
    "D2",
    "<B4",
    "XG4.A8",
    "B4",
    ">C4.<B8",
    "A4",
    "XG#4.F#8",
    "G#4",
    "A2.",
    "P4",
    "X>G2.",
    "G4.F#8",
    "E4",
    "XD2",
    "<B4",
    "G4.A8",
    "B4",
    "X>C2",
    "<A4",
    "A4.G#8",
    "A4",
    "XB2",
    "G#4",
    "E2.",
    "X>G2.",
    "G4.F#8",
    "E4",
    "XD2",
    "<B4",
    "G4.A8",
    "B4",
    "X>C4.<B8",
    "A4",
    "G#4.F#8",
    "G#4",
    "XA2.",
    "P4",
    // Coda at tempo 160 and 180: the theme, the opening flourish once more, echoes and the closing
    // arpeggio.
    "T160XA8>C8E8A8",
    "G#8.F16E8D8",
    "XE4.C8",
    "<B8A8G#8E8",
    "T180XA16E16A16>C16",
    "<B16E16B16>D16",
    "XC16<A16>E16<A16",
    "F16D16<B-8G#8",
    "T160MLXA16>C16E16A16>C16E16A8",
    "XO2E64G#64>D64>E32D#16D16C#16D16C#16C16<B16",
    "MNA8E16A16>C16E16A8",
    "XB-8A8G#8E8",
    "F8.E16D8<B8",
    "X>C4<B4",
    "A4P8>E8",
    "XA4P8>E8",
    "XA4P8",
    "MSXE16<E16>E16<E16",
    "X>D16<D16>D16<D16",
    "X>C16<C16>C16<C16",
    "MNB8G#8",
    "X<E8G#8B8>D8",
    "C32E32A32>C32E32A16P4.<<<A32>A32>A4P4",
};
static_assert(std::size(title_strings) == 120);

// About 25 seconds; each string lasts 1.6 to 4.7 seconds.
const char* const victory_strings[] = {
    // A low run at tempo 210, twice.
    "O2T210MN<<D32E32F32G32AP4.D32E32F32G32AP4.",
    // A fanfare on A minor, answered on C.
    "XO3A8A8A8>C4.<A8>E2P4",
    "XE8E8E8G4.E8>C2P4",
    // Down the scale and up again to the dominant.
    "X<A4G8F8E4D4C4<B4A2P4",
    "MLX>C8D8E8F8G4A4B4G#4MNE2P4",
    // A phrase in C major, turning back to E.
    "X>C4E4G4.F8E4D4C2P4",
    "XD4F4A4.G8F4E4D4<B4>E2P4",
    // The cadence home to A.
    "E.D.C.<B.E8A8A8AG8A2.",
    // The low run two octaves higher.
    "XP4<<D32E32F32G32A4P4D32E32F32G32A4P4",
    // The closing fanfare.
    "X>A8A8A8>E8A2.P8<A4<A2",
};
static_assert(std::size(victory_strings) == 10);

}  // namespace

const Tune title_tune{"title", title_strings};
const Tune victory_tune{"victory", victory_strings};
