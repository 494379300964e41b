// A printer port's raw stream to a file, a device or a pipe. The destination is opened at a print's
// first byte and closed when the print ends, so a reader sees one whole print between an open and an
// end of file, whatever bytes (a form feed among a bit image's columns) it holds. Writes never wait
// long: the descriptor does not block, and a destination that takes nothing for a print's whole
// allowance of waiting (a pipe whose reader stopped reading) loses the print. A lost print leaves a
// plain file as it was before the print.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/print_delivery.h"

class ByteDestination {
  public:
    // The most a print may wait, in all, for its destination to take bytes.
    static constexpr std::chrono::milliseconds print_wait{2000};

    explicit ByteDestination(std::string path) : path_(std::move(path)) {}
    ~ByteDestination();
    ByteDestination(const ByteDestination&) = delete;
    ByteDestination& operator=(const ByteDestination&) = delete;

    PrintDelivery write(uint8_t byte);
    // The print is over: what is held back is written, the destination closed; the pages it completed
    // (its form feeds), or why it was lost.
    PrintDelivery end_print();

  private:
    PrintDelivery delivery(PrinterFailure failure) const;
    bool open_for_print();
    bool drain();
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
