// The game against a disk that does not behave: a script path that names a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace {

// A pipe nobody writes to would keep a blocking open waiting for good (the harness ends a run
// that outlives its time limit, which shows as status -1).
TEST(ScriptFileTest, APipeIsRefusedAtOnce) {
    const TempDir dir;
    const std::filesystem::path pipe = dir.path() / "script";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    RunOptions options;
    options.args = {"--script", pipe.string()};
    const RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;
    EXPECT_EQ(run.first("display"), nullptr) << "the game should not start";
}

}  // namespace
