/*
 * Plays scripted visits to main_menu and checks what each choice leaves in the settings, the flags
 * and the board. The choices are queued with play before the call, and main_menu takes them in
 * turn as it opens its submenus. Much of the proof lies in opening_selections, which gives the row
 * each menu started on, main menu and submenus mixed in the order they opened. That list runs on
 * over several visits within a test, so it also shows what the menus remember between calls.
 */
#include "ui/main_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/records/board.h"
#include "input/records/mouse.h"
#include "platform/devices/printer_ports.h"
#include "platform/services/dos_files.h"
#include "support/printer_routing.h"
#include "ui_fixture.h"

namespace {
// Starts from a consistent state: level 1 is NOVICE, whose grid is 4 by 4, so the board size set
// here agrees with the level setting.
class MainMenuTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        start_screen();
        game_settings.level = 1;
        game_settings.sound_on = 1;
        game_settings.picture_source = 1;
        std::strcpy(game_settings.picture_path, "TESSARO.GRF");
        set_board_size(4);
    }
};

// Gives a brace list a type that can be compared. The call's parentheses also keep the commas from
// splitting the arguments of EXPECT_EQ.
std::vector<int> in_order(std::initializer_list<int> values) {
    return values;
}
}  // namespace

// The grid is the number of tiles along each side, so level 2 with grid 6 means 36 tiles.
struct LevelCase {
    const char* item;
    uint8_t level;
    int16_t grid;
};

class MainMenuLevel : public MainMenuTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MainMenuLevel, ChoiceSetsGridLevelEndsPuzzleAndReopensOnStart) {
    const LevelCase& c = GetParam();
    // The last step takes START, row 0, because choosing a level returns to the main menu instead
    // of leaving it.
    play({choose_text("  LEVEL"), choose_text(c.item), choose(0)});
    main_menu();
    EXPECT_EQ(game_settings.level, c.level);
    EXPECT_EQ(board.cols, c.grid);
    EXPECT_EQ(board.rows, c.grid);
    EXPECT_EQ(board.tile_count, c.grid * c.grid);
    EXPECT_EQ(board.tile_w, 639 / c.grid);
    // Integer division comes before the subtraction: a grid of 4 gives 338 / 4 - 1 = 83, a grid of
    // 9 gives 37 - 1 = 36.
    EXPECT_EQ(board.tile_h, (349 - 11) / c.grid - 1);
    EXPECT_EQ(game_flags.puzzle_over, 1);
    // main menu on START, level menu on NOVICE at first, then the main menu back on START
    EXPECT_EQ(opening_selections(), in_order({0, 1, 0}));
    EXPECT_TRUE(player_.finished());
}

// NOVICE is the level already in force: choosing it still ends the puzzle.
INSTANTIATE_TEST_SUITE_P(Levels, MainMenuLevel,
                         ::testing::Values(LevelCase{"  KID'S   ", 0, 3}, LevelCase{"  NOVICE  ", 1, 4},
                                           LevelCase{"  MEDIUM  ", 2, 6}, LevelCase{"  EXPERT  ", 3, 8},
                                           LevelCase{"  MASTER  ", 4, 9}));

TEST_F(MainMenuTest, CancelledLevelMenuChangesNothing) {
    // The first cancel closes the level menu and the second the main menu, which had come back on
    // LEVEL, row 3.
    play({choose_text("  LEVEL"), cancel_menu(), cancel_menu()});
    main_menu();
    EXPECT_EQ(game_settings.level, 1);
    EXPECT_EQ(board.cols, 4);
    EXPECT_EQ(board.tile_w, 159);
    EXPECT_EQ(game_flags.puzzle_over, 0);
    EXPECT_EQ(opening_selections(), in_order({0, 1, 3}));
    EXPECT_TRUE(player_.finished());
}

TEST_F(MainMenuTest, LevelMenuRemembersTheLastLevel) {
    play({choose_text("  LEVEL"), choose_text("  EXPERT  "), choose_text("  LEVEL"), cancel_menu(),
          cancel_menu()});
    main_menu();
    // The two threes at the end differ in meaning: the level menu opens on EXPERT, its row 3, and
    // then the main menu opens on LEVEL, also row 3. The 0 before them is START, where choosing a
    // level puts the main menu.
    EXPECT_EQ(opening_selections(), in_order({0, 1, 0, 3, 3}));
    EXPECT_EQ(game_settings.level, 3);
}

TEST_F(MainMenuTest, HelpAndQuitMenusAlwaysOpenOnTheirFirstItem) {
    play({choose_text("  HELP"), choose_last(), choose_text("  HELP"), choose(2), choose_text("  QUIT"),
          cancel_menu(), choose_text("  QUIT"), choose_text(" Continue with the Puzzle ")});
    main_menu();
    // Odd places are the main menu, on 0, then HELP (4) twice, then QUIT (8). Even places are the
    // submenus, each on 0 although other help rows were chosen before. Cancelling the quit menu
    // returns to the main menu, while Continue leaves both.
    EXPECT_EQ(opening_selections(), in_order({0, 0, 4, 0, 4, 0, 8, 0}));
    const auto menus = menus_opened();
    ASSERT_GE(menus.size(), 2u);
    EXPECT_EQ(menus[1].front(), " Use ARROWS to move   ");  // keyboard help while mouse_on is 0
    EXPECT_EQ(game_flags.quit_requested, 0);
    EXPECT_EQ(game_flags.puzzle_over, 0);
    EXPECT_TRUE(player_.finished());
}

