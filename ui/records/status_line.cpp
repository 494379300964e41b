/*
 * Draws the bottom status bar and single text lines, and ends the program when the game has to
 * stop. status_message and draw_text_line format into a local line of at most 79 characters, so
 * longer text is cut. fatal_exit only picks a message; exit_to_dos does the shutdown.
 */
#include "ui/records/status_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/records/display.h"
#include "input/answers.h"
#include "input/records/mouse.h"
#include "platform/devices/clock.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"
#include "platform/services/keyboard_services.h"

namespace {
constexpr size_t line_capacity = 79;

const char* const fatal_messages[] = {
    "GRAPHICS ERROR\n",
    "OUT OF MEMORY ERROR\n",
    "INPUT FILE ERROR \n",
    "GRF INPUT FILE ERROR\n",
};

void show_on_bar(const char* line) {
    outtextxy(screen_metrics.center_x, screen_metrics.max_y - screen_metrics.text_h - 2, line);
    TraceEvent("status").field("text", line);
}
}  // namespace

void status_message(const char* text, uint8_t wait, uint8_t mouse, unsigned pause_ms) {
    char line[line_capacity + 1];
    std::snprintf(line, sizeof line, "%s", text);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    const int top = screen_metrics.max_y - screen_metrics.text_h - 4;
    // Fill and frame use whatever fill style and colour the caller has set.
    bar(0, top, screen_metrics.max_x, screen_metrics.max_y);
    rectangle(0, top, screen_metrics.max_x, screen_metrics.max_y);
    if (wait != wait_for_player) {
        show_on_bar(line);
    } else if (mouse == 0) {
        // The prompt gets only the room left: after 70 characters of text, 9 of it fit.
        std::strncat(line, ":PRESS ANY KEY", line_capacity - std::strlen(line));
        show_on_bar(line);
        read_whole_key();
    } else {
        std::strncat(line, ":PRESS ANY BUTTON", line_capacity - std::strlen(line));
        show_on_bar(line);
        mouse_show();
        mouse_event->condition = 0;
        // A waiting key ends the wait too, not just a mouse event.
        while (mouse_event->condition == 0 && !dos_key_waiting()) {
        }
        mouse_hide();
        take_answer(1);
    }
    if (pause_ms != 0) delay(pause_ms);
}

void draw_text_line(int justify, int* x, int* y, const char* format, ...) {
    char line[line_capacity + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    settextjustify(justify, TOP_TEXT);
    outtextxy(*x, *y, line);
    *y += textheight("H") + 2;
}

void fatal_exit(uint8_t index) {
    // An index past the table falls back to the graphics error.
    if (index >= sizeof fatal_messages / sizeof fatal_messages[0]) index = 0;
    exit_to_dos(fatal_messages[index]);
}

void exit_to_dos(const char* message) {
    // The mouse is reset while graphics mode is still on; the message is printed only after
    // closegraph().
    if (mouse_installed) mouse_reset();
    closegraph();
    if (message != nullptr) {
        dos_print(message);
        dos_print("\n");
        // The trace drops the closing newline, so a message must not be empty.
        TraceEvent("fatal").field("message", std::string(message, std::strlen(message) - 1));
    }
    dos_exit(1);
}

void flush_keys() {
    while (bios_key_waiting())
        bios_read_key();
}
