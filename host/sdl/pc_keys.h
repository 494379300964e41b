// The PC keyboard as the BIOS delivered it, from SDL's key events: a character and a scan code,
// character 0 for the extended keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct PcKey {
    uint8_t character = 0;
    uint8_t scan = 0;
    bool operator==(const PcKey&) const = default;
};

enum class KeyPress {
    ignored,  // nothing reaches the PC (modifiers, keys the PC keyboard did not have)
    text,     // the character follows as typed text; `key.scan` is the key's scan code
    key,      // `key` is the whole key
};

struct KeyMapping {
    KeyPress press = KeyPress::ignored;
    PcKey key;
};

// A key going down. `mod` is SDL's modifier state, which includes Num Lock.
KeyMapping pc_key_of(SDL_Keycode sym, SDL_Scancode code, uint16_t mod);

// Typed text (UTF-8) as characters of the PC's character set; characters it lacks are dropped.
std::vector<uint8_t> pc_characters(const std::string& utf8);
