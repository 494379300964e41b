// The keyboard services over the key buffer: DOS console status and read without echo, and the BIOS
// keyboard status and read. Extended keys arrive as 0 followed by their scan code.
#pragma once

#include <cstdint>

// DOS console status: nonzero when a key is waiting. An input poll: it may take host input.
int dos_key_waiting();
// DOS read without echo: one character, waiting (polling) until one is there. An extended key
// gives 0 and then, on the next call, its scan code.
int dos_read_key();
// BIOS keyboard status: nonzero when a key is waiting. Not an input poll: it never takes host
// input, so a read-and-discard loop ends.
int bios_key_waiting();
// BIOS read: the next key as (scan code << 8) | character, waiting (polling) when none is there.
uint16_t bios_read_key();
