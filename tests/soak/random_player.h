// A player at random: keys, mouse moves and clicks, menu visits, peeks, level and picture changes,
// and most of the time a step towards solving the board, so that puzzles end and get graded. It
// plays by the input the game uses, keyboard or mouse (menus and tiles clicked where the screen
// has them), and answers the game's polls from what the trace checks have seen so far.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "soak/trace_checks.h"

class RandomPlayer {
  public:
    // `level` is chosen in the first main menu; the game ends (standard input closed) after
    // `grades_wanted` grades, or after a number of polls that many grades should take. A steady
    // player never answers the quit menu with EXIT TO DOS and never prints, and takes the levels in
    // turn, one a puzzle, so that a few puzzles meet every board size.
    RandomPlayer(uint64_t seed, int level, long grades_wanted, bool steady);

    std::optional<std::string> answer(const TraceChecks& game);

  private:
    std::string in_menu(const TraceChecks& game);
    std::string in_menu_by_pointer(const TraceChecks& game);
    std::string in_play(const TraceChecks& game);
    std::string in_play_by_pointer(const TraceChecks& game);
    std::string elsewhere(const TraceChecks& game);
    std::string elsewhere_by_pointer(const TraceChecks& game);
    std::string solve_step(const TraceChecks& game);
    int solve_target(const TraceChecks& game) const;
    std::string click_slot(const TraceChecks& game, int slot);
    std::string random_key();
    std::string mouse_line(const TraceChecks& game);
    std::string noise(const TraceChecks& game);
    bool new_menu(const TraceChecks& game);
    int menu_target(const TraceChecks& game);
    bool may_stray(const TraceChecks& game) const;
    void move_cursor(int cols, int rows, int dc, int dr);

    size_t below(size_t n) { return static_cast<size_t>(random_() % n); }

    std::mt19937_64 random_;
    int level_;
    bool level_chosen_ = false;
    long level_grades_ = -1;  // the grades when the level was last chosen
    long grades_wanted_;
    bool steady_;
    long polls_ = 0;
    long menus_seen_ = -1;
    int target_ = 0;
    long puzzles_seen_ = -1;
    long selects_seen_ = -1;
    int cursor_ = 0;  // where the cursor should be, from the keys sent since the last select
};
