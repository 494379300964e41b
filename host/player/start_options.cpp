/*
 * Fills the global game_start from the command line's level, picture, puzzle code or daily puzzle.
 * The options are taken in that order, and a puzzle writes its own picture and level over those
 * set before; a puzzle code also ends the work before the daily puzzle is looked at. Each picture
 * goes through find_picture, so the record holds the name as the directory search gave it.
 */
#include "host/player/start_options.h"

#include <cctype>
#include <cstdio>

#include "app/records/game_start.h"
#include "board/records/puzzle_code.h"
#include "host/player/daily_puzzle.h"
#include "host/player/utc_date.h"
#include "platform/services/dos_files.h"

namespace {
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares with capitals only, so the name must have gone through upper first.
bool picture_kind(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && (name.substr(dot) == ".GRF" || name.substr(dot) == ".PCX");
}

// The picture as the directory search lists it: a plain file of the picture directory that opens.
bool find_picture(const std::string& given, std::string* listed, std::string* why) {
    const std::string name = upper(given);
    // A DOS search reads "*" and "?" as wildcards, so they are refused along with path separators;
    // 12 characters make the longest 8.3 name, 8 + 1 + 3.
    const bool plain = name.find_first_of("*?/\\") == std::string::npos && name.size() <= 12;
    DosFindData found{};
    if (!plain || !picture_kind(name) || dos_find_first(name.c_str(), 0, &found) != 0) {
        *why = "no picture \"" + given + "\" (a GRF or PCX file) in the picture directory";
        return false;
    }
    // Opened only to learn that it can be, so the failure is reported before the record names the
    // picture.
    DosFile* file = dos_open(found.name);
    if (file == nullptr) {
        *why = "the picture \"" + given + "\" cannot be read";
        return false;
    }
    dos_close(file);
    *listed = found.name;
    return true;
}

void start_with_picture(const std::string& listed) {
    std::snprintf(game_start.picture_path, sizeof game_start.picture_path, "%s", listed.c_str());
    game_start.picture_given = 1;
}

bool start_puzzle(const PuzzleCode& puzzle, const std::string& what, std::string* why) {
    std::string listed;
    // find_picture's own reason is replaced, since the player gave a code or asked for the day's
    // puzzle, not for a picture by name.
    if (!find_picture(puzzle.picture, &listed, why)) {
        *why = what + " is of the picture " + puzzle.picture + ", which is not in the picture directory";
        return false;
    }
    start_with_picture(listed);
    game_start.level = puzzle.level;
    for (int i = 0; i < puzzle.tiles; ++i)
        game_start.arrangement[i] = puzzle.arrangement[i];
    game_start.arranged_tiles = puzzle.tiles;
    return true;
}
}  // namespace

bool start_from_options(const CommandLine& cl, StartChoice* choice, std::string* why) {
    // A negative level leaves the record's level as it is.
    if (cl.level >= 0) game_start.level = static_cast<uint8_t>(cl.level);
    if (!cl.picture.empty()) {
        std::string listed;
        if (!find_picture(cl.picture, &listed, why)) return false;
        start_with_picture(listed);
    }
    if (!cl.puzzle.empty()) {
        PuzzleCode puzzle{};
        switch (read_puzzle_code(cl.puzzle, &puzzle)) {
            case CodeProblem::none:
                return start_puzzle(puzzle, "the puzzle " + cl.puzzle, why);
            case CodeProblem::other_version:
                *why = "the puzzle code " + cl.puzzle + " is of another version of tessaro";
                return false;
            case CodeProblem::malformed:
                *why = "\"" + cl.puzzle + "\" is not a puzzle code (mistyped or cut short?)";
                return false;
        }
    }
    if (cl.daily) {
        if (!utc_date(&choice->daily_date, why)) return false;
        const PuzzleCode puzzle = daily_puzzle(choice->daily_date);
        // Date and code are stored before the picture is looked for, so *choice holds them even
        // when the picture is missing.
        choice->daily_code = write_puzzle_code(puzzle);
        return start_puzzle(puzzle, "the puzzle of " + choice->daily_date, why);
    }
    return true;
}
