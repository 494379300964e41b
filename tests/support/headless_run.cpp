/*
 * Starts the program as a child process in a run's temporary directory and turns its exit status,
 * output and trace into a RunResult. The plain way writes the input script beforehand, waits for
 * the child to end and then reads the files it left. The answering way talks over two pipes: trace
 * lines come in, and the reply to a poll goes back as a script line. Both build their arguments,
 * environment and child through the same helpers, and files and links must be in place before the
 * child starts.
 */
#include "support/headless_run.h"
#include "support/file_text.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The caller's own arguments go last, after the options added here. Without `headless` they are
// the only ones, so the other settings add nothing to the command line.
std::vector<std::string> command_for(const RunOptions& options, bool script_on_stdin, TraceTo trace) {
    std::vector<std::string> args = {TESSARO_BINARY};
    if (!options.headless) {
        args.insert(args.end(), options.args.begin(), options.args.end());
        return args;
    }
    args.push_back("--headless");
    bool speed_given = false;
    for (const std::string& arg : options.args) {
        // A prefix match, so "--speed" followed by a value and "--speed=..." both keep the default
        // speed out.
        if (arg.rfind("--speed", 0) == 0) speed_given = true;
    }
    if (options.fast && !speed_given) args.insert(args.end(), {"--speed", "fast"});
    if (!options.mouse) args.emplace_back("--no-mouse");
    if (trace == TraceTo::file) args.insert(args.end(), {"--trace", "trace.jsonl"});
    if (trace == TraceTo::standard_output) args.insert(args.end(), {"--trace", "-"});
    if (script_on_stdin)
        args.insert(args.end(), {"--script", "-"});
    else if (!options.script.empty())
        args.insert(args.end(), {"--script", "script.txt"});
    args.insert(args.end(), options.args.begin(), options.args.end());
    return args;
}

void write_files(const RunResult& run, const RunOptions& options) {
    for (const auto& [name, contents] : options.files) {
        const fs::path path = run.path(name);
        // Parents are made first because neither a stream nor a symlink creates them: "data/a.txt"
        // needs "data".
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    for (const auto& [name, target] : options.links) {
        const fs::path path = run.path(name);
        fs::create_directories(path.parent_path());
        fs::create_symlink(target, path);
    }
    if (!options.script.empty()) std::ofstream(run.path("script.txt"), std::ios::binary) << options.script;
}

// The run's own player directories, then the options' variables.
std::map<std::string, std::string> environment_for(const RunOptions& options, const fs::path& dir) {
    std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", (dir / "config").string()},
                                              {"XDG_DATA_HOME", (dir / "data").string()},
                                              {"XDG_CACHE_HOME", (dir / "cache").string()}};
    // These come after the defaults, so an entry named XDG_DATA_HOME replaces the run's own
    // directory.
    for (const auto& [name, value] : options.env)
        env[name] =
            value.rfind(run_dir_mark, 0) == 0 ? (dir / value.substr(run_dir_mark.size())).string() : value;
    return env;
}

