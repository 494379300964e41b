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
    std::thread swapper([&] {
        for (bool to_pipe = true; !stop; to_pipe = !to_pipe) {
            if (link((to_pipe ? pipe_copy : file_copy).c_str(), staged.c_str()) != 0) continue;
            std::rename(staged.c_str(), entry.c_str());
        }
    });
    auto runs = std::async(std::launch::async, [&] {
        int succeeded = 0;
        for (int i = 0; i < attempts; ++i)
            succeeded += attempt() ? 1 : 0;
        return succeeded;
    });
    outcome.finished = runs.wait_for(time_limit) == std::future_status::ready;
    stop = true;
    swapper.join();
    // A blocked open of the entry has the pipe's inode: a writer opened on the copy lets it go.
    while (runs.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(pipe_copy.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    outcome.succeeded = runs.get();
    for (const fs::path& path : {pipe_copy, file_copy, staged})
        fs::remove(path, ec);
    return outcome;
}
