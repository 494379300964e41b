// Runs the tessaro binary headless for end-to-end tests and reads what it leaves behind.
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
//   ASSERT_TRUE(read_png(run.path("board.png"), &shot));
//
// Every run gets a fresh temporary working directory (removed with its RunResult), into which
// `files` are written first; relative paths of `shot` lines land there. `--headless`,
// `--speed fast` (unless args name a --speed) and the trace option are added by the harness.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One value of a trace field: a number, a string, or an array of numbers or of strings.
struct TraceValue {
    enum class Kind { number, text, numbers, texts };
    Kind kind = Kind::number;
    long long number = 0;
    std::string text;
    std::vector<long long> numbers;
    std::vector<std::string> texts;
};

// One trace line. The accessors fail the current test (and give 0 or empty) when the field is
// missing or of another kind.
struct TraceRecord {
    std::string ev;
    long long t = 0;
    std::map<std::string, TraceValue> fields;  // every field but "ev" and "t"

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    long long num(const std::string& key) const;
    const std::string& str(const std::string& key) const;
    const std::vector<long long>& nums(const std::string& key) const;
    const std::vector<std::string>& strs(const std::string& key) const;
};

// Parses one JSON object of flat fields (numbers, strings, arrays of numbers or strings) that has
// "ev" and "t". False with a reason in *error otherwise.
bool parse_trace_line(const std::string& line, TraceRecord* out, std::string* error);

// A temporary directory, removed with its last owner.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

enum class TraceTo { file, standard_output, none };

struct RunOptions {
    std::vector<std::string> args;  // options and the game's own arguments
    std::string script;             // the input script; empty: none (the first input poll ends the run)
    bool script_on_stdin = false;   // pass it as "--script -" through standard input instead of a file
    TraceTo trace = TraceTo::file;  // standard_output: "--trace -", mixed with the game's text
    bool fast = true;               // add "--speed fast" unless args choose a speed
    std::map<std::string, std::string> files;            // relative path -> contents, written before the run
    std::map<std::string, std::filesystem::path> links;  // relative path -> target, linked before the run
};

struct RunResult {
    int status = -1;  // exit status; -1 when the program was killed by a signal
    std::string out;  // standard output as written (trace lines included with TraceTo::standard_output)
    std::string err;
    std::vector<std::string> text_lines;  // lines of standard output that are not trace lines
    std::vector<TraceRecord> trace;
    std::vector<std::string> trace_errors;  // trace lines that did not parse
    TempDir dir;                            // the working directory of the run

    std::filesystem::path path(const std::string& relative) const { return dir.path() / relative; }
    std::vector<const TraceRecord*> events(const std::string& ev) const;
    const TraceRecord* first(const std::string& ev) const;  // nullptr when there is none
    const TraceRecord* last(const std::string& ev) const;
};

RunResult run_tessaro(const RunOptions& options);

// Runs with "--script -" and answers each "poll" event: `answer` sees the trace so far and returns
// the next script line, or nothing to close standard input (the run then ends with status 3).
// The trace goes to standard output.
using PollAnswer = std::function<std::optional<std::string>(const std::vector<TraceRecord>& trace_so_far)>;
RunResult run_tessaro_interactive(const RunOptions& options, const PollAnswer& answer);

// A PNG file decoded to 8-bit RGB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3

    struct Colour {
        int r, g, b;
        bool operator==(const Colour&) const = default;
    };
    Colour at(int x, int y) const;
};

bool read_png(const std::filesystem::path& path, Picture* out);

// The pictures that come with the game.
std::filesystem::path bundled_pictures();
