/*
 * Holds one destination string for each of two printer ports.
 */
#include "platform/printer_ports.h"

std::string printer_destination[2];
