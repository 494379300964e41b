#include "platform/services/console.h"

#include <cstdio>

#include "platform/host.h"

void dos_print(const char* text) {
    if (Host* host = installed_host(); host != nullptr) {
        host->dos_text(text);
        return;
    }
    // A PC with no host is a unit test's: its text still shows.
    if (text != nullptr) std::fputs(text, stdout);
    std::fflush(stdout);
}

void dos_exit(int status) {
    throw ProgramExit{status};
}
