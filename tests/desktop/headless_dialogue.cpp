/*
 * Starts the game binary as a child process, with one pipe feeding its standard input and another
 * carrying its standard output. The parent reads that output line by line, collects the trace
 * events, and answers each poll event with one script line from the caller's callback. The
 * dialogue ends when the child's output closes; only then is the child waited for.
 */
#include "headless_dialogue.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A game that keeps asking past this is not going where the test leads it.
constexpr int most_polls = 200;

// Loops because write may accept only part of the text; false means the pipe took no more.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::vector<std::string> headless_dialogue(const std::vector<std::string>& options, const Answer& answer,
                                           int* status) {
    std::vector<std::string> args = {TESSARO_BINARY, "--headless", "--script", "-", "--trace", "-"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must stay unchanged from here until
    // execv.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int to_game[2], from_game[2];
    *status = -1;
    if (pipe(to_game) != 0) return {};
    if (pipe(from_game) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(to_game[0], 0);
        dup2(from_game[1], 1);
        // Were the child to keep this write end, its own standard input could never reach end of
        // file.
        close(to_game[1]);
        close(from_game[0]);
        execv(argv[0], argv.data());
        // Reached only when execv fails; the caller then sees status 127.
        _exit(127);
    }
    close(to_game[0]);
    // With the parent's copy closed, read returns 0 once the child's output is gone, which ends
    // the loop below.
    close(from_game[1]);
    // A reply to a game that has already exited then fails in write_all instead of killing the
    // test process. Set after the fork, since an ignored signal would stay ignored across execv.
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> trace;
    std::string line;
    int polls = 0;
    char c = 0;
    while (read(from_game[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("{\"ev\":", 0) == 0) {
            trace.push_back(line);
            if (trace_field(line, "ev") == "\"poll\"") {
                // The first 200 polls go to the callback; the 201st and later get "quit" without
                // asking it.
                const std::string reply = ++polls > most_polls ? "quit" : answer(trace);
                write_all(to_game[1], reply + "\n");
            }
        }
        line.clear();
    }
    // Closing before waiting gives a child still reading its script an end of file, so that
    // waitpid is not left waiting for it.
    close(to_game[1]);
    close(from_game[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return trace;
}

// The value keeps its quotes: for {"ev":"poll"} the field ev gives "poll" with both quote marks,
// which is why callers compare against quoted text.
std::string trace_field(const std::string& line, const std::string& field) {
    const std::string key = "\"" + field + "\":";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t begin = at + key.size();
    const size_t end = line.find_first_of(",}", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string first_event(const std::vector<std::string>& trace, const std::string& ev) {
    for (const std::string& line : trace) {
        if (trace_field(line, "ev") == "\"" + ev + "\"") return line;
    }
    return "";
}
