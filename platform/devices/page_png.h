// Writes a printed page as a black-and-white PNG that records its resolution, so a viewer or a print
// queue can show it at its size on paper.
#pragma once

#include <cstdio>

#include "platform/devices/printer_page.h"

// False when the file cannot be written in full (errno then tells why). The file stays open.
bool page_png_write(std::FILE* file, const PrinterPage& page);
