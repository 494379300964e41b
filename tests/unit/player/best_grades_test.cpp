// The best grades file and the title words built on it: each picture and level keeps its best, a
// puzzle of the day one for each date, and the title says what is kept.
#include "host/player/best_grades.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/player/puzzle_title.h"
#include "support/temp_dir.h"

namespace {

// A score of 40 or more is graded A+ and anything lower C, so 45 gives A+ and 31 gives C. Moves
// and views are fixed at 7 and 1, which is why each line expected in the file below carries "7 1"
// after its score.
BestGrade result(const char* picture, int level, int score, const char* date = "2027-01-02",
                 bool daily = false) {
    BestGrade g;
    g.picture = picture;
    g.level = level;
    g.grade = score >= 40 ? "A+" : "C";
    g.score = score;
    g.moves = 7;
    g.views = 1;
    g.date = date;
    g.daily = daily;
    return g;
}

// Reads in binary so that line ends are compared byte for byte. A file that cannot be opened gives
// an empty string, which then fails the comparison.
std::string text_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BestGradesTest, EachPuzzleKeepsItsBestAndOnlyAHigherScoreReplacesIt) {
    struct Step {
        BestGrade offered;
        bool becomes_best;
    };
    // The steps share one file, so their order matters: level 1 of CAT.GRF goes to 30, holds
    // against 30 and 29, and gives way only to 31.
    const Step steps[] = {
        {result("CAT.GRF", 1, 30), true},
        {result("CAT.GRF", 1, 30), false},  // as good is not better
        {result("CAT.GRF", 1, 29), false},
        {result("CAT.GRF", 2, 10), true},  // another level
        {result("OWL.GRF", 1, 5), true},   // another picture
        {result("CAT.GRF", 1, 31), true},
        {result("CAT.GRF", 1, 20, "2027-01-02", true), true},  // the puzzle of the day is its own
        {result("CAT.GRF", 1, 19, "2027-01-02", true), false},
        {result("CAT.GRF", 1, 2, "2027-01-03", true), true},  // another day's
    };
    TempDir dir("grades");
    // Nothing here makes "sub", so the first keep_grade has to make the folder as well as the
    // file.
    const std::string path = (dir / "sub" / "grades.txt").string();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offered.picture + " " + std::to_string(step.offered.score));
        // Starts as the opposite of what is expected, so a call that forgets to set it fails.
        bool best = !step.becomes_best;
        std::vector<std::string> messages;
        // The return value is true even for a result that is not kept; only best tells the two
        // apart.
        EXPECT_TRUE(keep_grade(path, step.offered, &best, &messages));
        EXPECT_EQ(best, step.becomes_best);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    // Six of the nine offers are taken but five lines remain, because 31 replaces 30 in its own
    // place at the top and the others follow in the order they first came.
    EXPECT_EQ(text_of(path),
              "# The best grades of tessaro: picture level grade score moves views date [daily]\n"
              "tessaro-grades 1\n"
              "CAT.GRF 1 C 31 7 1 2027-01-02\n"
              "CAT.GRF 2 C 10 7 1 2027-01-02\n"
              "OWL.GRF 1 C 5 7 1 2027-01-02\n"
              "CAT.GRF 1 C 20 7 1 2027-01-02 daily\n"
              "CAT.GRF 1 C 2 7 1 2027-01-03 daily\n");
    const GradesFile file = read_grades_file(path);
    EXPECT_TRUE(file.problems.empty());
    ASSERT_EQ(file.grades.size(), 5u);
    // The score of 0 plays no part in the lookup: picture, level, date and the daily mark find the
    // entry, here the one with score 2 and not the 20 of the day before.
    const BestGrade* daily = best_of(file, result("CAT.GRF", 1, 0, "2027-01-03", true));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->score, 2);
    EXPECT_EQ(best_of(file, result("CAT.GRF", 3, 0)), nullptr);
    EXPECT_NE(grades_table(file).find("CAT.GRF       NOVICE  C         31"), std::string::npos)
        << grades_table(file);
}

TEST(BestGradesTest, LinesThatAreNoResultAreReportedAndKept) {
    struct Case {
        const char* line;
    };
    const Case cases[] = {
        {"CAT.GRF 1 A+ 30 7 1"},                // no date
        {"CAT.GRF 5 A+ 30 7 1 2027-01-02"},     // no such level
        {"CAT.GRF 1 A 30 7 1 2027-01-02"},      // no such grade
        {"CAT.GRF 1 A+ 30 7 1 2027-13-02"},     // no such month
        {"CAT.GRF 1 A+ 30 1000 1 2027-01-02"},  // more moves than shown
        {"CAT.GRF 1 A+ 30 7 1 2027-01-02 weekly"},
        {"CAT.GRF 1 A+ x 7 1 2027-01-02"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.line);
        TempDir dir("grades");
        const std::filesystem::path path = dir / "grades.txt";
        const std::string before = std::string("tessaro-grades 1\n") + tc.line + "\n";
        std::ofstream(path, std::ios::binary) << before;
        const GradesFile file = read_grades_file(path.string());
        EXPECT_TRUE(file.grades.empty());
        ASSERT_EQ(file.problems.size(), 1u);
        EXPECT_NE(file.problems[0].find("line 2 is not a result"), std::string::npos) << file.problems[0];
        bool best = false;
        std::vector<std::string> messages;
        // A score of 1 becomes the best although most of the bad lines show 30, since a line that
        // is no result does not compete.
        EXPECT_TRUE(keep_grade(path.string(), result("CAT.GRF", 1, 1), &best, &messages));
        EXPECT_TRUE(best);
        EXPECT_EQ(text_of(path), before + "CAT.GRF 1 C 1 7 1 2027-01-02\n");
    }
}

TEST(PuzzleTitleTest, TheTitleSaysThePuzzleAndTheBestKept) {
    // The cases hold the address of this grade, so it must outlive them.
    const BestGrade kept = result("CAT.GRF", 3, 45);
    struct Case {
        TitleFacts facts;
        const char* title;
    };
    // Parts without a value drop out together with their dash, down to the bare name for empty
    // facts.
    const Case cases[] = {
        {{}, "Tessaro"},
        {{"CAT.GRF", 3, "", nullptr, false, ""}, "Tessaro - CAT.GRF - EXPERT"},
        {{"CAT.GRF", 3, "", &kept, false, "1ABC"}, "Tessaro - CAT.GRF - EXPERT - best A+ (45) - code 1ABC"},
        {{"CAT.GRF", 3, "", &kept, true, "1ABC"},
         "Tessaro - CAT.GRF - EXPERT - new best A+ (45) - code 1ABC"},
        {{"LAKE.GRF", 0, "2027-01-02", nullptr, false, "1XY"},
         "Tessaro - puzzle of 2027-01-02 - LAKE.GRF - KID'S - code 1XY"},
    };
    for (const Case& tc : cases) {
        EXPECT_EQ(puzzle_title(tc.facts), tc.title);
    }
}

}  // namespace
