/*
 * Follows a puzzle from start to grade, keeping its result and the window title up to date.
 * keep_outcomes stores the settings in one shared record and installs two hooks. The start hook
 * notes the puzzle's code and whether it is the day's; the grade hook and the title both rely on
 * those notes.
 */
#include "host/player/outcome_keeping.h"

#include <cstdio>
#include <vector>

#include "app/records/game_start.h"
#include "app/records/outcome_hooks.h"
#include "host/player/best_grades.h"
#include "host/player/puzzle_title.h"

namespace {
struct Keeping {
    OutcomeKeeping how;
    bool daily_under_way = false;
    std::string code;
};
Keeping keeping;

// Serves both as the key for best_of and as the start of a new result, so the title looks up the
// same puzzle that the grade is kept under.
BestGrade like(const std::string& picture, int level) {
    BestGrade g;
    g.picture = picture;
    g.level = level;
    g.daily = keeping.daily_under_way;
    g.date = g.daily ? keeping.how.choice.daily_date : keeping.how.today;
    return g;
}

void show_title(const std::string& picture, int level, bool new_best) {
    if (keeping.how.title == nullptr) return;
    TitleFacts facts;
    facts.picture = picture;
    facts.level = level;
    facts.code = keeping.code;
    facts.new_best = new_best;
    if (keeping.daily_under_way) facts.daily_date = keeping.how.choice.daily_date;
    GradesFile file;
    if (!keeping.how.grades_path.empty()) file = read_grades_file(keeping.how.grades_path);
    // Points into file, which must therefore stay alive until puzzle_title has returned. With no
    // grades path the table is empty and this is null.
    facts.best = best_of(file, like(picture, level));
    keeping.how.title->text = puzzle_title(facts);
}

void note_started(const PuzzleStarted& started) {
    // Both notes have to be set before show_title, which reads them.
    keeping.daily_under_way =
        !keeping.how.choice.daily_code.empty() && started.code == keeping.how.choice.daily_code;
    keeping.code = started.code;
    show_title(started.picture, started.level, false);
}

bool keep_graded(const PuzzleGraded& graded) {
    bool became_best = false;
    if (!keeping.how.grades_path.empty()) {
        BestGrade result = like(graded.picture, graded.level);
        result.grade = graded.grade;
        result.score = graded.score;
        result.moves = graded.moves;
        result.views = graded.views;
        std::vector<std::string> messages;
        keep_grade(keeping.how.grades_path, result, &became_best, &messages);
        for (const std::string& message : messages)
            std::fprintf(stderr, "tessaro: %s\n", message.c_str());
    }
    // Comes after keep_grade because show_title reads the file again and should find the new
    // result there.
    show_title(graded.picture, graded.level, became_best);
    return became_best;
}
}  // namespace

void keep_outcomes(const OutcomeKeeping& how) {
    keeping = Keeping{how, false, {}};
    outcome_hooks.puzzle_started = note_started;
    outcome_hooks.puzzle_graded = keep_graded;
    if (game_start.picture_given == 1) {
        keeping.daily_under_way = !how.choice.daily_code.empty();
        show_title(game_start.picture_path, game_start.level, false);
    }
}
