/*
 * Plays the game at random from a seed, giving one script line per poll until enough grades are
 * counted or the polls run out. Each answer first brings the player's own notes up to date with
 * the game's trace, then goes by what is on the screen (a menu, a puzzle or something else) and by
 * whether the mouse is on. Most answers make progress, towards a chosen menu item or a solved
 * puzzle, and the rest are stray input. The cursor slot and the menu target are carried from one
 * answer to the next, so answer must see the trace in order.
 */
#include "soak/random_player.h"

#include <algorithm>
#include <vector>

#include "support/play_steps.h"

namespace {

// Menus are known by the exact text of their first item, blanks included, and the prompts by the
// whole status line. A menu whose text no longer matches gets a random item from menu_target.
const std::string main_menu_first = "  START   ";
const std::string level_menu_first = "  KID'S   ";
const std::string quit_menu_first = " Continue with the Puzzle ";
const std::string print_menu_first = " EPSON LPT1  ";
const std::string start_prompt = "PRESS ANY KEY TO START, ESC TO CANCEL";
const std::string mouse_start_prompt = "LEFT BUTTON TO START, RIGHT TO CANCEL";

// The values are the items' positions in the main menu, compared with the selection bar, and also
// the indexes into the weights below. The three orders must stay the same.
enum MainItem {
    start_item,
    images_item,
    pcx_item,
    level_item,
    help_item,
    sound_item,
    mouse_item,
    print_item,
    quit_item
};

// How often each main menu item is taken, START by far the most.
constexpr int main_item_weights[] = {70, 6, 2, 8, 3, 4, 2, 2, 1};

struct CursorKey {
    const char* name;
    int dc, dr;
};

// The steps are in columns and rows, with down positive. solve_step looks up a direction here, so
// all eight must be present.
constexpr CursorKey cursor_keys[] = {{"Left", -1, 0},  {"Right", 1, 0}, {"Up", 0, -1},  {"Down", 0, 1},
                                     {"Home", -1, -1}, {"PgUp", 1, -1}, {"End", -1, 1}, {"PgDn", 1, 1}};

int sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

// The level is a position in the level menu. A steady player moves on one level with each grade,
// and picks neither a printer nor the exit.
RandomPlayer::RandomPlayer(uint64_t seed, int level, long grades_wanted, bool steady)
    : random_(seed), level_(level), grades_wanted_(grades_wanted), steady_(steady) {}

std::optional<std::string> RandomPlayer::answer(const TraceChecks& game) {
    ++polls_;
    // The cap on polls ends a run that stops earning grades: with 10 wanted, the player gives up
    // on poll 33,001.
    if (game.counts().grades >= grades_wanted_ || polls_ > 3000 * (grades_wanted_ + 1)) return std::nullopt;
    if (game.counts().puzzles != puzzles_seen_) {
        puzzles_seen_ = game.counts().puzzles;
        cursor_ = 0;  // every puzzle starts on the top-left slot
    }
    // The slot reported with a select replaces the player's own reckoning. This comes after the
    // puzzle check, so when both counts have moved since the last poll, the selected slot wins.
    if (game.counts().selects != selects_seen_) {
        selects_seen_ = game.counts().selects;
        cursor_ = game.cursor_slot();
    }
    if (game.mouse_on()) {
        if (!game.open_menu().empty()) return in_menu_by_pointer(game);
        if (game.in_play()) return in_play_by_pointer(game);
        return elsewhere_by_pointer(game);
    }
    if (!game.open_menu().empty()) return in_menu(game);
    if (game.in_play()) return in_play(game);
    return elsewhere(game);
}

// Needs an open menu with at least one item. It draws random numbers and notes the level choice,
// so new_menu calls it once for each menu rather than on each answer.
int RandomPlayer::menu_target(const TraceChecks& game) {
    const std::vector<std::string>& items = game.open_menu();
    const std::string& first = items.front();
    if (first == main_menu_first) {
        // The level menu comes first, so that the level asked for is set before any START. A
        // steady player returns to it whenever the grade count has changed since the last choice.
        if (!level_chosen_ || (steady_ && level_grades_ != game.counts().grades)) return level_item;
        // The roll is reduced by each weight it passes: 72 less START's 70 leaves 2, which is
        // below 6, so images_item is taken. The weights add up to 98, so rolls 98 and 99 leave the
        // loop and also take START.
        size_t pick = below(100);
        for (int item = 0; item < static_cast<int>(std::size(main_item_weights)); ++item) {
            if (pick < static_cast<size_t>(main_item_weights[item]))
                return steady_ && item == print_item ? start_item : item;
            pick -= static_cast<size_t>(main_item_weights[item]);
        }
        return start_item;
    }
    if (first == print_menu_first && steady_) return static_cast<int>(items.size()) - 1;  // CANCEL PRINT
    if (first == level_menu_first) {
        int level = level_chosen_ ? static_cast<int>(below(items.size())) : level_;
        // Starting at level 2 in a menu of four, after 5 grades this gives (2 + 5) % 4 = 3.
        if (steady_)
            level = static_cast<int>((level_ + game.counts().grades) % static_cast<long>(items.size()));
        level_chosen_ = true;
        level_grades_ = game.counts().grades;
        return level;
    }
    if (first == quit_menu_first) return !steady_ && below(100) >= 85 ? 1 : 0;
    return static_cast<int>(below(items.size()));
}

// A menu opened since the last answer: its target is chosen.
bool RandomPlayer::new_menu(const TraceChecks& game) {
    // Menus are told apart by the count, not the text, so the same menu opened again gets a new
    // target.
    if (game.counts().menus == menus_seen_) return false;
    menus_seen_ = game.counts().menus;
    target_ = menu_target(game);
    return true;
}

// Noise in the quit or the print menu could choose EXIT TO DOS or a printer by chance.
bool RandomPlayer::may_stray(const TraceChecks& game) const {
    const std::string& first = game.open_menu().front();
    return !steady_ || (first != quit_menu_first && first != print_menu_first);
}

std::string RandomPlayer::in_menu(const TraceChecks& game) {
    // new_menu has to be the first operand: it sets target_, and a test placed before it could
    // skip it and leave the last menu's target in use.
    if (new_menu(game) && level_chosen_ && below(100) < 3) return "key Esc";
    if (may_stray(game) && below(100) < 4) return noise(game);
    // The bar's place is read afresh for each key, so stray input that moved it is made good. From
    // item 1 to item 3 the answers are Down, Down, Enter.
    const long long at = game.menu_selection();
    if (at < target_) return "key Down";
    if (at > target_) return "key Up";
    return "key Enter";
}

// The right button cancels; the bar follows the pointer over the items, and a left click chooses.
std::string RandomPlayer::in_menu_by_pointer(const TraceChecks& game) {
    if (new_menu(game) && level_chosen_ && below(100) < 3) return click_line("right", {5, 5});
    if (may_stray(game) && below(100) < 4) return noise(game);
    const int count = static_cast<int>(game.open_menu().size());
    // Now and then the pointer only moves over some item without a click. The target stays, and a
    // later answer clicks it.
    if (below(100) < 15) {
        const int over = static_cast<int>(below(static_cast<size_t>(count)));
        const ScreenPoint at = menu_item_point(game.menu_record(), over, game.display());
        return "mouse " + std::to_string(at.x) + " " + std::to_string(at.y);
    }
    return click_line("left", menu_item_point(game.menu_record(), target_, game.display()));
}

std::string RandomPlayer::in_play(const TraceChecks& game) {
    // The limits are running totals: 72 in 100 rolls work on the puzzle, 6 move the cursor, 6
    // press a random key, 2 peek, 1 opens the menu, 9 use the mouse and 4 are noise.
    const size_t roll = below(100);
    if (roll < 72) return solve_step(game);
    if (roll < 78) {
        const CursorKey& key = cursor_keys[below(std::size(cursor_keys))];
        // The move is noted here because the game's slot is taken over only at a select.
        // random_key may send a cursor key without noting it; cursor_ is then off until the next
        // select.
        move_cursor(game.cols(), game.rows(), key.dc, key.dr);
        return std::string("key ") + key.name;
    }
    if (roll < 84) return random_key();
    if (roll < 86) return "key V";
    if (roll < 87) return "key Esc";
    if (roll < 96) return mouse_line(game);
    return noise(game);
}

// The left button selects the slot under the pointer, the middle one (or V) peeks and the right
// one (or Esc) opens the menu; the other keys do nothing.
std::string RandomPlayer::in_play_by_pointer(const TraceChecks& game) {
    const size_t roll = below(100);
    // A click names its slot by position, so cursor_ plays no part here.
    if (roll < 72) return click_slot(game, solve_target(game));
    if (roll < 78) return click_slot(game, static_cast<int>(below(game.piece().size())));
    if (roll < 80) return "click middle";
    if (roll < 81) return "key V";
    if (roll < 82) return click_line("right", {5, 5});
    if (roll < 83) return "key Esc";
    if (roll < 86) return random_key();
    if (roll < 96) return mouse_line(game);
    return noise(game);
}

std::string RandomPlayer::elsewhere(const TraceChecks& game) {
    const size_t roll = below(100);
    // Esc is kept rare at the start prompt, as it cancels the puzzle about to begin.
    if (game.last_status() == start_prompt) {
        if (roll < 92) return "key Space";
        if (roll < 96) return "key Esc";
        return noise(game);
    }
    if (roll < 70) return "key Space";
    if (roll < 85) return "key x";
    return noise(game);
}

// The start prompt takes buttons alone (the right one cancels); the other waits a key too.
std::string RandomPlayer::elsewhere_by_pointer(const TraceChecks& game) {
    const size_t roll = below(100);
    if (game.last_status() == mouse_start_prompt) {
        if (roll < 88) return "click left";
        if (roll < 92) return "click middle";
        if (roll < 96) return "click right";
        return noise(game);
    }
    if (roll < 70) return "click left";
    if (roll < 85) return "key x";
    return noise(game);
}

// Column and row are stopped at the edge separately, so a diagonal step slides along it. With 4
// columns, PgDn from slot 3 has no column to the right but goes down a row, to slot 7.
void RandomPlayer::move_cursor(int cols, int rows, int dc, int dr) {
    int col = cursor_ % cols + dc;
    int row = cursor_ / cols + dr;
    if (col < 0 || col >= cols) col -= dc;
    if (row < 0 || row >= rows) row -= dr;
    cursor_ = row * cols + col;
}

// The slot to select next to put the first misplaced piece home: its slot, then the slot that
// holds its piece.
int RandomPlayer::solve_target(const TraceChecks& game) const {
    const std::vector<long long>& home = game.home();
    const std::vector<long long>& piece = game.piece();
    int target = 0;
    if (!game.selection_pending()) {
        // With home 0 1 2 3 and pieces 0 3 2 1, slot 1 is the first wrong one. Once it is
        // selected, its piece 1 is found in slot 3, which is the second slot to select. With
        // nothing misplaced the answer is slot 0.
        const auto misplaced = std::mismatch(piece.begin(), piece.end(), home.begin()).first;
        target = misplaced == piece.end() ? 0 : static_cast<int>(misplaced - piece.begin());
    } else {
        const int selected = game.selected_slot();
        // Stray input may have selected a slot that already holds its own piece; the answer is
        // then that same slot.
        target = selected;
        if (piece[static_cast<size_t>(selected)] != home[static_cast<size_t>(selected)]) {
            for (size_t slot = 0; slot < piece.size(); ++slot) {
                if (static_cast<int>(slot) != selected &&
                    piece[slot] == home[static_cast<size_t>(selected)]) {
                    target = static_cast<int>(slot);
                    break;
                }
            }
        }
    }
    return target;
}

// Walks the cursor to the slot to select, then selects it.
std::string RandomPlayer::solve_step(const TraceChecks& game) {
    const int target = solve_target(game);
    const int cols = game.cols();
    if (cursor_ == target) return "key Space";
    // One key is given per answer, diagonal while both column and row differ. With 4 columns,
    // going from slot 0 to slot 7 takes PgDn to 5, Right to 6, Right to 7, then Space.
    const int dc = sign(target % cols - cursor_ % cols);
    const int dr = sign(target / cols - cursor_ / cols);
    for (const CursorKey& key : cursor_keys) {
        if (key.dc == dc && key.dr == dr) {
            move_cursor(cols, game.rows(), dc, dr);
            return std::string("key ") + key.name;
        }
    }
    return "key Space";
}

// A left click somewhere on the slot's tile, in screen pixels.
std::string RandomPlayer::click_slot(const TraceChecks& game, int slot) {
    // A tile size of zero is raised to 1, so that below has at least one value to draw from.
    const int w = std::max(game.tile_w(), 1);
    const int h = std::max(game.tile_h(), 1);
    // With 4 columns and tiles of 80 by 50, slot 6 gives x from 160 to 239 and y from 50 to 99.
    const int x = slot % game.cols() * w + static_cast<int>(below(static_cast<size_t>(w)));
    const int y = slot / game.cols() * h + static_cast<int>(below(static_cast<size_t>(h)));
    return click_line("left", {x, y});
}

std::string RandomPlayer::random_key() {
    static const std::string characters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[];',./`";
    const size_t roll = below(100);
    if (roll < 50) return std::string("key ") + cursor_keys[below(std::size(cursor_keys))].name;
    if (roll < 65) return "key Space";
    if (roll < 72) return "key Enter";
    if (roll < 76) return "key F" + std::to_string(1 + below(10));
    // The numbers run from 10 to 255; a single digit comes from the characters instead.
    if (roll < 80) return "key " + std::to_string(10 + below(246));
    return std::string("key ") + characters[below(characters.size())];
}

// Anywhere on the screen and a little beyond it, now and then far off.
std::string RandomPlayer::mouse_line(const TraceChecks& game) {
    static const char* const buttons[] = {"left", "right", "middle", "both"};
    const bool far = below(100) < 5;
    // With max_x at 319 the draw runs from 0 to 358, so up to 39 pixels past the edge. A negative
    // maximum counts as 0, which keeps the range positive.
    const auto width = static_cast<size_t>(std::max(game.display().num("max_x"), 0LL) + 40);
    const auto height = static_cast<size_t>(std::max(game.display().num("max_y"), 0LL) + 40);
    // Both coordinates and the button are drawn in statements of their own, even for lines that
    // leave them out. The order of the draws is thus fixed, which it would not be inside one sum
    // of strings.
    const std::string x = std::to_string(far ? below(32768) : below(width));
    const std::string y = std::to_string(far ? below(32768) : below(height));
    const std::string button = buttons[below(std::size(buttons))];
    switch (below(5)) {
        case 0:
            return "mouse " + x + " " + y;
        case 1:
            // Press and release are drawn independently, so a button may stay down over several
            // answers.
            return "press " + button + " " + x + " " + y;
        case 2:
            return "release " + button;
        case 3:
            return "click " + button;
        default:
            return "click " + button + " " + x + " " + y;
    }
}

// Half of the noise is mouse input, a fifth lets the poll pass, a fifth waits 0 to 1999 ms and a
// tenth is a random key.
std::string RandomPlayer::noise(const TraceChecks& game) {
    const size_t roll = below(100);
    if (roll < 50) return mouse_line(game);
    if (roll < 70) return "pass";
    if (roll < 90) return "wait " + std::to_string(below(2000));
    return random_key();
}
