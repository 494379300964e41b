// The game's side of the mouse driver: the interrupt-time event record, the thin operations over
// the driver functions the game uses, the bring-up at start-up and the waits on the record.
#pragma once

#include <cstdint>

struct MouseEvent {
    volatile uint16_t condition;  // condition bits of the latest event; 0: nothing since cleared
    volatile uint16_t buttons;
    volatile int16_t x;  // driver coordinates (x_scale units per screen pixel)
    volatile int16_t y;
};

struct MouseStatus {
    uint16_t driver_present;
    uint16_t button_count;
};

struct MouseLimits {
    int16_t left, top, right, bottom;
};

extern MouseEvent* mouse_event;
extern MouseStatus* mouse_status;
extern bool mouse_installed;
extern MouseLimits mouse_limits;

// The condition bits of an event, as the driver reports them to the handler.
enum MouseCondition : uint16_t {
    pointer_moved = 0x01,
    left_pressed = 0x02,
    left_released = 0x04,
    right_pressed = 0x08,
    right_released = 0x10,
    middle_pressed = 0x20,
    middle_released = 0x40,
};

constexpr uint16_t button_event_mask = 0xFE;
constexpr uint16_t menu_event_mask = 0xFF;

MouseStatus* mouse_reset();
uint16_t mouse_show();
uint16_t mouse_hide();
uint16_t mouse_set_position(int16_t x, int16_t y);
uint16_t mouse_set_x_range(int16_t min, int16_t max);
uint16_t mouse_set_y_range(int16_t min, int16_t max);
uint16_t mouse_set_handler(uint16_t mask, void (*handler)(uint16_t, uint16_t, uint16_t, uint16_t));
void mouse_set_limits(int restore, int16_t left, int16_t top, int16_t right, int16_t bottom);
void mouse_event_handler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y);

// The event record, the reset result, the installed flag and the limits back to their start values.
void mouse_state_reset();

// Option letter K or k: no driver call at all. Otherwise resets the driver (with the BIOS video
// mode byte set for the driver where it would misjudge the screen, and given back afterwards) and,
// with a driver present, installs the handler and the limits of play. Sets mouse_on.
void detect_mouse(int argc, char** argv);

// Waits for a key (keyboard mode) or a button event or a key (mouse mode); reads nothing.
void wait_key_or_click(uint8_t mouse_on);

// Waits for a button event alone, the pointer shown; keys are not looked at.
void wait_for_click();

// After a button answered a prompt: waits until every button the record shows down is up again,
// so that the release does not act on the next reader as well.
void let_buttons_go();
