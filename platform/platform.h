// Bringing the emulated PC up and back to its power-on state.
#pragma once

// Every platform global back to power-on: no host, the default machine options, the recordings
// (trace, WAV) closed, both printer ports to the emulated printer with nothing on its sheets, text
// mode, the BIOS data, clock 0 and no timer set, an empty key buffer, no mouse handler and no pending
// mouse event, a silent speaker, the music player's state as at power-on and nothing playing from
// the timer, no open file and the current directory ".", random seed 1. The test fixture base calls
// it around every case.
void platform_reset();
