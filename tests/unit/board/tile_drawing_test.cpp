/*
 * Checks the drawing on the puzzle board by comparing pixels before and after each call, down to
 * single colours. The fixture paints a picture and lays a grid of 4 by 4 slots over it; each test
 * saves the screen, runs a swap, flash, selection mark or cursor blink, and compares pixels, often
 * the piece ids too. Calls that wait for time or a key are watched from inside through the host's
 * hooks, which run in the middle of the wait. The slot to mark or blink is passed through
 * game_counters, not as an argument, so a test sets those fields before it calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "board/tile_drawing.h"
#include "board_fixture.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/machine.h"
#include "platform/services/keyboard_services.h"

namespace {

class TileDrawingTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        start_screen(1);
        paint_picture();
        set_up_board(4);
        host_install(&host);
    }
};

TEST_F(TileDrawingTest, SwapExchangesImagesAndIdsAndSwappingBackRestoresTheScreen) {
    const auto original = whole_screen();
    const auto a = tile_pixels(0, 0);
    const auto b = tile_pixels(2, 3);
    // The first argument is the page to draw on, here the shown page 0; the other four are the
    // column and row of the two slots.
    swap_tiles(0, 0, 0, 2, 3);
    EXPECT_EQ(tile_pixels(0, 0), b);
    EXPECT_EQ(tile_pixels(2, 3), a);
    // Home ids count along the rows, column + row * 4, so slot (2, 3) starts with 2 + 3 * 4 = 14.
    EXPECT_EQ(board.cells[0][0].piece_id, 14);
    EXPECT_EQ(board.cells[2][3].piece_id, 0);
    // The way back names the slots in the opposite order, so the result may not depend on which
    // comes first.
    swap_tiles(0, 2, 3, 0, 0);
    EXPECT_EQ(whole_screen(), original);
    EXPECT_EQ(piece_ids(), home_ids());
}

// Slot (1, 0) is given id 5, which slot (1, 1) already has as 1 + 1 * 4. Their images still
// differ, so a swap that drew would show in the screen comparison.
TEST_F(TileDrawingTest, SwapsOfEqualPiecesDrawNothing) {
    // A slot with itself, and two slots whose pieces share one id although they look different.
    board.cells[1][0].home_id = board.cells[1][0].piece_id = 5;
    const auto original = whole_screen();
    const struct { int16_t c1, r1, c2, r2; } cases[] = {{2, 2, 2, 2}, {1, 0, 1, 1}, {1, 1, 1, 0}};
    for (const auto& tc : cases) {
        swap_tiles(0, tc.c1, tc.r1, tc.c2, tc.r2);
        EXPECT_EQ(whole_screen(), original);
    }
    EXPECT_EQ(board.cells[1][0].piece_id, 5);
    EXPECT_EQ(board.cells[1][1].piece_id, 5);
}

TEST_F(TileDrawingTest, SlotsOffTheGridAreIgnored) {
    const auto original = whole_screen();
    const auto ids = piece_ids();
    // Column 4 is the first one past the grid, as columns and rows run from 0 to 3.
    swap_tiles(0, 0, 0, 4, 0);
    swap_tiles(0, -1, 0, 1, 1);
    swap_tiles(0, 0, 0, 0, 10);
    flash_tile(0, 4);
    game_counters.selected_col = 7;
    draw_selection_mark();
    erase_selection_mark();
    EXPECT_EQ(whole_screen(), original);
    EXPECT_EQ(piece_ids(), ids);
}

TEST_F(TileDrawingTest, BuffersOfAnEarlierTileSizeAreNeverDrawnWith) {
    // A level chosen in the main menu during play sets the larger tiles of a coarser grid while the
    // buffers and rectangles are still those of the puzzle under way.
    set_up_board(9);
    paint_picture();
    set_board_size(3);
    EXPECT_FALSE(board_buffers_ready());
    const auto original = whole_screen();
    const auto ids = piece_ids();
    // Every slot used from here on lies inside the 3 by 3 grid, so a bounds check cannot be what
    // stops the drawing; only the misfit of the buffers can.
    swap_tiles(0, 0, 0, 2, 1);
    flash_tile(1, 1);
    game_counters.selected_col = 1;
    game_counters.selected_row = 2;
    draw_selection_mark();
    erase_selection_mark();
    EXPECT_EQ(whole_screen(), original);
    EXPECT_EQ(piece_ids(), ids);

    // The next puzzle's buffers fit the new tiles.
    alloc_board_buffers();
    EXPECT_TRUE(board_buffers_ready());
}

TEST_F(TileDrawingTest, PageOneCopyCopiesTheSlotAndLeavesPageZeroShown) {
    // Page 1 is cleared first, so whatever it holds after the call was put there by the copy.
    setactivepage(1);
    cleardevice();
    setactivepage(0);
    const auto page0 = whole_screen();
    // Naming one slot twice draws nothing on page 0, but with page 1 as the target it copies the
    // slot's image.
    swap_tiles(1, 1, 2, 1, 2);
    const auto slot = tile_pixels(1, 2);
    EXPECT_EQ(whole_screen(), page0);
    setactivepage(1);
    EXPECT_EQ(tile_pixels(1, 2), slot);
    // Another slot is still colour 0, so the copy took one slot and not the whole page.
    EXPECT_EQ(tile_pixels(0, 0), std::vector<unsigned>(slot.size(), 0u));
    setactivepage(0);
    VideoFrame frame = video_visible_frame();
    // The next check needs rows of 640 pixels: (7, 5) is at index 5 * 640 + 7 = 3207.
    ASSERT_EQ(frame.width, 640);
    // The visible page is page 0 again.
    EXPECT_EQ(frame.pixels[5 * 640 + 7], getpixel(7, 5));
    EXPECT_EQ(board.cells[1][2].piece_id, board.cells[1][2].home_id);
}

TEST_F(TileDrawingTest, SelectionMarkIsACrossThatErasesWithoutTrace) {
    // One inner slot, then corner slots of three grid sizes, where the pixel past the tile falls
    // outside the grid on at least one side.
    const struct { int16_t n, c, r; } cases[] = {{4, 1, 1}, {4, 3, 3}, {4, 0, 3}, {9, 8, 0}, {3, 2, 2}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.n << ": " << tc.c << "," << tc.r);
        set_up_board(tc.n);
        // Read again for each grid, since the bars' length follows the tile size: tile_w + 1
        // colours for the horizontal one.
        const auto h_bar = marker_pattern(true);
        const auto v_bar = marker_pattern(false);
        paint_picture();
        const auto original = whole_screen();
        game_counters.selected_col = tc.c;
        game_counters.selected_row = tc.r;
        draw_selection_mark();
        const Cell& cell = board.cells[tc.c][tc.r];
        const int ym = cell.top + board.tile_h / 2;
        const int xm = cell.left + board.tile_w / 2;
        // The bars reach one pixel past the tile, into the neighbours on the right and below; the
        // vertical one is drawn last, over the crossing.
        auto h_seen = h_bar;
        h_seen[static_cast<size_t>(xm - cell.left)] = v_bar[static_cast<size_t>(ym - cell.top)];
        EXPECT_EQ(pixels(cell.left, ym, cell.left + board.tile_w, ym), h_seen);
        EXPECT_EQ(pixels(xm, cell.top, xm, cell.top + board.tile_h), v_bar);
        erase_selection_mark();
        EXPECT_EQ(whole_screen(), original);
    }
}

TEST_F(TileDrawingTest, FlashShowsTheTileInvertedDuringItsPause) {
    const auto original = whole_screen();
    const auto tile = tile_pixels(2, 1);
    std::vector<unsigned> during;
    // Only the first call keeps the tile, so a later call, after the image is restored, cannot
    // overwrite what was seen during the flash.
    host.on_time = [&] {
        if (during.empty()) during = tile_pixels(2, 1);
    };
    const int64_t start = clock_ms();
    flash_tile(2, 1);
    EXPECT_EQ(clock_ms() - start, 200);
    ASSERT_EQ(during.size(), tile.size());
    // With sixteen colours, 15 minus a colour flips its four bits: 6 becomes 9.
    for (size_t i = 0; i < tile.size(); ++i)
        ASSERT_EQ(during[i], 15u - tile[i]) << i;
    EXPECT_EQ(whole_screen(), original);
}

struct BlinkCase {
    const char* name;
    uint8_t blink_on_wait;
    int empty_polls;  // polls that find no key before one arrives; -1: a key waits from the start
    int64_t expected_ms;
};

// A poll that finds nothing costs one pass of 120 ms, so three cost 360. The flash adds its 200 ms
// once, and not when a key is found at the first look.
const BlinkCase blink_cases[] = {
    {"key already waiting", 0, -1, 0},
    {"key already waiting, flash asked", 1, -1, 0},
    {"key at the first look, flash asked", 1, 0, 0},
    {"one pass", 0, 1, 120},
    {"three passes", 0, 3, 360},
    {"flash once before the first pass", 1, 3, 200 + 360},
};

TEST_F(TileDrawingTest, CursorBlinkWaitsInPassesAndLeavesTheScreenAsItWas) {
    for (const BlinkCase& tc : blink_cases) {
        SCOPED_TRACE(tc.name);
        host.batches.clear();
        host.polls = 0;
        game_settings.blink_on_wait = tc.blink_on_wait;
        game_counters.cursor_col = 2;
        game_counters.cursor_row = 1;
        if (tc.empty_polls < 0) {
            keyboard_push('a', 30);
        } else {
            for (int i = 0; i < tc.empty_polls; ++i)
                host.then_nothing();
            host.then_key('a', 30);
        }
        const auto original = whole_screen();
        int changed_between_passes = 0;
        // Runs at each poll, that is between passes, and counts the times a pass left an edge
        // behind.
        host.on_poll = [&] {
            if (whole_screen() != original) ++changed_between_passes;
        };
        const int64_t start = clock_ms();
        wait_with_cursor_blink();
        // The hook refers to locals of this loop pass, so it has to be removed before they go out
        // of scope.
        host.on_poll = nullptr;
        EXPECT_EQ(clock_ms() - start, tc.expected_ms);
        // The poll that finds the key counts as well: three empty ones make four. A key already in
        // the buffer needs none.
        EXPECT_EQ(host.polls, tc.empty_polls < 0 ? 0 : tc.empty_polls + 1);
        EXPECT_EQ(whole_screen(), original);
        EXPECT_EQ(changed_between_passes, 0);
        // The key is left for play input.
        EXPECT_EQ(dos_read_key(), 'a');
    }
}

TEST_F(TileDrawingTest, CursorBlinkTracesTopLeftBottomRightAndBack) {
    // Edges exclusive-ored at each of the six pauses of a pass.
    enum Edge { top, left, bottom, right };
    // Each edge stays for three pauses, starting one pause after the edge before it; its second
    // exclusive-or takes it away again.
    const std::vector<std::vector<Edge>> xored_at_pause = {
        {top}, {top, left}, {top, left, bottom}, {left, bottom, right}, {bottom, right}, {right},
    };
    const std::pair<int16_t, int16_t> cursors[] = {{1, 2}, {3, 3}};
    for (const auto& [c, r] : cursors) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        const auto h_bar = marker_pattern(true);
        const auto v_bar = marker_pattern(false);
        game_counters.cursor_col = c;
        game_counters.cursor_row = r;
        const int x0 = board.cells[c][r].left;
        const int y0 = board.cells[c][r].top;
        const int w = board.tile_w;
        const int h = board.tile_h;
        // Edge interiors only: the corners belong to two edges.
        auto edge_pixels = [&](Edge e) {
            switch (e) {
                // The bottom and right edges lie at y0 + h and x0 + w, one pixel outside the tile.
                case top:
                    return pixels(x0 + 1, y0, x0 + w - 1, y0);
                case left:
                    return pixels(x0, y0 + 1, x0, y0 + h - 1);
                case bottom:
                    return pixels(x0 + 1, y0 + h, x0 + w - 1, y0 + h);
                case right:
                    return pixels(x0 + w, y0 + 1, x0 + w, y0 + h - 1);
            }
            return std::vector<unsigned>{};
        };
        std::vector<std::vector<unsigned>> original;
        // Pushed in the order of the enum, because the lists are indexed by the Edge value later.
        for (Edge e : {top, left, bottom, right})
            original.push_back(edge_pixels(e));
        std::vector<std::vector<std::vector<unsigned>>> seen;
        host.on_time = [&] {
            std::vector<std::vector<unsigned>> now;
            for (Edge e : {top, left, bottom, right})
                now.push_back(edge_pixels(e));
            seen.push_back(now);
        };
        // One empty poll gives exactly one pass, and the key at the second poll ends the wait.
        host.then_nothing();
        host.then_key(' ', 57);
        wait_with_cursor_blink();
        host.on_time = nullptr;
        // Has to hold before the loop, which uses the same index for both lists.
        ASSERT_EQ(seen.size(), xored_at_pause.size());
        for (size_t pause = 0; pause < seen.size(); ++pause) {
            for (Edge e : {top, left, bottom, right}) {
                const bool xored = std::find(xored_at_pause[pause].begin(), xored_at_pause[pause].end(), e) !=
                                   xored_at_pause[pause].end();
                const auto& bar = (e == top || e == bottom) ? h_bar : v_bar;
                for (size_t i = 0; i < original[e].size(); ++i) {
                    // The bar starts at the corner that the edge interior leaves out, hence i + 1.
                    // A pixel 6 under a bar colour 15 is seen as 9.
                    const unsigned want = xored ? original[e][i] ^ bar[i + 1] : original[e][i];
                    ASSERT_EQ(seen[pause][e][i], want)
                        << "pause " << pause << " edge " << e << " pixel " << i;
                }
            }
        }
        // Takes the key out, so the next cursor starts with an empty buffer.
        EXPECT_EQ(dos_read_key(), ' ');
    }
}

// No key is queued or scripted here; a return without a single poll shows that the wait was
// skipped.
TEST_F(TileDrawingTest, CursorBlinkInMouseModeReturnsAtOnce) {
    game_settings.mouse_on = 1;
    const auto original = whole_screen();
    wait_with_cursor_blink();
    EXPECT_EQ(host.polls, 0);
    EXPECT_EQ(whole_screen(), original);
}

}  // namespace
