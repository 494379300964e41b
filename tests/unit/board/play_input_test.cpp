/*
 * Feeds scripted keys and mouse events to play_input one step at a time on a 4 x 4 board, then
 * checks the cursor, selection, pieces, move count, speaker and trace. Keys are either pushed
 * straight into the keyboard queue or scripted on the host, which hands them over when the tested
 * code polls. A selection takes two selects: the first leaves selection_pending at 1, the second
 * swaps the two slots' pieces and returns it to 0. Cursor, flags and board are globals, so a test
 * that loops over cases must put back whatever the previous case changed.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/grading.h"
#include "board/play_input.h"
#include "board/tile_drawing.h"
#include "board_fixture.h"
#include "input/records/mouse.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"

namespace {

class PlayInputTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        start_screen(0);
        paint_picture();
        set_up_board(4);
        host_install(&host);
        // Started after the board is set up, so that the counts taken from the trace rest on what
        // the test body does.
        start_trace();
    }

    // Writes the counters directly, without going through play_input, so the caller must stay
    // within 0 to 3 on this board.
    void place_cursor(int16_t c, int16_t r) {
        game_counters.cursor_col = c;
        game_counters.cursor_row = r;
    }

    // One select action as the play loop takes it: select, then the completion check counts it.
    void select_at(int16_t c, int16_t r) {
        place_cursor(c, r);
        select_cell();
        check_completion();
    }
};

// One run of keys from a starting slot. Diagonal keys are clipped on each axis separately: Home at
// (2, 0) still moves the column to 1 while the row stays at 0.
struct CursorCase {
    int16_t col, row;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // character, scan code
    int16_t want_col, want_row;
};

const CursorCase cursor_cases[] = {
    {1, 1, {{0, 72}}, 1, 0},                       // Up
    {1, 0, {{0, 72}}, 1, 0},                       // Up on row 0 stays
    {2, 0, {{0, 71}}, 1, 0},                       // Home on row 0: only the column moves
    {0, 0, {{0, 71}}, 0, 0},                       // Home in the corner
    {2, 2, {{0, 73}}, 3, 1},                       // PgUp
    {3, 2, {{0, 73}}, 3, 1},                       // PgUp at the right edge: only the row moves
    {1, 1, {{0, 75}}, 0, 1},                       // Left
    {0, 1, {{0, 75}}, 0, 1},                       // Left at column 0 stays
    {1, 1, {{0, 77}}, 2, 1},                       // Right
    {3, 1, {{0, 77}}, 3, 1},                       // Right at the last column stays
    {1, 1, {{0, 79}}, 0, 2},                       // End
    {0, 3, {{0, 79}}, 0, 3},                       // End in the bottom-left corner
    {1, 1, {{0, 80}}, 1, 2},                       // Down
    {1, 3, {{0, 80}}, 1, 3},                       // Down on the last row stays
    {1, 1, {{0, 81}}, 2, 2},                       // PgDn
    {3, 3, {{0, 81}}, 3, 3},                       // PgDn in the bottom-right corner
    {2, 2, {{'H', 35}}, 2, 1},                     // capital H is the Up code
    {2, 2, {{'G', 34}, {'Q', 16}}, 2, 2},          // G then Q: Home, then PgDn
    {2, 2, {{'K', 37}, {'P', 25}}, 1, 3},          // Left, then Down
    {2, 2, {{'a', 30}, {'8', 9}, {0, 59}}, 2, 2},  // other keys and F1 do nothing
};

TEST_F(PlayInputTest, KeysMoveTheCursorEachAxisWithinTheGrid) {
    for (const CursorCase& tc : cursor_cases) {
        SCOPED_TRACE(testing::Message() << tc.col << "," << tc.row << " key " << int{tc.keys[0].second});
        place_cursor(tc.col, tc.row);
        int steps = 0;
        for (const auto& [character, scan] : tc.keys) {
            ASSERT_TRUE(keyboard_push(character, scan));
            // An extended key takes two steps: its 0, then its scan code.
            steps += character == 0 ? 2 : 1;
        }
        // A step that reads only the leading 0 must also return 0. The G and Q case takes two
        // steps: (2, 2) goes to (1, 1) and back to (2, 2).
        for (int i = 0; i < steps; ++i)
            EXPECT_EQ(play_input(), 0);
        // Shows that the step count was right: a key left in the queue would spill into the next
        // case.
        EXPECT_TRUE(keyboard_empty());
        EXPECT_EQ(game_counters.cursor_col, tc.want_col);
        EXPECT_EQ(game_counters.cursor_row, tc.want_row);
        EXPECT_EQ(game_flags.selection_pending, 0);
    }
}

TEST_F(PlayInputTest, EnterAndSpaceSelectAndNoKeyDoesNothing) {
    const auto original = whole_screen();
    // An empty poll has to be scripted too; play_input must return after that single poll instead
    // of waiting for a key.
    host.then_nothing();
    EXPECT_EQ(play_input(), 0);
    EXPECT_EQ(host.polls, 1);
    EXPECT_EQ(whole_screen(), original);

    place_cursor(2, 1);
    keyboard_push('\r', 28);
    EXPECT_EQ(play_input(), 1);
    EXPECT_EQ(game_flags.selection_pending, 1);
    EXPECT_EQ(game_counters.selected_col, 2);
    EXPECT_EQ(game_counters.selected_row, 1);
    // The pending slot is marked on screen, so the picture must differ from the one taken before
    // the select.
    EXPECT_NE(whole_screen(), original);

    place_cursor(0, 3);
    keyboard_push(' ', 57);
    EXPECT_EQ(play_input(), 1);
    EXPECT_EQ(game_flags.selection_pending, 0);
    // Cells are indexed column first. The board was solved before the swap, so each slot now holds
    // the piece whose home is the other one.
    EXPECT_EQ(board.cells[0][3].piece_id, board.cells[2][1].home_id);
    EXPECT_EQ(board.cells[2][1].piece_id, board.cells[0][3].home_id);

    const auto selects = trace.of("select");
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0].num("col"), 2);
    EXPECT_EQ(selects[0].num("row"), 1);
    EXPECT_EQ(selects[0].num("pending"), 1);
    EXPECT_EQ(selects[1].num("col"), 0);
    EXPECT_EQ(selects[1].num("row"), 3);
    EXPECT_EQ(selects[1].num("pending"), 0);
}

TEST_F(PlayInputTest, VPeeksWithoutSelecting) {
    for (uint8_t key : {uint8_t{'V'}, uint8_t{'v'}}) {
        keyboard_push(key, 47);
        // The space goes through the host so that it arrives only once the peek polls for the key
        // that ends it. The peek must use it up: taken as a play key, it would select and return
        // 1.
        host.then_key(' ', 57);
        EXPECT_EQ(play_input(), 0);
    }
    EXPECT_EQ(game_counters.views, 2);
    EXPECT_EQ(piece_ids(), home_ids());
}

struct SlotPair {
    int16_t c1, r1, c2, r2;
};

// Two selections and their expected effect. The cursor slot is the second one selected, and the
// home flags describe both slots after the swap.
struct SelectCase {
    const char* name;
    // Applied in order, so later swaps move pieces already displaced. With (1,0)-(3,2) and then
    // (1,0)-(2,0), slot (3,2) holds the piece of (1,0), and selecting those two brings only that
    // piece home.
    std::vector<SlotPair> prepare;  // swaps on the solved board before the two selections
    int16_t first_c, first_r, second_c, second_r;
    bool cursor_piece_home_after;
    bool first_piece_home_after;
    uint8_t sound_on;
    int moves_gained;
    bool chime;
};

const SelectCase select_cases[] = {
    {"same slot, home, sound on: the pair is taken back", {}, 3, 3, 3, 3, true, true, 1, 0, true},
    {"same slot, home, sound off", {}, 3, 3, 3, 3, true, true, 0, 2, false},
    {"same slot, not home, sound on", {{1, 0, 2, 0}}, 1, 0, 1, 0, false, false, 1, 2, false},
    {"a swap bringing both pieces home", {{1, 0, 2, 0}}, 1, 0, 2, 0, true, true, 1, 2, true},
    {"the same, sound off", {{1, 0, 2, 0}}, 1, 0, 2, 0, true, true, 0, 2, false},
    {"only the first-selected slot's piece comes home",
     {{1, 0, 3, 2}, {1, 0, 2, 0}},
     1,
     0,
     3,
     2,
     false,
     true,
     1,
     2,
     false},
    {"only the cursor slot's piece comes home",
     {{0, 1, 2, 0}, {2, 0, 3, 1}},
     0,
     1,
     2,
     0,
     true,
     false,
     1,
     2,
     true},
};

TEST_F(PlayInputTest, SelectCountsAMoveEachAndChimesOnlyForTheCursorSlot) {
    for (const SelectCase& tc : select_cases) {
        SCOPED_TRACE(tc.name);
        // Undoes the swaps, counters and sound setting of the previous case, as all cases share
        // one fixture.
        board_reset();
        game_state_reset();
        game_settings.sound_on = tc.sound_on;
        set_up_board(4);
        // Keeps the board unsolved, so that no select completes it.
        swap_tiles(0, 0, 2, 1, 2);
        for (const SlotPair& pair : tc.prepare)
            swap_tiles(0, pair.c1, pair.r1, pair.c2, pair.r2);
        host.speaker_changes.clear();
        // Starting above zero tells a pair of moves taken back, which ends at 20 again, from a
        // counter that was cleared.
        game_counters.moves = 20;
        // Taken after the preparing swaps, as the reference for cases that select one slot twice.
        const auto screen = whole_screen();

        const int64_t start = clock_ms();
        select_at(tc.first_c, tc.first_r);
        select_at(tc.second_c, tc.second_r);

        const Cell& cursor = board.cells[tc.second_c][tc.second_r];
        const Cell& first = board.cells[tc.first_c][tc.first_r];
        // Checks the table itself: if the prepared swaps did not lead to the stated position, the
        // move and chime checks below would prove nothing.
        ASSERT_EQ(cursor.piece_id == cursor.home_id, tc.cursor_piece_home_after);
        ASSERT_EQ(first.piece_id == first.home_id, tc.first_piece_home_after);
        EXPECT_EQ(game_counters.moves, 20 + tc.moves_gained);
        EXPECT_EQ(game_flags.selection_pending, 0);
        // The tones the speaker sounded, in order: divisor and milliseconds until the next tone or
        // silence.
        std::vector<std::pair<uint16_t, int64_t>> tones;
        bool sounding = false;
        uint16_t divisor = 0;
        int64_t since_us = 0;
        for (const SpeakerChange& change : host.speaker_changes) {
            // Switching on again with the same divisor continues the tone, so its start time is
            // kept. On at 0 us with 5424 and on at 50000 us with 3296 gives the entry (5424, 50).
            if (sounding && change.on && change.divisor == divisor) continue;
            if (sounding) tones.emplace_back(divisor, (change.t_us - since_us) / 1000);
            sounding = change.on;
            divisor = change.divisor;
            since_us = change.t_us;
        }
        // A tone enters the list only when another change ends it, so one still sounding here
        // would be missing from the comparison.
        EXPECT_FALSE(sounding);
        if (tc.chime) {
            const std::vector<std::pair<uint16_t, int64_t>> chime = {
                {1193280 / 220, 50}, {1193280 / 362, 30}, {1193280 / 400, 20}};
            EXPECT_EQ(tones, chime);
            // The chime holds up the selection for its whole length, 100 ms; without it the two
            // selects take no clock time.
            EXPECT_EQ(clock_ms() - start, 50 + 30 + 20);
        } else {
            EXPECT_TRUE(tones.empty());
            EXPECT_EQ(clock_ms() - start, 0);
        }
        // Selecting a slot twice swaps it with itself, so the marker must be gone and the picture
        // back as it was.
        if (tc.first_c == tc.second_c && tc.first_r == tc.second_r) {
            EXPECT_EQ(whole_screen(), screen);
        }
    }
}

}  // namespace

namespace {

// The flag is set in the table only on the second event of a batch, where both buttons change at
// once.
HostEvent mouse_button(int which, bool down, int x, int y, bool together = false) {
    HostEvent event = TestHost::button(which, down, x, y);
    event.together = together;
    return event;
}

struct MouseCase {
    const char* name;
    // Each inner list is handed over as one batch. There can be more batches than steps: an opened
    // menu or a peek polls for the events that end it within the same play_input call.
    std::vector<std::vector<HostEvent>> polls;
    std::vector<uint8_t> results;  // one play_input step each
    // The slot comes from the pointer: x 500 / 160 is column 3 and y 100 / 84 is row 1. At y 337
    // the division gives row 4, off the board, so row 2 stays.
    int16_t col, row;              // the cursor afterwards, from (2, 2)
    int selects;
    bool menu_opened;
    int16_t views;
};

constexpr int left = 0, right = 1, middle = 2;

// On the 4 x 4 board of 160 x 84 tiles the pointer's rows end at y 338, below the last row.
const MouseCase mouse_cases[] = {
    {"left_release_selects_under_the_pointer",
     {{mouse_button(left, true, 500, 100)}, {mouse_button(left, false, 500, 100)}},
     {0, 1},
     3,
     1,
     1,
     false,
     0},
    {"below_the_last_row_keeps_the_row",
     {{mouse_button(left, true, 200, 337)}, {mouse_button(left, false, 200, 337)}},
     {0, 1},
     1,
     2,
     1,
     false,
     0},
    {"a_press_alone_does_nothing", {{mouse_button(left, true, 500, 100)}}, {0}, 3, 1, 0, false, 0},
    {"both_buttons_at_once_do_nothing",
     {{mouse_button(left, true, 500, 100), mouse_button(right, true, 500, 100, true)},
      {mouse_button(left, false, 500, 100), mouse_button(right, false, 500, 100, true)}},
     {0, 0},
     3,
     1,
     0,
     false,
     0},
    {"right_release_opens_the_menu",
     {{mouse_button(right, true, 10, 10)},
      {mouse_button(right, false, 10, 10)},
      {mouse_button(right, true, 10, 10)},
      {mouse_button(right, false, 10, 10)}},
     {0, 0},
     0,
     0,
     0,
     true,
     0},
    {"middle_release_peeks_and_the_click_that_ends_it_selects_nothing",
     {{mouse_button(middle, true, 10, 10)},
      {mouse_button(middle, false, 10, 10)},
      {mouse_button(left, true, 10, 10)},
      {mouse_button(left, false, 10, 10)}},
     {0, 0},
     0,
     0,
     0,
     false,
     1},
    // A key, too, puts the cursor on the slot of the last button event: none yet, so (0, 0).
    {"esc_opens_the_menu_in_mouse_mode_too",
     {{TestHost::key(27, 1)}, {mouse_button(right, true, 10, 10)}, {mouse_button(right, false, 10, 10)}},
     {0},
     0,
     0,
     0,
     true,
     0},
};

class MousePlayInput : public PlayInputTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MousePlayInput, ReleasesActAndEverythingElseDoesNothing) {
    const MouseCase& c = GetParam();
    char name[] = "TESSARO";
    char* argv[] = {name, nullptr};
    detect_mouse(1, argv);
    // The button cases mean nothing outside mouse mode, so a failed detection ends the test here.
    ASSERT_EQ(game_settings.mouse_on, 1);
    place_cursor(2, 2);
    for (const std::vector<HostEvent>& batch : c.polls)
        host.then(batch);
    std::vector<uint8_t> results;
    // The number of expected results sets the number of steps.
    for (size_t i = 0; i < c.results.size(); ++i)
        results.push_back(play_input());
    EXPECT_EQ(results, c.results);
    // Proves that the menu or peek took its closing events; otherwise the next step would act on
    // them.
    EXPECT_TRUE(host.batches.empty()) << "input left over";
    EXPECT_EQ(game_counters.cursor_col, c.col);
    EXPECT_EQ(game_counters.cursor_row, c.row);
    EXPECT_EQ(static_cast<int>(trace.of("select").size()), c.selects);
    EXPECT_EQ(!trace.of("menu").empty(), c.menu_opened);
    EXPECT_EQ(game_counters.views, c.views);
}

// gtest accepts only letters, digits and underscores in parameter names, which is why these case
// names have no blanks, unlike those printed through SCOPED_TRACE.
INSTANTIATE_TEST_SUITE_P(Mouse, MousePlayInput, ::testing::ValuesIn(mouse_cases), CaseName());

}  // namespace
