// The emulated 8-pin dot-matrix printer behind a printer port: it interprets the Epson command
// stream (line spacing, bit images in every 8-pin density, line and form feeds, printable text) and
// hands out each finished sheet as a page image. Any byte stream is safe: unknown commands are
// skipped and nothing is drawn outside the sheet.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/devices/printer_page.h"

class DotMatrixPrinter {
  public:
    // One byte of the stream.
    void receive(uint8_t byte);

    // Sheets that came out (a form feed, or printing past the foot of the sheet), oldest first.
    bool has_page() const { return !finished_.empty(); }
    PrinterPage take_page();

  private:
    enum class State { text, command, parameters, bit_image, skip, until_nul };

    void text_byte(uint8_t byte);
    void start_command(uint8_t command);
    void run_command();
    void start_bit_image(int mode, long columns);
    void image_column(uint8_t pins);
    void print_character(uint8_t code);
    void feed(long units);
    void eject();
    void stamp_dot(long x720, long y216);

    State state_ = State::text;
    uint8_t command_ = 0;
    uint8_t parameters_[3] = {};
    int parameters_needed_ = 0;
    int parameters_taken_ = 0;
    long bytes_left_ = 0;   // bit-image or skipped bytes still to come
    int column_units_ = 0;  // width of one bit-image column in 1/720 inch; 0: the mode prints nothing
    int bytes_per_column_ = 1;
    int column_byte_ = 0;                // byte of the current column (modes of several bytes a column)
    int image_modes_[4] = {0, 1, 2, 3};  // the modes of ESC K, L, Y and Z (ESC ? reassigns them)

    long x_ = 0;              // head position from the left margin, 1/720 inch
    long y_ = 108;            // top pin from the top of the sheet, 1/216 inch; top of form 1/2 inch
    long line_spacing_ = 36;  // 1/216 inch; 1/6 inch at power-on
    std::vector<std::vector<uint8_t>> sheet_;  // the sheet in the printer and the rows below its foot
    std::deque<PrinterPage> finished_;
};
