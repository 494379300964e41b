// The display profile chosen at start-up and the screen metrics measured from it.
#pragma once

#include <cstdint>

struct DisplayProfile {
    int16_t graph_driver;
    int16_t graph_mode;
    int16_t pcx_display_type;  // -99: PCX pictures not available on this display
    int16_t x_scale;           // picture-space x = x_scale * screen x
    int16_t y_scale;
    uint8_t color_scheme;  // 0 sixteen colours, 1 monochrome patterns, 2 four colours
    uint8_t page_flip;     // 1: page 1 holds the solved picture for the peek
};

struct ScreenMetrics {
    int16_t max_x;
    int16_t max_y;
    int16_t center_x;
    int16_t center_y;
    int16_t text_h;
    int16_t char_w;
    int16_t color_count;
    int16_t fg_color;
    int16_t bg_color;
};

extern DisplayProfile display_profile;
extern ScreenMetrics screen_metrics;

// The lowest row of the picture area; the status line and its margin take the rows below it.
inline int16_t picture_area_bottom() {
    return static_cast<int16_t>(screen_metrics.max_y - 11);
}

// Reads the option letter, starts graphics and measures the screen. Ends the program on failure.
void init_display(int argc, char** argv);

// Once graphics has started: screen_metrics from the library and the standing drawing state.
void measure_screen();

// Both records back to their state before start-up.
void display_reset();