// Starts the program in `dir` with the given descriptors as its standard streams.
pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const fs::path& dir, int in, int out, int err, unsigned time_limit_seconds) {
    // execv wants writable strings and a null pointer at the end. The pointers are taken once the
    // copies are complete, as growing the vector could move the text they point to.
    std::vector<char*> argv;
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The caller opens its descriptors close-on-exec. The duplicates made by dup2 lack that
        // flag, so the new program keeps just these as its standard streams.
        dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
        } else {
            close(1);
        }
        dup2(err, 2);
        // As a shell starts it, whatever the test process ignores.
        signal(SIGPIPE, SIG_DFL);
        // Relative names such as script.txt and trace.jsonl resolve here. A failed chdir or execv
        // shows as exit status 127.
        if (chdir(dir.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // A pending alarm survives execv, so it counts against the new program. If SIGALRM kills
        // it, wait_status gives -1.
        alarm(time_limit_seconds);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, and the most memory the program held, in KiB.
int wait_status(pid_t pid, long* max_rss_kb) {
    int status = 0;
    struct rusage usage {};
    // A signal in the test process can interrupt the wait, which is then simply taken up again.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return -1;
    }
    *max_rss_kb = usage.ru_maxrss;
    // Only a normal exit has a status to give: exit(3) gives 3, death by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the text lines and the trace from output already collected. With the trace on standard
// output, a line starting with an opening brace counts as trace and is left out of the text; empty
// lines stay in it.
void split_output(RunResult* run, const std::string& trace_text, bool trace_in_stdout) {
    std::istringstream out(run->out);
    for (std::string line; std::getline(out, line);) {
        if (trace_in_stdout && !line.empty() && line.front() == '{') continue;
        run->text_lines.push_back(line);
    }
    run->trace = parse_trace_text(trace_text, &run->trace_errors);
}

}  // namespace

// The pointers lead into this result's own `trace`, so they hold only while it lives and its trace
// is not changed.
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

// Looks backwards past polls to the latest other event, which alone decides. "play, poll, poll" is
// true, "play, poll, key, poll" is false, and a trace of nothing but polls, or an empty one, is
// false.
bool tune_playing(const std::vector<TraceRecord>& trace_so_far) {
    for (auto it = trace_so_far.rbegin(); it != trace_so_far.rend(); ++it) {
        if (it->ev != "poll") return it->ev == "play";
    }
    return false;
}

RunResult run_tessaro(const RunOptions& options) {
    RunResult run;
    write_files(run, options);
    // write_files makes no script.txt for an empty script, yet the open below needs one. The empty
    // file gives the program an immediate end of input.
    if (options.script_on_stdin && options.script.empty()) std::ofstream(run.path("script.txt"));
    // Without a script on standard input the program gets /dev/null, so it cannot read from the
    // terminal of whoever runs the tests.
    const int in =
        open(options.script_on_stdin ? run.path("script.txt").c_str() : "/dev/null", O_RDONLY | O_CLOEXEC);
    int out = -1;
    switch (options.standard_output) {
        case StandardOutput::captured:
            out = open(run.path("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            break;
        case StandardOutput::closed:
            break;
        case StandardOutput::full:
            out = open("/dev/full", O_WRONLY | O_CLOEXEC);
            break;
        case StandardOutput::reader_gone: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) == 0) {
                // With the read end closed before the program starts, its first write already
                // finds no reader.
                close(ends[0]);
                out = ends[1];
            }
            break;
        }
    }
    const int err = open(run.path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = spawn(command_for(options, options.script_on_stdin, options.trace),
                            environment_for(options, run.dir.path()), run.dir.path(), in, out, err,
                            options.time_limit_seconds);
    // The child holds its own duplicates by now, so the parent can drop these before waiting.
    close(in);
    if (out >= 0) close(out);
    close(err);
    run.status = pid > 0 ? wait_status(pid, &run.max_rss_kb) : -1;
    // Only a captured run creates stdout.txt. In the other modes the read finds no file and `out`
    // stays empty.
    run.out = read_text(run.path("stdout.txt"));
    run.err = read_text(run.path("stderr.txt"));
    const bool in_stdout = options.trace == TraceTo::standard_output;
    split_output(&run, in_stdout ? run.out : read_text(run.path("trace.jsonl")), in_stdout);
    return run;
}

namespace {

// Runs with "--script -" and the trace on standard output, handing each record to `take` as it
// arrives; `*kept` gets standard output as written when it is not null.
RunResult run_answering(const RunOptions& options, const RecordAnswer& take, std::string* kept) {
    RunResult run;
    RunOptions effective = options;
    // The input comes from `take`, so no script.txt is written; "--script -" is asked for through
    // command_for's second argument instead.
    effective.script.clear();
    write_files(run, effective);
    int to_child[2];
    int from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return run;
    const int err = open(run.path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The program may exit while a reply is being written. Ignoring the signal turns that into a
    // failed write instead of the end of the test process. The setting stays in force afterwards,
    // and spawn puts the default back in the child.
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = spawn(command_for(effective, true, TraceTo::standard_output),
                            environment_for(effective, run.dir.path()), run.dir.path(), to_child[0],
                            from_child[1], err, options.time_limit_seconds);
    // The parent must let go of the child's ends. While it held the write end of `from_child`, the
    // read loop below would never see the end of the output.
    close(to_child[0]);
    close(from_child[1]);
    close(err);
    int input = to_child[1];
    std::string pending;
    char chunk[4096];
    for (ssize_t got; (got = read(from_child[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (kept != nullptr) kept->append(chunk, static_cast<size_t>(got));
        pending.append(chunk, static_cast<size_t>(got));
        // A read can stop in the middle of a line, so only whole lines are taken and the rest
        // waits in `pending` for the next chunk.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            TraceRecord record;
            std::string error;
            if (line.empty() || line.front() != '{') {
                // When output is kept, the caller splits the whole text afterwards, so noting text
                // lines or errors here as well would list them twice.
                if (kept == nullptr) run.text_lines.push_back(line);
                continue;
            }
            if (!parse_trace_line(line, &record, &error)) {
                if (kept == nullptr) run.trace_errors.push_back(error + ": " + line);
                continue;
            }
            // `take` sees each parsed record, but its reply is used only for a poll while the
            // input is still open.
            const std::optional<std::string> reply = take(record);
            if (record.ev != "poll" || input < 0) continue;
            if (!reply) {
                close(input);
                input = -1;
                continue;
            }
            const std::string text = *reply + "\n";
            // A failed or short write closes the input, but reading goes on, so what the program
            // still prints is collected.
            if (write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
                close(input);
                input = -1;
            }
        }
    }
    // Closed before the wait, so that a program still reading its input meets the end of it rather
    // than blocking both sides.
    if (input >= 0) close(input);
    close(from_child[0]);
    run.status = pid > 0 ? wait_status(pid, &run.max_rss_kb) : -1;
    run.err = read_text(run.path("stderr.txt"));
    return run;
}

}  // namespace

RunResult run_tessaro_interactive(const RunOptions& options, const PollAnswer& answer) {
    std::vector<TraceRecord> so_far;
    std::string out;
    bool closed = false;  // the answer closed standard input: later polls are not asked
    // The callback adds the record to the trace before asking, so `answer` finds the current poll
    // last in `so_far`.
    RunResult run = run_answering(
        options,
        [&](const TraceRecord& record) -> std::optional<std::string> {
            so_far.push_back(record);
            if (record.ev != "poll" || closed) return std::nullopt;
            std::optional<std::string> reply = answer(so_far);
            closed = !reply;
            return reply;
        },
        &out);
    run.out = std::move(out);
    // The full result comes from parsing the kept output again; run_answering itself filled no
    // trace, text lines or trace errors.
    split_output(&run, run.out, true);
    return run;
}

RunResult run_tessaro_streaming(const RunOptions& options, const RecordAnswer& take) {
    return run_answering(options, take, nullptr);
}

fs::path bundled_pictures() {
    return fs::path(TESSARO_SOURCE_DIR) / "data" / "pictures";
}

// Matches the XDG_DATA_HOME that environment_for sets by default; a run that overrides that
// variable has its data elsewhere.
fs::path player_pictures(const RunResult& run) {
    return run.path("data/tessaro/pictures");
}
