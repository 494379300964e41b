// The PC's key buffer: the BIOS ring of sixteen words that holds at most fifteen keys, each
// (scan code << 8) | character, an extended key with character 0. The keyboard services over it are
// in platform/services/keyboard_services.h.
#pragma once

#include <cstdint>

// A key arrives. False when the buffer is full and the key is lost, as on the PC.
bool keyboard_push(uint8_t character, uint8_t scan);
bool keyboard_empty();
// The key at the head, which stays; the buffer must not be empty.
uint16_t keyboard_head();
// Takes the key at the head out of the buffer.
uint16_t keyboard_take();
// DOS has handed out the leading 0 of the extended key at the head. The word stays in the buffer
// until its scan code is read, so a BIOS read-and-discard loop throws the scan code away too.
bool keyboard_lead_given();
void keyboard_give_lead();
void keyboard_reset();
