#include "support/pipe_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <thread>

namespace fs = std::filesystem;

namespace {
// A blocked attempt waits for good, so the limit need only outlast a sanitizer build on a busy
// machine, and stay under the suite's own time limit so the failure says what waited.
constexpr auto time_limit = std::chrono::seconds(25);
constexpr int held_every = 10;
}  // namespace

SwapOutcome attempts_while_swapped_with_a_pipe(const fs::path& entry, const std::string& contents,
                                               const std::function<bool()>& attempt, int attempts) {
    const fs::path dir = entry.parent_path();
    const fs::path pipe_copy = dir / ".swap-pipe";
    const fs::path file_copy = dir / ".swap-file";
    const fs::path staged = dir / ".swap-staged";
    SwapOutcome outcome;
    if (mkfifo(pipe_copy.c_str(), 0600) != 0) return outcome;
    std::ofstream(file_copy, std::ios::binary) << contents;
    std::error_code ec;
    fs::copy_file(file_copy, entry, fs::copy_options::overwrite_existing, ec);

    std::atomic<bool> stop{false};
    std::atomic<bool> hold{false};
    std::atomic<bool> holding{false};
    std::thread swapper([&] {
        for (bool to_pipe = true; !stop; to_pipe = !to_pipe) {
            if (hold) {
                // A rename over another link of the same file does nothing and leaves the staged
                // name, which would stop every later link: it goes either way.
                if (!holding && link(file_copy.c_str(), staged.c_str()) == 0 &&
                    std::rename(staged.c_str(), entry.c_str()) == 0) {
                    holding = true;
                }
                ::unlink(staged.c_str());
                std::this_thread::yield();
                continue;
            }
            holding = false;
            if (link((to_pipe ? pipe_copy : file_copy).c_str(), staged.c_str()) != 0) continue;
            std::rename(staged.c_str(), entry.c_str());
        }
    });
    auto runs = std::async(std::launch::async, [&] {
        SwapOutcome counts;
        for (int i = 0; i < attempts; ++i) {
            const bool held = i % held_every == held_every - 1;
            if (held) {
                hold = true;
                while (!holding && !stop)
                    std::this_thread::yield();
            }
            const bool success = attempt();
            counts.succeeded += success ? 1 : 0;
            if (held) {
                ++counts.held;
                counts.held_succeeded += success ? 1 : 0;
                hold = false;
                while (holding && !stop)
                    std::this_thread::yield();
            }
        }
        return counts;
    });
    outcome.finished = runs.wait_for(time_limit) == std::future_status::ready;
    stop = true;
    swapper.join();
    // A blocked open of the entry has the pipe's inode: a writer opened on the copy lets it go.
    while (runs.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(pipe_copy.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    const SwapOutcome counts = runs.get();
    outcome.succeeded = counts.succeeded;
    outcome.held = counts.held;
    outcome.held_succeeded = counts.held_succeeded;
    for (const fs::path& path : {pipe_copy, file_copy, staged})
        fs::remove(path, ec);
    return outcome;
}
