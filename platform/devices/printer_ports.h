// Where the bytes of each printer port go: "" for the emulated printer (a PNG a page in the
// directory Tessaro was started from), "lp" for the system's print queue, or a file path that gets
// the raw byte stream. Index 0 is LPT1, 1 is LPT2.
#pragma once

#include <string>

extern std::string printer_destination[2];

// Power-on: both ports go to the emulated printer.
void printer_ports_reset();
