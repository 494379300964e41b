// Tells the player on the status line where the print went, or why it was lost.
#pragma once

#include <cstdint>

// The outcome of the latest print on printer `port`. A lost print waits for the player.
void report_print(uint8_t port);
