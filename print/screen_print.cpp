#include "print/screen_print.h"

#include <algorithm>

#include "platform/devices/key_codes.h"
#include "platform/devices/printer_ports.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "platform/services/keyboard_services.h"

namespace {
constexpr uint8_t esc = 0x1B;
constexpr uint8_t line_feed = 0x0A;
constexpr uint8_t form_feed = 0x0C;
constexpr int band_rows = 8;

// The printer's status is not examined: the print runs on to its end whatever becomes of the bytes.
void send(uint8_t byte, uint8_t port) {
    bios_print_char(port, byte);
}

// Esc between bands stops the print; any other key waiting is read and ignored. The whole key is
// read, so an extended key's scan code cannot pass for Esc.
bool esc_pressed() {
    return dos_key_waiting() != 0 && (bios_read_key() & 0xFF) == char_escape;
}

// The print is over: the port's destination is closed, and the trace tells what became of it.
void end_print(uint8_t port, int bands, bool cancelled) {
    printer_print_ended(port);
    const PrinterOutcome& outcome = printer_outcome(port);
    TraceEvent("print")
        .field("port", port)
        .field("bands", bands)
        .field("bytes", outcome.bytes)
        .field("cancelled", cancelled ? 1L : 0L)
        .field("dest", outcome.where);
}
}  // namespace

void printer_graphics_header(uint16_t count, uint8_t port) {
    send(esc, port);
    send('*', port);
    send(4, port);
    send(static_cast<uint8_t>(count & 0xFF), port);
    send(static_cast<uint8_t>(count >> 8), port);
}

uint8_t pixel_column_byte(int16_t x, int16_t y) {
    const int max_x = getmaxx();
    const int max_y = getmaxy();
    uint8_t column = 0;
    for (int i = 0; i < band_rows; ++i) {
        const int row = y + i;
        if (x < 0 || x > max_x || row < 0 || row > max_y) continue;
        if (getpixel(x, row) == 0) column = static_cast<uint8_t>(column | 0x80 >> i);
    }
    return column;
}

uint8_t screen_print(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t port) {
    printer_outcome_clear(port);
    const int columns = std::max(0, right - left);
    const int height = bottom - top;
    int bands = 0;
    for (int band = 0; band < height; band += band_rows) {
        send(esc, port);
        send('1', port);
        printer_graphics_header(static_cast<uint16_t>(columns), port);
        for (int c = 0; c < columns; ++c)
            send(pixel_column_byte(static_cast<int16_t>(left + c), static_cast<int16_t>(top + band)), port);
        ++bands;
        if (esc_pressed()) {
            send(line_feed, port);
            send(form_feed, port);
            end_print(port, bands, true);
            return 0;
        }
        send(line_feed, port);
    }
    send(form_feed, port);
    end_print(port, bands, false);
    return 1;
}
