/*
 * Routes a port's bytes to its emulated printer, whose finished pages go on to the host, or hands
 * them to the host raw. What the host answers is folded by note() into that port's outcome, and
 * the status byte is read from there. A failure therefore colours the status of later bytes too,
 * until printer_outcome_clear or printer_ports_reset.
 */
#include "platform/devices/printer_ports.h"

#include "platform/devices/dot_matrix_printer.h"
#include "platform/host.h"

PortOutput printer_port_output[2];

namespace {

constexpr uint8_t status_ready = 0x90;
constexpr uint8_t status_io_error = 0x18;
constexpr uint8_t status_time_out = 0x01;

struct PrinterPort {
    DotMatrixPrinter printer;
    PrinterOutcome outcome;
};

PrinterPort printer_ports[2];

// Without a host the output has nowhere to go: it is lost, as on a PC with no printer attached.
PrintDelivery no_host() {
    PrintDelivery lost;
    lost.failure = PrinterFailure::cannot_write;
    return lost;
}

// The last place and the first failure win: a page saved and then one lost leave the saved page's
// name, a count of 1 and the second page's failure.
void note(PrinterOutcome& outcome, const PrintDelivery& delivery) {
    if (delivery.kind != PrintDelivery::Kind::none) {
        outcome.kind = delivery.kind;
        outcome.where = delivery.where;
    }
    outcome.pages += delivery.pages;
    if (outcome.failure == PrinterFailure::none) outcome.failure = delivery.failure;
}

}  // namespace

uint8_t bios_print_char(uint8_t port, uint8_t character) {
    if (port > 1) return status_time_out;
    PrinterPort& p = printer_ports[port];
    ++p.outcome.bytes;
    Host* host = installed_host();
    if (printer_port_output[port] == PortOutput::printer) {
        p.printer.receive(character);
        // Drains the printer before returning, so no finished page waits for the next character.
        while (p.printer.has_page()) {
            const PrinterPage page = p.printer.take_page();
            note(p.outcome, host != nullptr ? host->page_printed(port, page) : no_host());
        }
    } else {
        note(p.outcome, host != nullptr ? host->port_byte(port, character) : no_host());
    }
    return p.outcome.failure == PrinterFailure::none ? status_ready : status_io_error;
}

void printer_print_ended(uint8_t port) {
    if (port > 1 || printer_port_output[port] != PortOutput::bytes) return;
    Host* host = installed_host();
    // Without a host the empty delivery changes nothing; the lost bytes were already noted one by
    // one.
    note(printer_ports[port].outcome, host != nullptr ? host->print_ended(port) : PrintDelivery{});
}

const PrinterOutcome& printer_outcome(uint8_t port) {
    // Static, because the caller gets a reference.
    static const PrinterOutcome no_printer;
    return port <= 1 ? printer_ports[port].outcome : no_printer;
}

void printer_outcome_clear(uint8_t port) {
    if (port <= 1) printer_ports[port].outcome = PrinterOutcome{};
}

void printer_ports_reset() {
    for (PrinterPort& p : printer_ports)
        p = PrinterPort{};
    printer_port_output[0] = printer_port_output[1] = PortOutput::printer;
}
