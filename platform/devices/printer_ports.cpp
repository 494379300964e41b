#include "platform/devices/printer_ports.h"

std::string printer_destination[2];

void printer_ports_reset() {
    printer_destination[0].clear();
    printer_destination[1].clear();
}
