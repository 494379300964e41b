// An X server of the test's own (Xvfb) and the programs the tests run on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/picture.h"
#include "support/temp_dir.h"

// The first of `programs` not found on PATH, or "" when all are there.
std::string missing_program(const std::vector<std::string>& programs);

// A program started in the background, ended (SIGKILL) when this goes.
class Process {
  public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // `env` entries are "NAME=value" added to this process's environment; standard output goes to
    // `stdout_path` and standard error to `stderr_path` ("" keeps them).
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& cwd, const std::string& stdout_path, const std::string& stderr_path = "");
    pid_t pid() const { return pid_; }
    bool running();
    // The exit status, or -1 when it is still running after `timeout_ms`.
    int wait_exit(int timeout_ms);
    void kill_now();

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class XSession {
  public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool start(std::string* error);
    const std::string& display() const { return display_; }
    std::string display_env() const { return "DISPLAY=" + display_; }

    // Runs a command on this display; its standard output in *out. The exit status, -1 on timeout.
    int run(const std::vector<std::string>& argv, std::string* out = nullptr, int timeout_s = 20);
    // The whole screen.
    bool screenshot(Picture* out, std::string* error);

  private:
    pid_t server_pid_ = -1;
    std::string display_;
    TempDir files_{"xsession"};  // the screen dumps and program output
    std::string dump_path_ = (files_ / "screen.xwd").string();
};

// CPU seconds a process has used so far (user and system), from /proc; negative when unknown.
double cpu_seconds(pid_t pid);
// How often the process's main thread has gone to sleep by itself; negative when unknown.
long voluntary_switches(pid_t pid);
