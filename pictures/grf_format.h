// The GRF picture format: header layout, stream coding, the fixed values of the integrity checks
// and the fill tables. Shared by the renderer and the tools that write GRF files.
#pragma once

#include <cstdint>

// Picture space: every GRF file is drawn as if on a 640 x 350 screen.
constexpr int grf_picture_width = 640;
constexpr int grf_picture_height = 350;
// Rows of the drawing area above the status line in picture space (0..337); the frame lies on row 337.
constexpr int grf_picture_rows = 338;
// The height a file is drawn with when the screen's drawing area is shorter than the file's height.
constexpr int grf_short_screen_height = 337;

// Header layout: 64 bytes, words 16-bit signed, low byte first.
constexpr int grf_header_size = 64;
constexpr int grf_offset_stream_length = 0;
constexpr int grf_offset_start_x = 4;
constexpr int grf_offset_start_y = 6;
constexpr int grf_offset_guard_1 = 8;
constexpr int grf_offset_guard_2 = 10;
constexpr int grf_offset_background = 13;
constexpr int grf_offset_guard_3 = 14;
constexpr int grf_offset_guard_4 = 16;
constexpr int grf_offset_width = 18;
constexpr int grf_offset_height = 20;
constexpr int grf_offset_palette = 22;
constexpr int grf_offset_cga_mode = 38;
constexpr int grf_offset_cga_background = 39;
constexpr int grf_offset_info_text = 40;
constexpr int grf_offset_check_1 = 54;
constexpr int grf_offset_check_2 = 56;
constexpr int grf_offset_check_3 = 58;
constexpr int grf_offset_check_4 = 60;

constexpr int grf_palette_size = 16;
constexpr int grf_info_text_size = 14;
constexpr int grf_seed_size = 7;
// The renderer reads at most this many seeds; the rest of the file is not read.
constexpr int grf_max_seeds = 4096;

// One flood-fill seed as the file holds it.
struct FillSeed {
    int16_t x = 0;  // picture space
    int16_t y = 0;
    uint8_t color = 0;         // scheme 0
    uint8_t cga_shade = 0;     // scheme 2
    uint8_t mono_pattern = 0;  // scheme 1
};

// Outline stream: a byte at or above the marker value starts a run; its low six bits count the
// repetitions of the data byte that follows. A data byte of all paper bits skips without drawing.
constexpr int grf_run_marker = 0xC0;
constexpr int grf_run_count_mask = 0x3F;
constexpr int grf_max_run = 63;
constexpr int grf_paper_byte = 0xFF;
constexpr int grf_max_stream_length = 32767;

// Guards: guard_1 > value_1 > guard_2 and guard_3 > value_2 > guard_4.
constexpr int grf_guard_value_1 = 7997;
constexpr int grf_guard_value_2 = 2914;

// Every info_text byte lies in this range of printable codes (both ends included).
constexpr int grf_info_first = 0x20;
constexpr int grf_info_last = 0x7E;

// Modulus of the header check chain.
constexpr int grf_check_modulus = 251;

// Stream check bytes stand before the stream byte whose index k equals their position, while k is
// below the bound. The first position is the value of check_1 itself.
constexpr int grf_check_bound = 200;
constexpr int grf_check_position_2 = 37;
constexpr int grf_check_position_3 = 101;
constexpr int grf_check_position_4 = 173;

// Fill patterns for colour scheme 1 (and the shades of scheme 2): eight rows, top first, most
// significant bit leftmost.
constexpr int grf_pattern_count = 6;
inline constexpr uint8_t fill_patterns[grf_pattern_count][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11},  // sparse dots
    {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC},  // two-pixel checks
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},  // four-pixel checks
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // fine checks
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
};

// Loaded instead of the file's palette on the 64K EGA.
inline constexpr uint8_t ega_default_palette[grf_palette_size] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                  56, 57, 58, 59, 60, 61, 62, 63};

// Colour scheme 2: sixteen shades made of four colours at five densities.
constexpr int grf_shade_count = 16;
inline constexpr uint8_t cga_fill_color[grf_shade_count] = {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
inline constexpr uint8_t cga_fill_pattern[grf_shade_count] = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
