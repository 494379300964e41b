/*
 * Tests how tile sizes, cell rectangles and image buffers follow from the screen and the grid. The
 * tests of sizes alone write the screen measures by hand and need no graphics mode; those that
 * draw start the screen first. Board and screen measures are globals, so each test sets the ones
 * it depends on before it sizes the board.
 */
#include <gtest/gtest.h>

#include <string>
#include "board_fixture.h"

#include "platform/graphics/graphics.h"
#include "platform/services/console.h"

namespace {

// The expected sizes are written out rather than computed, so the test does not repeat the board's
// own arithmetic. The widths equal max_x / n rounded down: 639 / 4 gives 159.
struct TileSizeCase {
    int16_t max_x, max_y, n;
    int16_t tile_w, tile_h;
};

// The tile sizes of every supported screen and grid.
const TileSizeCase tile_size_cases[] = {
    {639, 349, 3, 213, 111}, {639, 349, 4, 159, 83},  {639, 349, 6, 106, 55}, {639, 349, 8, 79, 41},
    {639, 349, 9, 71, 36},   {639, 347, 3, 213, 111}, {639, 347, 4, 159, 83}, {639, 347, 6, 106, 55},
    {639, 347, 8, 79, 41},   {639, 347, 9, 71, 36},   {639, 199, 3, 213, 61}, {639, 199, 4, 159, 46},
    {639, 199, 6, 106, 30},  {639, 199, 8, 79, 22},   {639, 199, 9, 71, 19},  {319, 199, 3, 106, 61},
    {319, 199, 4, 79, 46},   {319, 199, 6, 53, 30},   {319, 199, 8, 39, 22},  {319, 199, 9, 35, 19},
};

using GeometryTest = BoardTest;

TEST_F(GeometryTest, TileSizesOfEveryScreenAndGridStayAboveTheStatusLine) {
    for (const TileSizeCase& tc : tile_size_cases) {
        // Names the screen and grid in the message of a failed check, which the loop would
        // otherwise leave unclear.
        SCOPED_TRACE(testing::Message() << tc.max_x << "x" << tc.max_y << " grid " << tc.n);
        screen_metrics.max_x = tc.max_x;
        screen_metrics.max_y = tc.max_y;
        set_board_size(tc.n);
        EXPECT_EQ(board.cols, tc.n);
        EXPECT_EQ(board.rows, tc.n);
        EXPECT_EQ(board.tile_count, tc.n * tc.n);
        EXPECT_EQ(board.tile_w, tc.tile_w);
        EXPECT_EQ(board.tile_h, tc.tile_h);
        EXPECT_LE(tc.n * board.tile_w, tc.max_x);
        // The status bar's top edge with the 8-pixel font.
        EXPECT_LT(tc.n * board.tile_h - 1, tc.max_y - 8 - 4);
    }
}

TEST_F(GeometryTest, GridSizesOutsideTheCellArrayAreRefused) {
    screen_metrics.max_x = 639;
    screen_metrics.max_y = 349;
    // A valid grid goes first, so that a refusal shows as its 4 columns and its width of 159 left
    // in place.
    set_board_size(4);
    const int16_t refused[] = {0, -3, 11, 100};
    for (int16_t n : refused) {
        set_board_size(n);
        EXPECT_EQ(board.cols, 4) << n;
        EXPECT_EQ(board.tile_w, 159) << n;
    }
    // The limits are those of the grid last accepted: 3 is the highest index, 4 is just past it.
    EXPECT_TRUE(cell_on_board(3, 3));
    EXPECT_FALSE(cell_on_board(4, 0));
    EXPECT_FALSE(cell_on_board(0, -1));
}

TEST_F(GeometryTest, CellRectanglesTileTheBoardEdgeToEdge) {
    start_screen(0);
    set_up_board(4);
    EXPECT_EQ(board.cells[0][0].left, 0);
    EXPECT_EQ(board.cells[0][0].top, 0);
    for (int16_t r = 0; r < 4; ++r) {
        for (int16_t c = 0; c < 4; ++c) {
            const Cell& cell = board.cells[c][r];
            EXPECT_EQ(cell.right - cell.left + 1, board.tile_w);
            EXPECT_EQ(cell.bottom - cell.top + 1, board.tile_h);
            // Neighbours share no pixel and leave no gap: with a width of 159, column 0 covers 0
            // to 158 and column 1 starts at 159.
            if (c > 0) {
                EXPECT_EQ(cell.left, board.cells[c - 1][r].right + 1);
            }
            if (r > 0) {
                EXPECT_EQ(cell.top, board.cells[c][r - 1].bottom + 1);
            }
        }
    }
    // The right-most pixels of the screen lie outside every cell.
    EXPECT_EQ(board.cells[3][0].right, 635);
}

TEST_F(GeometryTest, MarkerImagesAreTheDashedEdgesAndTheCornerIsLeftClear) {
    start_screen(0);
    set_board_size(4);
    alloc_board_buffers();
    ASSERT_TRUE(board_buffers_ready());
    // This has to come before the test draws anything itself. Both edges count, so 0 to tile_w + 2
    // is tile_w + 3 pixels: 162 x 86 for tiles of 159 x 83.
    EXPECT_EQ(pixels(0, 0, board.tile_w + 2, board.tile_h + 2),
              std::vector<unsigned>(static_cast<size_t>((board.tile_w + 3) * (board.tile_h + 3)), 0u));

    // The same dashed lines drawn directly elsewhere on the cleared screen.
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    line(0, 200, board.tile_w, 200);
    line(300, 100, 300, 100 + board.tile_h);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    const auto h_expected = pixels(0, 200, board.tile_w, 200);
    const auto v_expected = pixels(300, 100, 300, 100 + board.tile_h);
    // Two blank strips would match as well, so the reference must contain something drawn.
    ASSERT_NE(h_expected, std::vector<unsigned>(h_expected.size(), 0u));

    // The images go to spots still clear, away from the reference lines, so that a match can come
    // only from the images.
    putimage(0, 250, board.marker_h_image.get(), COPY_PUT);
    putimage(400, 100, board.marker_v_image.get(), COPY_PUT);
    EXPECT_EQ(pixels(0, 250, board.tile_w, 250), h_expected);
    EXPECT_EQ(pixels(400, 100, 400, 100 + board.tile_h), v_expected);
    // Nothing past the strip's ends.
    EXPECT_EQ(getpixel(board.tile_w + 1, 250), 0u);
    EXPECT_EQ(getpixel(400, 101 + board.tile_h), 0u);

    // Line style and fill style are handed back: a solid line, an empty fill.
    line(0, 300, 20, 300);
    // Pixels 0 to 20 are 21 in all; a dashed style still in force would leave gaps of 0 among
    // them.
    EXPECT_EQ(pixels(0, 300, 20, 300), std::vector<unsigned>(21, 15u));
    FillSettings fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, EMPTY_FILL);
    EXPECT_EQ(fill.color, 15);
}

