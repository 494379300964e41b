// game_reset brings every game global back to its state before start-up, the records and the
// selections the menus remember alike, so a global added without its reset shows here.
#include "app/game_reset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_start.h"
#include "app/records/game_state.h"
#include "app/records/outcome_hooks.h"
#include "board/records/board.h"
#include "input/records/mouse.h"
#include "pictures/chooser.h"
#include "ui/main_menu.h"
#include "ui_fixture.h"

namespace {

class GameResetTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        start_screen();
        make_picture_dir({"ALPHA.GRF", "BETA.GRF", "GAMMA.GRF"});
        game_settings.picture_source = 1;
        std::strcpy(game_settings.picture_path, "ALPHA.GRF");
    }
};

TEST_F(GameResetTest, RecordsGoBackToTheirStateBeforeStartUp) {
    game_settings.level = 3;
    game_settings.mouse_on = 1;
    game_flags.quit_requested = 1;
    game_counters.moves = 12;
    display_profile.page_flip = 1;
    set_board_size(4);
    alloc_board_buffers();
    ASSERT_TRUE(board_buffers_ready());
    mouse_event->condition = 0x02;
    mouse_installed = true;
    mouse_set_limits(0, 1, 2, 3, 4);

    game_reset();

    EXPECT_EQ(game_settings.level, 0);
    EXPECT_EQ(game_settings.mouse_on, 0);
    EXPECT_STREQ(game_settings.picture_path, "");
    EXPECT_EQ(game_flags.quit_requested, 0);
    EXPECT_EQ(game_counters.moves, 0);
    EXPECT_EQ(display_profile.page_flip, 0);
    EXPECT_EQ(screen_metrics.max_x, 0) << "measured again at the next start-up";
    EXPECT_EQ(board.cols, 0);
    EXPECT_EQ(board.tile_w, 0);
    EXPECT_FALSE(board_buffers_ready());
    EXPECT_EQ(board.tile_buf_a, nullptr);
    EXPECT_EQ(mouse_event->condition, 0);
    EXPECT_FALSE(mouse_installed);
    EXPECT_EQ(mouse_limits.right, 0);
}

TEST_F(GameResetTest, TheStartRecordAndTheOutcomeHooksGoBackToAPlainStart) {
    game_start.level = 4;
    game_start.sound_on = 0;
    game_start.picture_given = 1;
    std::strcpy(game_start.picture_path, "BETA.GRF");
    game_start.arrangement[0] = 3;
    game_start.arranged_tiles = 9;
    outcome_hooks.puzzle_started = [](const PuzzleStarted&) {};
    outcome_hooks.puzzle_graded = [](const PuzzleGraded&) { return true; };

    game_reset();

    EXPECT_EQ(game_start.level, 1) << "NOVICE";
    EXPECT_EQ(game_start.sound_on, 1);
    EXPECT_EQ(game_start.picture_given, 0);
    EXPECT_STREQ(game_start.picture_path, "TESSARO.GRF");
    EXPECT_EQ(game_start.arranged_tiles, 0);
    EXPECT_EQ(game_start.arrangement[0], 0);
    EXPECT_EQ(outcome_hooks.puzzle_started, nullptr);
    EXPECT_EQ(outcome_hooks.puzzle_graded, nullptr);
}

TEST_F(GameResetTest, MenusForgetTheSelectionsTheyRemember) {
    // Each menu left on another item than it opens on: the picture list on its third name, the
    // sound menu on NO SOUND, the level menu on MASTER and the main menu on QUIT.
    play({choose(3), choose_text("  SOUND"), choose_text("  NO SOUND"), choose_text("  LEVEL"),
          choose_text("  MASTER  "), choose_text("  QUIT"), choose_text(" Continue with the Puzzle ")});
    choose_picture();
    main_menu();
    ASSERT_TRUE(player_.finished());

    game_reset();
    start_screen();
    const size_t menus_before = opening_selections().size();
    play({cancel_menu(), choose_text("  SOUND"), cancel_menu(), choose_text("  LEVEL"), cancel_menu(),
          choose(0)});
    game_settings.picture_source = 1;
    choose_picture();
    main_menu();
    ASSERT_TRUE(player_.finished());
    const std::vector<int> all = opening_selections();
    const std::vector<int> after(all.begin() + static_cast<long>(menus_before), all.end());
    // picture list, main menu, sound menu, main menu (on SOUND), level menu, main menu (on LEVEL)
    EXPECT_EQ(after, (std::vector<int>{1, 0, 0, 5, 1, 3}));
}

}  // namespace
