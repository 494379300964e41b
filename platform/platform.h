// Bringing the emulated PC up and back to its power-on state.
#pragma once

// Every platform module back to power-on: text mode, empty key buffer, clock 0, no mouse handler,
// silent speaker. Unit tests call it between cases.
void platform_reset();
