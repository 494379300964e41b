#include "app/game_main.h"

#include <cstdio>

#include "app/records/display.h"
#include "app/records/game_start.h"
#include "app/records/game_state.h"
#include "board/grading.h"
#include "board/play_input.h"
#include "board/records/board.h"
#include "board/scramble.h"
#include "board/tile_drawing.h"
#include "input/records/mouse.h"
#include "pictures/chooser.h"
#include "pictures/show_picture.h"
#include "platform/services/console.h"
#include "ui/main_menu.h"
#include "ui/records/menu_tables.h"
#include "ui/records/status_line.h"
#include "ui/title_screen.h"

namespace {
// The settings the start record gives; the level menu reopens on the start level.
void set_defaults() {
    game_flags.quit_requested = 0;
    game_flags.leave_puzzle = 0;
    game_settings.sound_on = game_start.sound_on;
    game_settings.level = game_start.level < 5 ? game_start.level : 1;
    set_board_size(level_grid_sizes[game_settings.level]);
    remember_level_choice(game_settings.level);
    std::snprintf(game_settings.picture_path, sizeof game_settings.picture_path, "%s",
                  game_start.picture_path);
    game_settings.picture_source = is_pcx_path(game_settings.picture_path) ? 0 : 1;
}

void start_puzzle_counters() {
    game_flags.selection_pending = 0;
    game_flags.puzzle_over = 0;
    game_counters.moves = 0;
    game_counters.views = 0;
    game_counters.cursor_col = 0;
    game_counters.cursor_row = 0;
}

// A PCX picture that could not be shown leaves the screen as it was; scrambling that would make a
// puzzle of whatever happens to be there, so the player goes back to picture choice instead.
bool picture_on_screen() {
    return !is_pcx_path(game_settings.picture_path) || game_flags.picture_ready != 0;
}

void play_loop() {
    while (game_flags.puzzle_over == 0) {
        if (play_input() == 1) game_flags.leave_puzzle = check_completion();
        if (game_flags.puzzle_over == 0) wait_with_cursor_blink();
    }
}

void play_one_puzzle() {
    start_puzzle_counters();
    alloc_board_buffers();
    show_picture(game_settings.picture_path);
    if (!picture_on_screen() || start_and_scramble() == 0) {
        game_flags.leave_puzzle = 1;
        game_flags.puzzle_over = 1;
    }
    play_loop();
    release_board_buffers();
}

// A picture given at the start stands in for the first choice.
void picture_loop() {
    bool picture_given = game_start.picture_given == 1;
    while (game_flags.quit_requested == 0) {
        status_message(credit_line);
        game_flags.picture_ready = picture_given ? 1 : choose_picture();
        picture_given = false;
        main_menu();
        game_flags.leave_puzzle = game_flags.picture_ready == 0 ? 1 : 0;
        while (game_flags.quit_requested == 0 && game_flags.leave_puzzle == 0)
            play_one_puzzle();
    }
}
}  // namespace

// A closed window ends the game wherever it stands, as EXIT TO DOS does.
void game_main(int argc, char** argv) {
    try {
        init_display(argc, argv);
        detect_mouse(argc, argv);
        title_screen();
        set_defaults();
        picture_loop();
    } catch (const HostQuit&) {
    }
    exit_to_dos();
}
