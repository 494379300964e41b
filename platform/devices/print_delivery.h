// What became of a printed page or of a port's byte: the host's answer when the platform hands it
// printer output, which the PRINT menu reports on the status line.
#pragma once

#include <string>

#include "platform/devices/printer_failure.h"

struct PrintDelivery {
    enum class Kind {
        none,         // kept back or lost
        page_file,    // a page as a PNG file
        print_queue,  // a page handed to the system's print queue
        byte_file,    // the port's raw bytes appended to a file or device
    };
    Kind kind = Kind::none;
    std::string where;  // the page file, "lp" for the queue, or the byte file
    int pages = 0;      // pages this hand-over completed: a page delivered, a form feed written
    PrinterFailure failure = PrinterFailure::none;
};
