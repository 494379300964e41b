// The game's entry point: the command line the game sees (its first argument's first character is
// the option letter). Never returns normally; the program ends through dos_exit.
#pragma once

void game_main(int argc, char** argv);
