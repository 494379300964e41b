// The manual page and tessaro --help list the same options with the same arguments.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/headless_run.h"

namespace {

std::string unescaped(std::string text) {
    for (size_t at; (at = text.find("\\-")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// "--name ARG" of every option the page describes: the ".B" or ".BI" line of each tagged paragraph.
std::set<std::string> manual_options(const std::string& page) {
    std::set<std::string> options;
    std::istringstream lines(page);
    bool tag_next = false;
    for (std::string line; std::getline(lines, line);) {
        const bool tag = tag_next;
        tag_next = line == ".TP" || line == ".TQ";
        if (!tag) continue;
        const bool bold = line.rfind(".B \\-\\-", 0) == 0;
        const bool with_argument = line.rfind(".BI \\-\\-", 0) == 0;
        if (!bold && !with_argument) continue;
        std::string rest = unescaped(line.substr(line.find(' ') + 1));
        if (with_argument) {
            const size_t quote = rest.find(" \"");
            std::string argument = rest.substr(quote + 2);
            argument.erase(argument.find('"'));
            while (!argument.empty() && argument.front() == ' ')
                argument.erase(0, 1);
            rest = rest.substr(0, quote) + " " + argument;
        }
        options.insert(rest);
    }
    return options;
}

// "--name ARG" of every option of the usage text: its option column holds "--name [ARG]" items
// separated by ", ", up to two blanks before the explanation.
std::set<std::string> help_options(const std::string& help) {
    std::set<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        const std::string column = line.substr(2, line.find("  ", 2) - 2);
        size_t start = 0;
        for (size_t comma; start <= column.size(); start = comma + 2) {
            comma = column.find(", ", start);
            if (comma == std::string::npos) comma = column.size();
            options.insert(column.substr(start, comma - start));
        }
    }
    return options;
}

TEST(ManualTest, ThePageAndHelpListTheSameOptions) {
    std::ifstream in(TESSARO_MANUAL);
    ASSERT_TRUE(in) << "no manual page at " << TESSARO_MANUAL;
    std::ostringstream page;
    page << in.rdbuf();
    EXPECT_EQ(page.str().find('@'), std::string::npos) << "the build put in every value";

    RunOptions options;
    options.headless = false;
    options.args = {"--help"};
    const RunResult help = run_tessaro(options);
    ASSERT_EQ(help.status, 0);
    const std::set<std::string> from_page = manual_options(page.str());
    const std::set<std::string> from_help = help_options(help.out);
    // Both readings find options with and without arguments, so an empty match cannot pass.
    for (const char* option : {"--dir DIR", "--import FILE...", "--headless"})
        EXPECT_EQ(from_help.count(option), 1u) << option;
    EXPECT_EQ(from_page, from_help);
}

}  // namespace
