// What a game's trace must bear out, however it was played: every board a rearrangement of its
// home list, a peek that changes no board, a grade exactly when a select completes the board, and
// every grade's counts and score as the moves and views give them. Fed one trace record at a time,
// it also keeps the board as the selects left it, which the soak's player steers by.
#pragma once

#include <string>
#include <vector>

#include "support/trace_reader.h"

struct SoakCounts {
    long puzzles = 0;  // boards scrambled
    long grades = 0;
    long peeks = 0;
    long selects = 0;
    long menus = 0;
};

class TraceChecks {
  public:
    void take(const TraceRecord& record);

    const std::vector<std::string>& violations() const { return violations_; }
    const SoakCounts& counts() const { return counts_; }

    // The puzzle under way, as the trace shows it: false between puzzles.
    bool in_play() const { return in_play_; }
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    const std::vector<long long>& home() const { return home_; }
    const std::vector<long long>& piece() const { return piece_; }
    bool selection_pending() const { return selected_ >= 0; }
    int selected_slot() const { return selected_; }
    // The cursor slot of the last select, or the top-left slot before the first.
    int cursor_slot() const { return cursor_; }
    // The items of the menu open now; empty when none is.
    const std::vector<std::string>& open_menu() const { return menu_items_; }
    long long menu_selection() const { return menu_selection_; }
    const std::string& last_status() const { return last_status_; }

  private:
    void fail(const TraceRecord& record, const std::string& what);
    void take_board(const TraceRecord& record);
    void take_select(const TraceRecord& record);
    void take_grade(const TraceRecord& record);

    std::vector<std::string> violations_;
    SoakCounts counts_;
    bool sound_on_ = true;
    bool scramble_due_ = false;  // a picture was drawn: the next board is a new puzzle's
    bool in_play_ = false;
    bool grade_due_ = false;  // a select completed the board
    int cols_ = 0;
    int rows_ = 0;
    std::vector<long long> home_;
    std::vector<long long> piece_;
    int selected_ = -1;
    int cursor_ = 0;
    long moves_ = 0;
    long views_ = 0;
    std::vector<std::string> menu_items_;
    std::vector<std::string> last_menu_items_;  // of the menu that gave the last result
    long long menu_selection_ = 0;
    std::string last_status_;
};
