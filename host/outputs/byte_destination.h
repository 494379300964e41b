// A printer port's raw stream to a file or device, appended a page at a time: each form feed closes
// it, so what was printed is on disk when the print ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/devices/print_delivery.h"

class ByteDestination {
  public:
    explicit ByteDestination(std::string path) : path_(std::move(path)) {}
    ~ByteDestination();
    ByteDestination(const ByteDestination&) = delete;
    ByteDestination& operator=(const ByteDestination&) = delete;

    PrintDelivery write(uint8_t byte);

  private:
    std::string path_;
    std::FILE* file_ = nullptr;  // open from the first byte of a page to its form feed
    bool failed_ = false;        // the page's bytes are lost; the next page tries again
};
