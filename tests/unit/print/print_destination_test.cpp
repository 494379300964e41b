// A print to a raw port's destination that is a pipe or a file that fills: the destination is
// opened once for the print and closed at its end, a reader that stops reading or leaves loses the
// print instead of stopping or killing the game, and a lost print leaves a file as it was before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/devices/key_codes.h"
#include "platform/devices/printer_ports.h"
#include "platform/graphics/graphics.h"
#include "print/print_report.h"
#include "print/screen_print.h"
#include "print_fixture.h"
#include "support/printer_routing.h"

namespace fs = std::filesystem;

namespace {

constexpr int smallest_pipe = 4096;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A signal ignored for the length of a test, as the program ignores it for its run.
class Ignored {
  public:
    explicit Ignored(int signal_number) : number_(signal_number) { old_ = signal(number_, SIG_IGN); }
    ~Ignored() { signal(number_, old_); }

  private:
    int number_;
    sighandler_t old_;
};

// A named pipe's reading end, open before the print starts, which reads as `read_how` says.
class PipeReader {
  public:
    PipeReader(const fs::path& path, int pipe_size) {
        mkfifo(path.c_str(), 0600);
        fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        fcntl(fd_, F_SETFL, 0);
        if (pipe_size > 0) fcntl(fd_, F_SETPIPE_SZ, pipe_size);
    }
    ~PipeReader() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool open_ok() const { return fd_ >= 0; }
    // Reads to the first end of file, or `most` bytes; then closes its end, or holds it open
    // without reading any more.
    void read_in_background(size_t most, bool then_close) {
        thread_ = std::thread([this, most, then_close] {
            // Until the print opens its end, a read would see an end of file at once.
            pollfd ready{fd_, POLLIN, 0};
            poll(&ready, 1, 10'000);
            char chunk[1024];
            while (received_.size() < most) {
                const ssize_t got = read(fd_, chunk, std::min(sizeof chunk, most - received_.size()));
                if (got <= 0) break;
                received_.append(chunk, static_cast<size_t>(got));
            }
            if (!then_close) return;
            close(fd_);
            fd_ = -1;
        });
    }
    const std::string& finish() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

  private:
    int fd_ = -1;
    std::thread thread_;
    std::string received_;
};

class PrintDestinationTest : public PrintTest {
  protected:
    // A screen whose first column prints as byte 12 (dots on its band's rows 4 and 5) in every band,
    // the form feed's code among the bit image's columns.
    void start_screen_with_form_feed_columns() {
        start_screen(false);
        setfillstyle(1, 15);
        bar(0, 0, getmaxx(), getmaxy());
        for (int y = 0; y <= getmaxy(); y += 8) {
            putpixel(0, y + 4, 0);
            putpixel(0, y + 5, 0);
        }
    }
    // The screen printed on LPT2 and the outcome told, as the PRINT menu does.
    void print_and_report() {
        EXPECT_EQ(screen_print(0, 0, 639, 349, 1), 1) << "the print runs to its end";
        report_print(1);
    }
};

// The times a file was closed after writing since the last call, as inotify saw it.
class CloseCounter {
  public:
    explicit CloseCounter(const fs::path& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, path.c_str(), IN_CLOSE_WRITE);
    }
    ~CloseCounter() { close(fd_); }
    int closes() {
        int count = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = read(fd_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count += (event->mask & IN_CLOSE_WRITE) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

  private:
    int fd_;
};

// A reader of the pipe gets each print whole, from one open to one end of file, though the bit
// image holds the form feed's code; two prints are two such streams.
TEST_F(PrintDestinationTest, APipesReaderGetsEachPrintWholeBetweenOpenAndClose) {
    start_screen_with_form_feed_columns();
    const fs::path pipe = temp_path("printer.fifo");
    route_printers(host, "", pipe.string(), temp_dir().string());
    for (int print = 0; print < 2; ++print) {
        SCOPED_TRACE(print);
        PipeReader reader(pipe, 0);
        ASSERT_TRUE(reader.open_ok());
        CloseCounter counter(pipe);
        reader.read_in_background(1 << 20, true);
        print_and_report();
        const std::string& received = reader.finish();
        EXPECT_EQ(static_cast<long>(received.size()), printer_outcome(1).bytes)
            << "the reader saw an early end";
        EXPECT_EQ(printer_outcome(1).failure, PrinterFailure::none);
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back(), '\x0C');
        EXPECT_EQ(counter.closes(), 1) << "the destination is closed once, when the print ends";
        EXPECT_EQ(trace.statuses().back(), "PRINTED TO printer.fifo");
    }
}

// A reader that stops reading, or leaves in the middle of the print, loses the print with a message;
// the game is neither kept waiting for good nor killed, and the next print is tried afresh.
TEST_F(PrintDestinationTest, AReaderThatStallsOrLeavesLosesThePrint) {
    const Ignored broken_pipes(SIGPIPE);
    struct Case {
        const char* name;
        size_t reads;  // bytes the reader takes before it stops (stalls) or closes (leaves)
        bool leaves;
        PrinterFailure failure;
        const char* message;
    };
    const Case cases[] = {
        {"a reader that stops reading", 1000, false, PrinterFailure::stalled, "STALLED: PRINT LOST"},
        {"a reader that leaves", 1000, true, PrinterFailure::cannot_write, "CANNOT WRITE PRINT FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_screen_with_form_feed_columns();
        const fs::path pipe = temp_path(std::string(c.leaves ? "leaves" : "stalls") + ".fifo");
        route_printers(host, "", pipe.string(), temp_dir().string());
        PipeReader reader(pipe, smallest_pipe);
        ASSERT_TRUE(reader.open_ok());
        reader.read_in_background(c.reads, c.leaves);
        host.batches.clear();
        host.batches.resize(44);
        host.then_key(char_space, scan_space);
        print_and_report();
        EXPECT_EQ(printer_outcome(1).failure, c.failure);
        EXPECT_EQ(trace.statuses().back(), std::string(c.message) + ":PRESS ANY KEY");
    }
}

// A file that cannot take the whole print (here a limit on file sizes, as a full disk would) is put
// back as it was before the print: no half print is left in it.
TEST_F(PrintDestinationTest, ALostPrintLeavesTheFileAsItWas) {
    const Ignored too_large(SIGXFSZ);
    start_screen_with_form_feed_columns();
    const fs::path file = temp_path("out.prn");
    std::ofstream(file, std::ios::binary) << "EARLIER PRINTS";
    route_printers(host, "", file.string(), temp_dir().string());
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit limit = old_limit;
    limit.rlim_cur = 16384;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    host.batches.resize(44);
    host.then_key(char_space, scan_space);
    print_and_report();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    EXPECT_NE(printer_outcome(1).failure, PrinterFailure::none);
    EXPECT_EQ(file_text(file), "EARLIER PRINTS");
    EXPECT_EQ(trace.statuses().back(), "CANNOT WRITE PRINT FILE:PRESS ANY KEY");
}

// A print the game leaves in the middle (its window closed) never ends: it is lost, and taken back
// out of the file, though some of it had been written.
TEST_F(PrintDestinationTest, APrintLeftUnfinishedIsTakenBackOut) {
    const fs::path file = temp_path("out.prn");
    std::ofstream(file, std::ios::binary) << "EARLIER PRINTS";
    route_printers(host, "", file.string(), temp_dir().string());
    for (int i = 0; i < 10000; ++i)
        bios_print_char(1, static_cast<uint8_t>('A' + i % 26));
    EXPECT_GT(fs::file_size(file), 14u) << "some of the print was written on the way";
    route_printers(host, "", "", temp_dir().string());  // the destination goes, as at the end of the run
    EXPECT_EQ(file_text(file), "EARLIER PRINTS");
}

}  // namespace
