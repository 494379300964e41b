// Input polls. Every wait of the game is a loop of polls; in each, pending host input reaches the
// key buffer and the mouse driver, and a host may block until input arrives or a deadline passes.
#pragma once

// The idle call of a loop that waits on the mouse record without looking at keys. Delivers at most
// one pending mouse event to the driver (which calls the installed handler); with none pending it
// asks the host, even when keys are waiting, since this loop does not read them.
void dos_idle();

// Platform side: one input poll, as the keyboard services make it. When the key buffer is empty and
// no mouse event is pending, the host is asked for input. Then at most one pending mouse event
// reaches the driver. Throws InputEnded when the host's input has ended or there is no host, and
// HostQuit when the player closed the window.
void input_poll();
// Forget pending mouse events.
void poll_reset();
