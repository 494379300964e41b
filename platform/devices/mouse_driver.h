// The resident mouse driver, software interrupt 0x33. Coordinates are the driver's: x in pixels on
// screens 640 or more wide and two units per pixel on 320-wide screens, y in pixels.
#pragma once

#include <cstdint>

// Called at "interrupt time" with the condition bits, the button state and the position.
using MouseEventHandler = void (*)(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y);

struct MouseRegs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    MouseEventHandler handler = nullptr;  // function 12: the far address in ES:DX
};

// Functions 0 (reset), 1 (show), 2 (hide), 3 (status), 4 (set position), 7 (x range), 8 (y range)
// and 12 (set handler), with the registers as the DOS driver takes and returns them.
void int33(MouseRegs& regs);

// Platform side, for the hosts.
enum class MouseButton { left = 0, right = 1, middle = 2 };
void mouse_driver_move(int screen_x, int screen_y);       // pointer moved to a screen pixel
void mouse_driver_button(MouseButton button, bool down);  // a button went down or up
// The buttons down now (bit 0 left, 1 right, 2 middle); those that changed did so in one report.
void mouse_driver_buttons(uint16_t held);
uint16_t mouse_driver_held_buttons();
bool mouse_pointer_visible();
void mouse_pointer_position(int* screen_x, int* screen_y);  // where the host draws the arrow
// Counts the program's own moves of the pointer (the driver's reset and set position), which the
// host follows with the player's pointer.
uint32_t mouse_pointer_placements();
bool mouse_handler_installed();
// The BIOS video mode the driver found at its last reset (function 0); no_reset_yet before one.
inline constexpr uint8_t no_reset_yet = 0xFF;
uint8_t mouse_driver_reset_mode();
void mouse_driver_reset_state();
