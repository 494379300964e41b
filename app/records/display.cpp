/*
 * Turns the option letter into a display profile, starts graphics with it and measures the
 * resulting screen. The letter picks a driver or leaves it to detection, a table then supplies
 * mode, scales and colour scheme, and the metrics come last because they are read from the running
 * graphics library. Both records are globals: set_board_size derives tile sizes from the metrics,
 * so init_display has to run before it. A graphics failure prints its code and ends the program.
 */
#include "app/records/display.h"

#include <cctype>
#include <cstdio>

#include "app/records/game_state.h"
#include "platform/devices/clock.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics.h"
#include "platform/kit/kit.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"

DisplayProfile display_profile;
ScreenMetrics screen_metrics;

namespace {

// Leaves a field at the default choose_profile gave it.
constexpr int16_t keep_value = -1;
constexpr int16_t no_pcx = -99;

// One profile per adapter; CGA, MCGA and EGA have a second row chosen by its own letter.
struct ProfileRow {
    int16_t driver;
    char letter;  // 0: any letter
    int16_t mode;
    int16_t pcx_display_type;
    int16_t x_scale;
    int16_t y_scale;
    int16_t color_scheme;
    int16_t page_flip;
};

// Searched from the top and the first match wins, so a lettered row must stand before its driver's
// any-letter row: on CGA, 'G' gets CGAHI while 'C' passes that row and gets CGAC3.
constexpr ProfileRow profile_rows[] = {
    {CGA, 'G', CGAHI, 1, keep_value, 2, keep_value, keep_value},
    {CGA, 0, CGAC3, 0, 2, 2, 2, keep_value},
    {MCGA, 'Q', MCGAHI, 6, keep_value, keep_value, keep_value, keep_value},
    {MCGA, 0, MCGAMED, no_pcx, keep_value, 2, keep_value, keep_value},
    {EGA, 'F', EGAHI, 5, keep_value, keep_value, 1, keep_value},
    {EGA, 0, EGAHI, 5, keep_value, keep_value, 0, 1},
    {EGA64, 0, EGA64LO, 3, keep_value, 2, 0, keep_value},
    {EGAMONO, 0, EGAMONOHI, 4, keep_value, keep_value, keep_value, keep_value},
    {HERCMONO, 0, HERCMONOHI, 9, keep_value, keep_value, keep_value, 1},
    {ATT400, 0, ATT400MED, no_pcx, keep_value, 2, keep_value, keep_value},
    {VGA, 0, VGAMED, 5, keep_value, keep_value, 0, 1},
};

// Uses just the first character, in upper case. A missing or empty argument gives 'D', which
// driver_for_letter leaves to detection.
char option_letter(int argc, char** argv) {
    if (argc < 2 || !argv || !argv[1] || argv[1][0] == '\0') return 'D';
    // The cast matters because toupper is undefined for the negative values a plain char can hold.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(argv[1][0])));
}

// The driver a letter names; 0 for the letters that leave it to detection.
int16_t driver_for_letter(char letter) {
    switch (letter) {
        case 'A':
            return ATT400;
        case 'C':
        case 'G':
            return CGA;
        case 'E':
        case 'F':
            return EGA;
        case 'H':
            return HERCMONO;
        case 'L':
            return EGA64;
        case 'M':
        case 'Q':
            return MCGA;
        case 'N':
            return EGAMONO;
        case 'V':
            return VGA;
        default:
            return 0;
    }
}

void keep_or_set(int16_t value, int16_t& field) {
    if (value != keep_value) field = value;
}

void keep_or_set(int16_t value, uint8_t& field) {
    if (value != keep_value) field = static_cast<uint8_t>(value);
}

// A detected driver without a row keeps the mode detectgraph gave and the defaults already in the
// profile.
void apply_profile(char letter) {
    DisplayProfile& p = display_profile;
    for (const ProfileRow& row : profile_rows) {
        if (row.driver != p.graph_driver || (row.letter != 0 && row.letter != letter)) continue;
        p.graph_mode = row.mode;
        p.pcx_display_type = row.pcx_display_type;
        keep_or_set(row.x_scale, p.x_scale);
        keep_or_set(row.y_scale, p.y_scale);
        keep_or_set(row.color_scheme, p.color_scheme);
        keep_or_set(row.page_flip, p.page_flip);
        return;
    }
}

void choose_profile(char letter) {
    DisplayProfile& p = display_profile;
    p = DisplayProfile{};
    p.graph_driver = driver_for_letter(letter);
    if (p.graph_driver == 0) {
        int driver = 0;
        int mode = 0;
        detectgraph(&driver, &mode);
        p.graph_driver = static_cast<int16_t>(driver);
        p.graph_mode = static_cast<int16_t>(mode);
    }
    // Set before apply_profile, whose keep_value entries leave these fields as they are.
    p.x_scale = 1;
    p.y_scale = 1;
    p.color_scheme = 1;
    p.page_flip = 0;
    apply_profile(letter);
    // Has to follow the table, whose EGA and VGA rows turn page flipping on; with it off, a peek
    // solves the board in place.
    if (letter == 'P') p.page_flip = 0;
}

[[noreturn]] void graphics_error(int code) {
    char message[32];
    std::snprintf(message, sizeof message, "GRAPHICS ERROR : %d\n", code);
    dos_print(message);
    dos_exit(1);
}

// A driver that does not register ends the start as a failed initgraph does, with its code.
void start_graphics() {
    for (const GraphicsDriverImage* driver : {&cga_driver, &ega_vga_driver, &herc_driver}) {
        const int registered = registerdriver(driver);
        if (registered < 0) graphics_error(registered);
    }
    // initgraph takes int pointers, so it works on copies and whatever it writes back does not
    // reach the profile.
    int driver = display_profile.graph_driver;
    int mode = display_profile.graph_mode;
    initgraph(&driver, &mode, "");
    const int result = graphresult();
    if (result != grOk) graphics_error(result);
}

int16_t clipped(int value, int limit) {
    return static_cast<int16_t>(value > limit ? limit : value);
}

void trace_display() {
    const DisplayProfile& p = display_profile;
    const ScreenMetrics& m = screen_metrics;
    TraceEvent("display")
        .field("driver", p.graph_driver)
        .field("mode", p.graph_mode)
        .field("pcx_display_type", p.pcx_display_type)
        .field("x_scale", p.x_scale)
        .field("y_scale", p.y_scale)
        .field("color_scheme", static_cast<long>(p.color_scheme))
        .field("page_flip", static_cast<long>(p.page_flip))
        .field("max_x", m.max_x)
        .field("max_y", m.max_y)
        .field("color_count", m.color_count)
        .field("blink_on_wait", static_cast<long>(game_settings.blink_on_wait));
}

}  // namespace

