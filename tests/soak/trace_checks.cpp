#include "soak/trace_checks.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const grade_texts[] = {"A+ ", "A- ", "B+ ", "B- ", "C+ "};
constexpr double grade_shares[] = {0.85, 0.70, 0.60, 0.45, 0.30};

std::string expected_grade(long score, long tiles) {
    for (size_t i = 0; i < std::size(grade_shares); ++i) {
        if (static_cast<double>(score) >= grade_shares[i] * static_cast<double>(tiles)) return grade_texts[i];
    }
    return "C  ";
}

bool same_ids(std::vector<long long> a, std::vector<long long> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}  // namespace

void TraceChecks::fail(const TraceRecord& record, const std::string& what) {
    violations_.push_back("t=" + std::to_string(record.t) + " " + record.ev + ": " + what);
}

void TraceChecks::take(const TraceRecord& record) {
    const std::string& ev = record.ev;
    if (ev == "picture") {
        scramble_due_ = true;
        in_play_ = false;
        grade_due_ = false;
    } else if (ev == "board") {
        take_board(record);
    } else if (ev == "select") {
        take_select(record);
    } else if (ev == "grade") {
        take_grade(record);
    } else if (ev == "menu") {
        if (menu_items_.empty()) ++counts_.menus;
        menu_items_ = record.strs("items");
        menu_selection_ = record.num("selection");
    } else if (ev == "menu_result") {
        last_menu_items_ = menu_items_;
        menu_items_.clear();
        if (!last_menu_items_.empty() && last_menu_items_.front() == "  SOUND    ") {
            const long long result = record.num("result");
            if (result == 0) sound_on_ = true;
            if (result == 1) sound_on_ = false;
        }
    } else if (ev == "status") {
        last_status_ = record.str("text");
    } else if (ev == "fatal") {
        fail(record, "the game ended with \"" + record.str("message") + "\"");
    }
}

void TraceChecks::take_board(const TraceRecord& record) {
    const int cols = static_cast<int>(record.num("cols"));
    const int rows = static_cast<int>(record.num("rows"));
    const std::vector<long long>& home = record.nums("home");
    const std::vector<long long>& piece = record.nums("piece");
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
    cursor_ = row * cols_ + col;
    const auto slot = static_cast<size_t>(cursor_);
    if (record.num("pending") == 1) {
        if (selected_ >= 0) fail(record, "a first selection while one was pending");
        selected_ = cursor_;
    } else if (selected_ < 0) {
        fail(record, "a second selection without a first");
    } else {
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
    if (!grade_due_) {
        fail(record, "a grade for a board that is not complete");
        return;
    }
    grade_due_ = false;
    in_play_ = false;
    const long tiles = static_cast<long>(cols_) * rows_;
    long score = 3 * tiles - moves_ - views_;
    if (cols_ == 3) score *= 2;  // KID'S
    const std::string grade = expected_grade(score, tiles);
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
