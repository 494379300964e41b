#include "board/records/board.h"

#include <cstdio>
#include <new>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/records/puzzle_code.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "ui/records/status_line.h"

Board board;

namespace {
// The tile size the buffers were obtained for. A level chosen in the middle of a puzzle changes the
// tile size before the buffers follow it; a tile captured into a smaller buffer would overrun it.
int16_t buffers_tile_w = 0;
int16_t buffers_tile_h = 0;

// Buffers whose size imagesize cannot give (0) count as failed allocations: nothing could be
// captured into them.
std::unique_ptr<uint8_t[]> obtain_image_buffer(unsigned size) {
    std::unique_ptr<uint8_t[]> buffer;
    if (size != 0) buffer.reset(new (std::nothrow) uint8_t[size]);
    if (!buffer) fatal_exit(fatal_out_of_memory);
    return buffer;
}

// Draws the dashed edge from (0, 0) to (right, bottom) at the corner, captures it and XORs it away.
void capture_marker(int right, int bottom, uint8_t* image) {
    bar(0, 0, right, bottom);
    line(0, 0, right, bottom);
    getimage(0, 0, right, bottom, image);
    putimage(0, 0, image, XOR_PUT);
}
}  // namespace

void set_board_size(int16_t n) {
    if (n < 1 || n > 10) return;  // the cell array holds at most 10 x 10
    board.cols = n;
    board.rows = n;
    board.tile_count = static_cast<uint16_t>(n * n);
    board.tile_w = static_cast<int16_t>(screen_metrics.max_x / n);
    board.tile_h = static_cast<int16_t>(picture_area_bottom() / n - 1);
}

bool board_buffers_ready() {
    return board.tile_w == buffers_tile_w && board.tile_h == buffers_tile_h && board.marker_h_image &&
           board.marker_v_image && board.marker_h_under && board.marker_v_under && board.tile_buf_a &&
           board.tile_buf_b;
}

bool cell_on_board(int16_t c, int16_t r) {
    return c >= 0 && r >= 0 && c < board.cols && r < board.rows && c < 10 && r < 10;
}

int slot_count() {
    const bool fits = board.cols >= 1 && board.rows >= 1 && board.cols <= 10 && board.rows <= 10;
    return fits ? board.cols * board.rows : 0;
}

int16_t slot_col(int index) {
    return static_cast<int16_t>(index % board.cols);
}
int16_t slot_row(int index) {
    return static_cast<int16_t>(index / board.cols);
}
Cell& board_slot(int index) {
    return board.cells[slot_col(index)][slot_row(index)];
}

void set_cell_rectangle(int16_t c, int16_t r) {
    if (!cell_on_board(c, r)) return;
    Cell& cell = board.cells[c][r];
    cell.left = static_cast<int16_t>(c * board.tile_w);
    cell.top = static_cast<int16_t>(r * board.tile_h);
    cell.right = static_cast<int16_t>(cell.left + board.tile_w - 1);
    cell.bottom = static_cast<int16_t>(cell.top + board.tile_h - 1);
}

// Buffers of an earlier tile size are freed before the new ones are obtained.
void alloc_board_buffers() {
    release_board_buffers();
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);

    const unsigned h_size = imagesize(0, 0, board.tile_w, 0);
    board.marker_h_image = obtain_image_buffer(h_size);
    board.marker_h_under = obtain_image_buffer(h_size);
    capture_marker(board.tile_w, 0, board.marker_h_image.get());

    const unsigned v_size = imagesize(0, 0, 0, board.tile_h);
    board.marker_v_image = obtain_image_buffer(v_size);
    board.marker_v_under = obtain_image_buffer(v_size);
    capture_marker(0, board.tile_h, board.marker_v_image.get());

    const unsigned tile_size = imagesize(0, 0, board.tile_w, board.tile_h);
    board.tile_buf_a = obtain_image_buffer(tile_size);
    board.tile_buf_b = obtain_image_buffer(tile_size);
    buffers_tile_w = board.tile_w;
    buffers_tile_h = board.tile_h;

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(EMPTY_FILL, screen_metrics.fg_color);
}

void release_board_buffers() {
    board.marker_h_image.reset();
    board.marker_v_image.reset();
    board.marker_h_under.reset();
    board.marker_v_under.reset();
    board.tile_buf_a.reset();
    board.tile_buf_b.reset();
}

void board_reset() {
    release_board_buffers();
    buffers_tile_w = 0;
    buffers_tile_h = 0;
    for (auto& column : board.cells) {
        for (Cell& cell : column)
            cell = Cell{};
    }
    board.cols = 0;
    board.rows = 0;
    board.tile_count = 0;
    board.tile_w = 0;
    board.tile_h = 0;
}

void board_ids(std::vector<int>* home, std::vector<int>* piece) {
    home->clear();
    piece->clear();
    for (int16_t r = 0; r < board.rows; ++r) {
        for (int16_t c = 0; c < board.cols; ++c) {
            if (!cell_on_board(c, r)) continue;
            home->push_back(board.cells[c][r].home_id);
            piece->push_back(board.cells[c][r].piece_id);
        }
    }
}

void trace_board() {
    if (!trace_enabled()) return;
    std::vector<int> home;
    std::vector<int> piece;
    board_ids(&home, &piece);
    TraceEvent("board")
        .field("cols", board.cols)
        .field("rows", board.rows)
        .field("tile_w", board.tile_w)
        .field("tile_h", board.tile_h)
        .field("home", home)
        .field("piece", piece)
        .field("code", board_code());
}

// Look-alike tiles share a piece id: each takes the first slot of its look in row-major order that
// no earlier slot has taken.
int board_arrangement(int16_t* origins) {
    const int count = slot_count();
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        origins[i] = -1;
        for (int s = 0; s < count; ++s) {
            if (taken[static_cast<size_t>(s)] || board_slot(s).home_id != board_slot(i).piece_id) continue;
            taken[static_cast<size_t>(s)] = true;
            origins[i] = static_cast<int16_t>(s);
            break;
        }
    }
    return count;
}

std::string board_code() {
    PuzzleCode puzzle{};
    std::snprintf(puzzle.picture, sizeof puzzle.picture, "%s", game_settings.picture_path);
    puzzle.level = game_settings.level;
    puzzle.tiles = static_cast<int16_t>(board_arrangement(puzzle.arrangement));
    return write_puzzle_code(puzzle);
}
