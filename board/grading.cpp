/*
 * Counts selections and, once every slot holds its home piece, scores, grades and reports the
 * puzzle. play_loop calls check_completion after play_input returns 1, when select_cell has
 * already made its swap and any correction to the move count. A solved board sets puzzle_over,
 * which ends that loop, and the returned 1 becomes leave_puzzle, which leads back to picture
 * choice. The result goes to the screen, the installed hook and the trace.
 */
#include "board/grading.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "app/records/outcome_hooks.h"
#include "board/records/board.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "sound/tune_loops.h"
#include "ui/records/status_line.h"

namespace {
constexpr int16_t most_moves = 0x7FFF;
constexpr int most_shown_moves = 999;
constexpr int16_t most_shown_views = 99;
constexpr uint8_t kids_level = 0;
constexpr int grade_text_size = 2;
constexpr unsigned final_pause_ms = 500;

struct GradeStep {
    const char* text;
    double share;  // least score, as a share of tile_count
};
// Highest share first, because the first step reached wins. On 16 tiles a score of 10 misses A-
// (11.2) and reaches B+ (9.6).
constexpr GradeStep grade_table[] = {
    {"A+ ", 0.85}, {"A- ", 0.70}, {"B+ ", 0.60}, {"B- ", 0.45}, {"C+ ", 0.30},
};
const char* const lowest_grade = "C  ";

// Compares ids, not slots, so look-alike tiles that share a home id may stand in each other's
// places.
bool every_piece_home() {
    for (int16_t r = 0; r < board.rows; ++r) {
        for (int16_t c = 0; c < board.cols; ++c) {
            if (!cell_on_board(c, r)) continue;
            if (board.cells[c][r].piece_id != board.cells[c][r].home_id) return false;
        }
    }
    return true;
}

// Large letters over a cleared band at the top of the screen; the text size goes back to 1.
void show_grade_line(const char* line) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, grade_text_size);
    bar(0, 0, screen_metrics.max_x, 2 * screen_metrics.text_h);
    outtextxy(screen_metrics.center_x, 0, line);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

// True when the program kept the result as the best.
bool tell_puzzle_graded(int shown_moves, int score, const char* grade) {
    // With no hook installed the result is not kept, and the trace records best as 0.
    if (outcome_hooks.puzzle_graded == nullptr) return false;
    PuzzleGraded graded;
    graded.picture = game_settings.picture_path;
    graded.level = game_settings.level;
    graded.moves = shown_moves;
    graded.views = game_counters.views;
    graded.score = score;
    graded.grade = grade;
    while (!graded.grade.empty() && graded.grade.back() == ' ')
        graded.grade.pop_back();
    return outcome_hooks.puzzle_graded(graded);
}
}  // namespace

const char* grade_for_score(int score, int tile_count) {
    for (const GradeStep& step : grade_table) {
        if (score >= step.share * tile_count) return step.text;
    }
    return lowest_grade;
}

// The counts are added in full width so that no count, however large, wraps into a good score;
// a move count held at its top therefore always grades lowest.
uint8_t check_completion() {
    GameCounters& counters = game_counters;
    if (counters.moves < most_moves) ++counters.moves;
    if (!every_piece_home()) return 0;
    game_flags.puzzle_over = 1;

    // On 16 tiles, 30 selections and 2 views give 48 - 30 - 2 = 16, enough for A+.
    int score = 3 * board.tile_count - counters.moves - counters.views;
    // A swap takes two selections, so 30 of them show as 15 moves.
    const int shown_moves = std::min(counters.moves / 2, most_shown_moves);
    // Capped only after the score has used the full count; the hook and the trace get the capped
    // value.
    if (counters.views > most_shown_views) counters.views = most_shown_views;

    char moves_line[48];
    std::snprintf(moves_line, sizeof moves_line, "MOVES=%3d / VIEWS=%2d", shown_moves, counters.views);
    status_message(moves_line);

    // Doubled before grading, so the hook and the trace receive the doubled score too.
    if (game_settings.level == kids_level) score *= 2;
    const char* grade = grade_for_score(score, board.tile_count);
    const std::string grade_line = std::string("YOUR GRADE IS :") + grade;
    show_grade_line(grade_line.c_str());
    const bool best = tell_puzzle_graded(shown_moves, score, grade);
    TraceEvent("grade")
        .field("moves", shown_moves)
        .field("views", counters.views)
        .field("score", score)
        .field("grade", grade)
        .field("line", grade_line)
        .field("picture", game_settings.picture_path)
        .field("level", game_settings.level)
        .field("best", best ? 1L : 0L);

    victory_tune_loop();
    status_message(moves_line, wait_for_player, game_settings.mouse_on, final_pause_ms);
    return 1;
}
