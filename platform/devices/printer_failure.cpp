/*
 * Sorts errno values into failures; an exceeded quota counts as a full disk.
 */
#include "platform/devices/printer_failure.h"

#include <cerrno>

PrinterFailure printer_write_failure(int error) {
    return error == ENOSPC || error == EDQUOT ? PrinterFailure::disk_full : PrinterFailure::cannot_write;
}
