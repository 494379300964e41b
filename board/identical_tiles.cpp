#include "board/identical_tiles.h"

#include "app/records/game_state.h"
#include "board/records/board.h"
#include "board/tile_drawing.h"
#include "pictures/show_picture.h"
#include "platform/graphics/graphics.h"
#include "ui/records/status_line.h"

namespace {
constexpr uint8_t master_level = 4;
constexpr int16_t unmatched = 0;
constexpr int16_t matched = 1;

// GRF pictures are line art of the game's own whose look-alike tiles only matter on the finest grid.
bool tiles_are_compared() {
    return is_pcx_path(game_settings.picture_path) || game_settings.level >= master_level;
}

bool same_pixel(const Cell& a, const Cell& b, int dx, int dy) {
    return getpixel(a.left + dx, a.top + dy) == getpixel(b.left + dx, b.top + dy);
}
}  // namespace

// Each first slot is compared with every later slot in row-major order, so two look-alike tiles
// are found wherever they lie on the grid. While comparing, piece_id is the slot's matched mark.
void mark_identical_tiles() {
    status_message("Checking for similar squares");
    const int count = slot_count();
    for (int i = 0; i < count; ++i) {
        board_slot(i).home_id = static_cast<int16_t>(slot_row(i) * board.rows + slot_col(i));
        board_slot(i).piece_id = unmatched;
    }
    if (tiles_are_compared()) {
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b) {
                if (board_slot(b).piece_id != unmatched) continue;
                if (tiles_identical(slot_col(a), slot_row(a), slot_col(b), slot_row(b)) != 1) continue;
                board_slot(b).home_id = board_slot(a).home_id;
                board_slot(b).piece_id = matched;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        board_slot(i).piece_id = board_slot(i).home_id;
}

// The top row and left column carry the grid's dashes, the same in every tile: apart from two
// corners they are left out. The corners first, as they tell most tiles apart at once.
uint8_t tiles_identical(int16_t c1, int16_t r1, int16_t c2, int16_t r2) {
    if (!cell_on_board(c1, r1) || !cell_on_board(c2, r2)) return 0;
    const Cell& a = board.cells[c1][r1];
    const Cell& b = board.cells[c2][r2];
    const int w = board.tile_w;
    const int h = board.tile_h;
    if (!same_pixel(a, b, w - 1, 0)) return 0;
    if (!same_pixel(a, b, w - 1, h - 1)) return 0;
    if (!same_pixel(a, b, 0, h - 1)) return 0;
    for (int dy = 1; dy < h; ++dy) {
        for (int dx = 1; dx < w; ++dx) {
            if (!same_pixel(a, b, dx, dy)) return 0;
        }
    }
    flash_tile(c1, r1);
    flash_tile(c2, r2);
    return 1;
}
