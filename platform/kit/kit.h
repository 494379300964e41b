// The picture-and-sound kit: calibrated delay, the PC speaker, the music player and PCX pictures.
// Every operation returns 0 for success.
#pragma once

#include <cstdint>

int kit_calibrate();
// 1: speaker driven by timer channel 2 (port 0x61 bits 0 and 1 set); 0: both bits cleared.
int kit_speaker(int on);
// Timer channel 2 square wave of divisor 1193280 / hz; below 32 Hz nothing changes.
int kit_set_frequency(unsigned hz);
// Plays a music string: in the foreground before it returns (MF), or from the timer after it returns
// (MB); a string still playing from the timer is first waited for. Nonzero, with nothing played,
// for no string, one over 131 characters or one of more than 128 notes and pauses.
int kit_play(const char* text);

// PCX display types 0 to 21 exist; those with a display on this PC and the video mode each needs
// are listed in docs/pcx.md. Setting one makes it the current type.
int kit_pcx_set_display(int type);
// Writes the Hercules configuration switch (port 0x3BF): 1 allows graphics with the second page off.
int kit_pcx_select_page(int mode);
// The file's palette in the type's own form, into a buffer of pcx_palette_buffer_size bytes. The
// two-colour types have none: 0 without filling the buffer.
constexpr int pcx_palette_buffer_size = 64;
int kit_pcx_read_palette(int type, const char* path, uint8_t* palette);
// Loads a palette read for the current type into the adapter.
int kit_pcx_set_palette(const uint8_t* palette);
// Decodes the file onto `page` with its top-left corner at (x, y), clipped to the screen. Fails when
// the file does not open or is no PCX picture, or when the adapter is not in the current type's mode.
int kit_pcx_display_file(const char* path, int x, int y, int page);

// Platform side: the speaker as the hosts and the WAV recorder see it.
struct SpeakerState {
    bool on = false;
    uint16_t divisor = 0;  // 0 counts as 65536, as the timer counts it
};
SpeakerState speaker_state();
void speaker_reset();
// No current PCX display type.
void kit_pcx_reset();
// The music player's state and background list back to power-on.
void music_reset();
