/*
 * Follows a game through its trace records, keeping a model of the board, the moves and views and
 * the input in use, and notes where the trace disagrees with it. Records enter through take, which
 * sorts them by event name and needs them in the order the game wrote them. A picture arms
 * scramble_due_, the next board starts the puzzle, selects swap pieces and set grade_due_, and a
 * grade is then worked out anew from the model and compared. A disagreement goes into a list and
 * checking continues, so one fault can bring others after it.
 */
#include "soak/trace_checks.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Paired by index with grade_shares, so both lists must keep the same length and order. The
// trailing space belongs to the text, since take_grade compares grades exactly.
const char* const grade_texts[] = {"A+ ", "A- ", "B+ ", "B- ", "C+ "};
const std::string keyboard_start_prompt = "PRESS ANY KEY TO START, ESC TO CANCEL";
const std::string mouse_start_prompt = "LEFT BUTTON TO START, RIGHT TO CANCEL";
// A menu is recognised by its first item, spaces included; a changed label would make
// take_menu_result ignore the choice.
const std::string input_menu_first = "  KEYBOARD  ";
const std::string sound_menu_first = "  SOUND    ";
// Only the ending is matched, because the counts before the colon differ from grade to grade.
const std::string key_ending = ":PRESS ANY KEY";
const std::string button_ending = ":PRESS ANY BUTTON";
constexpr double grade_shares[] = {0.85, 0.70, 0.60, 0.45, 0.30};

// The first share reached wins, so the shares must run from high to low. With 9 tiles and a score
// of 6, the limits 7.65 and 6.3 are missed and 5.4 is met, which gives "B+ ". A negative score
// falls through to "C  ".
std::string expected_grade(long score, long tiles) {
    for (size_t i = 0; i < std::size(grade_shares); ++i) {
        if (static_cast<double>(score) >= grade_shares[i] * static_cast<double>(tiles)) return grade_texts[i];
    }
    return "C  ";
}

