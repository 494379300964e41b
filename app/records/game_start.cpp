/*
 * Keeps the start options; reset puts level back to 1.
 */
#include "app/records/game_start.h"

GameStart game_start;

void game_start_reset() {
    game_start = GameStart{};
}