void measure_screen() {
    ScreenMetrics& m = screen_metrics;
    m.color_count = static_cast<int16_t>(getmaxcolor() + 1);
    // Limits the area used to 640 x 350 even if the mode is larger, so center_x is at most 319 and
    // center_y at most 174.
    m.max_x = clipped(getmaxx(), 639);
    m.max_y = clipped(getmaxy(), 349);
    m.center_x = static_cast<int16_t>(m.max_x / 2);
    m.center_y = static_cast<int16_t>(m.max_y / 2);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(EMPTY_FILL, 0);
    // Measured after settextstyle, since the sizes depend on the font and its scale.
    m.text_h = static_cast<int16_t>(textheight("H"));
    m.char_w = static_cast<int16_t>(textwidth("W"));
    m.bg_color = 0;
    setbkcolor(0);
    // The highest colour number: 15 with sixteen colours, 1 with two.
    m.fg_color = static_cast<int16_t>(m.color_count - 1);
    setcolor(m.fg_color);
}

void display_reset() {
    display_profile = DisplayProfile{};
    screen_metrics = ScreenMetrics{};
}

void init_display(int argc, char** argv) {
    randomize();
    delay(0);
    // A failed calibration is reported but does not stop the start.
    if (kit_calibrate() != 0) dos_print("Calibration Error\n");
    char letter = option_letter(argc, argv);
    if (letter == 'S') letter = 'D';
    // 'J' turns this flag on and is then treated as 'D', so the display is still detected.
    // set_defaults, which runs later, does not touch the flag.
    game_settings.blink_on_wait = letter == 'J' ? 1 : 0;
    if (letter == 'J') letter = 'D';
    choose_profile(letter);
    start_graphics();
    screen_metrics = ScreenMetrics{};
    measure_screen();
    trace_display();
}
