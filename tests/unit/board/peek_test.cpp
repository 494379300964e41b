/*
 * Checks that a peek shows the solved picture while it waits for a key and then gives the player's
 * board back exactly. With one page the board has to be unscrambled and scrambled again in place;
 * with page flipping the solved picture is shown from page 1 and page 0 is left alone. Each test
 * records screen and piece ids before the peek, looks at the state from a callback that runs at
 * each poll, and compares again afterwards. The key that ends the wait has to be queued before the
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "board/peek.h"
#include "board/tile_drawing.h"
#include "board_fixture.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/recording/trace.h"

namespace {

class PeekTest : public BoardTest {
  protected:
    // The board is set up after the picture is painted, and the trace starts last, so the status
    // lines read later are those of the peek.
    void set_up(uint8_t page_flip) {
        start_screen(page_flip);
        paint_picture();
        set_up_board(4);
        host_install(&host);
        start_trace();
    }

    // Pairs are slot numbers, swapped in order on page 0. In the table below the pairs overlap:
    // slots 0, 5, 9 and 14 end up in one ring, with piece 0 in slot 9, piece 9 in slot 5, piece 5
    // in slot 14 and piece 14 in slot 0. The pair 6, 6 swaps a slot with itself.
    void scramble_by(const std::vector<std::pair<int, int>>& swaps) {
        for (const auto& [a, b] : swaps)
            swap_tiles(0, slot_col(a), slot_row(a), slot_col(b), slot_row(b));
    }
};

const std::vector<std::pair<int, int>> scramble_swaps = {{0, 5},  {1, 15}, {2, 7}, {5, 9},
                                                         {12, 3}, {6, 6},  {14, 0}};

TEST_F(PeekTest, InPlaceSolvesTheBoardWhileWaitingAndRestoresItExactly) {
    const struct {
        const char* name;
        bool shared_ids;
        bool selection;
    } cases[] = {{"plain", false, false}, {"with a tile selected", false, true}, {"shared ids", true, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        board_reset();
        game_state_reset();
        std::strcpy(game_settings.picture_path, "PEEK.PCX");
        set_up(0);
        if (tc.shared_ids) {
            // Tiles 4, 8 and 13 look the same and carry the id of 4.
            for (int i : {8, 13}) {
                // Picture and id are copied together, because tiles that share an id must look
                // alike for either to stand in the other's place.
                const Cell& from = board_slot(4);
                getimage(from.left, from.top, from.right, from.bottom, board.tile_buf_a.get());
                putimage(board_slot(i).left, board_slot(i).top, board.tile_buf_a.get(), COPY_PUT);
                board_slot(i).home_id = board_slot(i).piece_id = 4;
            }
        }
        // Taken after the tiles were made alike and before the scramble, so it is the picture the
        // peek has to show.
        const auto solved = whole_screen();
        scramble_by(scramble_swaps);
        if (tc.shared_ids) scramble_by({{8, 10}, {4, 11}});
        // The selection mark is part of the screen recorded below, so the peek has to bring it
        // back along with the tiles.
        if (tc.selection) {
            game_counters.cursor_col = game_counters.selected_col = 2;
            game_counters.cursor_row = game_counters.selected_row = 1;
            game_flags.selection_pending = 1;
            draw_selection_mark();
        }
        const auto before = drawing_area();
        const auto ids = piece_ids();
        game_counters.views = 3;

        bool solved_while_waiting = false;
        bool screen_solved_while_waiting = false;
        // Runs at each poll, while peek_view waits. Later polls overwrite the flags, so they tell
        // the state at the last one. Only the four tile rows are compared, as the status line
        // differs.
        host.on_poll = [&] {
            solved_while_waiting = piece_ids() == home_ids();
            screen_solved_while_waiting =
                pixels(0, 0, screen_metrics.max_x, 4 * board.tile_h - 1) ==
                std::vector<unsigned>(solved.begin(), solved.begin() + 640 * 4 * board.tile_h);
        };
        host.then_key('q', 16);
        peek_view();
        // The callback holds references to locals of this loop pass, so it must be gone before
        // they are.
        host.on_poll = nullptr;

        EXPECT_TRUE(solved_while_waiting);
        EXPECT_TRUE(screen_solved_while_waiting);
        EXPECT_EQ(piece_ids(), ids);
        EXPECT_EQ(drawing_area(), before);
        EXPECT_EQ(game_counters.views, 4);
        EXPECT_TRUE(keyboard_empty());
        EXPECT_EQ(game_flags.selection_pending, tc.selection ? 1 : 0);

        const auto statuses = trace.statuses();
        EXPECT_EQ(statuses, (std::vector<std::string>{"Unscrambling ...", "Press any key/button to start",
                                                      "Wait, Scrambling ...", "PEEK.PCX"}));
        const auto boards = trace.of("board");
        ASSERT_EQ(boards.size(), 1u);
        // The traced board lists the scrambled order, not the solved one shown during the wait.
        EXPECT_EQ(boards[0].nums("piece"), std::vector<long long>(ids.begin(), ids.end()));
        trace_close();
    }
}

TEST_F(PeekTest, PageOneShowsTheSolvedPictureAndPageZeroIsUntouched) {
    set_up(1);
    for (int16_t r = 0; r < 4; ++r) {
        for (int16_t c = 0; c < 4; ++c)
            swap_tiles(1, c, r, c, r);
    }
    // Swapping each slot with itself leaves the piece order alone. Page 1 as it stands now is what
    // the peek should show.
    setactivepage(1);
    const auto page1 = whole_screen();
    setactivepage(0);
    scramble_by(scramble_swaps);
    const auto before = whole_screen();
    const auto ids = piece_ids();

    std::vector<uint8_t> shown;
    host.on_poll = [&] {
        // Copies the page on display, whichever page is being drawn to, since the frame may change
        // once the peek ends.
        const VideoFrame frame = video_visible_frame();
        shown.assign(frame.pixels, frame.pixels + 640 * 350);
    };
    host.then_key('v', 47);
    peek_view();
    host.on_poll = nullptr;

    ASSERT_EQ(shown.size(), page1.size());
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), page1.begin()));
    EXPECT_EQ(whole_screen().size(), before.size());
    // Page 0 changed only on its status line.
    const int status_top = screen_metrics.max_y - 12;
    const auto now = whole_screen();
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + 640 * status_top, before.begin()));
    EXPECT_EQ(piece_ids(), ids);
    EXPECT_EQ(game_counters.views, 1);
    EXPECT_EQ(video_visible_frame().pixels[0], getpixel(0, 0));
    const auto statuses = trace.statuses();
    // Nothing is scrambled back here, so the scrambling message and the start prompt of the
    // in-place peek are absent.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Unscrambling ...", "TESSARO.GRF"}));
}

TEST_F(PeekTest, WithoutBuffersThereIsNothingToPeekAt) {
    start_screen(0);
    host_install(&host);
    peek_view();
    // Without buffers the call returns at once: no view is counted and no key is waited for.
    EXPECT_EQ(game_counters.views, 0);
    EXPECT_EQ(host.polls, 0);
}

}  // namespace
