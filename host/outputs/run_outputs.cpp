/*
 * Routes a port's output by its destination string. Finished pages go to `lp` or to numbered PNG
 * files, raw bytes to a ByteDestination. Page files of both ports share one number sequence, while
 * queue titles count per port.
 */
#include "host/outputs/run_outputs.h"

#include <cstdio>

#include "host/outputs/print_queue.h"

RunOutputs::RunOutputs(const OutputDestinations& destinations)
    : destinations_(destinations), pages_(destinations.page_directory) {}

PrintDelivery RunOutputs::page_printed(int port, const PrinterPage& page) {
    PrintDelivery delivery;
    if (destinations_.port[port & 1] == "lp") {
        delivery.kind = PrintDelivery::Kind::print_queue;
        delivery.where = "lp";
        // The third page queued from port 0 becomes "Tessaro LPT1 page 3"; a refused page uses up
        // its number too.
        const std::string title =
            "Tessaro LPT" + std::to_string(port + 1) + " page " + std::to_string(++pages_queued_[port & 1]);
        delivery.failure = print_queue_submit(page, title);
    } else {
        delivery.kind = PrintDelivery::Kind::page_file;
        delivery.failure = pages_.save(page, &delivery.where);
    }
    if (delivery.failure == PrinterFailure::none) delivery.pages = 1;
    return delivery;
}

PrintDelivery RunOutputs::port_byte(int port, uint8_t byte, const WaitTurn& turn) {
    std::unique_ptr<ByteDestination>& bytes = bytes_[port & 1];
    // Kept between prints, as it reopens its path at the next print's first byte.
    if (!bytes) bytes = std::make_unique<ByteDestination>(destinations_.port[port & 1]);
    return bytes->write(byte, turn);
}

PrintDelivery RunOutputs::print_ended(int port, const WaitTurn& turn) {
    std::unique_ptr<ByteDestination>& bytes = bytes_[port & 1];
    return bytes ? bytes->end_print(turn) : PrintDelivery{};
}

void RunOutputs::dos_text(const char* text) {
    if (text != nullptr) std::fputs(text, stdout);
    std::fflush(stdout);
}
