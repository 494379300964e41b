// The PC's named keys as the BIOS delivers them: the character of each key that types one, and the
// scan code of every key. An extended key arrives as character 0 and then its scan code. The one
// table of key names for the game, the headless script and the tests.
#pragma once

#include <cstdint>

// Characters.
constexpr uint8_t char_backspace = 8;
constexpr uint8_t char_tab = 9;
constexpr uint8_t char_enter = 13;
constexpr uint8_t char_escape = 27;
constexpr uint8_t char_space = 32;

// Scan codes.
constexpr uint8_t scan_escape = 0x01;
constexpr uint8_t scan_backspace = 0x0E;
constexpr uint8_t scan_tab = 0x0F;
constexpr uint8_t scan_enter = 0x1C;
constexpr uint8_t scan_space = 0x39;
constexpr uint8_t scan_f1 = 0x3B;  // F1 to F10 follow one another
constexpr uint8_t scan_f10 = 0x44;
constexpr uint8_t scan_home = 0x47;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_page_up = 0x49;
constexpr uint8_t scan_left = 0x4B;
constexpr uint8_t scan_right = 0x4D;
constexpr uint8_t scan_end = 0x4F;
constexpr uint8_t scan_down = 0x50;
constexpr uint8_t scan_page_down = 0x51;
