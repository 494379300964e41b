// Shared set-up of the board tests: a VGA screen with a picture whose pixels tell tiles apart, a
// host that answers the game's input polls from a list, and screen and trace helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/records/board.h"
#include "support/fixture.h"
#include "support/test_host.h"
#include "support/trace_reader.h"

class BoardTest : public TessaroTest {
  protected:
    void SetUp() override;

    // VGA 640 x 350, two pages; page_flip as the display profile would set it.
    void start_screen(uint8_t page_flip);
    // A picture of many colours in which no two tiles look the same.
    void paint_picture();
    // n x n grid with its buffers and rectangles, every slot home with its row-major id.
    void set_up_board(int16_t n);

    // Pixels of the active page in a rectangle (both edges included), row by row.
    static std::vector<unsigned> pixels(int left, int top, int right, int bottom);
    static std::vector<unsigned> whole_screen();
    // Everything above the status line.
    static std::vector<unsigned> drawing_area();
    static std::vector<unsigned> tile_pixels(int16_t c, int16_t r);
    static std::vector<int> piece_ids();
    static std::vector<int> home_ids();
    // The pixels of the horizontal or vertical marker image, drawn on a cleared page 1.
    static std::vector<unsigned> marker_pattern(bool horizontal);

    // The trace from here on.
    void start_trace();

    TestHost host;
    TraceLog trace;
};
