// A named pipe for a soak game's printer port, with a reader that takes everything the game prints
// into it, print after print (each print ends with an end of file), until the game is over.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

class PrintPipe {
  public:
    PrintPipe();
    ~PrintPipe();
    PrintPipe(const PrintPipe&) = delete;
    PrintPipe& operator=(const PrintPipe&) = delete;

    std::filesystem::path path() const { return dir_ / "printer"; }
    // Stops reading once the game is over; the bytes it read.
    size_t finish();

  private:
    TempDir dir_{"soak_pipe"};
    int fd_ = -1;
    std::atomic<bool> done_{false};
    size_t received_ = 0;
    std::thread reader_;
};
