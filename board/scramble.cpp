#include "board/scramble.h"

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "app/records/outcome_hooks.h"
#include "board/identical_tiles.h"
#include "board/records/board.h"
#include "board/start_arrangement.h"
#include "board/tile_drawing.h"
#include "input/records/mouse.h"
#include "pictures/show_picture.h"
#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics.h"
#include "platform/services/keyboard_services.h"
#include "ui/records/status_line.h"

namespace {
constexpr uint16_t most_swaps = 0xFFFF;
constexpr unsigned cancel_pause_ms = 1000;

const char* const start_prompt = "Press any key/button to start";

// 1 to start, 0 when the player cancels with Esc. An extended key starts too: the flush throws its
// scan code away.
uint8_t keyboard_start_prompt() {
    status_message("PRESS ANY KEY TO START, ESC TO CANCEL");
    const int key = dos_read_key();
    flush_keys();
    return key == char_escape ? 0 : 1;
}

// 1 to start, 0 when the player cancels with the right button, pressed or released. Keys are not
// looked at; they stay for play input. The button that answered is let go before anything else.
uint8_t mouse_start_prompt() {
    status_message("LEFT BUTTON TO START, RIGHT TO CANCEL");
    wait_for_click();
    const uint16_t condition = mouse_event->condition;
    let_buttons_go();
    if (condition == right_pressed || condition == right_released) {
        delay(cancel_pause_ms);
        return 0;
    }
    return 1;
}

uint8_t start_prompt_answer() {
    return game_settings.mouse_on == 1 ? mouse_start_prompt() : keyboard_start_prompt();
}

// Dashed lines along the top and left edge of every slot become part of the tiles' images.
void lay_grid() {
    for (int16_t r = 0; r < board.rows; ++r) {
        for (int16_t c = 0; c < board.cols; ++c) {
            set_cell_rectangle(c, r);
            if (!cell_on_board(c, r)) continue;
            const Cell& cell = board.cells[c][r];
            putimage(cell.left, cell.top, board.marker_h_image.get(), COPY_PUT);
            putimage(cell.left, cell.top, board.marker_v_image.get(), COPY_PUT);
        }
    }
}

// Page 1 keeps the solved picture for the peek.
void copy_solved_picture_to_page_one() {
    setactivepage(1);
    // The title stands on page 1's status line, and so on the screen, while the copy is made.
    status_message(title_text);
    for (int16_t r = 0; r < board.rows; ++r) {
        for (int16_t c = 0; c < board.cols; ++c)
            swap_tiles(copy_to_page_one, c, r, c, r);
    }
    setactivepage(1);
    status_message(start_prompt);
    setactivepage(0);
}

bool player_wants_to_stop() {
    if (game_settings.mouse_on == 1 && mouse_event->condition != 0) return true;
    return dos_key_waiting() != 0;
}

// Random swaps, pass after pass, until the player stops it after the minimum. The input that
// stops it stays for play input.
void scramble() {
    const unsigned minimum = 2u * board.tile_count;
    // The counter stops at its top instead of wrapping, so a long scramble never falls back below
    // the minimum.
    uint16_t swaps = 0;
    bool stop = false;
    while (!stop) {
        for (int16_t r = 0; r < board.rows && !stop; ++r) {
            for (int16_t c = 0; c < board.cols && !stop; ++c) {
                const auto pr = static_cast<int16_t>(random_next() % board.rows);
                const auto pc = static_cast<int16_t>(random_next() % board.cols);
                swap_tiles(swap_on_screen, c, r, pc, pr);
                if (swaps < most_swaps) ++swaps;
                if (swaps < minimum) continue;
                if (swaps == minimum) status_message(start_prompt);
                stop = player_wants_to_stop();
            }
        }
    }
}
void tell_puzzle_started() {
    if (outcome_hooks.puzzle_started == nullptr) return;
    PuzzleStarted started;
    started.picture = game_settings.picture_path;
    started.kind = is_pcx_path(game_settings.picture_path) ? "pcx" : "grf";
    started.level = game_settings.level;
    board_ids(&started.home, &started.piece);
    started.code = board_code();
    outcome_hooks.puzzle_started(started);
}
}  // namespace

uint8_t start_and_scramble() {
    if (!board_buffers_ready() || board.rows < 1 || board.cols < 1) return 0;
    if (start_prompt_answer() == 0) return 0;
    lay_grid();
    mark_identical_tiles();
    if (display_profile.page_flip == 1) copy_solved_picture_to_page_one();
    status_message("Wait, Scrambling ...");
    if (game_settings.mouse_on == 1) mouse_event->condition = 0;
    scramble();
    arrange_as_started();
    trace_board();
    tell_puzzle_started();
    status_message(game_settings.picture_path);
    return 1;
}
