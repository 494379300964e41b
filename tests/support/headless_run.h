// Runs the tessaro binary headless, as the end-to-end and desktop tests do, and reads what it
// leaves behind.
//
//   RunOptions options;
//   options.args = {"--machine", "ega", "E"};
//   options.script = "key Enter\nshot board.png\nquit\n";
//   RunResult run = run_tessaro(options);
//   EXPECT_EQ(run.status, 1);
//   const TraceRecord* display = run.first("display");
//   ASSERT_NE(display, nullptr);
//   EXPECT_EQ(display->num("max_x"), 639);
//   Picture shot;
//   ASSERT_TRUE(read_png(run.path("board.png").string(), &shot));
//
// Every run gets a fresh temporary working directory (removed with its RunResult), into which
// `files` are written first; relative paths of `shot` lines land there. `--headless`,
// `--speed fast` (unless args name a --speed), `--no-mouse` (unless `mouse` is set) and the trace
// option are added here. The player's directories are the run's own (XDG_CONFIG_HOME,
// XDG_DATA_HOME and XDG_CACHE_HOME are `config/`, `data/` and `cache/` in it), so no run sees the
// pictures, settings or kept listings of whoever runs the tests.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/trace_reader.h"

enum class TraceTo { file, standard_output, none };

// Where the program's standard output goes: a file the run reads back, or nowhere it can write.
enum class StandardOutput {
    captured,
    closed,      // no descriptor 1 at all
    full,        // /dev/full: every write fails with ENOSPC
    reader_gone  // a pipe whose reader has left: every write fails with EPIPE (or SIGPIPE)
};

inline const std::string run_dir_mark = "{run}";

struct RunOptions {
    std::vector<std::string> args;  // options and the game's own arguments
    std::string script;             // the input script; empty: none (the first input poll ends the run)
    bool script_on_stdin = false;   // pass it as "--script -" through standard input instead of a file
    TraceTo trace = TraceTo::file;  // standard_output: "--trace -", mixed with the game's text
    bool fast = true;               // add "--speed fast" unless args choose a speed
    bool mouse = false;             // false: add "--no-mouse", a PC for the scripts that play by keyboard
    std::map<std::string, std::string> files;            // relative path -> contents, written before the run
    std::map<std::string, std::filesystem::path> links;  // relative path -> target, linked before the run
    // Variables set for the run ("" unsets one); a value starting with run_dir_mark names a path in
    // the run's working directory ("{run}" alone: the directory itself).
    std::map<std::string, std::string> env;
    bool headless = true;  // false: no --headless, trace, script or speed
    StandardOutput standard_output = StandardOutput::captured;
    // A run still going after this long is ended (status -1), so a faulty build cannot stall the suite.
    unsigned time_limit_seconds = 120;
};

struct RunResult {
    int status = -1;      // exit status; -1 when the program was killed by a signal
    long max_rss_kb = 0;  // the most memory the program held
    std::string out;      // standard output as written (trace lines included with TraceTo::standard_output)
    std::string err;
    std::vector<std::string> text_lines;  // lines of standard output that are not trace lines
    std::vector<TraceRecord> trace;
    std::vector<std::string> trace_errors;  // trace lines that did not parse
    TempDir dir{"run"};                     // the working directory of the run

    std::filesystem::path path(const std::string& relative) const { return dir.path() / relative; }
    std::vector<const TraceRecord*> events(const std::string& ev) const;
    const TraceRecord* first(const std::string& ev) const;  // nullptr when there is none
    const TraceRecord* last(const std::string& ev) const;
};

RunResult run_tessaro(const RunOptions& options);

// True when the poll is a tune's stop test between two strings: the latest event before the poll
// is the `play` of a music string. A key there ends the tune (the title tune at start-up too).
bool tune_playing(const std::vector<TraceRecord>& trace_so_far);

// Runs with "--script -" and answers each "poll" event: `answer` sees the trace so far and returns
// the next script line, or nothing to close standard input (the run then ends with status 3).
// The trace goes to standard output.
using PollAnswer = std::function<std::optional<std::string>(const std::vector<TraceRecord>& trace_so_far)>;
RunResult run_tessaro_interactive(const RunOptions& options, const PollAnswer& answer);

// As run_tessaro_interactive, for runs too long to hold their trace (hours of emulated play): `take`
// sees each trace record as it comes, and its answer to a "poll" is the next script line (nothing
// closes standard input). The result keeps no trace and no standard output but its text lines.
using RecordAnswer = std::function<std::optional<std::string>(const TraceRecord& record)>;
RunResult run_tessaro_streaming(const RunOptions& options, const RecordAnswer& take);

// The pictures that come with the game.
std::filesystem::path bundled_pictures();

// The player's own pictures of a run: data/tessaro/pictures in its working directory.
std::filesystem::path player_pictures(const RunResult& run);
