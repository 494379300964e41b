#include "platform/devices/printer_ports.h"

std::string printer_destination[2];
