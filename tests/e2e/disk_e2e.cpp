// The game against a disk that does not behave: a script path that names a pipe, outputs that
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace {

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A pipe nobody writes to would keep a blocking open waiting for good (the harness ends a run
// that outlives its time limit, which shows as status -1); a refusal takes a moment.
TEST(ScriptFileTest, APipeIsRefusedAtOnce) {
    const TempDir dir;
    const std::filesystem::path pipe = dir.path() / "script";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    RunOptions options;
    options.args = {"--script", pipe.string()};
    options.time_limit_seconds = 10;
    const RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;
    EXPECT_EQ(run.first("display"), nullptr) << "the game should not start";
}

// A full disk under the trace or the recording: reported once with the file's name, and the run
// ends with status 4 whether the game ended by itself (1) or its script ran out (3).
TEST(OutputFailureTest, AFullDiskIsReportedOnceAndInTheStatus) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    struct Case {
        std::vector<std::string> args;
        TraceTo trace;
        const char* message;
    };
    const Case cases[] = {
        {{"--trace", "/dev/full"}, TraceTo::none, "cannot write the trace \"/dev/full\""},
        {{"--wav", "/dev/full"}, TraceTo::file, "cannot write the recording \"/dev/full\""},
    };
    for (const Case& c : cases) {
        for (const char* script : {"wait 3000\nquit\n", "wait 3000\n"}) {
            RunOptions options;
            options.args = c.args;
            options.trace = c.trace;
            options.script = script;
            const RunResult run = run_tessaro(options);
            EXPECT_EQ(run.status, 4) << c.args[0] << " " << script << run.err;
            EXPECT_EQ(count_of(run.err, c.message), 1u) << c.args[0] << ": " << run.err;
            if (c.trace == TraceTo::file) {
                ASSERT_NE(run.last("exit"), nullptr) << c.args[0];
                EXPECT_EQ(run.last("exit")->num("status"), 4) << "the trace that was written says so";
            }
        }
    }
}

}  // namespace