// Leaving the program also has to end the puzzle, so both flags are set.
TEST_F(MainMenuTest, ExitToDosEndsPuzzleAndProgram) {
    play({choose_text("  QUIT"), choose_text(" ------  EXIT TO DOS -----")});
    main_menu();
    EXPECT_EQ(game_flags.quit_requested, 1);
    EXPECT_EQ(game_flags.puzzle_over, 1);
    EXPECT_TRUE(player_.finished());
}

TEST_F(MainMenuTest, EscapeLeavesWithNothingChangedAndKeepsMainChoice) {
    // The check runs while the main menu is open again, which shows that the choice takes effect
    // at once and that the cancel afterwards does not undo it.
    play({choose_text("  SOUND"), choose_text("  NO SOUND"),
          then_run([] { EXPECT_EQ(game_settings.sound_on, 0); }), cancel_menu()});
    main_menu();
    EXPECT_EQ(game_settings.sound_on, 0);

    // The trailing spaces matter: "  SOUND" is the main menu's row, "  SOUND    " the one in the
    // sound menu.
    play({choose_text("  SOUND"), choose_text("  SOUND    "),
          then_run([] { EXPECT_EQ(game_settings.sound_on, 1); }), choose_text("  START   ")});
    main_menu();
    play({choose(0)});
    main_menu();
    // The second visit opens where the cancelled one stood; the sound menu on the last sound choice;
    // START leaves the main choice on START.
    EXPECT_EQ(opening_selections(), in_order({0, 0, 5, 5, 1, 5, 0}));
    EXPECT_EQ(game_settings.sound_on, 1);
    EXPECT_EQ(game_flags.puzzle_over, 0);
}

TEST_F(MainMenuTest, InputMenuOpensOnDeviceInUseAndMouseNeedsADriver) {
    ASSERT_FALSE(mouse_installed);
    play({choose_text("  MOUSE"), choose(1), then_run([] { EXPECT_EQ(game_settings.mouse_on, 0); }),
          choose_text("  MOUSE"), choose_text("  KEYBOARD  "), cancel_menu()});
    main_menu();
    EXPECT_EQ(game_settings.mouse_on, 0);
    // The input menu opens on KEYBOARD, row 0, the second time too, although row 1 was chosen
    // before. It follows mouse_on, which stayed 0 without a driver, and not the last row chosen.
    EXPECT_EQ(opening_selections(), in_order({0, 0, 6, 0, 6}));
}

// The print polls the keyboard once a band (44 of them here); a key other than Esc lets it go on.
TEST_F(MainMenuTest, PrintMenuPrintsOnThePortChosenAndRemembersIt) {
    ASSERT_TRUE(dos_set_directory(std::string(TESSARO_SOURCE_DIR) + "/tests/e2e/fixtures"));
    std::strcpy(game_settings.picture_path, "PLAIN.GRF");
    route_printers(player_, "", temp_path("lpt2.prn").string());
    std::vector<PlayerStep> steps = {choose_text("  PRINT"), choose_text(" EPSON LPT2  ")};
    steps.insert(steps.end(), 44, any_key());
    steps.insert(steps.end(), {choose_text("  PRINT"), choose_text(" CANCEL PRINT"), cancel_menu()});
    play(steps);
    main_menu();
    // The print menu first opens on row 0 and then on row 1, the LPT2 entry used before.
    EXPECT_EQ(opening_selections(), in_order({0, 0, 7, 1, 7}));
    EXPECT_EQ(game_flags.puzzle_over, 0);
    // The expected size is 44 * 647 + 1 = 28469 bytes, so a missing or repeated band shows up.
    EXPECT_EQ(std::filesystem::file_size(temp_path("lpt2.prn")), 44u * (8 + 639) + 1);
    EXPECT_TRUE(player_.finished());
}

TEST_F(MainMenuTest, PickedPictureSetsPathAndReopensOnStart) {
    make_picture_dir({"ALPHA.GRF", "BETA.GRF", "GAMMA.GRF"});
    play({choose_text("  IMAGES"), choose_text("BETA"), choose(0)});
    main_menu();
    EXPECT_STREQ(game_settings.picture_path, "BETA.GRF");
    EXPECT_EQ(game_settings.picture_source, 1);
    EXPECT_EQ(game_flags.picture_ready, 1);
    EXPECT_EQ(game_flags.puzzle_over, 1);
    // The list opens on row 1, the first name below its title. The pick then puts the main menu
    // back on START.
    EXPECT_EQ(opening_selections(), in_order({0, 1, 0}));
}

TEST_F(MainMenuTest, NoPcxPictureKeepsMainChoiceAndReportsIt) {
    make_picture_dir({"ALPHA.GRF"});
    // Set beforehand, so that the 0 found afterwards proves the flag was cleared.
    game_flags.picture_ready = 1;
    play({choose_text("  PCX"), any_key(), cancel_menu()});
    main_menu();
    EXPECT_EQ(game_settings.picture_source, 0);
    EXPECT_EQ(game_flags.picture_ready, 0);
    EXPECT_STREQ(game_settings.picture_path, "TESSARO.GRF");
    EXPECT_EQ(trace_.statuses().back(), "NO PCX FILE FOUND:PRESS ANY KEY");
    // No list opens, so there are just two entries: the main menu on START and then again on PCX,
    // row 2. The source has changed to 0 all the same, while the path is kept.
    EXPECT_EQ(opening_selections(), in_order({0, 2}));
    EXPECT_TRUE(player_.finished());
}