// Sorts its own copies, so the callers' slot order stays as it was. Duplicates count: 1, 1, 2 does
// not match 0, 1, 2.
bool same_ids(std::vector<long long> a, std::vector<long long> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool ends_with(const std::string& text, const std::string& ending) {
    // The length test must come first: for a text shorter than the ending the unsigned subtraction
    // would wrap round.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

TraceChecks::TraceChecks(bool mouse_installed)
    : mouse_installed_(mouse_installed), mouse_on_(mouse_installed) {}

void TraceChecks::fail(const TraceRecord& record, const std::string& what) {
    violations_.push_back("t=" + std::to_string(record.t) + " " + record.ev + ": " + what);
}

void TraceChecks::take(const TraceRecord& record) {
    const std::string& ev = record.ev;
    if (ev == "picture") {
        // During play a picture is drawn for a print, after which the puzzle goes on, or for the
        // new puzzle a menu choice started.
        print_due_ = in_play_;
        // A new puzzle is assumed until a print record withdraws this; if a board comes first,
        // take_board starts afresh.
        scramble_due_ = true;
        in_play_ = false;
        grade_due_ = false;
    } else if (ev == "print") {
        // A cancelled print stays out of the counts, yet below it gives the puzzle back just as a
        // finished one does.
        if (record.num("cancelled") == 0) {
            ++counts_.prints;
            counts_.print_bytes += static_cast<long>(record.num("bytes"));
        }
        if (print_due_) {
            scramble_due_ = false;
            in_play_ = true;
        }
        print_due_ = false;
    } else if (ev == "board") {
        print_due_ = false;
        take_board(record);
    } else if (ev == "select") {
        take_select(record);
    } else if (ev == "grade") {
        take_grade(record);
    } else if (ev == "menu") {
        // Further menu records before a result belong to the menu already open, so they update it
        // without being counted again.
        if (menu_items_.empty()) ++counts_.menus;
        menu_items_ = record.strs("items");
        menu_selection_ = record.num("selection");
        menu_record_ = record;
    } else if (ev == "menu_result") {
        take_menu_result(record);
    } else if (ev == "status") {
        take_status(record);
    } else if (ev == "display") {
        display_ = record;
    } else if (ev == "play") {
        ++counts_.tunes;
    } else if (ev == "fatal") {
        fail(record, "the game ended with \"" + record.str("message") + "\"");
    }
}

void TraceChecks::take_menu_result(const TraceRecord& record) {
    const std::vector<std::string> items = std::move(menu_items_);
    // A moved-from vector has unspecified contents; clearing it makes open_menu() report that no
    // menu is open.
    menu_items_.clear();
    if (items.empty()) return;
    const long long result = record.num("result");
    if (items.front() == sound_menu_first) {
        if (result == 0) sound_on_ = true;
        if (result == 1) sound_on_ = false;
    } else if (items.front() == input_menu_first) {
        // The mouse is chosen only where there is a driver.
        if (result == 0) mouse_on_ = false;
        if (result == 1) mouse_on_ = mouse_installed_;
    }
}

// The prompts that wait for the player name the input in use.
void TraceChecks::take_status(const TraceRecord& record) {
    last_status_ = record.str("text");
    const bool keyboard_prompt = last_status_ == keyboard_start_prompt || ends_with(last_status_, key_ending);
    const bool mouse_prompt = last_status_ == mouse_start_prompt || ends_with(last_status_, button_ending);
    if (keyboard_prompt && mouse_on_) fail(record, "a keyboard prompt while the mouse is in use");
    if (mouse_prompt && !mouse_on_) fail(record, "a mouse prompt while the keyboard is in use");
}

void TraceChecks::take_board(const TraceRecord& record) {
    const int cols = static_cast<int>(record.num("cols"));
    const int rows = static_cast<int>(record.num("rows"));
    const std::vector<long long>& home = record.nums("home");
    const std::vector<long long>& piece = record.nums("piece");
    // Slots index both lists later, so the sizes must agree first. Returning here leaves
    // scramble_due_ set, and the next well-formed board still starts the puzzle.
    if (home.size() != static_cast<size_t>(cols) * static_cast<size_t>(rows) || piece.size() != home.size()) {
        fail(record, "the lists do not hold cols x rows slots");
        return;
    }
    if (!same_ids(home, piece)) fail(record, "the pieces are no rearrangement of the home list");
    if (scramble_due_) {
        scramble_due_ = false;
        in_play_ = true;
        grade_due_ = false;
        cols_ = cols;
        rows_ = rows;
        tile_w_ = static_cast<int>(record.num("tile_w"));
        tile_h_ = static_cast<int>(record.num("tile_h"));
        home_ = home;
        piece_ = piece;
        selected_ = -1;
        cursor_ = 0;
        moves_ = 0;
        views_ = 0;
        ++counts_.puzzles;
        return;
    }
    if (!in_play_) {
        fail(record, "a board outside a puzzle");
        return;
    }
    // With no picture before it, a board during play is a peek. It costs a view even if it
    // differs, and the model keeps its own pieces.
    ++views_;
    ++counts_.peeks;
    if (cols != cols_ || rows != rows_ || home != home_ || piece != piece_)
        fail(record, "the peek changed the board");
}

void TraceChecks::take_select(const TraceRecord& record) {
    if (!in_play_) {
        fail(record, "a select outside a puzzle");
        return;
    }
    if (grade_due_) fail(record, "the board was complete but no grade followed");
    const int col = static_cast<int>(record.num("col"));
    const int row = static_cast<int>(record.num("row"));
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        fail(record, "the cursor is off the board");
        return;
    }
    ++counts_.selects;
    ++moves_;
    // Slots run row by row: column 2, row 1 on a board 3 wide is slot 5. The range check above
    // keeps this index inside piece_.
    cursor_ = row * cols_ + col;
    const auto slot = static_cast<size_t>(cursor_);
    if (record.num("pending") == 1) {
        if (selected_ >= 0) fail(record, "a first selection while one was pending");
        selected_ = cursor_;
    } else if (selected_ < 0) {
        fail(record, "a second selection without a first");
    } else {
        // Selecting one slot twice swaps it with itself and changes nothing. If its piece is home
        // and the sound is on, moves go from 4 to 6 and back to 4; with the sound off they stay at
        // 6.
        std::swap(piece_[static_cast<size_t>(selected_)], piece_[slot]);
        // The chime of a home piece takes back both counts of a slot selected twice.
        if (sound_on_ && piece_[slot] == home_[slot] && selected_ == cursor_) moves_ -= 2;
        selected_ = -1;
    }
    // Every select counts a move and tests the board, the first of a pair too.
    grade_due_ = piece_ == home_;
}

void TraceChecks::take_grade(const TraceRecord& record) {
    ++counts_.grades;
    if (mouse_on_) ++counts_.mouse_grades;
    // A grade that is not due has already been counted, but it leaves the puzzle in play.
    if (!grade_due_) {
        fail(record, "a grade for a board that is not complete");
        return;
    }
    grade_due_ = false;
    in_play_ = false;
    const long tiles = static_cast<long>(cols_) * rows_;
    // moves_ counts single selects, so a swap costs two points and a peek one. Nine tiles, 2
    // selects and 1 peek give 27 - 2 - 1 = 24, doubled to 48 on the board 3 wide.
    long score = 3 * tiles - moves_ - views_;
    if (cols_ == 3) score *= 2;  // KID'S
    const std::string grade = expected_grade(score, tiles);
    // The display counts pairs and stops at 999, so 7 selects show as 3. The score above uses the
    // full counts.
    const long shown_moves = std::min(moves_ / 2, 999L);
    const long shown_views = std::min(views_, 99L);
    if (record.num("moves") != shown_moves || record.num("views") != shown_views ||
        record.num("score") != score || record.str("grade") != grade ||
        record.str("line") != "YOUR GRADE IS :" + grade) {
        char expected[160];
        std::snprintf(expected, sizeof expected, "expected moves %ld, views %ld, score %ld, grade \"%s\"",
                      shown_moves, shown_views, score, grade.c_str());
        fail(record, std::string(expected) + "; the trace has moves " + std::to_string(record.num("moves")) +
                         ", views " + std::to_string(record.num("views")) + ", score " +
                         std::to_string(record.num("score")) + ", grade \"" + record.str("grade") + "\"");
    }
}
