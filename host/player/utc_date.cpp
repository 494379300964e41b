/*
 * Gives a date as YYYY-MM-DD, from TESSARO_DATE when that is set and not empty, else from the
 * system clock in UTC.
 */
#include "host/player/utc_date.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
bool parse_date(const std::string& text, std::chrono::year_month_day* out) {
    unsigned y = 0, m = 0, d = 0;
    char rest = 0;
    // Exactly three conversions may succeed: "1999-1-123" has ten characters too, but leaves a "3"
    // for %c, which makes four.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &y, &m, &d, &rest) != 3) return false;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(y)), std::chrono::month(m),
                                           std::chrono::day(d)};
    // ok() refuses days the calendar lacks, such as 30 February.
    if (!date.ok() || y < 1970) return false;
    *out = date;
    return true;
}
}  // namespace

bool utc_date(std::string* date, std::string* why) {
    std::chrono::year_month_day today{};
    const char* given = std::getenv("TESSARO_DATE");
    if (given != nullptr && *given != '\0') {
        if (!parse_date(given, &today)) {
            *why = std::string("TESSARO_DATE \"") + given + "\" is no date (YYYY-MM-DD)";
            return false;
        }
    } else {
        // Rounding down to whole days drops the time of day, which year_month_day cannot hold.
        today = std::chrono::year_month_day(
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    *date = text;
    return true;
}
