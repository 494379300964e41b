/*
 * Both reads poll host input until the key buffer holds something, then work on its head.
 */
#include "platform/services/keyboard_services.h"

#include "platform/devices/keyboard.h"
#include "platform/poll.h"

namespace {

void wait_for_key() {
    while (keyboard_empty())
        input_poll();
}

}  // namespace

int dos_key_waiting() {
    input_poll();
    return keyboard_empty() ? 0 : 1;
}

int dos_read_key() {
    wait_for_key();
    const uint16_t key = keyboard_head();
    // An extended key stays buffered after its 0: 0x4800 gives 0 now and 0x48 on the next call.
    if ((key & 0xFF) == 0 && !keyboard_lead_given()) {
        keyboard_give_lead();
        return 0;
    }
    const bool scan_owed = keyboard_lead_given();
    keyboard_take();
    return scan_owed ? key >> 8 : key & 0xFF;
}

int bios_key_waiting() {
    return keyboard_empty() ? 0 : 1;
}

uint16_t bios_read_key() {
    wait_for_key();
    return keyboard_take();
}
