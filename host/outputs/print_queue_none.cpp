// The print queue of builds that have no system to hand pages to (the web build, where the page
// offers each printed page for download instead): every submission finds no queue.
#include "host/outputs/print_queue.h"

PrinterFailure print_queue_submit(const PrinterPage&, const std::string&) {
    return PrinterFailure::no_print_queue;
}
