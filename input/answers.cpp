#include "input/answers.h"

#include "input/records/mouse.h"
#include "platform/services/keyboard_services.h"

int read_whole_key() {
    const int code = dos_read_key();
    if (code == 0) dos_read_key();
    return code;
}

// The waiting test here is the BIOS's, which takes no input: only what is already there counts.
void take_answer(uint8_t mouse_on) {
    if (bios_key_waiting() != 0) read_whole_key();
    if (mouse_on == 1) let_buttons_go();
}
