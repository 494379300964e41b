/*
 * Runs the tested program as a child process in a scratch directory and turns its output, exit
 * status and trace lines into data that tests can query. A run writes its input files, builds a
 * command line, forks and execs, then reads back what the child left. The plain run sends output
 * to files, while the interactive one talks over pipes and answers poll events as they arrive.
 * Both end in the same splitting step, which parses the trace records and keeps unreadable ones as
 * errors. Asking a record for a missing field fails the current test but still returns a usable
 * empty value.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/formats/png_file.h"

namespace fs = std::filesystem;

namespace {

// A run that hangs is killed after this long, so a faulty build cannot stall the suite.
constexpr unsigned run_limit_seconds = 120;

// --- a small JSON reader for flat trace objects ---

class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // Reads one whole line as a single object. A text "ev" and a numeric "t" go to their own
    // members and are both required; if either has another kind it lands in fields, and the line
    // is then refused at the end. A repeated key keeps its last value.
    bool object(TraceRecord* out, std::string* error) {
        bool have_ev = false;
        bool have_t = false;
        skip_space();
        if (!take('{')) return fail(error, "expected {");
        skip_space();
        if (take('}')) return fail(error, "empty object");
        for (;;) {
            std::string key;
            // A trailing comma, as in {"a":1,}, loops back to here and fails, because a key must
            // follow every comma.
            skip_space();
            if (!string(&key)) return fail(error, "expected a key");
            skip_space();
            if (!take(':')) return fail(error, "expected :");
            skip_space();
            TraceValue value;
            if (!this->value(&value)) return fail(error, "bad value of " + key);
            if (key == "ev" && value.kind == TraceValue::Kind::text) {
                out->ev = value.text;
                have_ev = true;
            } else if (key == "t" && value.kind == TraceValue::Kind::number) {
                out->t = value.number;
                have_t = true;
            } else {
                out->fields[key] = value;
            }
            skip_space();
            if (take('}')) break;
            if (!take(',')) return fail(error, "expected , or }");
        }
        skip_space();
        if (pos_ != text_.size()) return fail(error, "text after the object");
        if (!have_ev || !have_t) return fail(error, "no \"ev\" or \"t\"");
        return true;
    }

  private:
    static bool fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }
    // Newlines are not skipped, since a record is one line that has already been cut out of its
    // text.
    void skip_space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Takes an optional minus and digits only. For 1.5 it reads 1 and stops at the point, so the
    // caller then fails for want of a comma or closing bracket.
    bool number(long long* out) {
        const size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        if (pos_ == start || (pos_ == start + 1 && text_[start] == '-')) return false;
        // stoll throws when the digits do not fit a long long; that becomes an ordinary parse
        // failure.
        try {
            *out = std::stoll(text_.substr(start, pos_ - start));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // \u00XX escapes stand for the byte XX, as the trace writes the PC's characters.
    bool string(std::string* out) {
        if (!take('"')) return false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'u': {
                    // All four digits must be present before the loop reads them without further
                    // bounds checks.
                    if (pos_ + 4 > text_.size()) return false;
                    int code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int d = hex_digit(text_[pos_++]);
                        if (d < 0) return false;
                        code = code * 16 + d;
                    }
                    if (code > 0xFF) return false;
                    *out += static_cast<char>(code);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    bool array(TraceValue* out) {
        skip_space();
        if (take(']')) {
            out->kind = TraceValue::Kind::numbers;
            return true;
        }
        // The first element decides the kind of the whole array, so a list mixing texts and
        // numbers fails at the first element that differs.
        const bool texts = pos_ < text_.size() && text_[pos_] == '"';
        out->kind = texts ? TraceValue::Kind::texts : TraceValue::Kind::numbers;
        for (;;) {
            skip_space();
            if (texts) {
                std::string s;
                if (!string(&s)) return false;
                out->texts.push_back(s);
            } else {
                long long n = 0;
                if (!number(&n)) return false;
                out->numbers.push_back(n);
            }
            skip_space();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }
    // The first character picks the kind. Whatever is neither a quote nor an opening bracket is
    // tried as a number, so true, null and nested objects are refused.
    bool value(TraceValue* out) {
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '"') {
            out->kind = TraceValue::Kind::text;
            return string(&out->text);
        }
        if (take('[')) return array(out);
        out->kind = TraceValue::Kind::number;
        return number(&out->number);
    }

    // Held by reference, so the text must outlive the reader.
    const std::string& text_;
    size_t pos_ = 0;
};

// Shared by the typed getters. A missing field or a wrong kind is reported as a non-fatal test
// failure and gives null, which the getters turn into zero or an empty value, so the test runs on.
// The pointer refers into the record.
const TraceValue* field_of(const TraceRecord& record, const std::string& key, TraceValue::Kind kind) {
    const auto it = record.fields.find(key);
    if (it == record.fields.end()) {
        ADD_FAILURE() << "trace event \"" << record.ev << "\" has no field \"" << key << "\"";
        return nullptr;
    }
    // An empty array reads as numbers; it serves as an empty list of texts as well.
    const bool empty_list = kind == TraceValue::Kind::texts && it->second.kind == TraceValue::Kind::numbers &&
                            it->second.numbers.empty();
    if (it->second.kind != kind && !empty_list) {
        ADD_FAILURE() << "trace field \"" << key << "\" of \"" << record.ev << "\" is of another kind";
        return nullptr;
    }
    return &it->second;
}

// --- running the program ---

std::vector<std::string> command_for(const RunOptions& options, bool script_on_stdin, TraceTo trace) {
    std::vector<std::string> args = {TESSARO_BINARY, "--headless"};
    bool speed_given = false;
    for (const std::string& arg : options.args) {
        // Matches by prefix, so both "--speed" and "--speed=..." keep the default speed from being
        // added.
        if (arg.rfind("--speed", 0) == 0) speed_given = true;
    }
    if (options.fast && !speed_given) args.insert(args.end(), {"--speed", "fast"});
    if (trace == TraceTo::file) args.insert(args.end(), {"--trace", "trace.jsonl"});
    if (trace == TraceTo::standard_output) args.insert(args.end(), {"--trace", "-"});
    if (script_on_stdin)
        args.insert(args.end(), {"--script", "-"});
    else if (!options.script.empty())
        args.insert(args.end(), {"--script", "script.txt"});
    // The test's own arguments come last, after the ones chosen here.
    args.insert(args.end(), options.args.begin(), options.args.end());
    return args;
}

// A file that cannot be opened reads as an empty string, so a run that wrote no trace simply has
// no records.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_files(const RunResult& run, const RunOptions& options) {
    for (const auto& [name, contents] : options.files) {
        const fs::path path = run.path(name);
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before the program starts.
        std::ofstream(path, std::ios::binary) << contents;
    }
    for (const auto& [name, target] : options.links) {
        const fs::path path = run.path(name);
        fs::create_directories(path.parent_path());
        // The target is stored as given; a relative one is resolved from the directory that holds
        // the link.
        fs::create_symlink(target, path);
    }
    if (!options.script.empty()) std::ofstream(run.path("script.txt"), std::ios::binary) << options.script;
}

// Starts the program in `dir` with the given descriptors as its standard streams.
pid_t spawn(const std::vector<std::string>& args, const fs::path& dir, int in, int out, int err) {
    std::vector<char*> argv;
    // argv points into these copies, so they must stay alive and unchanged until execv. They are
    // built before the fork, leaving the child only simple system calls to make.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The descriptors are opened close-on-exec, but dup2 copies do not inherit that flag. The
        // program therefore keeps only streams 0 to 2, not the parent's pipe ends.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(dir.c_str()) != 0) _exit(127);
        // A pending alarm survives execv, and its signal kills a program that does not handle it.
        alarm(run_limit_seconds);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output inherited from the test process.
        // Status 127 thus also means that the directory change or the exec failed.
        _exit(127);
    }
    return pid;
}

// Gives the exit code, or -1 if waiting failed or a signal ended the program, as happens at the
// time limit.
int wait_status(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void split_output(RunResult* run, const std::string& trace_text, bool trace_in_stdout) {
    std::istringstream out(run->out);
    for (std::string line; std::getline(out, line);) {
        // Only when the trace shares standard output does a leading brace mark a record; otherwise
        // such a line is kept as text. Empty lines are kept too.
        if (trace_in_stdout && !line.empty() && line.front() == '{') continue;
        run->text_lines.push_back(line);
    }
    std::istringstream trace(trace_text);
    for (std::string line; std::getline(trace, line);) {
        if (line.empty() || line.front() != '{') continue;
        TraceRecord record;
        std::string error;
        if (parse_trace_line(line, &record, &error))
            run->trace.push_back(record);
        else
            run->trace_errors.push_back(line + " (" + error + ")");
    }
}

}  // namespace

long long TraceRecord::num(const std::string& key) const {
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::number);
    return v ? v->number : 0;
}

const std::string& TraceRecord::str(const std::string& key) const {
    // Static, because the getter returns a reference that must outlive the call.
    static const std::string none;
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::text);
    return v ? v->text : none;
}

const std::vector<long long>& TraceRecord::nums(const std::string& key) const {
    static const std::vector<long long> none;
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::numbers);
    return v ? v->numbers : none;
}

const std::vector<std::string>& TraceRecord::strs(const std::string& key) const {
    static const std::vector<std::string> none;
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::texts);
    return v ? v->texts : none;
}

bool parse_trace_line(const std::string& line, TraceRecord* out, std::string* error) {
    *out = TraceRecord{};
    return JsonReader(line).object(out, error);
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates
    // directories within one process.
    path_ = fs::temp_directory_path() /
            ("tessaro_e2e_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Clears leftovers of an earlier process that had the same id.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) {
    // An empty path marks an object that owns no directory. A moved-from path has no guaranteed
    // value, so it is cleared explicitly, or both objects might remove the same directory.
    other.path_.clear();
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

// The pointers refer into this result's trace, in trace order, and hold only while that list is
// unchanged.
std::vector<const TraceRecord*> RunResult::events(const std::string& ev) const {
    std::vector<const TraceRecord*> found;
    for (const TraceRecord& record : trace) {
        if (record.ev == ev) found.push_back(&record);
    }
    return found;
}

const TraceRecord* RunResult::first(const std::string& ev) const {
    for (const TraceRecord& record : trace) {
        if (record.ev == ev) return &record;
    }
    return nullptr;
}

const TraceRecord* RunResult::last(const std::string& ev) const {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
        if (it->ev == ev) return &*it;
    }
    return nullptr;
}

RunResult run_tessaro(const RunOptions& options) {
    RunResult run;
    write_files(run, options);
    // With no script, an empty file still has to exist so that the open below succeeds and the
    // program meets end of input at once.
    if (options.script_on_stdin && options.script.empty()) std::ofstream(run.path("script.txt"));
    const int in =
        open(options.script_on_stdin ? run.path("script.txt").c_str() : "/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(run.path("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(run.path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid =
        spawn(command_for(options, options.script_on_stdin, options.trace), run.dir.path(), in, out, err);
    close(in);
    close(out);
    close(err);
    run.status = pid > 0 ? wait_status(pid) : -1;
    // Read only after the wait, when the program has finished writing.
    run.out = read_file(run.path("stdout.txt"));
    run.err = read_file(run.path("stderr.txt"));
    const bool in_stdout = options.trace == TraceTo::standard_output;
    split_output(&run, in_stdout ? run.out : read_file(run.path("trace.jsonl")), in_stdout);
    return run;
}

RunResult run_tessaro_interactive(const RunOptions& options, const PollAnswer& answer) {
    RunResult run;
    RunOptions effective = options;
    // Input comes from the answers instead, so any script in the options is dropped; their trace
    // and stdin settings are overridden below as well.
    effective.script.clear();
    write_files(run, effective);
    int to_child[2];
    int from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return run;
    const int err = open(run.path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Writing to a program that has already exited then returns an error instead of killing the
    // test process. The setting is process-wide and stays in force after this call.
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = spawn(command_for(effective, true, TraceTo::standard_output), run.dir.path(),
                            to_child[0], from_child[1], err);
    close(to_child[0]);
    // The read loop sees end of file only once every write end is closed, so the parent must give
    // up its own copy.
    close(from_child[1]);
    close(err);
    int input = to_child[1];
    std::vector<TraceRecord> so_far;
    // Holds the unfinished tail of the output, since a read may end in the middle of a line; the
    // rest is joined on by the next chunk.
    std::string pending;
    char chunk[4096];
    for (ssize_t got; (got = read(from_child[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.out.append(chunk, static_cast<size_t>(got));
        pending.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            TraceRecord record;
            std::string error;
            // Unreadable records are passed over here; the split at the end works through the full
            // output again and records them as errors.
            if (line.empty() || line.front() != '{' || !parse_trace_line(line, &record, &error)) continue;
            so_far.push_back(record);
            if (record.ev != "poll" || input < 0) continue;
            // The callback sees all records so far, with the current poll as the last one.
            const std::optional<std::string> reply = answer(so_far);
            if (!reply) {
                // No answer means end of input for the program. Reading goes on to collect its
                // remaining output, and later polls are not answered.
                close(input);
                input = -1;
                continue;
            }
            const std::string text = *reply + "\n";
            if (write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
                close(input);
                input = -1;
            }
        }
    }
    // Closed before the wait, so a program still reading its input gets end of file rather than
    // blocking until the time limit.
    if (input >= 0) close(input);
    close(from_child[0]);
    run.status = pid > 0 ? wait_status(pid) : -1;
    run.err = read_file(run.path("stderr.txt"));
    split_output(&run, run.out, true);
    return run;
}

Picture::Colour Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << width << " x " << height
                      << " picture";
        return {-1, -1, -1};
    }
    // Pixels lie row by row, three values each: in a picture 4 wide, x = 1 and y = 2 give (2 * 4 +
    // 1) * 3 = 27, so the colour is at 27 to 29. The range check must come first, as a negative
    // coordinate would turn into a huge index.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// On failure the output picture is left untouched and the reason is dropped; the caller learns
// only that reading failed.
bool read_png(const fs::path& path, Picture* out) {
    PngRgb picture;
    std::string error;
    if (!png_read_rgb(path.string(), &picture, &error)) return false;
    out->width = picture.width;
    out->height = picture.height;
    out->rgb = std::move(picture.rgb);
    return true;
}

fs::path bundled_pictures() {
    // Built from a path fixed at compile time, so it does not depend on where the tests are
    // started.
    return fs::path(TESSARO_SOURCE_DIR) / "data" / "pictures";
}