TEST_F(GeometryTest, BuffersFollowTheTileSizeAndAreReleased) {
    start_screen(0);
    // The tile width goes from 213 down to 71 and up to 159, so buffers have to follow a change in
    // both directions.
    const int16_t grids[] = {3, 9, 4};
    for (int16_t n : grids) {
        SCOPED_TRACE(n);
        set_up_board(n);
        ASSERT_TRUE(board_buffers_ready());
        // A tile captured and put back elsewhere fits its buffer exactly.
        paint_picture();
        const auto before = tile_pixels(0, 0);
        // The corners given to getimage are included, hence the - 1: a tile of 213 pixels runs
        // from 0 to 212.
        getimage(0, 0, board.tile_w - 1, board.tile_h - 1, board.tile_buf_a.get());
        putimage(board.cells[1][1].left, board.cells[1][1].top, board.tile_buf_a.get(), COPY_PUT);
        EXPECT_EQ(tile_pixels(1, 1), before);
        // Released in each round, so the next grid has to obtain its buffers anew.
        release_board_buffers();
        EXPECT_FALSE(board_buffers_ready());
        EXPECT_FALSE(board.marker_h_image || board.marker_v_image || board.marker_h_under ||
                     board.marker_v_under || board.tile_buf_a || board.tile_buf_b);
    }
}

TEST_F(GeometryTest, ABufferThatCannotBeObtainedEndsTheProgramOutOfMemory) {
    start_screen(0);
    // The width is overwritten after this call, which would otherwise compute it afresh.
    set_board_size(4);
    // No image of a tile this wide can be captured: its size is not to be had.
    board.tile_w = 8000;
    testing::internal::CaptureStdout();
    int status = -1;
    // The program's exit arrives here as an exception that carries the status; if none came, the
    // status would stay at -1 and fail the check.
    try {
        alloc_board_buffers();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    // The capture ends before the checks, so that their own messages reach the real output.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed, "OUT OF MEMORY ERROR\n\n");
    // The failed attempt must not leave a marker image behind.
    EXPECT_FALSE(board.marker_h_image);
}

}  // namespace
