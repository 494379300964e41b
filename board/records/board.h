// The grid of tiles laid over the picture: slots, piece ids, tile sizes and the six image buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Cell {
    int16_t left, top, right, bottom;  // the slot's rectangle on screen, edges included
    int16_t home_id;                   // the piece that belongs here (shared by look-alike tiles)
    int16_t piece_id;                  // the piece shown here now
    int16_t saved_id;                  // piece_id kept while the peek solves the board in place
};

struct Board {
    Cell cells[10][10];  // [column][row]
    int16_t cols, rows;
    uint16_t tile_count;
    int16_t tile_w, tile_h;
    std::unique_ptr<uint8_t[]> marker_h_image, marker_v_image;
    std::unique_ptr<uint8_t[]> marker_h_under, marker_v_under;
    std::unique_ptr<uint8_t[]> tile_buf_a, tile_buf_b;
};

extern Board board;

void set_board_size(int16_t n);
void alloc_board_buffers();  // ends the program with "OUT OF MEMORY ERROR" when memory runs out
void release_board_buffers();
void board_reset();  // the board and its buffers back to their state before start-up

// True when all six image buffers exist for the current tile size (a puzzle is under way).
bool board_buffers_ready();
// True when (c, r) is a slot of the current grid.
bool cell_on_board(int16_t c, int16_t r);
// Slots in row-major order: index i is column i % cols, row i / cols. slot_count is 0 while the
// grid does not fit the cell array.
int slot_count();
int16_t slot_col(int index);
int16_t slot_row(int index);
Cell& board_slot(int index);
// The slot's rectangle from the tile size: column c, row r.
void set_cell_rectangle(int16_t c, int16_t r);
// The row-major home and piece ids of the slots.
void board_ids(std::vector<int>* home, std::vector<int>* piece);
// The `board` trace event: grid, tile size, the row-major home and piece ids and the puzzle's code.
void trace_board();
// For each slot, row-major, the slot whose tile it shows (look-alike tiles taken in slot order);
// `origins` holds slot_count() entries. Returns slot_count().
int board_arrangement(int16_t* origins);
// The code of the puzzle on the board: picture, level and arrangement; empty when it has none.
std::string board_code();
