/*
 * Checks the two translations between SDL's keyboard input and the PC's characters and scan codes.
 * pc_key_of turns a key symbol, a physical key and the modifier state into a kind of press plus a
 * character and scan code. pc_characters turns UTF-8 text into the PC's one-byte characters. Both
 * tests walk a table of cases and keep going after a mismatch, so one run shows every row that
 * fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/pc_keys.h"

namespace {

TEST(PcKeysTest, KeysGiveTheirPcCharacterAndScanCode) {
    struct Case {
        const char* name;
        // The symbol follows the keyboard layout and the scancode the physical position, so a row
        // can set them apart.
        SDL_Keycode sym;
        SDL_Scancode code;
        uint16_t mod;
        // A text press carries a scan code but leaves the character 0, while a key press carries
        // its final pair, even for a printable result such as '8' from Shift with keypad 8.
        KeyPress press;
        // Character 0 in a key row means the key has no character and is told by its scan code
        // alone. Ctrl with a letter gives the letter's place in the alphabet: c is the third, so
        // 3, and z the 26th, so 26.
        uint8_t character, scan;
    };
    // Modifiers can change the scan code as well as the character: F1 is 0x3B plain but 0x54 with
    // Shift, and 1 is 0x02 plain but 0x78 with Alt. Right Alt is kept apart from left Alt, so it
    // still yields text. Keypad 5 has no navigation meaning and is ignored whenever the keypad is
    // in its navigation state.
    const Case cases[] = {
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, KeyPress::key, 13, 0x1C},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, KeyPress::key, 13, 0x1C},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, KeyPress::key, 27, 0x01},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, KeyPress::key, 8, 0x0E},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, KeyPress::key, 9, 0x0F},
        {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, KeyPress::key, 0, 0x0F},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, 0, KeyPress::key, 0, 0x48},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, KeyPress::key, 0, 0x50},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, KeyPress::key, 0, 0x4B},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, KeyPress::key, 0, 0x4D},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, KeyPress::key, 0, 0x47},
        {"End", SDLK_END, SDL_SCANCODE_END, 0, KeyPress::key, 0, 0x4F},
        {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, KeyPress::key, 0, 0x49},
        {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, KeyPress::key, 0, 0x51},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, KeyPress::key, 0, 0x52},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, KeyPress::key, 0, 0x53},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, KeyPress::key, 0, 0x3B},
        {"F5", SDLK_F5, SDL_SCANCODE_F5, 0, KeyPress::key, 0, 0x3F},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, KeyPress::key, 0, 0x44},
        {"keypad 8, Num Lock off", SDLK_KP_8, SDL_SCANCODE_KP_8, 0, KeyPress::key, 0, 0x48},
        {"keypad 1, Num Lock off", SDLK_KP_1, SDL_SCANCODE_KP_1, 0, KeyPress::key, 0, 0x4F},
        {"keypad 9, Num Lock off", SDLK_KP_9, SDL_SCANCODE_KP_9, 0, KeyPress::key, 0, 0x49},
        {"keypad 0, Num Lock off", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, KeyPress::key, 0, 0x52},
        {"keypad ., Num Lock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, KeyPress::key, 0, 0x53},
        {"keypad 5, Num Lock off", SDLK_KP_5, SDL_SCANCODE_KP_5, 0, KeyPress::ignored, 0, 0},
        {"keypad 8, Num Lock on", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, KeyPress::text, 0, 0x48},
        {"keypad 5, Num Lock on", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, KeyPress::text, 0, 0x4C},
        // Shift turns Num Lock the other way for the keypad.
        {"Shift+keypad 8, Num Lock on", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, KeyPress::key,
         0, 0x48},
        {"Shift+keypad 3, Num Lock on", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM | KMOD_RSHIFT, KeyPress::key,
         0, 0x51},
        {"Shift+keypad 5, Num Lock on", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM | KMOD_LSHIFT,
         KeyPress::ignored, 0, 0},
        {"Shift+keypad 8, Num Lock off", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_LSHIFT, KeyPress::key, '8', 0x48},
        {"Shift+keypad 0, Num Lock off", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_LSHIFT, KeyPress::key, '0', 0x52},
        {"Shift+keypad ., Num Lock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_RSHIFT, KeyPress::key,
         '.', 0x53},
        {"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, KeyPress::text, 0, 0x35},
        {"a", SDLK_a, SDL_SCANCODE_A, 0, KeyPress::text, 0, 0x1E},
        {"Shift+a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, KeyPress::text, 0, 0x1E},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, KeyPress::text, 0, 0x39},
        {"1", SDLK_1, SDL_SCANCODE_1, 0, KeyPress::text, 0, 0x02},
        {"Ctrl+c", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, KeyPress::key, 3, 0x2E},
        // A layout that puts z where the US keyboard has y: the character follows the layout.
        {"Ctrl+z on the y key", SDLK_z, SDL_SCANCODE_Y, KMOD_RCTRL, KeyPress::key, 26, 0x15},
        {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, KeyPress::key, 0, 0x54},
        {"Ctrl+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RCTRL, KeyPress::key, 0, 0x67},
        {"Alt+F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_LALT, KeyPress::key, 0, 0x69},
        {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, KeyPress::key, 0, 0x73},
        {"Ctrl+PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LCTRL, KeyPress::key, 0, 0x84},
        {"Ctrl+keypad Home", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_LCTRL, KeyPress::key, 0, 0x77},
        {"Ctrl+Up has no code of its own", SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL, KeyPress::key, 0, 0x48},
        {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, KeyPress::key, 10, 0x1C},
        {"Ctrl+Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, KeyPress::key, 127, 0x0E},
        {"Alt+x", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, KeyPress::key, 0, 0x2D},
        {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, KeyPress::key, 0, 0x78},
        {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, KeyPress::key, 0, 0x81},
        {"Alt+=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LALT, KeyPress::key, 0, 0x83},
        {"Alt+;", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LALT, KeyPress::ignored, 0, 0},
        {"AltGr+q types", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, KeyPress::text, 0, 0x10},
        {"Left Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyPress::ignored, 0, 0},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, 0, KeyPress::ignored, 0, 0},
    };
    for (const Case& c : cases) {
        const KeyMapping m = pc_key_of(c.sym, c.code, c.mod);
        EXPECT_EQ(m.press, c.press) << c.name;
        // An ignored press has no key to compare, so the zeros in those rows are only fillers. A
        // row that wrongly comes back ignored has already failed on the press above.
        if (m.press == KeyPress::ignored) continue;
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        // The int conversions print the bytes as numbers, since a uint8_t would be streamed as a
        // raw character.
        EXPECT_EQ(m.key, (PcKey{c.character, c.scan}))
            << c.name << ": got " << int{m.key.character} << "/" << int{m.key.scan};
    }
}

TEST(PcKeysTest, TypedTextBecomesPcCharacters) {
    struct Case {
        std::string utf8;
        // Empty when the text holds nothing the PC can type.
        std::vector<uint8_t> expected;
    };
    // The bytes 0xC3 0xA9 decode to U+00E9, which the PC's set holds at 0x82. What cannot be
    // converted is dropped without losing what follows, so the emoji vanishes and its x stays. The
    // stray byte's literal is split in two because a hex escape takes in every hex digit after it,
    // and the letter a is one.
    const Case cases[] = {
        {"a", {'a'}},
        {"A B~", {'A', ' ', 'B', '~'}},
        {"\xC3\xA9", {0x82}},          // é
        {"\xC3\x9F", {0xE1}},          // ß
        {"\xC3\xBC!", {0x81, '!'}},    // ü!
        {"\xC2\xB0", {0xF8}},          // °
        {"\xCE\xB1", {0xE0}},          // α
        {"\xE2\x82\xAC", {}},          // € is not in the PC's character set
        {"\xF0\x9F\x98\x80x", {'x'}},  // an emoji, then x
        {"\xFF"
         "a",
         {'a'}},                               // a stray byte
        {"\xC3", {}},                          // cut off
        {"\xE2\x82", {}},                      // cut off
        {"\xC3(", {'('}},                      // a lead byte without its follower
        {std::string("\x01\x1F\x7F", 3), {}},  // control characters are not typed text
    };
    // The message gives only the length, because some of the texts are broken UTF-8 or control
    // characters that would garble the log.
    for (const Case& c : cases)
        EXPECT_EQ(pc_characters(c.utf8), c.expected) << "text of " << c.utf8.size() << " bytes";
}

}  // namespace
