// How the game starts: the level, the picture, the sound and, for a puzzle given as data, the tile
// arrangement its first scramble ends on. The program fills it from its options before the game
// runs; set_defaults reads it. Left as reset, the game starts as it always has.
#pragma once

#include <cstdint>

constexpr int most_arranged_tiles = 100;  // the board holds at most 10 x 10

struct GameStart {
    uint8_t level = 1;  // 0 KID'S .. 4 MASTER
    uint8_t sound_on = 1;
    uint8_t picture_given = 0;  // 1: picture_path is current from the start; no first picture choice
    char picture_path[13] = "TESSARO.GRF";  // 8.3 name with extension, GRF or PCX
    // The slot whose tile each slot shows when the first scramble ends, row-major; 0 tiles: as the
    // scramble leaves them. Used once, and only on the picture and level given here.
    int16_t arrangement[most_arranged_tiles] = {};
    int16_t arranged_tiles = 0;
};

extern GameStart game_start;

// Back to the start of a game given no options: NOVICE, a picture chosen after the title, sound on.
void game_start_reset();
