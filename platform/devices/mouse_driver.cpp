// The resident mouse driver. It keeps the pointer in driver units, clamps it to the ranges the
// program set and calls the installed handler for every event whose bit is in the handler's mask.
#include "platform/devices/mouse_driver.h"

#include <algorithm>

#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/services/bios.h"

namespace {

enum Condition : uint16_t {
    moved = 0x01,
    left_pressed = 0x02,
    left_released = 0x04,
};
constexpr uint16_t every_button = 0x07;
constexpr int button_count = 3;

struct MouseDriver {
    int counter = -1;  // the pointer shows while this is 0
    int x = 0, y = 0;  // driver units
    int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    uint16_t buttons = 0;
    uint16_t mask = 0;
    MouseEventHandler handler = nullptr;
    uint8_t reset_mode = no_reset_yet;
    uint32_t placements = 0;  // the program's own moves of the pointer: reset and set position
};

MouseDriver driver;

// Screens less than 640 pixels wide count two driver units per pixel.
int units_per_pixel() {
    return getmaxx() > 0 && getmaxx() < 639 ? 2 : 1;
}

// The screen in driver units; text mode counts as the 640 x 200 virtual screen.
int screen_units_wide() {
    return getmaxx() > 0 ? (getmaxx() + 1) * units_per_pixel() : 640;
}
int screen_lines() {
    return getmaxy() > 0 ? getmaxy() + 1 : 200;
}

void clamp_pointer() {
    driver.x = std::clamp(driver.x, driver.min_x, driver.max_x);
    driver.y = std::clamp(driver.y, driver.min_y, driver.max_y);
}

void report(uint16_t condition) {
    if (driver.handler != nullptr && (condition & driver.mask) != 0) {
        driver.handler(condition, driver.buttons, static_cast<uint16_t>(driver.x),
                       static_cast<uint16_t>(driver.y));
    }
}

void reset_driver() {
    driver = MouseDriver{};
    driver.max_x = screen_units_wide() - 1;
    driver.max_y = screen_lines() - 1;
    driver.x = (driver.max_x + 1) / 2;
    driver.y = (driver.max_y + 1) / 2;
}

// Registers arrive as 16-bit words; ranges and positions are signed on the PC.
int as_signed(uint16_t word) {
    return static_cast<int16_t>(word);
}

void set_range(uint16_t a, uint16_t b, int* low, int* high) {
    *low = std::min(as_signed(a), as_signed(b));
    *high = std::max(as_signed(a), as_signed(b));
    clamp_pointer();
}

}  // namespace

void int33(MouseRegs& regs) {
    // Without a resident driver the interrupt returns the registers untouched: reset answers 0.
    if (!machine_options.mouse_driver) return;
    switch (regs.ax) {
        case 0: {
            // The buttons are the hardware's: one held through the reset is still down after it.
            const uint16_t held = driver.buttons;
            const uint32_t placements = driver.placements;
            reset_driver();
            driver.buttons = held;
            driver.placements = placements + 1;
            // A DOS driver takes its cursor and its coordinate grid from the BIOS video mode.
            driver.reset_mode = bios_video_mode();
            regs.ax = 0xFFFF;
            regs.bx = 3;
            break;
        }
        case 1:
            if (driver.counter < 0) ++driver.counter;
            break;
        case 2:
            --driver.counter;
            break;
        case 3:
            regs.bx = driver.buttons;
            regs.cx = static_cast<uint16_t>(driver.x);
            regs.dx = static_cast<uint16_t>(driver.y);
            break;
        case 4:
            driver.x = as_signed(regs.cx);
            driver.y = as_signed(regs.dx);
            clamp_pointer();
            ++driver.placements;
            break;
        case 7:
            set_range(regs.cx, regs.dx, &driver.min_x, &driver.max_x);
            break;
        case 8:
            set_range(regs.cx, regs.dx, &driver.min_y, &driver.max_y);
            break;
        case 12:
            driver.mask = regs.cx;
            driver.handler = regs.handler;
            break;
        default:
            break;
    }
}

void mouse_driver_move(int screen_x, int screen_y) {
    if (!machine_options.mouse_driver) return;
    const int old_x = driver.x;
    const int old_y = driver.y;
    // Far-off positions are clamped before they are scaled, so no input can overflow.
    driver.x = std::clamp(screen_x, -32768, 32767) * units_per_pixel();
    driver.y = std::clamp(screen_y, -32768, 32767);
    clamp_pointer();
    if (driver.x != old_x || driver.y != old_y) report(moved);
}

void mouse_driver_button(MouseButton button, bool down) {
    const auto bit = static_cast<uint16_t>(1u << static_cast<int>(button));
    mouse_driver_buttons(static_cast<uint16_t>(down ? driver.buttons | bit : driver.buttons & ~bit));
}

// Buttons that change in one report of the mouse reach the handler in one call, their bits ORed.
void mouse_driver_buttons(uint16_t held) {
    if (!machine_options.mouse_driver) return;
    held &= every_button;
    const auto changed = static_cast<uint16_t>(held ^ driver.buttons);
    if (changed == 0) return;
    driver.buttons = held;
    uint16_t condition = 0;
    for (int index = 0; index < button_count; ++index) {
        const auto bit = static_cast<uint16_t>(1u << index);
        if ((changed & bit) == 0) continue;
        const uint16_t press_bit = static_cast<uint16_t>(left_pressed << (2 * index));
        condition |= (held & bit) != 0 ? press_bit : static_cast<uint16_t>(press_bit << 1);
    }
    report(condition);
}

bool mouse_pointer_visible() {
    return machine_options.mouse_driver && driver.counter == 0;
}

void mouse_pointer_position(int* screen_x, int* screen_y) {
    *screen_x = driver.x / units_per_pixel();
    *screen_y = driver.y;
}

uint32_t mouse_pointer_placements() {
    return driver.placements;
}

uint16_t mouse_driver_held_buttons() {
    return driver.buttons;
}

uint8_t mouse_driver_reset_mode() {
    return driver.reset_mode;
}

bool mouse_handler_installed() {
    return driver.handler != nullptr;
}

void mouse_driver_reset_state() {
    reset_driver();
}
