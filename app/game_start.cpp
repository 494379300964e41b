/*
 * Holds the start record; reset restores the defaults GameStart declares.
 */
#include "app/game_start.h"

GameStart game_start;

void game_start_reset() {
    game_start = GameStart{};
}
