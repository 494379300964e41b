#include "app/game_reset.h"

#include "app/display.h"
#include "app/game_start.h"
#include "app/game_state.h"
#include "app/outcome_hooks.h"
#include "board/board.h"
#include "input/mouse.h"
#include "pictures/chooser.h"
#include "ui/main_menu.h"

void game_reset() {
    game_state_reset();
    game_start_reset();
    outcome_hooks_reset();
    display_reset();
    board_reset();
    mouse_state_reset();
    chooser_reset();
    main_menu_reset();
}
