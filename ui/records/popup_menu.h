// The one list-selection widget: a framed box of items over the screen, restored on return.
#pragma once

#include <cstdint>

// The chosen index, or 255 when the player cancels or the menu cannot open.
uint8_t popup_menu(const char* const* items, int8_t* selection, int count, int text_color, int fill_color,
                   uint8_t use_mouse);

// The box of a menu of `count` items whose first item is `first_len` characters long.
struct MenuLayout {
    int width_chars;  // L
    int left, right, top, bottom;
    int text_x, text_y;
};
MenuLayout menu_layout(int first_len, int count);
