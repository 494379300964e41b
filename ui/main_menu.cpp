/*
 * Runs the menu loop: main_menu() opens the main menu through popup_menu, hands the chosen index
 * to act_on, and repeats until act_on returns true. Sub-menus write their results straight into
 * game_settings and game_flags, and a cancelled pop-up changes neither. The selections kept here
 * outlive each call. Since main_menu() returns nothing, a new level or a quit is passed on through
 * the flags alone.
 */
#include "ui/main_menu.h"

#include <cstdint>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/records/board.h"
#include "input/records/mouse.h"
#include "pictures/chooser.h"
#include "print/print_picture.h"
#include "ui/records/menu_tables.h"
#include "ui/records/popup_menu.h"

namespace {
constexpr uint8_t cancelled = 255;
constexpr uint8_t grf_pictures = 1;
constexpr uint8_t pcx_pictures = 0;

// The order must match main_menu_items, because act_on switches on the raw index that popup_menu
// returns.
enum MainItem : uint8_t {
    start_item,
    images_item,
    pcx_item,
    level_item,
    help_item,
    sound_item,
    mouse_item,
    print_item,
    quit_item
};

// Each menu reopens on the player's last choice in it.
int8_t main_choice = 0;
int8_t level_choice = 1;
int8_t sound_choice = 0;
int8_t input_choice = 0;
int8_t print_choice = 0;

template <int N>
uint8_t open_menu(const char* const (&items)[N], int8_t* selection) {
    return popup_menu(items, selection, N, screen_metrics.fg_color, screen_metrics.bg_color,
                      game_settings.mouse_on);
}

// The source is set before choose_picture() runs and stays set whatever that returns. Only a
// result of 1 moves the main menu back to START.
void choose_pictures_of(uint8_t source) {
    game_settings.picture_source = source;
    game_flags.picture_ready = choose_picture();
    if (game_flags.picture_ready == 1) main_choice = 0;
}

void choose_level() {
    const uint8_t chosen = open_menu(level_menu_items, &level_choice);
    // 255 must leave here, since chosen indexes a table of five: 2 gives a 6 x 6 grid.
    if (chosen == cancelled) return;
    set_board_size(level_grid_sizes[chosen]);
    game_flags.puzzle_over = 1;
    main_choice = 0;
    game_settings.level = chosen;
}

void show_help(int8_t* transient) {
    if (game_settings.mouse_on == 1) {
        open_menu(mouse_help_items, transient);
    } else {
        open_menu(keyboard_help_items, transient);
    }
}

// Cancelling gives 255, which matches neither test, so the setting stays.
void choose_sound() {
    const uint8_t chosen = open_menu(sound_menu_items, &sound_choice);
    if (chosen == 0) game_settings.sound_on = 1;
    if (chosen == 1) game_settings.sound_on = 0;
}

void choose_input_device() {
    // Taken from the live setting, not the last pick, so choosing MOUSE with no mouse installed
    // does not leave the bar there next time.
    input_choice = game_settings.mouse_on != 0 ? 1 : 0;
    const uint8_t chosen = open_menu(input_menu_items, &input_choice);
    if (chosen == 0) game_settings.mouse_on = 0;
    if (chosen == 1 && mouse_installed) game_settings.mouse_on = 1;
}

void choose_printer() {
    const uint8_t chosen = open_menu(print_menu_items, &print_choice);
    // Index 2, CANCEL PRINT, and 255 both print nothing.
    if (chosen == 0 || chosen == 1) print_picture(chosen);
}

// True when the main menu is to be left.
bool confirm_quit(int8_t* transient) {
    const uint8_t chosen = open_menu(quit_menu_items, transient);
    if (chosen == 1) {
        game_flags.puzzle_over = 1;
        game_flags.quit_requested = 1;
    }
    // Continue also leaves the main menu; only a cancel goes back to it.
    return chosen != cancelled;
}

// True when the main menu is to be left.
bool act_on(uint8_t chosen, int8_t* transient) {
    switch (chosen) {
        case images_item:
            choose_pictures_of(grf_pictures);
            return false;
        case pcx_item:
            choose_pictures_of(pcx_pictures);
            return false;
        case level_item:
            choose_level();
            return false;
        case help_item:
            show_help(transient);
            return false;
        case sound_item:
            choose_sound();
            return false;
        case mouse_item:
            choose_input_device();
            return false;
        case print_item:
            choose_printer();
            return false;
        case quit_item:
            return confirm_quit(transient);
        default:
            return true;  // START or a cancelled main menu
    }
}
}  // namespace

void main_menu() {
    for (;;) {
        // Fresh each round, so the help and quit menus open on their first item.
        int8_t transient = 0;
        const uint8_t chosen = open_menu(main_menu_items, &main_choice);
        if (act_on(chosen, &transient)) return;
    }
}

void remember_level_choice(uint8_t level) {
    level_choice = static_cast<int8_t>(level);
}

void main_menu_reset() {
    main_choice = 0;
    level_choice = 1;
    sound_choice = 0;
    input_choice = 0;
    print_choice = 0;
}
