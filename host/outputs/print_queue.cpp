#include "host/outputs/print_queue.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/formats/png_file.h"

extern char** environ;

namespace {

constexpr auto longest_wait = std::chrono::seconds(30);
constexpr auto wait_step = std::chrono::milliseconds(10);
constexpr int exit_not_run = 127;  // what a child that could not run the command ends with

// The page as a PNG in a fresh file of the temporary directory; its path in *path.
PrinterFailure write_copy(const PrinterPage& page, std::string* path) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    // The extension tells a queue that does not look inside the file what it holds.
    constexpr int extension_length = 4;
    std::string name = (dir / "tessaro-page-XXXXXX.png").string();
    const int fd = mkstemps(name.data(), extension_length);
    if (fd < 0) return printer_write_failure(errno);
    *path = name;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        return printer_write_failure(error);
    }
    const bool written = png_write_bilevel(file, page);
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) return printer_write_failure(written ? errno : error);
    return PrinterFailure::none;
}

// -1 when `lp` could not be started (*failure says why), else its process id.
pid_t start_lp(const std::string& path, const std::string& title, PrinterFailure* failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its standard output ("request id is ...") would mix with a trace on ours.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"lp", "-t", title, "-o", "fit-to-page", path};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        *failure = error == ENOENT || error == EACCES ? PrinterFailure::no_print_queue
                                                      : PrinterFailure::queue_refused;
        return -1;
    }
    return pid;
}

// Waits for `lp` on the wall clock: the emulated PC's time stands still meanwhile.
PrinterFailure finish_lp(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + longest_wait;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return PrinterFailure::queue_refused;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return PrinterFailure::queue_silent;
        }
        std::this_thread::sleep_for(wait_step);
    }
    if (!WIFEXITED(status)) return PrinterFailure::queue_refused;
    if (WEXITSTATUS(status) == exit_not_run) return PrinterFailure::no_print_queue;
    return WEXITSTATUS(status) == 0 ? PrinterFailure::none : PrinterFailure::queue_refused;
}

}  // namespace

PrinterFailure print_queue_submit(const PrinterPage& page, const std::string& title) {
    std::string path;
    PrinterFailure failure = write_copy(page, &path);
    if (failure == PrinterFailure::none) {
        const pid_t pid = start_lp(path, title, &failure);
        if (pid > 0) failure = finish_lp(pid);
    }
    if (!path.empty()) std::remove(path.c_str());
    return failure;
}
