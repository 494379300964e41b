#include "soak/print_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

PrintPipe::PrintPipe() {
    mkfifo(path().c_str(), 0600);
    // Open before the game, so that its port finds a reader; reads wait on poll, not on the open.
    fd_ = open(path().c_str(), O_RDONLY | O_NONBLOCK);
    reader_ = std::thread([this] {
        char chunk[4096];
        while (fd_ >= 0) {
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got > 0) {
                received_ += static_cast<size_t>(got);
                continue;
            }
            // Between prints the pipe has no writer: nothing to read until the next one.
            if (done_) break;
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0 && (ready.revents & POLLHUP) != 0) usleep(10'000);
        }
    });
}

PrintPipe::~PrintPipe() {
    finish();
}

size_t PrintPipe::finish() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return received_;
}
