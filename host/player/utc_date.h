// Today's date as the puzzle of the day and the best grades see it: the UTC date, or the date
// TESSARO_DATE gives (YYYY-MM-DD), so that tests and a player's own checks can fix it.
#pragma once

#include <string>

// False with the reason in *why when TESSARO_DATE is set to no date.
bool utc_date(std::string* date, std::string* why);
