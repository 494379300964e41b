// The outputs of a run delivered to this computer, for the hosts that want them delivered: each
// port's pages as PNG files or to the system's print queue (`lp`), or its raw bytes appended to a
// file or device; DOS text to standard output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/outputs/byte_destination.h"
#include "host/outputs/page_files.h"
#include "platform/devices/print_delivery.h"
#include "platform/devices/printer_page.h"

struct OutputDestinations {
    // Of LPT1 and LPT2: "" for page files, "lp" for the print queue, else the path of a byte file.
    std::string port[2];
    std::string page_directory;  // where page files go; "" for the current directory

    // The port's bytes go out raw (to a file or device) rather than through the emulated printer.
    bool raw(int which) const { return !port[which & 1].empty() && port[which & 1] != "lp"; }
};

class RunOutputs {
  public:
    explicit RunOutputs(const OutputDestinations& destinations = {});

    PrintDelivery page_printed(int port, const PrinterPage& page);
    // `turn` is the host's while a byte file's destination keeps the print waiting.
    PrintDelivery port_byte(int port, uint8_t byte, const WaitTurn& turn = {});
    PrintDelivery print_ended(int port, const WaitTurn& turn = {});
    static void dos_text(const char* text);

  private:
    OutputDestinations destinations_;
    PageFiles pages_;
    int pages_queued_[2] = {0, 0};
    std::unique_ptr<ByteDestination> bytes_[2];
};
