/*
 * Starts from the program's name and adds the parts that are known, each led in by " - "; without
 * a picture the bare name is returned and the other facts are ignored.
 */
#include "host/player/puzzle_title.h"

std::string puzzle_title(const TitleFacts& facts) {
    std::string title = "Tessaro";
    if (facts.picture.empty()) return title;
    if (!facts.daily_date.empty()) title += " - puzzle of " + facts.daily_date;
    title += std::string(" - ") + facts.picture + " - " + level_name(facts.level);
    if (facts.best != nullptr) {
        title += std::string(facts.new_best ? " - new best " : " - best ") + facts.best->grade + " (" +
                 std::to_string(facts.best->score) + ")";
    }
    if (!facts.code.empty()) title += " - code " + facts.code;
    return title;
}
