#include "platform/devices/keyboard.h"

#include "platform/poll.h"

namespace {

// The BIOS buffer: a ring of sixteen words that holds at most fifteen keys.
constexpr int buffer_words = 16;

struct KeyBuffer {
    uint16_t keys[buffer_words] = {};
    int head = 0;
    int tail = 0;
    // DOS has handed out the leading 0 of the extended key at the head; the word stays in the buffer
    // until its scan code is read, so a BIOS read-and-discard loop throws the scan code away too.
    bool lead_taken = false;
};

KeyBuffer key_buffer;

uint16_t take_key() {
    const uint16_t key = key_buffer.keys[key_buffer.head];
    key_buffer.head = (key_buffer.head + 1) % buffer_words;
    key_buffer.lead_taken = false;
    return key;
}

void wait_for_key() {
    while (keyboard_empty())
        input_poll();
}

}  // namespace

bool keyboard_empty() {
    return key_buffer.head == key_buffer.tail;
}

bool keyboard_push(uint8_t character, uint8_t scan) {
    const int next = (key_buffer.tail + 1) % buffer_words;
    if (next == key_buffer.head) return false;
    key_buffer.keys[key_buffer.tail] = static_cast<uint16_t>(scan << 8 | character);
    key_buffer.tail = next;
    return true;
}

void keyboard_reset() {
    key_buffer = KeyBuffer{};
}

int dos_key_waiting() {
    input_poll();
    return keyboard_empty() ? 0 : 1;
}

int dos_read_key() {
    wait_for_key();
    const uint16_t key = key_buffer.keys[key_buffer.head];
    if ((key & 0xFF) == 0 && !key_buffer.lead_taken) {
        key_buffer.lead_taken = true;
        return 0;
    }
    const bool scan_owed = key_buffer.lead_taken;
    take_key();
    return scan_owed ? key >> 8 : key & 0xFF;
}

int bios_key_waiting() {
    return keyboard_empty() ? 0 : 1;
}

uint16_t bios_read_key() {
    wait_for_key();
    return take_key();
}
