/*
 * Passes one register set through int33 and returns it.
 */
#include "support/mouse_calls.h"

MouseRegs driver_call(uint16_t function, uint16_t cx, uint16_t dx) {
    MouseRegs regs;
    regs.ax = function;
    regs.cx = cx;
    regs.dx = dx;
    int33(regs);
    return regs;
}
