// Every visible change to the board: swaps, the selection cross, the cursor blink, the flash.
#pragma once

#include <cstdint>

// swap_tiles's `mode`.
enum SwapMode : uint8_t {
    swap_on_screen = 0,    // exchange the two pieces on the visible page; equal pieces draw nothing
    copy_to_page_one = 1,  // copy the two slots from page 0 onto page 1, exchanged
};

void swap_tiles(uint8_t mode, int16_t c1, int16_t r1, int16_t c2, int16_t r2);
void draw_selection_mark();
void erase_selection_mark();
void wait_with_cursor_blink();
void flash_tile(int16_t c, int16_t r);
