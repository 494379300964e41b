/*
 * Holds the settings, flags and counters; reset zeroes every field, blink_on_wait and the picture
 * path included.
 */
#include "app/records/game_state.h"

GameSettings game_settings;
GameFlags game_flags;
GameCounters game_counters;

const char* const credit_line = "TESSARO PICTURE PUZZLE";
const char* const title_text = " PC    TESSARO    2";

void game_state_reset() {
    game_settings = GameSettings{};
    game_flags = GameFlags{};
    game_counters = GameCounters{};
}
