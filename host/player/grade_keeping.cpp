/*
 * Connects the game's start and grade events to the file of best grades. The start event settles
 * whether the puzzle is the day's, and the grade event uses that to date and store the result.
 */
#include "host/player/grade_keeping.h"

#include <cstdio>
#include <vector>

#include "app/outcome_hooks.h"
#include "host/player/best_grades.h"

namespace {
struct Keeping {
    std::string path;
    StartChoice choice;
    std::string today;
    bool daily_under_way = false;
};
Keeping keeping;

void note_started(const PuzzleStarted& started) {
    // Without the first test, an empty started.code would match an empty daily code.
    keeping.daily_under_way = !keeping.choice.daily_code.empty() && started.code == keeping.choice.daily_code;
}

bool keep_graded(const PuzzleGraded& graded) {
    BestGrade result;
    result.picture = graded.picture;
    result.level = graded.level;
    result.grade = graded.grade;
    result.score = graded.score;
    result.moves = graded.moves;
    result.views = graded.views;
    result.daily = keeping.daily_under_way;
    result.date = result.daily ? keeping.choice.daily_date : keeping.today;
    bool became_best = false;
    std::vector<std::string> messages;
    // The return value is not needed: became_best stays false when nothing was kept, and the
    // messages say why.
    keep_grade(keeping.path, result, &became_best, &messages);
    for (const std::string& message : messages)
        std::fprintf(stderr, "tessaro: %s\n", message.c_str());
    return became_best;
}
}  // namespace

void keep_best_grades(const std::string& path, const StartChoice& choice, const std::string& today) {
    keeping = Keeping{path, choice, today, false};
    outcome_hooks.puzzle_started = note_started;
    outcome_hooks.puzzle_graded = keep_graded;
}
