#include "board/play_input.h"

#include "app/records/calls_upward.h"
#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/peek.h"
#include "board/records/board.h"
#include "board/tile_drawing.h"
#include "input/records/mouse.h"
#include "platform/devices/key_codes.h"
#include "platform/recording/trace.h"
#include "platform/services/keyboard_services.h"
#include "sound/chime.h"

namespace {

struct CursorKey {
    int code;
    int dc, dr;
};

// The keys that move the cursor, by code. An extended key's leading 0 matches nothing and its scan
// code comes on the next step, so the capital letters of the same codes move the cursor too.
constexpr CursorKey cursor_keys[] = {
    {scan_home, -1, -1}, {scan_up, 0, -1},  {scan_page_up, 1, -1}, {scan_left, -1, 0},
    {scan_right, 1, 0},  {scan_end, -1, 1}, {scan_down, 0, 1},     {scan_page_down, 1, 1},
};

// Each axis is limited on its own, so a diagonal step at an edge still moves along the other.
int16_t step_within(int16_t position, int step, int16_t size) {
    const int moved = position + step;
    return moved < 0 || moved >= size ? position : static_cast<int16_t>(moved);
}

uint8_t keyboard_play_input() {
    const int key = dos_key_waiting() ? dos_read_key() : 0;
    switch (key) {
        case char_enter:
        case char_space:
            select_cell();
            return 1;
        case char_escape:
            main_menu();
            return 0;
        case 'V':
        case 'v':
            peek_view();
            return 0;
        default:
            break;
    }
    for (const CursorKey& step : cursor_keys) {
        if (step.code != key) continue;
        game_counters.cursor_col = step_within(game_counters.cursor_col, step.dc, board.cols);
        game_counters.cursor_row = step_within(game_counters.cursor_row, step.dr, board.rows);
    }
    return 0;
}

// The slot under the pointer of the last button event; an axis off the board keeps its old value.
void cursor_to_pointer() {
    if (board.tile_w <= 0 || board.tile_h <= 0 || display_profile.x_scale <= 0) return;
    const unsigned col = static_cast<uint16_t>(mouse_event->x) / board.tile_w / display_profile.x_scale;
    const unsigned row = static_cast<uint16_t>(mouse_event->y) / board.tile_h;
    if (col < static_cast<unsigned>(board.cols)) game_counters.cursor_col = static_cast<int16_t>(col);
    if (row < static_cast<unsigned>(board.rows)) game_counters.cursor_row = static_cast<int16_t>(row);
}

// Keys that came meanwhile: V peeks and Esc opens the menu, as on the keyboard; the rest are thrown
// away. Only keys already there count: the BIOS test takes no input, so no click is swallowed here.
bool act_on_waiting_keys() {
    bool acted = false;
    while (bios_key_waiting() != 0) {
        const int key = dos_read_key();
        if (key == 'V' || key == 'v') {
            peek_view();
            acted = true;
        } else if (key == char_escape) {
            main_menu();
            acted = true;
        }
    }
    return acted;
}

// The event that ended the wait is the one acted on: a menu or a peek opened by a key meanwhile
// leaves events of its own in the record, which are not play events.
uint8_t mouse_play_input() {
    wait_key_or_click(1);
    const uint16_t condition = mouse_event->condition;
    cursor_to_pointer();
    if (act_on_waiting_keys()) return 0;
    switch (condition) {
        case left_released:
            select_cell();
            return 1;
        case right_released:
            main_menu();
            return 0;
        case middle_released:
            peek_view();
            return 0;
        default:
            return 0;
    }
}

bool cursor_slot_home() {
    const int16_t c = game_counters.cursor_col;
    const int16_t r = game_counters.cursor_row;
    return cell_on_board(c, r) && board.cells[c][r].piece_id == board.cells[c][r].home_id;
}
}  // namespace

uint8_t play_input() {
    return game_settings.mouse_on == 1 ? mouse_play_input() : keyboard_play_input();
}

// The second selection of the same slot takes back the two counts of the pair when the chime
// confirms a home piece; check_completion adds the second count afterwards.
void select_cell() {
    GameCounters& counters = game_counters;
    if (game_flags.selection_pending == 0) {
        game_flags.selection_pending = 1;
        counters.selected_col = counters.cursor_col;
        counters.selected_row = counters.cursor_row;
        draw_selection_mark();
    } else {
        game_flags.selection_pending = 0;
        erase_selection_mark();
        swap_tiles(swap_on_screen, counters.selected_col, counters.selected_row, counters.cursor_col,
                   counters.cursor_row);
        if (cursor_slot_home() && game_settings.sound_on == 1) {
            placement_chime();
            if (counters.cursor_col == counters.selected_col &&
                counters.cursor_row == counters.selected_row) {
                counters.moves = static_cast<int16_t>(counters.moves - 2);
            }
        }
    }
    TraceEvent("select")
        .field("col", counters.cursor_col)
        .field("row", counters.cursor_row)
        .field("pending", game_flags.selection_pending);
}
