// Both printer ports routed as the program routes them from --lpt1 and --lpt2: the platform's
// choice of the emulated printer or the raw stream, and where the host delivers.
#pragma once

#include <string>

#include "host/outputs/delivering_host.h"

// "" for page files in `page_directory`, "lp" for the print queue, else a byte file.
void route_printers(DeliveringHost& host, const std::string& lpt1, const std::string& lpt2,
                    const std::string& page_directory = "");
