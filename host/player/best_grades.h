// The best grades kept: for each picture and level (and each date's puzzle of the day) the best
// result, in a plain-text file a person can read (docs/records.md). Reading never loses a line: a
// line that is not a result is reported and written back as it was, and a file of another version
// is left alone.
#pragma once

#include <string>
#include <vector>

struct BestGrade {
    std::string picture;  // 8.3 name
    int level = 0;        // 0 KID'S .. 4 MASTER
    std::string grade;    // "A+", "A-", "B+", "B-", "C+" or "C"
    int score = 0;
    int moves = 0;
    int views = 0;
    std::string date;    // YYYY-MM-DD (UTC): when it was played, or the day of a puzzle of the day
    bool daily = false;  // the puzzle of the day of `date`
};

struct GradesFile {
    std::vector<std::string> lines;     // the file as it was, to write back
    std::vector<BestGrade> grades;      // the results among them, in file order
    std::vector<int> grade_lines;       // the line index of each result
    std::vector<std::string> problems;  // what was wrong, one message a line
    bool writable = true;               // false: another version's file, or one that could not be read
};

constexpr int grades_file_version = 1;

// Reads `path`; a missing file is an empty table.
GradesFile read_grades_file(const std::string& path);

// The kept result of the same picture, level and puzzle of the day; nullptr when there is none.
const BestGrade* best_of(const GradesFile& file, const BestGrade& like);

// Keeps `result` in `path` when it beats the kept one (a higher score; the first of equal scores
// stays). Reads the file afresh, so what another game kept meanwhile stays. *became_best tells
// whether it did. What was wrong with the file goes to *messages; false when it could not be kept.
bool keep_grade(const std::string& path, const BestGrade& result, bool* became_best,
                std::vector<std::string>* messages);

// The table as `tessaro --grades` prints it.
std::string grades_table(const GradesFile& file);

// The level's name as its menu gives it: "KID'S", "NOVICE", "MEDIUM", "EXPERT", "MASTER".
const char* level_name(int level);
