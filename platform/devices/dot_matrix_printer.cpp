#include "platform/devices/dot_matrix_printer.h"

#include <algorithm>
#include <iterator>

#include "platform/graphics/gfx_font.h"

namespace {

// Head positions count 1/720 inch across, which every bit-image density divides, and 1/216 inch down,
// the finest line spacing.
constexpr long across_per_inch = 720;
constexpr long down_per_inch = 216;
constexpr long line_width = 8 * across_per_inch;  // 80 characters of 1/10 inch
constexpr long sheet_length = 11 * down_per_inch;
constexpr long top_of_form = down_per_inch / 2;
constexpr long pin_pitch = down_per_inch / 72;
constexpr long character_width = across_per_inch / 10;
constexpr long tab_width = 8 * character_width;
constexpr long glyph_column = character_width / glyph_side;  // the 8 x 8 font fills a 1/10 inch cell
constexpr int pins = 8;

// The sheet's picture: the line starts 1/4 inch from the left edge; a dot is 1/72 inch across.
constexpr int left_margin_px = page_dpi / 4;
constexpr int dot_px = page_dpi / 72;
// Rows below the foot of the sheet that a line begun just above it reaches; they go on the next sheet.
constexpr int overhang_rows = pins * dot_px + dot_px;
constexpr int sheet_rows = page_height_px + overhang_rows;

// Width of a column in each bit-image mode of ESC *: 60, 120, 120, 240, 80, 72, 90 and 144 dots an inch.
constexpr int column_units[] = {12, 6, 6, 3, 9, 10, 8, 5};
constexpr int mode_count = sizeof column_units / sizeof column_units[0];

constexpr uint8_t esc = 0x1B;

// How many parameter bytes follow ESC and `command`. Commands that take a run of data say so in
// run_command; ESC B, D and b end at a NUL.
int parameter_count(uint8_t command) {
    switch (command) {
        case '*':
        case '^':
        case '&':
        case ':':
        case '(':
            return 3;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
        case '$':
        case '\\':
        case '?':
        case 'e':
        case 'f':
            return 2;
        case '!':
        case '-':
        case '/':
        case '3':
        case 'A':
        case 'C':
        case 'I':
        case 'J':
        case 'j':
        case 'N':
        case 'Q':
        case 'R':
        case 'S':
        case 'U':
        case 'W':
        case 'a':
        case 'i':
        case 'k':
        case 'l':
        case 'm':
        case 'p':
        case 'q':
        case 'r':
        case 's':
        case 't':
        case 'w':
        case 'x':
        case '%':
        case ' ':
        case 0x19:
            return 1;
        default:
            return 0;
    }
}

int image_command_index(uint8_t command) {
    switch (command) {
        case 'K':
            return 0;
        case 'L':
            return 1;
        case 'Y':
            return 2;
        case 'Z':
            return 3;
        default:
            return -1;
    }
}

}  // namespace

void DotMatrixPrinter::receive(uint8_t byte) {
    switch (state_) {
        case State::text:
            text_byte(byte);
            break;
        case State::command:
            start_command(byte);
            break;
        case State::parameters:
            parameters_[parameters_taken_++] = byte;
            // ESC C 0 n gives the form length in inches instead of lines.
            if (command_ == 'C' && parameters_needed_ == 1 && byte == 0) parameters_needed_ = 2;
            if (parameters_taken_ == parameters_needed_) run_command();
            break;
        case State::bit_image:
            if (bytes_per_column_ == 1) {
                image_column(byte);
            } else if (++column_byte_ == bytes_per_column_) {
                column_byte_ = 0;
            }
            if (--bytes_left_ == 0) state_ = State::text;
            break;
        case State::skip:
            if (--bytes_left_ == 0) state_ = State::text;
            break;
        case State::until_nul:
            if (byte == 0 || --bytes_left_ == 0) state_ = State::text;
            break;
    }
}

PrinterPage DotMatrixPrinter::take_page() {
    PrinterPage page = std::move(finished_.front());
    finished_.pop_front();
    return page;
}

// Codes 128 to 255 act as 0 to 127, as the printer's italic half of the character set is not kept.
void DotMatrixPrinter::text_byte(uint8_t byte) {
    const uint8_t code = byte & 0x7F;
    switch (code) {
        case 0x08:  // BS
            x_ = std::max(0L, x_ - character_width);
            break;
        case 0x09:  // HT: a stop every eight characters
            x_ = std::min(line_width, (x_ / tab_width + 1) * tab_width);
            break;
        case 0x0A:  // LF, and VT with no vertical tabs set: the next line, back at the left margin
        case 0x0B:
            x_ = 0;
            feed(line_spacing_);
            break;
        case 0x0C:  // FF
            eject();
            break;
        case 0x0D:  // CR
            x_ = 0;
            break;
        case esc:
            state_ = State::command;
            break;
        default:
            if (code >= 0x20 && code < 0x7F) print_character(code);
            break;
    }
}

void DotMatrixPrinter::start_command(uint8_t command) {
    command_ = command;
    state_ = State::text;
    switch (command) {
        case '@':  // initialize
            line_spacing_ = down_per_inch / 6;
            for (int i = 0; i < 4; ++i)
                image_modes_[i] = i;
            x_ = 0;
            return;
        case '0':
            line_spacing_ = down_per_inch / 8;
            return;
        case '1':
            line_spacing_ = 7 * pin_pitch;
            return;
        case '2':
            line_spacing_ = down_per_inch / 6;
            return;
        case 'B':  // vertical and horizontal tab stops, and ESC b's channels: a list ended by NUL
        case 'D':
        case 'b':
            state_ = State::until_nul;
            bytes_left_ = 256;
            return;
        default:
            break;
    }
    parameters_needed_ = parameter_count(command);
    parameters_taken_ = 0;
    if (parameters_needed_ > 0) state_ = State::parameters;
}

