// The window's title: the usual title, and a message of the window's own before it for a few
// seconds, a newer message in place of an older one.
#include "host/sdl/title_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(TitleBarTest, AMessageStandsBeforeTheUsualTitleForAFewSeconds) {
    TitleBar title;
    const int64_t shown = 10'000'000;
    struct Step {
        int64_t at_us;
        const char* message;  // shown at at_us; nullptr: none
        const char* text;
        int64_t changes_at_us;
    };
    const int64_t ends = shown + TitleBar::message_us;
    const Step steps[] = {
        {0, nullptr, "Tessaro", INT64_MAX},
        {shown, "Screenshot saved as /tmp/tessaro-001.png",
         "Screenshot saved as /tmp/tessaro-001.png - Tessaro", ends},
        {ends - 1, nullptr, "Screenshot saved as /tmp/tessaro-001.png - Tessaro", ends},
        {ends, nullptr, "Tessaro", INT64_MAX},
        {ends + 5, "Screenshot /x/tessaro-002.png not saved: No such file or directory",
         "Screenshot /x/tessaro-002.png not saved: No such file or directory - Tessaro",
         ends + 5 + TitleBar::message_us},
        {ends + 1'000'000, "Screenshot saved as /x/tessaro-003.png",
         "Screenshot saved as /x/tessaro-003.png - Tessaro", ends + 1'000'000 + TitleBar::message_us},
    };
    for (const Step& s : steps) {
        if (s.message != nullptr) title.show_message(s.message, s.at_us);
        EXPECT_EQ(title.text(s.at_us), s.text) << s.at_us;
        EXPECT_EQ(title.changes_at_us(s.at_us), s.changes_at_us) << s.at_us;
    }
}

}  // namespace
