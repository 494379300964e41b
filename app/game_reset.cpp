/*
 * Returns the game's globals to their start-up state through their own reset functions.
 */
#include "app/game_reset.h"

#include "app/records/display.h"
#include "app/records/game_start.h"
#include "app/records/game_state.h"
#include "app/records/outcome_hooks.h"
#include "board/records/board.h"
#include "input/records/mouse.h"
#include "pictures/chooser.h"
#include "ui/main_menu.h"

void game_reset() {
    game_state_reset();
    game_start_reset();
    outcome_hooks_reset();
    display_reset();
    // Also frees the board's image buffers and forgets the tile size they fitted.
    board_reset();
    mouse_state_reset();
    chooser_reset();
    main_menu_reset();
}
