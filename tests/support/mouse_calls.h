#pragma once

#include <cstdint>

#include "platform/devices/mouse_driver.h"

// One call of the emulated mouse driver, as a program makes it: function in AX, arguments in CX
// and DX; the registers as the driver left them.
MouseRegs driver_call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0);
