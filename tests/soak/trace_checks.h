// What a game's trace must bear out, however it was played: every board a rearrangement of its
// home list, a peek that changes no board, a grade exactly when a select completes the board,
// every grade's counts and score as the moves and views give them, and the start and grade prompts
// of the input in use (keyboard or mouse). Fed one trace record at a time, it also keeps the board
// as the selects left it and the screen's menu and tiles, which the soak's player steers by.
#pragma once

#include <string>
#include <vector>

#include "support/trace_reader.h"

struct SoakCounts {
    long puzzles = 0;  // boards scrambled
    long grades = 0;
    long mouse_grades = 0;  // of puzzles finished in mouse mode
    long peeks = 0;
    long selects = 0;
    long menus = 0;
    long prints = 0;       // prints that ran to their end
    long print_bytes = 0;  // the bytes those prints sent
    long tunes = 0;        // music strings handed to the player
};

class TraceChecks {
  public:
    // `mouse_installed`: the game found a mouse driver, so it starts in mouse mode and the MOUSE
    // setting can choose the mouse.
    explicit TraceChecks(bool mouse_installed = false);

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
    // Play, menus and prompts by the mouse, as the MOUSE setting last left them.
    bool mouse_on() const { return mouse_on_; }
    // The latest menu and display events (empty records before the first), and the tile size.
    const TraceRecord& menu_record() const { return menu_record_; }
    const TraceRecord& display() const { return display_; }
    int tile_w() const { return tile_w_; }
    int tile_h() const { return tile_h_; }

  private:
    void fail(const TraceRecord& record, const std::string& what);
    void take_board(const TraceRecord& record);
    void take_select(const TraceRecord& record);
    void take_grade(const TraceRecord& record);
    void take_menu_result(const TraceRecord& record);
    void take_status(const TraceRecord& record);

    std::vector<std::string> violations_;
    SoakCounts counts_;
    bool mouse_installed_;
    bool mouse_on_;
    bool sound_on_ = true;
    bool scramble_due_ = false;  // a picture was drawn: the next board is a new puzzle's
    bool print_due_ = false;     // a picture drawn during play: a print follows and the puzzle goes on
    bool in_play_ = false;
    bool grade_due_ = false;  // a select completed the board
    int cols_ = 0;
    int rows_ = 0;
    int tile_w_ = 0;
    int tile_h_ = 0;
    std::vector<long long> home_;
    std::vector<long long> piece_;
    int selected_ = -1;
    int cursor_ = 0;
    long moves_ = 0;
    long views_ = 0;
    std::vector<std::string> menu_items_;
    long long menu_selection_ = 0;
    TraceRecord menu_record_;
    TraceRecord display_;
    std::string last_status_;
};
