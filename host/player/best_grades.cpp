/*
 * Reads, checks and rewrites the text file that holds the best results. read_grades_file splits it
 * into lines, and parse_lines turns the ones after the header into results, noting the line each
 * came from. keep_grade builds on this: it reads the file, lets best_of find the result that
 * competes with the new one, swaps that single line or adds one, and writes all the lines back. A
 * file marked not writable is never rewritten. grades_table only prints what was parsed.
 */
#include "host/player/best_grades.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/player/settings_file.h"

namespace {
constexpr const char* version_word = "tessaro-grades";
constexpr const char* daily_word = "daily";
// Separated by spaces because is_grade reads them back as words.
constexpr const char* grades = "A+ A- B+ B- C+ C";
constexpr const char* levels[] = {"KID'S", "NOVICE", "MEDIUM", "EXPERT", "MASTER"};
// 1 MiB; read_grades_file refuses anything longer instead of taking part of it.
constexpr size_t most_file_bytes = 1 << 20;

// The number must fill the whole text: "", "12x", " 5" and a value too large for an int all fail.
// *out is set only on success.
bool whole_number(const std::string& text, int min, int max, int* out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    *out = value;
    return true;
}

bool is_grade(const std::string& word) {
    std::istringstream known(grades);
    for (std::string g; known >> g;) {
        if (g == word) return true;
    }
    return false;
}

// The length is tested first, so the fixed positions after it exist and each part has its exact
// number of characters.
bool is_date(const std::string& text) {
    int year = 0, month = 0, day = 0;
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           whole_number(text.substr(0, 4), 1970, 9999, &year) &&
           whole_number(text.substr(5, 2), 1, 12, &month) && whole_number(text.substr(8, 2), 1, 31, &day);
}

// A space must not pass: parse_grade splits a line at white space, so a name with one would shift
// every word after it.
bool is_picture_name(const std::string& name) {
    if (name.empty() || name.size() > 12) return false;
    for (const char c : name) {
        // Bytes above ASCII fail here whether char is signed (they are negative) or unsigned (they
        // are above '~').
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

// Takes the words in the order grade_line writes them, so the two must change together. *out is
// set only when every word has passed.
bool parse_grade(const std::string& line, BestGrade* out) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    // Seven words make an ordinary result; an eighth is allowed only as the mark of the puzzle of
    // the day.
    if (words.size() != 7 && words.size() != 8) return false;
    BestGrade g;
    g.picture = words[0];
    g.grade = words[2];
    g.date = words[6];
    g.daily = words.size() == 8;
    if (g.daily && words[7] != daily_word) return false;
    if (!is_picture_name(g.picture) || !is_grade(g.grade) || !is_date(g.date)) return false;
    // The level's range is also that of the levels array, which level_name indexes.
    if (!whole_number(words[1], 0, 4, &g.level) || !whole_number(words[3], -100000, 100000, &g.score) ||
        !whole_number(words[4], 0, 999, &g.moves) || !whole_number(words[5], 0, 99, &g.views))
        return false;
    *out = g;
    return true;
}

std::string grade_line(const BestGrade& g) {
    std::string line = g.picture + " " + std::to_string(g.level) + " " + g.grade + " " +
                       std::to_string(g.score) + " " + std::to_string(g.moves) + " " +
                       std::to_string(g.views) + " " + g.date;
    if (g.daily) line += std::string(" ") + daily_word;
    return line;
}

// Ordinary results of a picture and level compete whatever their dates; those of the puzzle of the
// day compete only within the same date.
bool same_puzzle(const BestGrade& a, const BestGrade& b) {
    return a.picture == b.picture && a.level == b.level && a.daily == b.daily &&
           (!a.daily || a.date == b.date);
}

std::string header_line() {
    return std::string(version_word) + " " + std::to_string(grades_file_version);
}

// Fills grades, grade_lines and problems from file->lines, which it leaves unchanged so that they
// can be written back.
void parse_lines(const std::string& path, GradesFile* file) {
    bool versioned = false;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        const std::string& line = file->lines[i];
        const size_t first = line.find_first_not_of(" \t\r");
        // Blank lines and comments are skipped before the header is looked for, so comments may
        // stand above it.
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = path + " line " + std::to_string(i + 1);
        // The first line that is neither blank nor a comment has to be the header. Anything else
        // there stops the reading and makes the file read-only to keep_grade.
        if (!versioned) {
            versioned = true;
            std::istringstream in(line);
            std::string word, version;
            in >> word >> version;
            if (word == version_word && version == std::to_string(grades_file_version)) continue;
            file->writable = false;
            file->problems.push_back(
                word == version_word
                    ? path + " was written by another version of tessaro (" + version +
                          "): it is left as it is and nothing is kept"
                    : path + " is not a file of best grades: it is left as it is and nothing is kept");
            return;
        }
        BestGrade grade;
        if (!parse_grade(line, &grade)) {
            file->problems.push_back(where + " is not a result: it stays in the file as it is");
            continue;
        }
        file->grades.push_back(grade);
        // Grows in step with grades: the same index in both gives a result and its line.
        file->grade_lines.push_back(static_cast<int>(i));
    }
}
}  // namespace

