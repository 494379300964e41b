// The system's print queue: a page handed to the `lp` command as a PNG file, without a shell.
#pragma once

#include <string>

#include "platform/devices/printer_failure.h"
#include "platform/devices/printer_page.h"

// Waits until `lp` has taken the page (at most half a minute), then removes the copy it was given.
// `title` names the job.
PrinterFailure print_queue_submit(const PrinterPage& page, const std::string& title);
