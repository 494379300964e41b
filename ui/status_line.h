// The status line along the bottom of the screen, screen text, fatal exits and the key flush.
#pragma once

#include <cstdint>

// Shows `text` on the status line; with wait == 1 adds the key prompt (mouse == 0) or the button
// prompt and waits for the player; then pauses pause_ms milliseconds.
void status_message(const char* text, uint8_t wait = 0, uint8_t mouse = 0, unsigned pause_ms = 0);

// One printf-style line with its top at *y, justified by `justify` about *x; *y moves down a line.
void draw_text_line(int justify, int* x, int* y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Leaves graphics, prints fatal message `index` (0..3) and ends the program with status 1.
[[noreturn]] void fatal_exit(uint8_t index);

// The one way out of the game, for EXIT TO DOS, a closed window and every fatal exit: the mouse
// driver is reset, graphics mode is left, `message` (a fatal message ending in a newline) is printed
// when there is one, and the program ends with status 1.
[[noreturn]] void exit_to_dos(const char* message = nullptr);

// Throws away every key waiting in the keyboard buffer.
void flush_keys();
