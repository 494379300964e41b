/*
 * Changes the board's picture by reading tile images off the screen into shared buffers and
 * putting them back. Swaps and flashes share tile_buf_a, so its contents last for one operation
 * only. The two marker_under buffers carry the covered pixels from draw_selection_mark to
 * erase_selection_mark, so the selected slot must stay the same between those calls.
 */
#include "board/tile_drawing.h"

#include "app/records/game_state.h"
#include "board/records/board.h"
#include "platform/devices/clock.h"
#include "platform/graphics/graphics.h"
#include "platform/services/keyboard_services.h"

namespace {
constexpr unsigned blink_step_ms = 20;
constexpr unsigned flash_ms = 200;

// One trace of the cursor cell's frame: top, left, bottom, right edge.
void xor_cursor_frame(int x0, int y0) {
    // XOR makes the frame its own eraser: a second trace at the same place restores the pixels.
    putimage(x0, y0, board.marker_h_image.get(), XOR_PUT);
    delay(blink_step_ms);
    putimage(x0, y0, board.marker_v_image.get(), XOR_PUT);
    delay(blink_step_ms);
    putimage(x0, y0 + board.tile_h, board.marker_h_image.get(), XOR_PUT);
    delay(blink_step_ms);
    putimage(x0 + board.tile_w, y0, board.marker_v_image.get(), XOR_PUT);
}
}  // namespace

void swap_tiles(uint8_t mode, int16_t c1, int16_t r1, int16_t c2, int16_t r2) {
    if (!cell_on_board(c1, r1) || !cell_on_board(c2, r2) || !board_buffers_ready()) return;
    Cell& first = board.cells[c1][r1];
    Cell& second = board.cells[c2][r2];
    // Copying to page 1 goes on with equal pieces, because the solved picture is copied by naming
    // the same slot twice.
    if (mode == swap_on_screen && first.piece_id == second.piece_id) return;

    const int16_t moved = first.piece_id;
    first.piece_id = second.piece_id;
    second.piece_id = moved;

    // Page 1 is shown while page 0 is read; both settings return to page 0 at the end.
    if (mode == copy_to_page_one) {
        setvisualpage(1);
        setactivepage(0);
    }
    // Both tiles are read before either is written, since the first write covers the second tile.
    getimage(first.left, first.top, first.right, first.bottom, board.tile_buf_a.get());
    getimage(second.left, second.top, second.right, second.bottom, board.tile_buf_b.get());
    if (mode == copy_to_page_one) setactivepage(1);
    putimage(second.left, second.top, board.tile_buf_a.get(), COPY_PUT);
    putimage(first.left, first.top, board.tile_buf_b.get(), COPY_PUT);
    if (mode == copy_to_page_one) {
        setactivepage(0);
        setvisualpage(0);
    }
}

void draw_selection_mark() {
    const int16_t c = game_counters.selected_col;
    const int16_t r = game_counters.selected_row;
    if (!cell_on_board(c, r) || !board_buffers_ready()) return;
    const Cell& cell = board.cells[c][r];
    const int x0 = cell.left;
    const int y0 = cell.top;
    const int ym = y0 + board.tile_h / 2;
    const int xm = x0 + board.tile_w / 2;
    // The pixels under both lines are saved before either line is drawn, or the crossing point
    // would be saved with a line in it.
    getimage(x0, ym, x0 + board.tile_w, ym, board.marker_h_under.get());
    getimage(xm, y0, xm, y0 + board.tile_h, board.marker_v_under.get());
    putimage(x0, ym, board.marker_h_image.get(), COPY_PUT);
    putimage(xm, y0, board.marker_v_image.get(), COPY_PUT);
}

void erase_selection_mark() {
    const int16_t c = game_counters.selected_col;
    const int16_t r = game_counters.selected_row;
    if (!cell_on_board(c, r) || !board_buffers_ready()) return;
    const Cell& cell = board.cells[c][r];
    const int x0 = cell.left;
    const int y0 = cell.top;
    putimage(x0, y0 + board.tile_h / 2, board.marker_h_under.get(), COPY_PUT);
    putimage(x0 + board.tile_w / 2, y0, board.marker_v_under.get(), COPY_PUT);
}

void wait_with_cursor_blink() {
    if (game_settings.mouse_on != 0) return;
    const int16_t c = game_counters.cursor_col;
    const int16_t r = game_counters.cursor_row;
    const bool can_draw = cell_on_board(c, r) && board_buffers_ready();
    bool first_pass = true;
    while (!dos_key_waiting()) {
        if (first_pass && game_settings.blink_on_wait == 1) flash_tile(c, r);
        first_pass = false;
        // Without a drawable cursor cell the wait still lasts until a key comes.
        if (!can_draw) continue;
        const Cell& cell = board.cells[c][r];
        // The first trace shows the frame and the second removes it, so the loop ends with the
        // tile unmarked.
        xor_cursor_frame(cell.left, cell.top);
        xor_cursor_frame(cell.left, cell.top);
    }
}

void flash_tile(int16_t c, int16_t r) {
    if (!cell_on_board(c, r) || !board_buffers_ready()) return;
    const Cell& cell = board.cells[c][r];
    // The saved image serves twice: inverted for the flash, then as it was to restore the tile.
    getimage(cell.left, cell.top, cell.right, cell.bottom, board.tile_buf_a.get());
    putimage(cell.left, cell.top, board.tile_buf_a.get(), NOT_PUT);
    delay(flash_ms);
    putimage(cell.left, cell.top, board.tile_buf_a.get(), COPY_PUT);
}
