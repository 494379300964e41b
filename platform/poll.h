// Input polls. Every wait of the game is a loop of polls; in each, pending host input reaches the
// key buffer and the mouse driver, and a host may block until input arrives or a deadline passes.
#pragma once

// The idle call of a loop that waits on the mouse record without looking at keys. Delivers at most
// one pending mouse event to the driver (which calls the installed handler).
void dos_idle();
