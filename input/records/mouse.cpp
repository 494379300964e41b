/*
 * Turns the game's mouse requests into int33 calls, and the driver's callbacks into a record the
 * game can wait on. A request puts the function number in AX with any arguments beside it. In the
 * other direction mouse_event_handler overwrites the one record, while the waits clear its
 * condition and poll until it is non-zero. Events reach the record only once that handler has been
 * installed through mouse_set_handler.
 */
#include "input/records/mouse.h"

#include "platform/devices/mouse_driver.h"
#include "platform/poll.h"
#include "platform/services/keyboard_services.h"

namespace {
// On DOS the record sits in the program segment prefix, where the handler finds it without the
// program's data segment. Here it is one static record that only the handler and the waits touch.
MouseEvent psp_mouse_record{};
MouseStatus reset_result{};

uint16_t call_driver(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
    MouseRegs regs;
    regs.ax = function;
    regs.cx = cx;
    regs.dx = dx;
    int33(regs);
    return regs.ax;
}
}  // namespace

MouseEvent* mouse_event = &psp_mouse_record;
MouseStatus* mouse_status = &reset_result;
bool mouse_installed = false;
MouseLimits mouse_limits{};

MouseStatus* mouse_reset() {
    MouseRegs regs;
    regs.ax = 0;
    int33(regs);
    reset_result.driver_present = regs.ax;
    reset_result.button_count = regs.bx;
    return &reset_result;
}

uint16_t mouse_show() {
    return call_driver(1);
}
uint16_t mouse_hide() {
    return call_driver(2);
}
uint16_t mouse_set_position(int16_t x, int16_t y) {
    return call_driver(4, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}
uint16_t mouse_set_x_range(int16_t min, int16_t max) {
    return call_driver(7, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}
uint16_t mouse_set_y_range(int16_t min, int16_t max) {
    return call_driver(8, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}

// The mask picks the events that call the handler: with button_event_mask (0xFE) plain movement,
// bit 0x01, is left out and ends no wait.
uint16_t mouse_set_handler(uint16_t mask, void (*handler)(uint16_t, uint16_t, uint16_t, uint16_t)) {
    MouseRegs regs;
    regs.ax = 12;
    regs.cx = mask;
    regs.handler = handler;
    int33(regs);
    return regs.ax;
}

// A non-zero restore ignores the four arguments and sends the stored limits again; before any were
// stored, that is 0 to 0 on both axes.
void mouse_set_limits(int restore, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (restore == 0) mouse_limits = MouseLimits{left, top, right, bottom};
    mouse_set_x_range(mouse_limits.left, mouse_limits.right);
    mouse_set_y_range(mouse_limits.top, mouse_limits.bottom);
}

void mouse_state_reset() {
    psp_mouse_record.condition = 0;
    psp_mouse_record.buttons = 0;
    psp_mouse_record.x = 0;
    psp_mouse_record.y = 0;
    reset_result = MouseStatus{};
    mouse_installed = false;
    mouse_limits = MouseLimits{};
}

void mouse_event_handler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
    psp_mouse_record.condition = condition;
    psp_mouse_record.buttons = buttons;
    psp_mouse_record.x = static_cast<int16_t>(x);
    psp_mouse_record.y = static_cast<int16_t>(y);
}

// Every loop below polls: the poll is where the driver's "interrupt" reaches the record, and where
// the host may block until input comes.
void wait_key_or_click(uint8_t mouse_on) {
    if (mouse_on == 1) {
        mouse_show();
        // Cleared first, or an event from before the wait would end it at once.
        mouse_event->condition = 0;
        while (mouse_event->condition == 0 && !dos_key_waiting()) {
        }
        mouse_hide();
    } else {
        while (!dos_key_waiting()) {
        }
    }
}

void wait_for_click() {
    mouse_show();
    mouse_event->condition = 0;
    while (mouse_event->condition == 0)
        dos_idle();
    mouse_hide();
}

void let_buttons_go() {
    constexpr uint16_t every_button = 0x07;
    // One release may not be enough: from buttons 0x03, an event that leaves 0x02 goes round again
    // for another, and only 0 ends the loop.
    while ((mouse_event->buttons & every_button) != 0) {
        mouse_event->condition = 0;
        while (mouse_event->condition == 0)
            dos_idle();
    }
}
