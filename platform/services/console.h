// The text screen and the end of the program.
#pragma once

// Text written after leaving graphics mode (and before entering it) goes to the host, which shows it
// (the terminal: standard output).
void dos_print(const char* text);

// End the program with `status`. Throws ProgramExit, which the program's entry point catches.
[[noreturn]] void dos_exit(int status);

struct ProgramExit {
    int status;
};

// The player closed the window (or a script said `quit`), as Ctrl-Break once asked DOS to stop the
// program. Input polls throw it; the game's entry point ends the program as EXIT TO DOS ends it.
struct HostQuit {};