const char* level_name(int level) {
    return level >= 0 && level < 5 ? levels[level] : "?";
}

GradesFile read_grades_file(const std::string& path) {
    GradesFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file, or a path that runs through something not a directory, leaves an empty
        // table that may be written. Other errors block writing, since a file that could not be
        // read might hold results.
        if (errno != ENOENT && errno != ENOTDIR) {
            file.writable = false;
            file.problems.push_back("cannot read " + path + ": " + std::strerror(errno));
        }
        return file;
    }
    std::string text;
    // One byte more than allowed, to tell a full file from one too long: 1048576 bytes pass, while
    // 1048577 fill the buffer and are refused below.
    text.resize(most_file_bytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad() || text.size() > most_file_bytes) {
        file.writable = false;
        file.problems.push_back("cannot read " + path + ": it is not a file of best grades");
        return file;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        file.lines.push_back(line);
    parse_lines(path, &file);
    return file;
}

// The pointer leads into file.grades, so it holds only while that table lives and its results are
// not added to or moved. Of several matches the first in the file is taken.
const BestGrade* best_of(const GradesFile& file, const BestGrade& like) {
    for (const BestGrade& g : file.grades) {
        if (same_puzzle(g, like)) return &g;
    }
    return nullptr;
}

// True with *became_best false means the kept result is at least as good and the file was not
// touched.
bool keep_grade(const std::string& path, const BestGrade& result, bool* became_best,
                std::vector<std::string>* messages) {
    *became_best = false;
    // kept, below, points into this copy, which therefore has to last until the line is replaced.
    GradesFile file = read_grades_file(path);
    messages->insert(messages->end(), file.problems.begin(), file.problems.end());
    if (!file.writable) return false;
    const BestGrade* kept = best_of(file, result);
    if (kept != nullptr && kept->score >= result.score) return true;
    if (kept != nullptr) {
        // The position in grades leads to the line. With a comment on line index 0, the header on
        // 1 and results on 2 and 3, the second result has index 1 and grade_lines[1] is 3.
        const size_t index = static_cast<size_t>(kept - file.grades.data());
        file.lines[static_cast<size_t>(file.grade_lines[index])] = grade_line(result);
    } else {
        if (file.lines.empty()) {
            file.lines.push_back(
                "# The best grades of tessaro: picture level grade score moves views date [daily]");
            file.lines.push_back(header_line());
        } else if (file.grades.empty() && file.problems.empty()) {
            // With neither results nor problems the file holds just a header, or just comments and
            // blank lines. The latter needs a header before the result, or the next reading would
            // take the result for the header and refuse the file.
            bool has_header = false;
            for (const std::string& line : file.lines)
                has_header = has_header || line.rfind(version_word, 0) == 0;
            if (!has_header) file.lines.push_back(header_line());
        }
        file.lines.push_back(grade_line(result));
    }
    std::string contents;
    for (const std::string& line : file.lines)
        contents += line + "\n";
    // *became_best is set only after the write has succeeded, so a failed one is never announced
    // as a new best.
    if (std::string why; !write_file_atomically(path, contents, &why)) {
        messages->push_back("cannot keep the best grades: " + why);
        return false;
    }
    *became_best = true;
    return true;
}

std::string grades_table(const GradesFile& file) {
    if (file.grades.empty()) return "no best grades kept yet\n";
    std::string out = "picture       level   grade  score  moves  views  date\n";
    for (const BestGrade& g : file.grades) {
        char row[160];
        // The widths follow the heading: "picture" and its spaces take 14 characters, as do %-13s
        // and the space after it.
        std::snprintf(row, sizeof row, "%-13s %-7s %-6s %5d  %5d  %5d  %s%s\n", g.picture.c_str(),
                      level_name(g.level), g.grade.c_str(), g.score, g.moves, g.views, g.date.c_str(),
                      g.daily ? "  puzzle of the day" : "");
        out += row;
    }
    return out;
}
