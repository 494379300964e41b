// A printer port's raw stream to a file, a device or a pipe. The destination is opened at a print's
// first byte and closed when the print ends, so a reader sees one whole print between an open and an
// end of file, whatever bytes (a form feed among a bit image's columns) it holds. Writes never wait
// long: the descriptor does not block, and a destination that takes nothing for a print's whole
// allowance of waiting (a pipe whose reader stopped reading) loses the print. The waiting is done in
// short slices, and between them the host has a turn, so that a window answers and redraws while a
// print waits. A lost print leaves a plain file as it was before the print.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/print_delivery.h"

// The host's turn between slices of waiting for a destination; false (the player closed the window)
// gives the print up at once.
using WaitTurn = std::function<bool()>;

class ByteDestination {
  public:
    // The most a print may wait, in all, for its destination to take bytes.
    static constexpr std::chrono::milliseconds print_wait{2000};
    // The longest the host goes without a turn while a print waits.
    static constexpr std::chrono::milliseconds wait_slice{10};

    explicit ByteDestination(std::string path) : path_(std::move(path)) {}
    ~ByteDestination();
    ByteDestination(const ByteDestination&) = delete;
    ByteDestination& operator=(const ByteDestination&) = delete;

    // `turn` is the host's while the destination keeps the print waiting.
    PrintDelivery write(uint8_t byte, const WaitTurn& turn = {});
    // The print is over: what is held back is written, the destination closed; the pages it completed
    // (its form feeds), or why it was lost.
    PrintDelivery end_print(const WaitTurn& turn = {});

  private:
    PrintDelivery delivery(PrinterFailure failure) const;
    bool open_for_print();
    bool drain(const WaitTurn& turn);
    void lose(PrinterFailure failure);
    void close_destination();

    std::string path_;
    int fd_ = -1;
    off_t size_before_ = -1;  // a plain file's size when the print began; -1 for pipes and devices
    std::vector<uint8_t> held_;
    std::chrono::steady_clock::duration waited_{};
    bool in_print_ = false;
    PrinterFailure failure_ = PrinterFailure::none;  // the print is lost: its bytes go nowhere
    int form_feeds_ = 0;
};
