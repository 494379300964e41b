// The PC's two printer ports and the BIOS printer service behind them. A port's bytes go either to
// the emulated dot-matrix printer, whose pages the platform hands to the host, or out raw, a byte
// at a time, to the host. Where pages and bytes end up (page files, the print queue, a byte file)
// is the host's business. Index 0 is LPT1, 1 is LPT2.
#pragma once

#include <cstdint>
#include <string>

#include "platform/devices/print_delivery.h"

enum class PortOutput {
    printer,  // the emulated dot-matrix printer: a page at a time
    bytes,    // the raw stream
};
extern PortOutput printer_port_output[2];

// BIOS printer service, function 0: print one character on printer `port` (0 LPT1, 1 LPT2). Returns
// the printer status: 0x90 (selected, not busy), 0x18 (I/O error) once a page of this print was
// lost, 0x01 (time-out) for a port that does not exist.
uint8_t bios_print_char(uint8_t port, uint8_t character);

// The print on `port` is over: a raw port's destination is closed, and what became of the print
// joins the port's outcome.
void printer_print_ended(uint8_t port);

// What became of the bytes a port received since its outcome was last cleared.
struct PrinterOutcome {
    long bytes = 0;
    int pages = 0;  // pages delivered: saved, queued, or ended by a form feed in the byte file
    PrintDelivery::Kind kind = PrintDelivery::Kind::none;  // where the last page or byte went
    std::string where;                                     // the last page file, "lp", or the byte file
    PrinterFailure failure = PrinterFailure::none;         // the first failure
};
const PrinterOutcome& printer_outcome(uint8_t port);
void printer_outcome_clear(uint8_t port);

// Platform side: power-on. Both ports go to the emulated printer and nothing is on the sheets.
void printer_ports_reset();
