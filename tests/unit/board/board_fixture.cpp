/*
 * Brings the game's global settings, the screen and the board into a known state for a test and
 * reads the results back as flat lists. A test that draws calls start_screen before set_up_board,
 * because tile sizes come from the measured screen. Pixels and ids are both listed row by row, so
 * lists taken before and after an action can be compared directly.
 */
#include "board_fixture.h"

#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/recording/trace.h"

void BoardTest::SetUp() {
    TessaroTest::SetUp();
    machine_options.speed = DrawSpeed::fast;
    game_settings.level = 1;
    game_settings.sound_on = 1;
    game_settings.picture_source = 1;
    std::strcpy(game_settings.picture_path, "TESSARO.GRF");
}

void BoardTest::start_screen(uint8_t page_flip) {
    registerdriver(&ega_vga_driver);
    int driver = VGA;
    int mode = VGAMED;
    initgraph(&driver, &mode, "");
    // ASSERT leaves only this function; the calling test goes on unless it checks for the failure
    // itself.
    ASSERT_EQ(graphresult(), grOk);
    measure_screen();
    display_profile = DisplayProfile{};
    display_profile.graph_driver = VGA;
    display_profile.graph_mode = VGAMED;
    display_profile.x_scale = 1;
    display_profile.y_scale = 1;
    display_profile.page_flip = page_flip;
}

void BoardTest::paint_picture() {
    for (int y = 0; y <= screen_metrics.max_y; ++y) {
        for (int x = 0; x <= screen_metrics.max_x; ++x) {
            // Multiplying and XOR scatter the coordinates, and bits 11 to 14 pick one of 16
            // colours: x = 1, y = 0 gives 15, and x = 0, y = 1 gives 3.
            const unsigned h = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
            putpixel(x, y, static_cast<int>((h >> 11) & 15u));
        }
    }
}

void BoardTest::set_up_board(int16_t n) {
    // The size comes first, since the buffers and the rectangles depend on the tile size it sets.
    set_board_size(n);
    alloc_board_buffers();
    for (int16_t r = 0; r < n; ++r) {
        for (int16_t c = 0; c < n; ++c) {
            set_cell_rectangle(c, r);
            // Cells are indexed column first, ids count along the rows: on a 4 x 4 grid column 1,
            // row 2 has id 9.
            board.cells[c][r].home_id = static_cast<int16_t>(r * n + c);
            board.cells[c][r].piece_id = board.cells[c][r].home_id;
        }
    }
}

std::vector<unsigned> BoardTest::pixels(int left, int top, int right, int bottom) {
    std::vector<unsigned> out;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            out.push_back(getpixel(x, y));
    }
    return out;
}

std::vector<unsigned> BoardTest::whole_screen() {
    return pixels(0, 0, screen_metrics.max_x, screen_metrics.max_y);
}

std::vector<unsigned> BoardTest::drawing_area() {
    // With max_y 349 and text 8 pixels high, the last row taken is 336.
    return pixels(0, 0, screen_metrics.max_x, screen_metrics.max_y - screen_metrics.text_h - 5);
}

std::vector<unsigned> BoardTest::tile_pixels(int16_t c, int16_t r) {
    const Cell& cell = board.cells[c][r];
    return pixels(cell.left, cell.top, cell.right, cell.bottom);
}

std::vector<int> BoardTest::piece_ids() {
    std::vector<int> ids;
    for (int16_t r = 0; r < board.rows; ++r) {
        for (int16_t c = 0; c < board.cols; ++c)
            ids.push_back(board.cells[c][r].piece_id);
    }
    return ids;
}

std::vector<int> BoardTest::home_ids() {
    std::vector<int> ids;
    for (int16_t r = 0; r < board.rows; ++r) {
        for (int16_t c = 0; c < board.cols; ++c)
            ids.push_back(board.cells[c][r].home_id);
    }
    return ids;
}

// Wipes page 1 before and after, and leaves page 0 active whichever page was active before. The
// strip is tile_w + 1 or tile_h + 1 pixels long, as both ends count.
std::vector<unsigned> BoardTest::marker_pattern(bool horizontal) {
    setactivepage(1);
    cleardevice();
    putimage(0, 0, horizontal ? board.marker_h_image.get() : board.marker_v_image.get(), COPY_PUT);
    auto out = horizontal ? pixels(0, 0, board.tile_w, 0) : pixels(0, 0, 0, board.tile_h);
    cleardevice();
    setactivepage(0);
    return out;
}

void BoardTest::start_trace() {
    trace = TraceLog(temp_path("trace.jsonl").string());
    ASSERT_TRUE(trace_open(trace.path()));
}
