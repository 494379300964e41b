// The status line along the bottom of the screen, screen text, fatal exits and the key flush.
#pragma once

#include <cstdint>

// status_message's `wait`: only wait_for_player adds the prompt and waits.
constexpr uint8_t no_wait = 0;
constexpr uint8_t wait_for_player = 1;
// The pause after a message the player has acknowledged.
constexpr unsigned acknowledged_pause_ms = 500;

// Shows `text` on the status line; with wait == wait_for_player adds the key prompt (mouse == 0) or
// the button prompt and waits for the player; then pauses pause_ms milliseconds.
void status_message(const char* text, uint8_t wait = no_wait, uint8_t mouse = 0, unsigned pause_ms = 0);

// One printf-style line with its top at *y, justified by `justify` about *x; *y moves down a line.
void draw_text_line(int justify, int* x, int* y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// fatal_exit's messages, by index.
enum FatalMessage : uint8_t {
    fatal_graphics_error = 0,  // "GRAPHICS ERROR"
    fatal_out_of_memory = 1,   // "OUT OF MEMORY ERROR"
    fatal_input_file = 2,      // "INPUT FILE ERROR "
    fatal_grf_input_file = 3,  // "GRF INPUT FILE ERROR"
};

// Leaves graphics, prints fatal message `index` (0..3) and ends the program with status 1.
[[noreturn]] void fatal_exit(uint8_t index);

// The one way out of the game, for EXIT TO DOS, a closed window and every fatal exit: the mouse
// driver is reset, graphics mode is left, `message` (a fatal message ending in a newline) is printed
// when there is one, and the program ends with status 1.
[[noreturn]] void exit_to_dos(const char* message = nullptr);

// Throws away every key waiting in the keyboard buffer.
void flush_keys();
