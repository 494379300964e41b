/*
 * Holds waiting keys in a ring: pushes write at tail, takes advance head, and both wrap at 16.
 * Equal indexes mean empty.
 */
#include "platform/devices/keyboard.h"

namespace {

constexpr int buffer_words = 16;

struct KeyBuffer {
    uint16_t keys[buffer_words] = {};
    int head = 0;
    int tail = 0;
    bool lead_given = false;
};

KeyBuffer key_buffer;

}  // namespace

bool keyboard_empty() {
    return key_buffer.head == key_buffer.tail;
}

bool keyboard_push(uint8_t character, uint8_t scan) {
    const int next = (key_buffer.tail + 1) % buffer_words;
    // With head 0 and tail 15, next is 0; storing the key would make a full ring look empty.
    if (next == key_buffer.head) return false;
    key_buffer.keys[key_buffer.tail] = static_cast<uint16_t>(scan << 8 | character);
    key_buffer.tail = next;
    return true;
}

uint16_t keyboard_head() {
    return key_buffer.keys[key_buffer.head];
}

uint16_t keyboard_take() {
    const uint16_t key = key_buffer.keys[key_buffer.head];
    key_buffer.head = (key_buffer.head + 1) % buffer_words;
    // The flag describes the key just removed; left set, it would apply to the next one.
    key_buffer.lead_given = false;
    return key;
}

bool keyboard_lead_given() {
    return key_buffer.lead_given;
}

void keyboard_give_lead() {
    key_buffer.lead_given = true;
}

void keyboard_reset() {
    key_buffer = KeyBuffer{};
}
