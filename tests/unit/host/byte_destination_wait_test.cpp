// A print that a destination keeps waiting waits in short slices with the host's turn between them,
// so a window goes on answering; a host that gives up ends the print at once as lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/outputs/byte_destination.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// More than the pipe and the bytes held back take, so the print has to wait for the reader.
constexpr int print_bytes = 20000;
constexpr int pipe_bytes = 4096;

// A named pipe's reading end that is open and never read.
class SilentReader {
  public:
    explicit SilentReader(const fs::path& path) {
        if (mkfifo(path.c_str(), 0600) != 0) return;
        fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd_ >= 0) fcntl(fd_, F_SETPIPE_SZ, pipe_bytes);
    }
    ~SilentReader() {
        if (fd_ >= 0) close(fd_);
    }
    bool open_ok() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

TEST(ByteDestinationWait, TheHostHasTurnsWhileAPrintWaitsAndMayGiveItUp) {
    struct Case {
        const char* name;
        bool stalled_pipe;  // a pipe whose reader never reads, else a plain file
        int give_up_at;     // the turn at which the host gives the print up; 0: never
        PrinterFailure failure;
    };
    const Case cases[] = {
        {"a file that takes everything at once", false, 1, PrinterFailure::none},
        {"a stalled pipe, the host waiting on", true, 0, PrinterFailure::stalled},
        {"a stalled pipe, the host giving up at its third turn", true, 3, PrinterFailure::stalled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir("byte_wait");
        const fs::path path = dir / "printer.out";
        std::optional<SilentReader> reader;
        if (c.stalled_pipe) {
            reader.emplace(path);
            ASSERT_TRUE(reader->open_ok());
        }
        int turns = 0;
        const WaitTurn turn = [&] { return ++turns != c.give_up_at; };

        ByteDestination destination(path.string());
        PrinterFailure failure = PrinterFailure::none;
        for (int i = 0; i < print_bytes; ++i) {
            const PrintDelivery d = destination.write('x', turn);
            if (d.failure != PrinterFailure::none) failure = d.failure;
        }
        const PrintDelivery end = destination.end_print(turn);
        if (end.failure != PrinterFailure::none) failure = end.failure;

        EXPECT_EQ(failure, c.failure);
        if (!c.stalled_pipe) {
            EXPECT_EQ(turns, 0) << "a destination that never keeps the print waiting gives no turns";
            EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(print_bytes));
        } else if (c.give_up_at > 0) {
            EXPECT_EQ(turns, c.give_up_at) << "the print ends at the turn that gives it up";
        } else {
            // The whole allowance is waited out, in slices: the host is never left without a turn
            // for long, whatever the machine's load stretches a slice to.
            const int most_turns = ByteDestination::print_wait / ByteDestination::wait_slice + 1;
            EXPECT_GE(turns, 10);
            EXPECT_LE(turns, most_turns);
        }
    }
}

}  // namespace
