// The PC's two printer ports and the BIOS printer service behind them. Each port's bytes go where
// its destination says: "" for the emulated dot-matrix printer (a PNG a page in the directory
// Tessaro was started from), "lp" for the system's print queue (the same pages, sent through the
// `lp` command), or a file path that gets the raw byte stream appended. Index 0 is LPT1, 1 is LPT2.
#pragma once

#include <cstdint>
#include <string>

#include "platform/devices/printer_failure.h"

extern std::string printer_destination[2];
// Where the emulated printer puts its pages; "" for the current directory.
extern std::string printer_page_directory;

// BIOS printer service, function 0: print one character on printer `port` (0 LPT1, 1 LPT2). Returns
// the printer status: 0x90 (selected, not busy), 0x18 (I/O error) once a page of this print was
// lost, 0x01 (time-out) for a port that does not exist.
uint8_t bios_print_char(uint8_t port, uint8_t character);

// What became of the bytes a port received since its outcome was last cleared.
struct PrinterOutcome {
    long bytes = 0;
    int pages = 0;      // pages delivered: saved, queued, or ended by a form feed in the byte file
    std::string where;  // the last page file, "lp", or the byte file
    PrinterFailure failure = PrinterFailure::none;  // the first failure
};

const PrinterOutcome& printer_outcome(uint8_t port);
void printer_outcome_clear(uint8_t port);

// Platform side: power-on. Both ports go to the emulated printer, its pages to the current
// directory; nothing is on the sheets and no byte file is open.
void printer_ports_reset();
