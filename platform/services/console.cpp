/*
 * Prints flushed text to standard output and ends the program by throwing.
 */
#include "platform/services/console.h"

#include <cstdio>

void dos_print(const char* text) {
    if (text != nullptr) std::fputs(text, stdout);
    std::fflush(stdout);
}

void dos_exit(int status) {
    throw ProgramExit{status};
}
