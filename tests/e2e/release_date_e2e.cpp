// Every date the build writes into the installed files is the newest changelog entry's, so two
// builds of one source, on any day, give the same files.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/file_text.h"

namespace {

// "YYYY-MM-DD" of the first trailer line (" -- NAME <MAIL>  Day, DD Mon YYYY HH:MM:SS +ZZZZ").
std::string changelog_date(const std::string& changelog) {
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::smatch found;
    if (!std::regex_search(changelog, found, std::regex(R"(\n -- [^\n]*, (\d{1,2}) (\w{3}) (\d{4}) )")))
        return "";
    for (size_t month = 0; month < months.size(); ++month) {
        if (found[2] != months[month]) continue;
        const std::string day = found[1].str();
        return found[3].str() + (month < 9 ? "-0" : "-") + std::to_string(month + 1) +
               (day.size() < 2 ? "-0" : "-") + day;
    }
    return "";
}

TEST(ReleaseDateTest, TheManualAndTheMetadataCarryTheChangelogsDate) {
    const std::string expected = changelog_date(read_text(TESSARO_SOURCE_DIR "/debian/changelog"));
    ASSERT_FALSE(expected.empty()) << "no date in the changelog's newest entry";
    struct Case {
        const char* file;
        std::regex date;
    };
    const Case cases[] = {
        {TESSARO_MANUAL, std::regex(R"re(\n\.TH TESSARO 6 "([0-9-]+)")re")},
        {TESSARO_METAINFO, std::regex(R"re(<release version="[^"]*" date="([0-9-]+)"/>)re")},
    };
    for (const Case& c : cases) {
        const std::string text = read_text(c.file);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(text, found, c.date)) << c.file << " holds no release date";
        EXPECT_EQ(found[1], expected) << c.file;
    }
}

}  // namespace
