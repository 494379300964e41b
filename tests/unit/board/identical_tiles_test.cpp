#include <gtest/gtest.h>

#include <cstring>

#include "board/identical_tiles.h"
#include "board_fixture.h"
#include "platform/devices/clock.h"
#include "platform/graphics/graphics.h"

namespace {

class IdenticalTilesTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        start_screen(0);
        host_install(&host);
        start_trace();
    }

    // Every tile painted plainly in its colour, with the grid's dashes along its top and left edge.
    void paint_plain_tiles(const std::vector<int>& colours) {
        cleardevice();
        for (int i = 0; i < board.tile_count; ++i) {
            const Cell& cell = board.cells[i % board.cols][i / board.cols];
            setfillstyle(SOLID_FILL, colours[static_cast<size_t>(i)]);
            bar(cell.left, cell.top, cell.right, cell.bottom);
            putimage(cell.left, cell.top, board.marker_h_image.get(), COPY_PUT);
            putimage(cell.left, cell.top, board.marker_v_image.get(), COPY_PUT);
        }
        setfillstyle(EMPTY_FILL, 15);
    }

    // The id a tile should get: that of the first tile in row-major order painted alike.
    static std::vector<int> first_alike(const std::vector<int>& colours) {
        std::vector<int> ids;
        for (size_t i = 0; i < colours.size(); ++i) {
            size_t first = 0;
            while (colours[first] != colours[i])
                ++first;
            ids.push_back(static_cast<int>(first));
        }
        return ids;
    }
};

// Colour 3 at (2, 0) and again at (0, 1): the later tile lies in a column left of the earlier one.
const std::vector<int> plain_colours = {1, 2, 3, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1};

TEST_F(IdenticalTilesTest, LookAlikeTilesShareTheIdOfTheirEarliestMember) {
    std::strcpy(game_settings.picture_path, "SHOT.PCX");
    set_up_board(4);
    paint_plain_tiles(plain_colours);
    const auto screen = drawing_area();
    const int64_t start = clock_ms();
    mark_identical_tiles();
    EXPECT_EQ(home_ids(), first_alike(plain_colours));
    EXPECT_EQ(piece_ids(), home_ids());
    // Each pair found flashes both tiles: 1-1, 1-1, 2-2, 3-3.
    EXPECT_EQ(clock_ms() - start, 4 * 2 * 200);
    EXPECT_EQ(drawing_area(), screen);
    const auto statuses = trace.statuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], "Checking for similar squares");
}

TEST_F(IdenticalTilesTest, OnePixelAwayFromTheGridLinesTellsTilesApart) {
    std::strcpy(game_settings.picture_path, "SHOT.PCX");
    set_up_board(4);
    paint_plain_tiles(plain_colours);
    // The last tile differs from the first by one pixel in its last row, the second tile of colour 2
    // by one pixel in the middle.
    const Cell& last = board.cells[3][3];
    putpixel(last.right, last.bottom, 14);
    const Cell& two = board.cells[1][1];
    putpixel(two.left + 40, two.top + 30, 14);
    mark_identical_tiles();
    auto expected = first_alike(plain_colours);
    expected[15] = 15;
    expected[5] = 5;
    EXPECT_EQ(home_ids(), expected);
}

TEST_F(IdenticalTilesTest, TheDashedTopRowAndLeftColumnAreNotCompared) {
    std::strcpy(game_settings.picture_path, "SHOT.PCX");
    set_up_board(4);
    paint_plain_tiles(std::vector<int>(16, 6));
    // Marks on the grid-line row and column, away from the three tested corners.
    const Cell& a = board.cells[2][1];
    putpixel(a.left + 10, a.top, 14);
    putpixel(a.left, a.top + 10, 14);
    putpixel(a.left, a.top, 14);
    const Cell& b = board.cells[0][3];
    putpixel(b.right, b.top, 14);  // the top-right corner is compared
    EXPECT_EQ(tiles_identical(0, 0, 2, 1), 1);
    EXPECT_EQ(tiles_identical(0, 0, 0, 3), 0);
}

TEST_F(IdenticalTilesTest, WhichPicturesAndLevelsAreCompared) {
    // The picture's own name decides, whichever list was opened last (picture_source).
    const struct {
        const char* path;
        uint8_t source, level;
        int16_t n;
        bool compared;
    } cases[] = {
        {"TESSARO.GRF", 1, 0, 3, false}, {"TESSARO.GRF", 1, 1, 4, false}, {"TESSARO.GRF", 1, 3, 8, false},
        {"TESSARO.GRF", 1, 4, 9, true},  {"SHOT.PCX", 2, 0, 3, true},     {"shot.pcx", 0, 1, 4, true},
        {"SHOT.PCX", 7, 4, 9, true},     {"TESSARO.GRF", 0, 1, 4, false}, {"SHOT.PCX", 1, 1, 4, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message()
                     << tc.path << " source " << int{tc.source} << " level " << int{tc.level});
        board_reset();
        std::strcpy(game_settings.picture_path, tc.path);
        game_settings.picture_source = tc.source;
        game_settings.level = tc.level;
        set_up_board(tc.n);
        // Colours repeat every 15 tiles, and the last tile repeats the second.
        std::vector<int> colours(board.tile_count);
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = static_cast<int>(i % 15) + 1;
        colours[colours.size() - 1] = colours[1];
        std::vector<int> row_major(colours.size());
        for (size_t i = 0; i < row_major.size(); ++i)
            row_major[i] = static_cast<int>(i);
        paint_plain_tiles(colours);
        const int64_t start = clock_ms();
        mark_identical_tiles();
        EXPECT_EQ(home_ids(), tc.compared ? first_alike(colours) : row_major);
        EXPECT_EQ(piece_ids(), home_ids());
        // Tiles found alike flash; where nothing is compared nothing flashes.
        if (tc.compared) {
            EXPECT_GT(clock_ms() - start, 0);
        } else {
            EXPECT_EQ(clock_ms() - start, 0);
        }
    }
}

}  // namespace
