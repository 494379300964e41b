/*
 * Brings the scrambled board to a given arrangement by selection: each slot in turn takes the
 * first matching tile from itself or a later slot.
 */
#include "board/start_arrangement.h"

#include <cstring>

#include "app/records/game_start.h"
#include "app/records/game_state.h"
#include "board/records/board.h"
#include "board/tile_drawing.h"

namespace {
bool arrangement_fits() {
    const int count = slot_count();
    if (count == 0 || game_start.arranged_tiles != count) return false;
    if (game_settings.level != game_start.level) return false;
    if (std::strcmp(game_settings.picture_path, game_start.picture_path) != 0) return false;
    for (int i = 0; i < count; ++i) {
        if (game_start.arrangement[i] < 0 || game_start.arrangement[i] >= count) return false;
    }
    return true;
}
}  // namespace

void arrange_as_started() {
    if (!arrangement_fits()) return;
    game_start.arranged_tiles = 0;
    const int count = slot_count();
    for (int i = 0; i < count; ++i) {
        const int16_t wanted = board_slot(game_start.arrangement[i]).home_id;
        // Slots before i are settled, so the search starts at i. To turn 2, 0, 1 into 0, 1, 2,
        // slots 0 and 1 swap, then slots 1 and 2.
        for (int j = i; j < count; ++j) {
            if (board_slot(j).piece_id != wanted) continue;
            if (j != i) swap_tiles(swap_on_screen, slot_col(i), slot_row(i), slot_col(j), slot_row(j));
            break;
        }
    }
}
