// The window's icon: the desktop icon's pixels, written by tools/iconmake when the program is
// built, so the running window shows the icon of its menu entry.
#pragma once

#include <cstdint>

extern const int window_icon_side;
extern const uint8_t window_icon_rgb[];  // window_icon_side * window_icon_side * 3
