/*
 * Turns the outcome recorded for a printer port into one status-line message. A failure is looked
 * at first and gets a fixed text; otherwise a page count above zero gets a text built from the
 * destination, and with neither nothing is shown.
 */
#include "print/print_report.h"

#include <filesystem>
#include <string>

#include "app/records/game_state.h"
#include "platform/devices/printer_ports.h"
#include "ui/records/status_line.h"

namespace {
bool to_byte_file(uint8_t port) {
    return printer_port_output[port] == PortOutput::bytes;
}

// Every text fits a 40-column screen with the key prompt; file names are shown without their folder.
std::string delivered(uint8_t port, const PrinterOutcome& outcome) {
    const std::string name = std::filesystem::path(outcome.where).filename().string();
    // Tested before the delivery kind and page count, so a byte-file port gets this one wording
    // however many pages it printed.
    if (to_byte_file(port)) return "PRINTED TO " + name;
    if (outcome.kind == PrintDelivery::Kind::print_queue)
        return outcome.pages == 1 ? "PAGE SENT TO THE PRINT QUEUE" : "PAGES SENT TO THE PRINT QUEUE";
    return outcome.pages == 1 ? "PAGE SAVED AS " + name : "PAGES SAVED UP TO " + name;
}

// Returns string literals, so the pointer stays valid while the message waits for the player.
const char* lost(uint8_t port, PrinterFailure failure) {
    switch (failure) {
        case PrinterFailure::disk_full:
            return "DISK FULL: PRINT LOST";
        case PrinterFailure::no_print_queue:
            return "PRINT QUEUE NOT FOUND";
        case PrinterFailure::queue_refused:
            return "PRINT QUEUE REFUSED PAGE";
        case PrinterFailure::queue_silent:
            return "PRINT QUEUE DID NOT ANSWER";
        case PrinterFailure::stalled:
            return "STALLED: PRINT LOST";
        default:
            return to_byte_file(port) ? "CANNOT WRITE PRINT FILE" : "CANNOT SAVE THE PAGE";
    }
}
}  // namespace

void report_print(uint8_t port) {
    // Must stay ahead of the helpers, which index printer_port_output by port unchecked.
    if (port > 1) return;
    const PrinterOutcome& outcome = printer_outcome(port);
    if (outcome.failure != PrinterFailure::none) {
        status_message(lost(port, outcome.failure), wait_for_player, game_settings.mouse_on,
                       acknowledged_pause_ms);
    } else if (outcome.pages > 0) {
        // The temporary string lives until status_message returns.
        status_message(delivered(port, outcome).c_str());
    }
}
