#include "host/sdl/pc_keys.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

// PC scan codes of the keys that type characters, by key position.
constexpr std::pair<SDL_Scancode, uint8_t> typing_keys[] = {
    {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},           {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},           {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},           {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},       {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_Q, 0x10},           {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},           {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},           {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},           {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_A, 0x1E},           {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},           {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},           {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},  {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},           {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},           {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_SPACE, 0x39},       {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
};

// Keys that give a control character.
constexpr std::pair<SDL_Scancode, PcKey> control_keys[] = {
    {SDL_SCANCODE_ESCAPE, {27, 0x01}}, {SDL_SCANCODE_BACKSPACE, {8, 0x0E}}, {SDL_SCANCODE_TAB, {9, 0x0F}},
    {SDL_SCANCODE_RETURN, {13, 0x1C}}, {SDL_SCANCODE_KP_ENTER, {13, 0x1C}},
};

// Extended keys: character 0 and the scan code.
constexpr std::pair<SDL_Scancode, uint8_t> extended_keys[] = {
    {SDL_SCANCODE_UP, 0x48},     {SDL_SCANCODE_DOWN, 0x50},     {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},  {SDL_SCANCODE_HOME, 0x47},     {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_PAGEUP, 0x49}, {SDL_SCANCODE_PAGEDOWN, 0x51}, {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},     {SDL_SCANCODE_F4, 0x3E},       {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},     {SDL_SCANCODE_F7, 0x41},       {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},     {SDL_SCANCODE_F10, 0x44},
};

// The keypad's digit keys: with Num Lock they type, without it they are the navigation keys;
// Shift turns the other way, as the PC's BIOS did. The character is what the key types.
constexpr std::pair<SDL_Scancode, PcKey> keypad_keys[] = {
    {SDL_SCANCODE_KP_7, {'7', 0x47}}, {SDL_SCANCODE_KP_8, {'8', 0x48}},      {SDL_SCANCODE_KP_9, {'9', 0x49}},
    {SDL_SCANCODE_KP_4, {'4', 0x4B}}, {SDL_SCANCODE_KP_5, {'5', 0x4C}},      {SDL_SCANCODE_KP_6, {'6', 0x4D}},
    {SDL_SCANCODE_KP_1, {'1', 0x4F}}, {SDL_SCANCODE_KP_2, {'2', 0x50}},      {SDL_SCANCODE_KP_3, {'3', 0x51}},
    {SDL_SCANCODE_KP_0, {'0', 0x52}}, {SDL_SCANCODE_KP_PERIOD, {'.', 0x53}},
};

template <typename Table>
const auto* find_key(const Table& table, SDL_Scancode code) {
    for (const auto& entry : table) {
        if (entry.first == code) return &entry.second;
    }
    return static_cast<decltype(&std::begin(table)->second)>(nullptr);
}

// The BIOS's scan codes of F1-F10 with Shift, Ctrl or Alt, and of the navigation keys with Ctrl.
uint8_t with_modifiers(uint8_t scan, bool shift, bool ctrl, bool alt) {
    constexpr std::pair<uint8_t, uint8_t> with_ctrl[] = {{0x4B, 0x73}, {0x4D, 0x74}, {0x4F, 0x75},
                                                         {0x51, 0x76}, {0x47, 0x77}, {0x49, 0x84}};
    if (scan >= 0x3B && scan <= 0x44) {
        if (alt) return static_cast<uint8_t>(scan + 0x68 - 0x3B);
        if (ctrl) return static_cast<uint8_t>(scan + 0x5E - 0x3B);
        if (shift) return static_cast<uint8_t>(scan + 0x54 - 0x3B);
        return scan;
    }
    if (ctrl) {
        for (const auto& [from, to] : with_ctrl) {
            if (from == scan) return to;
        }
    }
    return scan;
}

// Code page 437 from 0x80 on; 0 where a box-drawing character is, which no keyboard types.
// clang-format off
constexpr std::array<char32_t, 128> code_page_high = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

int pc_character(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    for (size_t i = 0; i < code_page_high.size(); ++i) {
        if (code_page_high[i] != 0 && code_page_high[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// The next code point of `s` from `*at`; malformed bytes count as U+FFFD, one byte each.
char32_t next_code_point(const std::string& s, size_t* at) {
    const auto lead = static_cast<uint8_t>(s[*at]);
    int extra = 0;
    char32_t c = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0x80) {
        ++*at;
        return 0xFFFD;
    }
    if (lead >= 0xF8 || *at + extra >= s.size()) {
        ++*at;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<uint8_t>(s[*at + i]);
        if ((next & 0xC0) != 0x80) {
            ++*at;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    *at += static_cast<size_t>(extra) + 1;
    return c;
}

}  // namespace

KeyMapping pc_key_of(SDL_Keycode sym, SDL_Scancode code, uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    // The right Alt is AltGr on many layouts, which types characters: only the left one is Alt.
    const bool alt = (mod & KMOD_LALT) != 0;
    if (code == SDL_SCANCODE_TAB && shift) return {KeyPress::key, {0, 0x0F}};
    if (ctrl && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))
        return {KeyPress::key, {10, 0x1C}};
    if (ctrl && code == SDL_SCANCODE_BACKSPACE) return {KeyPress::key, {127, 0x0E}};
    if (const PcKey* key = find_key(control_keys, code)) return {KeyPress::key, *key};
    if (const uint8_t* scan = find_key(extended_keys, code)) {
        return {KeyPress::key, {0, with_modifiers(*scan, shift, ctrl, alt)}};
    }
    if (const PcKey* key = find_key(keypad_keys, code)) {
        const bool num_lock = (mod & KMOD_NUM) != 0;
        // With Num Lock the desktop types the digit in the player's layout; with Shift instead,
        // desktops differ in what they type, so the key brings its digit itself.
        if (num_lock && !shift) return {KeyPress::text, {0, key->scan}};
        if (shift && !num_lock) return {KeyPress::key, *key};
        if (code == SDL_SCANCODE_KP_5) return {};
        return {KeyPress::key, {0, with_modifiers(key->scan, shift, ctrl, alt)}};
    }
    if (const uint8_t* scan = find_key(typing_keys, code)) {
        const bool letter = sym >= SDLK_a && sym <= SDLK_z;
        // Alt with a letter gives the bare scan code, with the top row 0x78 on; other Alt
        // combinations give nothing.
        if (alt) {
            if (letter) return {KeyPress::key, {0, *scan}};
            if (*scan >= 0x02 && *scan <= 0x0D)
                return {KeyPress::key, {0, static_cast<uint8_t>(*scan + 0x76)}};
            return {};
        }
        // Ctrl with a letter types its control character, which text input never delivers.
        if (ctrl && letter) return {KeyPress::key, {static_cast<uint8_t>(sym - SDLK_a + 1), *scan}};
        return {KeyPress::text, {0, *scan}};
    }
    return {};
}

std::vector<uint8_t> pc_characters(const std::string& utf8) {
    std::vector<uint8_t> out;
    size_t at = 0;
    while (at < utf8.size()) {
        const int c = pc_character(next_code_point(utf8, &at));
        if (c >= 0) out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}