void DotMatrixPrinter::run_command() {
    const uint8_t* p = parameters_;
    state_ = State::text;
    long skipped = 0;
    switch (command_) {
        case '3':
            line_spacing_ = p[0];
            break;
        case 'A':
            line_spacing_ = p[0] * pin_pitch;
            break;
        case 'J':  // an immediate feed that keeps the head where it is across
            feed(p[0]);
            break;
        case 'j':
            y_ = std::max(0L, y_ - p[0]);
            break;
        case '$':  // absolute position across, in 1/60 inch
            x_ = std::min(line_width, static_cast<long>(p[0] | p[1] << 8) * (across_per_inch / 60));
            break;
        case '\\':  // relative position across, a signed count of 1/120 inch
            x_ = std::clamp(x_ + static_cast<int16_t>(p[0] | p[1] << 8) * (across_per_inch / 120), 0L,
                            line_width);
            break;
        case '*':
            start_bit_image(p[0], p[1] | p[2] << 8);
            break;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
            start_bit_image(image_modes_[image_command_index(command_)], p[0] | p[1] << 8);
            break;
        case '?':
            if (image_command_index(p[0]) >= 0) image_modes_[image_command_index(p[0])] = p[1];
            break;
        case '^':  // 9-pin images: two bytes a column, which an 8-pin head cannot print
            skipped = 2L * (p[1] | p[2] << 8);
            break;
        case '(':  // ESC ( c nL nH and its data
            skipped = p[1] | p[2] << 8;
            break;
        case '&':  // user characters n to m, twelve bytes each; this printer keeps its own font
            skipped = p[2] >= p[1] ? 12L * (p[2] - p[1] + 1) : 0;
            break;
        default:
            break;
    }
    if (skipped > 0) {
        state_ = State::skip;
        bytes_left_ = skipped;
    }
}

// Modes of several bytes a column belong to 24-pin heads: their data is taken and prints nothing.
void DotMatrixPrinter::start_bit_image(int mode, long columns) {
    column_units_ = mode < mode_count ? column_units[mode] : 0;
    bytes_per_column_ = mode >= 64 ? 6 : mode >= 32 ? 3 : 1;
    column_byte_ = 0;
    bytes_left_ = columns * bytes_per_column_;
    if (bytes_left_ > 0) state_ = State::bit_image;
}

// The top pin is bit 7. Columns past the end of the line print nothing.
void DotMatrixPrinter::image_column(uint8_t column) {
    if (column_units_ == 0) return;
    for (int pin = 0; pin < pins; ++pin) {
        if ((column & (0x80 >> pin)) != 0) stamp_dot(x_, y_ + pin * pin_pitch);
    }
    x_ = std::min(line_width, x_ + column_units_);
}

// Text is pica, ten characters an inch, from the 8 x 8 font on the top eight pins. A character that
// no longer fits the line goes on the next.
void DotMatrixPrinter::print_character(uint8_t code) {
    if (x_ + character_width > line_width) {
        x_ = 0;
        feed(line_spacing_);
    }
    const uint8_t* glyph = gfx_glyph(code);
    for (int row = 0; row < glyph_side; ++row) {
        for (int column = 0; column < glyph_side; ++column) {
            if ((glyph[row] & (0x80 >> column)) != 0)
                stamp_dot(x_ + column * glyph_column, y_ + row * pin_pitch);
        }
    }
    x_ += character_width;
}

// The paper is continuous: a feed past the foot of the sheet goes on to the next one.
void DotMatrixPrinter::feed(long units) {
    y_ += units;
    while (y_ >= sheet_length) {
        const long below = y_ - sheet_length;
        eject();
        y_ = below;
    }
}

// The sheet comes out; what was printed below its foot lies at the top of the next one.
void DotMatrixPrinter::eject() {
    sheet_.resize(sheet_rows);
    PrinterPage page;
    page.width = page_width_px;
    page.height = page_height_px;
    page.dots_per_inch = page_dpi;
    page.rows.assign(std::make_move_iterator(sheet_.begin()),
                     std::make_move_iterator(sheet_.begin() + page_height_px));
    std::vector<std::vector<uint8_t>> next(sheet_rows);
    std::move(sheet_.begin() + page_height_px, sheet_.end(), next.begin());
    sheet_ = std::move(next);
    finished_.push_back(std::move(page));
    x_ = 0;
    y_ = top_of_form;
}

// A round dot of 1/72 inch whose top-left corner lies at the head position.
void DotMatrixPrinter::stamp_dot(long x720, long y216) {
    if (x720 < 0 || x720 >= line_width || y216 < 0) return;
    const long left = left_margin_px + x720 * page_dpi / across_per_inch;
    const long top = y216 * page_dpi / down_per_inch;
    if (top >= sheet_rows) return;
    sheet_.resize(sheet_rows);
    for (int dy = 0; dy < dot_px && top + dy < sheet_rows; ++dy) {
        std::vector<uint8_t>& row = sheet_[static_cast<size_t>(top + dy)];
        if (row.empty()) row.assign(page_width_px, 0);
        const bool edge_row = dy == 0 || dy == dot_px - 1;
        for (int dx = edge_row ? 1 : 0; dx < (edge_row ? dot_px - 1 : dot_px); ++dx)
            row[static_cast<size_t>(left + dx)] = 1;
    }
}
