/*
 * Launches child processes with fork and exec, and runs commands against a private Xvfb display.
 * XSession::start has to succeed first, since it sets the display number that run passes on
 * through DISPLAY. run wraps its command in timeout, starts it as a Process and collects the
 * output from a file; screenshot runs xwd that way and hands the dump to read_xwd. The free
 * functions read PATH and /proc and need no session.
 */
#include "x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "xwd_image.h"

namespace fs = std::filesystem;

std::string missing_program(const std::vector<std::string>& programs) {
    const char* path = std::getenv("PATH");
    for (const std::string& program : programs) {
        bool found = false;
        std::stringstream dirs(path != nullptr ? path : "");
        std::string dir;
        while (!found && std::getline(dirs, dir, ':')) {
            // An empty entry, as in "/bin::/usr/bin", is skipped rather than taken as the current
            // directory.
            found = !dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0;
        }
        if (!found) return program;
    }
    return "";
}

namespace {

// The pointers lead into the caller's strings, which must outlive the result. execvp finds the end
// by the closing null.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

Process::~Process() {
    kill_now();
}

// True means only that the fork worked: a program that can't be executed shows up later as exit
// status 127, a bad cwd as 126.
bool Process::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::string& cwd, const std::string& stdout_path, const std::string& stderr_path) {
    std::vector<std::string> args = argv;
    std::vector<char*> c_args = c_strings(args);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // putenv keeps the pointer itself, so it gets a copy that is never freed.
        for (const std::string& entry : env)
            putenv(const_cast<char*>(strdup(entry.c_str())));
        // Changing directory before the files are opened makes relative output paths resolve
        // against cwd.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (!stdout_path.empty()) {
            const int fd = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 1);
        }
        if (!stderr_path.empty()) {
            const int fd = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 2);
        }
        execvp(c_args[0], c_args.data());
        _exit(127);
    }
    pid_ = child;
    status_ = -1;
    return true;
}

bool Process::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG makes this a poll that also reaps a finished child. Clearing pid_ then keeps later
    // calls off a number the system may reuse. Death by SIGKILL reads as 128 + 9 = 137.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return false;
    }
    return true;
}

int Process::wait_exit(int timeout_ms) {
    // With a timeout of 50 the checks come at 0, 20, 40 and 60, and the last gives up, leaving the
    // child running.
    for (int waited = 0; running(); waited += 20) {
        if (waited >= timeout_ms) return -1;
        sleep_ms(20);
    }
    return status_;
}

void Process::kill_now() {
    if (!running()) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

XSession::~XSession() {
    if (server_pid_ <= 0) return;
    kill(server_pid_, SIGTERM);
    waitpid(server_pid_, nullptr, 0);
}

bool XSession::start(std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "no pipe";
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        *error = "no fork";
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        // -noreset: by default the server resets when its last client leaves, and drops a client
        // that connects meanwhile. A test closing one window and opening the next is just that
        // client, which then finds no display.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file when
    // Xvfb exits without writing a number.
    close(fds[1]);
    server_pid_ = child;
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb did not start";
        return false;
    }
    display_ = ":" + number;
    return true;
}

int XSession::run(const std::vector<std::string>& argv, std::string* out, int timeout_s) {
    std::vector<std::string> args = {"timeout", std::to_string(timeout_s)};
    args.insert(args.end(), argv.begin(), argv.end());
    const std::string out_path = dump_path_ + ".out";
    Process p;
    if (!p.start(args, {display_env()}, "", out_path)) return -1;
    // timeout should end the command first and report 124, which becomes -1 below. The 5 extra
    // seconds leave it room to do so.
    const int status = p.wait_exit((timeout_s + 5) * 1000);
    if (out != nullptr) {
        std::ifstream in(out_path);
        std::stringstream text;
        text << in.rdbuf();
        *out = text.str();
    }
    std::error_code ec;
    fs::remove(out_path, ec);
    return status == 124 ? -1 : status;
}

bool XSession::screenshot(Picture* out, std::string* error) {
    if (run({"xwd", "-root", "-silent", "-out", dump_path_}) != 0) {
        *error = "xwd failed";
        return false;
    }
    return read_xwd(dump_path_, out, error);
}

double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks: fields are counted after its closing parenthesis.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping ") " makes the first field read number 3, hence the start of i. With 100 ticks a
    // second, utime 250 and stime 50 give 3.0.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1;
}

long voluntary_switches(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = "voluntary_ctxt_switches:";
    while (std::getline(in, line)) {
        // The key must start the line, since "nonvoluntary_ctxt_switches:" contains it too.
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
}
