// The game's one reset.
#pragma once

// Every game global back to its state before start-up: the settings, flags and counters, the display
// profile and screen metrics, the board and its buffers, the mouse record and its companions, the
// picture list and every menu's remembered selection. The test fixture base calls it around every
// case; a new global of the game is reset here too (docs/architecture.md lists them all).
void game_reset();
