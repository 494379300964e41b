#include "board/peek.h"

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/records/board.h"
#include "board/tile_drawing.h"
#include "input/answers.h"
#include "input/records/mouse.h"
#include "platform/graphics/graphics.h"
#include "ui/records/status_line.h"

namespace {
constexpr int16_t most_views = 0x7FFF;
constexpr unsigned after_peek_pause_ms = 500;
const char* const peek_prompt = "Press any key/button to start";

// Page 1 holds the solved picture since the scramble began.
void show_page_one() {
    setvisualpage(1);
    setactivepage(1);
    wait_key_or_click(game_settings.mouse_on);
    take_answer(game_settings.mouse_on);
    setvisualpage(0);
    setactivepage(0);
}

// For every slot in row-major order, brings in the first piece at or after it whose id it wants.
// The slots before it already hold their wanted pieces, so the pieces still wanted lie at or after.
template <typename WantedId>
void arrange_in_place(WantedId wanted_id) {
    const int count = slot_count();
    for (int s = 0; s < count; ++s) {
        const int16_t wanted = wanted_id(board_slot(s));
        for (int t = s; t < count; ++t) {
            if (board_slot(t).piece_id != wanted) continue;
            swap_tiles(swap_on_screen, slot_col(s), slot_row(s), slot_col(t), slot_row(t));
            break;
        }
    }
}

// Without a second page the board is solved on screen and then put back as it was.
void solve_in_place_and_restore() {
    const int count = slot_count();
    for (int i = 0; i < count; ++i)
        board_slot(i).saved_id = board_slot(i).piece_id;
    if (game_flags.selection_pending == 1) erase_selection_mark();
    arrange_in_place([](const Cell& cell) { return cell.home_id; });
    status_message(peek_prompt);
    wait_key_or_click(game_settings.mouse_on);
    take_answer(game_settings.mouse_on);
    status_message("Wait, Scrambling ...");
    arrange_in_place([](const Cell& cell) { return cell.saved_id; });
    if (game_flags.selection_pending == 1) draw_selection_mark();
}
}  // namespace

void peek_view() {
    if (!board_buffers_ready()) return;
    status_message("Unscrambling ...");
    // The count stops at its top instead of wrapping into a better score.
    if (game_counters.views < most_views) ++game_counters.views;
    if (display_profile.page_flip == 1) {
        show_page_one();
    } else {
        solve_in_place_and_restore();
    }
    status_message(game_settings.picture_path, no_wait, 0, after_peek_pause_ms);
    flush_keys();
    trace_board();
}
