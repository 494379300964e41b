#include "platform/devices/random.h"

#include <ctime>

#include "platform/devices/clock.h"
#include "platform/machine.h"

namespace {

// The C library's example generator: 32-bit state, the result is bits 16 to 30.
uint32_t random_state = 1;

}  // namespace

void random_seed(uint32_t seed) {
    random_state = seed;
}

void randomize() {
    if (machine_options.has_seed) {
        random_seed(machine_options.seed);
        return;
    }
    random_seed(static_cast<uint32_t>(std::time(nullptr)));
}

// A loop that draws random numbers is computing, not waiting, even when what it draws changes
// nothing on the screen (a tile swapped with itself).
int random_next() {
    clock_note_work();
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}
