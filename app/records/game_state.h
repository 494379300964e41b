// The player's settings, the game's flags and the counters of the current puzzle: one instance each.
#pragma once

#include <cstdint>

struct GameSettings {
    uint8_t level;  // 0 KID'S .. 4 MASTER
    uint8_t sound_on;
    uint8_t mouse_on;        // 1: play by mouse, 0: by keyboard
    uint8_t picture_source;  // 1: GRF pictures, any other value: PCX pictures
    uint8_t blink_on_wait;
    char picture_path[13];  // 8.3 name with extension
};

struct GameFlags {
    uint8_t quit_requested;
    uint8_t picture_ready;
    uint8_t leave_puzzle;
    uint8_t puzzle_over;
    uint8_t selection_pending;
};

struct GameCounters {
    int16_t moves;
    int16_t views;
    int16_t cursor_col;
    int16_t cursor_row;
    int16_t selected_col;
    int16_t selected_row;
};

extern GameSettings game_settings;
extern GameFlags game_flags;
extern GameCounters game_counters;

// Shown on the status line before each picture choice and while a GRF picture is drawn.
extern const char* const credit_line;
// The name as the title screen shows it; the start prompt shows it again on page 1's status line.
extern const char* const title_text;

// The three records back to their state before start-up.
void game_state_reset();
