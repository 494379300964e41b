// The text screen and the end of the program.
#pragma once

#include <stdexcept>

// Text written after leaving graphics mode (and before entering it) goes to standard output.
void dos_print(const char* text);

// End the program with `status`. Throws ProgramExit, which the program's entry point catches.
[[noreturn]] void dos_exit(int status);

struct ProgramExit {
    int status;
};

// The player closed the window (or a script said `quit`): the program ends as EXIT TO DOS ends it.
struct HostQuit {};

// A headless script ran out while the game waited for input.
struct ScriptExhausted {};

// A headless script line that cannot be parsed.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
