// The game against a disk that does not behave: a script path that names a pipe, outputs that
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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

// Outputs named by a pipe that nobody reads: a blocking open would wait for a reader for good (the
// harness ends the run at its time limit: status -1). The trace and the recording are refused at
// start-up; the printer's byte file loses the print, which the status line says, and play goes on.
TEST(OutputPipeTest, APipeWithoutAReaderIsRefusedAtOnce) {
    const TempDir dir;
    const std::filesystem::path pipe = dir.path() / "output";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        TraceTo trace;
        std::string script;
        int status;
        const char* message;  // on standard error, or the last status line
    };
    const std::string print_on_lpt1 =
        "key Space\n"  // the title tune
        "key Enter\n"  // the first picture
        "key Down Down Down Down Down Down Down\n"
        "key Enter\n"  // PRINT
        "key Enter\n"  // EPSON LPT1
        "wait 500\n"
        "key Space\n"  // the report's key prompt
        "wait 1000\n"
        "quit\n";
    const Case cases[] = {
        {{"--trace", pipe.string()}, TraceTo::none, "quit\n", 2, "cannot write the trace"},
        {{"--wav", pipe.string()}, TraceTo::file, "quit\n", 2, "cannot write the recording"},
        {{"--lpt1", pipe.string()}, TraceTo::file, print_on_lpt1, 1, "CANNOT WRITE PRINT FILE:PRESS ANY KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunOptions options;
        options.args = c.args;
        options.trace = c.trace;
        options.script = c.script;
        options.time_limit_seconds = 20;
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            continue;
        }
        std::vector<std::string> statuses;
        for (const TraceRecord* status : run.events("status"))
            statuses.push_back(status->str("text"));
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), c.message), statuses.end());
    }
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

// A pipe whose reader left (the trace piped into head, a recording's reader gone) loses the writes
// as a full disk does: a message, status 4, and an exit event where the trace still works, never a
// death by SIGPIPE.
TEST(OutputFailureTest, APipeWhoseReaderLeftIsALostWriteNotADeath) {
    struct Case {
        std::vector<std::string> args;
        TraceTo trace;
        const char* message;
    };
    const Case cases[] = {
        {{}, TraceTo::standard_output, "cannot write the trace"},
        {{"--wav", "/dev/stdout"}, TraceTo::file, "cannot write the recording \"/dev/stdout\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RunOptions options;
        options.args = c.args;
        options.trace = c.trace;
        options.standard_output = StandardOutput::reader_gone;
        options.script = "wait 3000\nquit\n";
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_EQ(count_of(run.err, c.message), 1u) << run.err;
        if (c.trace == TraceTo::file) {
            ASSERT_NE(run.last("exit"), nullptr);
            EXPECT_EQ(run.last("exit")->num("status"), 4);
        }
    }
}

// The names an import tells go to standard output alone: when it takes nothing, the import says so
// on standard error and in its status, and the pictures are imported all the same.
TEST(OutputFailureTest, AnImportWhoseNamesCannotBeToldSaysSo) {
    for (const StandardOutput out :
         {StandardOutput::closed, StandardOutput::full, StandardOutput::reader_gone}) {
        SCOPED_TRACE(static_cast<int>(out));
        RunOptions options;
        options.headless = false;
        options.standard_output = out;
        options.links["holiday.png"] =
            std::filesystem::path(TESSARO_SOURCE_DIR) / "tests/unit/formats/fixtures/grey_alpha_16bit.png";
        options.args = {"--import", "holiday.png"};
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_NE(run.err.find("could not be written to standard output"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::exists(player_pictures(run) / "HOLIDAY.PCX"));
    }
}

}  // namespace
