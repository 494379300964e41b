#include "soak/random_player.h"

#include <algorithm>
#include <vector>

namespace {

const std::string main_menu_first = "  START   ";
const std::string level_menu_first = "  KID'S   ";
const std::string quit_menu_first = " Continue with the Puzzle ";
const std::string start_prompt = "PRESS ANY KEY TO START, ESC TO CANCEL";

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

constexpr CursorKey cursor_keys[] = {{"Left", -1, 0},  {"Right", 1, 0}, {"Up", 0, -1},  {"Down", 0, 1},
                                     {"Home", -1, -1}, {"PgUp", 1, -1}, {"End", -1, 1}, {"PgDn", 1, 1}};

int sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

RandomPlayer::RandomPlayer(uint64_t seed, int level, long grades_wanted, bool may_leave)
    : random_(seed), level_(level), grades_wanted_(grades_wanted), may_leave_(may_leave) {}

std::optional<std::string> RandomPlayer::answer(const TraceChecks& game) {
    ++polls_;
    if (game.counts().grades >= grades_wanted_ || polls_ > 3000 * (grades_wanted_ + 1)) return std::nullopt;
    if (game.counts().puzzles != puzzles_seen_) {
        puzzles_seen_ = game.counts().puzzles;
        cursor_ = 0;  // every puzzle starts on the top-left slot
    }
    if (game.counts().selects != selects_seen_) {
        selects_seen_ = game.counts().selects;
        cursor_ = game.cursor_slot();
    }
    if (!game.open_menu().empty()) return in_menu(game);
    if (game.in_play()) return in_play(game);
    return elsewhere(game);
}

int RandomPlayer::menu_target(const TraceChecks& game) {
    const std::vector<std::string>& items = game.open_menu();
    const std::string& first = items.front();
    if (first == main_menu_first) {
        if (!level_chosen_) return level_item;
        size_t pick = below(100);
        for (int item = 0; item < static_cast<int>(std::size(main_item_weights)); ++item) {
            if (pick < static_cast<size_t>(main_item_weights[item])) return item;
            pick -= static_cast<size_t>(main_item_weights[item]);
        }
        return start_item;
    }
    if (first == level_menu_first) {
        const int level = level_chosen_ ? static_cast<int>(below(items.size())) : level_;
        level_chosen_ = true;
        return level;
    }
    if (first == quit_menu_first) return may_leave_ && below(100) >= 85 ? 1 : 0;
    return static_cast<int>(below(items.size()));
}

std::string RandomPlayer::in_menu(const TraceChecks& game) {
    if (game.counts().menus != menus_seen_) {
        menus_seen_ = game.counts().menus;
        target_ = menu_target(game);
        if (level_chosen_ && below(100) < 3) return "key Esc";
    }
    // Noise in the quit menu could press EXIT TO DOS by chance.
    const bool may_stray = may_leave_ || game.open_menu().front() != quit_menu_first;
    if (may_stray && below(100) < 4) return noise();
    const long long at = game.menu_selection();
    if (at < target_) return "key Down";
    if (at > target_) return "key Up";
    return "key Enter";
}

std::string RandomPlayer::in_play(const TraceChecks& game) {
    const size_t roll = below(100);
    if (roll < 72) return solve_step(game);
    if (roll < 78) {
        const CursorKey& key = cursor_keys[below(std::size(cursor_keys))];
        move_cursor(game.cols(), game.rows(), key.dc, key.dr);
        return std::string("key ") + key.name;
    }
    if (roll < 84) return random_key();
    if (roll < 86) return "key V";
    if (roll < 87) return "key Esc";
    if (roll < 96) return mouse_line();
    return noise();
}

std::string RandomPlayer::elsewhere(const TraceChecks& game) {
    const size_t roll = below(100);
    if (game.last_status() == start_prompt) {
        if (roll < 92) return "key Space";
        if (roll < 96) return "key Esc";
        return noise();
    }
    if (roll < 70) return "key Space";
    if (roll < 85) return "key x";
    return noise();
}

void RandomPlayer::move_cursor(int cols, int rows, int dc, int dr) {
    int col = cursor_ % cols + dc;
    int row = cursor_ / cols + dr;
    if (col < 0 || col >= cols) col -= dc;
    if (row < 0 || row >= rows) row -= dr;
    cursor_ = row * cols + col;
}

// Puts the first misplaced piece home: selects its slot, then the slot that holds its piece.
std::string RandomPlayer::solve_step(const TraceChecks& game) {
    const std::vector<long long>& home = game.home();
    const std::vector<long long>& piece = game.piece();
    const int cols = game.cols();
    int target = 0;
    if (!game.selection_pending()) {
        const auto misplaced = std::mismatch(piece.begin(), piece.end(), home.begin()).first;
        target = misplaced == piece.end() ? 0 : static_cast<int>(misplaced - piece.begin());
    } else {
        const int selected = game.selected_slot();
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
    if (cursor_ == target) return "key Space";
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

std::string RandomPlayer::random_key() {
    static const std::string characters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[];',./`";
    const size_t roll = below(100);
    if (roll < 50) return std::string("key ") + cursor_keys[below(std::size(cursor_keys))].name;
    if (roll < 65) return "key Space";
    if (roll < 72) return "key Enter";
    if (roll < 76) return "key F" + std::to_string(1 + below(10));
    if (roll < 80) return "key " + std::to_string(10 + below(246));
    return std::string("key ") + characters[below(characters.size())];
}

std::string RandomPlayer::mouse_line() {
    static const char* const buttons[] = {"left", "right", "middle"};
    const bool far = below(100) < 5;
    const std::string x = std::to_string(far ? below(32768) : below(720));
    const std::string y = std::to_string(far ? below(32768) : below(480));
    const std::string button = buttons[below(3)];
    switch (below(5)) {
        case 0:
            return "mouse " + x + " " + y;
        case 1:
            return "press " + button + " " + x + " " + y;
        case 2:
            return "release " + button;
        case 3:
            return "click " + button;
        default:
            return "click " + button + " " + x + " " + y;
    }
}

std::string RandomPlayer::noise() {
    const size_t roll = below(100);
    if (roll < 50) return mouse_line();
    if (roll < 70) return "pass";
    if (roll < 90) return "wait " + std::to_string(below(2000));
    return random_key();
}
