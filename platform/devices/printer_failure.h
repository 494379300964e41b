// Why a printer port lost pages, for the BIOS status and the message after a print.
#pragma once

enum class PrinterFailure {
    none,
    cannot_write,  // the page file, the print queue's copy or the byte file could not be written
    disk_full,
    no_print_queue,  // no `lp` command
    queue_refused,   // `lp` ended with a failure
    queue_silent,    // `lp` did not finish in time
    stalled,         // a byte file's reader took nothing for longer than a print may wait
};

// The failure a write that set `error` (an errno value) stands for.
PrinterFailure printer_write_failure(int error);
