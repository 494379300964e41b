/*
 * Turns one line of text into a ScriptCommand or a reason for refusing it. parse_script_line cuts
 * the comment, splits the rest into words and picks the command by the first one, ignoring case;
 * the helpers then fill the caller's command or report through fail. The words are views into the
 * caller's line, so whatever must outlast the call is copied into a string. A refused line can
 * leave *out half filled, so its contents count only after a true result. Nothing is kept between
 * calls.
 */
#include "host/headless/script_command.h"

#include <charconv>
#include <string>
#include <string_view>

#include "platform/devices/key_codes.h"

namespace {

struct NamedKey {
    std::string_view name;
    uint8_t character;
    uint8_t scan;
};

// Names must be lower case here: parse_key lowers the typed word before comparing.
constexpr NamedKey named_keys[] = {
    {"enter", char_enter, scan_enter},
    {"esc", char_escape, scan_escape},
    {"space", char_space, scan_space},
    {"up", 0, scan_up},
    {"down", 0, scan_down},
    {"left", 0, scan_left},
    {"right", 0, scan_right},
    {"home", 0, scan_home},
    {"end", 0, scan_end},
    {"pgup", 0, scan_page_up},
    {"pgdn", 0, scan_page_down},
    // F1 to F10, whose scan codes follow one another.
    {"f1", 0, scan_f1},
    {"f2", 0, scan_f1 + 1},
    {"f3", 0, scan_f1 + 2},
    {"f4", 0, scan_f1 + 3},
    {"f5", 0, scan_f1 + 4},
    {"f6", 0, scan_f1 + 5},
    {"f7", 0, scan_f1 + 6},
    {"f8", 0, scan_f1 + 7},
    {"f9", 0, scan_f1 + 8},
    {"f10", 0, scan_f10},
};

// Keys of the US layout row by row, each with the scan code of its first key.
struct KeyRow {
    // Both strings of a row must have the same length, since scan_code_of uses one index for the
    // two.
    std::string_view plain;
    std::string_view shifted;
    uint8_t first_scan;
};

constexpr KeyRow key_rows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

// 86,400,000. The type has to match wait_ms, because parse_number deduces a single T from the
// limit and the destination.
constexpr int64_t max_wait_ms = 24LL * 60 * 60 * 1000;
constexpr int max_coordinate = 32767;
// The BIOS key buffer holds fifteen keys and a line's keys arrive at once: more would be lost.
constexpr size_t max_keys_per_line = 15;

// Changes ASCII letters only, whatever the locale, and works on a copy, so messages and file names
// keep the case they were written in.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The carriage return counts as blank so that lines ending in CR LF parse like the others.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line without its comment: "#" at the start of a word begins one.
std::string_view strip_comment(std::string_view line) {
    // "type a#b" keeps all three characters, while "type a #b" types only the a. The # key by
    // itself therefore needs its code: "key 35".
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || is_blank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// from_chars stops at the first character that is no digit, so the end check is what refuses
// "12px"; a value too large for T comes back as an error in ec. *out is written only on success.
template <typename T>
bool parse_number(std::string_view word, T max, T* out) {
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value > max) return false;
    *out = value;
    return true;
}

bool is_decimal(std::string_view word) {
    if (word.size() < 2) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Bytes above 127 fail whether char is signed or not, as they turn out negative or too large, so
// UTF-8 letters are refused.
bool printable(char c) {
    return c >= 32 && c <= 126;
}

// A key word: a key name, one printable character, or a decimal character code of two or more digits
// ("13", "05"), so that a single digit stays the digit's own key.
bool parse_key(std::string_view word, HostEvent* out) {
    const std::string name = lower(word);
    for (const NamedKey& key : named_keys) {
        if (key.name == name) {
            *out = HostEvent::key_press(key.character, key.scan);
            return true;
        }
    }
    // Uses the word as written, not its lowered copy: "a" and "A" give different characters on the
    // same scan code, 0x1E.
    if (word.size() == 1 && printable(word[0])) {
        const auto c = static_cast<uint8_t>(word[0]);
        *out = HostEvent::key_press(c, scan_code_of(c));
        return true;
    }
    int code = 0;
    // The limit of 255 keeps the cast to one byte lossless. "65" gives the character A with scan
    // code 0x1E; a code that has no key goes out with scan code 0.
    if (is_decimal(word) && parse_number(word, 255, &code)) {
        const auto c = static_cast<uint8_t>(code);
        *out = HostEvent::key_press(c, scan_code_of(c));
        return true;
    }
    return false;
}

bool parse_button(std::string_view word, int* out) {
    const std::string name = lower(word);
    if (name == "left")
        *out = 0;
    else if (name == "right")
        *out = 1;
    else if (name == "middle")
        *out = 2;
    else if (name == "both")
        *out = both_buttons;
    else
        return false;
    return true;
}

bool parse_position(std::string_view x, std::string_view y, ScriptCommand* out) {
    // x is stored before y is checked, so has_position, set only when both pass, is what tells
    // whether the pair is valid.
    if (!parse_number(x, max_coordinate, &out->x) || !parse_number(y, max_coordinate, &out->y)) return false;
    out->has_position = true;
    return true;
}

bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

bool ends_with_png(std::string_view path) {
    // The length test comes first because size() - 4 would wrap round on a shorter path; it also
    // refuses a bare ".png".
    return path.size() > 4 && lower(path.substr(path.size() - 4)) == ".png";
}

bool too_many_keys(std::string* error) {
    return fail(error, "at most " + std::to_string(max_keys_per_line) +
                           " keys a line, as many as the key buffer holds");
}

bool parse_type(std::string_view text, ScriptCommand* out, std::string* error) {
    if (text.empty()) return fail(error, "type needs a text");
    // Each byte becomes one key, so the length can be checked before any key is made.
    if (text.size() > max_keys_per_line) return too_many_keys(error);
    for (char c : text) {
        if (!printable(c)) return fail(error, "type takes printable ASCII characters only");
        const auto character = static_cast<uint8_t>(c);
        out->keys.push_back(HostEvent::key_press(character, scan_code_of(character)));
    }
    out->kind = ScriptCommand::Kind::keys;
    return true;
}

bool parse_button_command(const std::vector<std::string_view>& words, ScriptCommand* out,
                          std::string* error) {
    // The count includes the command itself: "click left" is two words, "click left 10 20" four.
    // Three would be an X without its Y.
    if (words.size() != 2 && words.size() != 4) return fail(error, "expected a button and optionally X Y");
    if (!parse_button(words[1], &out->button))
        return fail(error, "the button is left, right, middle or both");
    if (words.size() == 4 && !parse_position(words[2], words[3], out)) {
        return fail(error, "X and Y are whole numbers from 0 to 32767");
    }
    return true;
}

}  // namespace

uint8_t scan_code_of(uint8_t character) {
    switch (character) {
        case char_enter:
            return scan_enter;
        case char_escape:
            return scan_escape;
        case char_backspace:
            return scan_backspace;
        case char_tab:
            return scan_tab;
        case char_space:
            return scan_space;
        default:
            break;
    }
    for (const KeyRow& row : key_rows) {
        for (size_t i = 0; i < row.plain.size(); ++i) {
            // A shifted character gets the scan code of the key it shares: e and E are both at
            // index 2 of the row starting at 0x10, which gives 0x12.
            if (row.plain[i] == character || row.shifted[i] == character) {
                return static_cast<uint8_t>(row.first_scan + i);
            }
        }
    }
    return 0;
}

bool parse_script_line(const std::string& line, ScriptCommand* out, std::string* error) {
    *out = ScriptCommand{};
    const std::string_view text = trim(strip_comment(line));
    const std::vector<std::string_view> words = words_of(text);
    // An empty line succeeds, and the reset above has already left its kind as nothing.
    if (words.empty()) return true;
    const std::string command = lower(words[0]);
    const size_t args = words.size() - 1;
    if (command == "key") {
        if (args == 0) return fail(error, "key needs at least one key");
        if (args > max_keys_per_line) return too_many_keys(error);
        for (size_t i = 1; i < words.size(); ++i) {
            HostEvent key;
            if (!parse_key(words[i], &key))
                return fail(error, "unknown key \"" + std::string(words[i]) + "\"");
            out->keys.push_back(key);
        }
        out->kind = ScriptCommand::Kind::keys;
        return true;
    }
    // Takes the rest of the line rather than the split words, so blanks inside the text survive:
    // "type a  b" sends four keys, two of them spaces. The offset works because the trimmed text
    // begins with words[0].
    if (command == "type") return parse_type(trim(text.substr(words[0].size())), out, error);
    if (command == "mouse") {
        out->kind = ScriptCommand::Kind::mouse;
        // The count is tested first, so the words are indexed only when they exist.
        if (args != 2 || !parse_position(words[1], words[2], out)) {
            return fail(error, "mouse takes X and Y, whole numbers from 0 to 32767");
        }
        return true;
    }
    if (command == "press" || command == "release" || command == "click") {
        out->kind = command == "press"     ? ScriptCommand::Kind::press
                    : command == "release" ? ScriptCommand::Kind::release
                                           : ScriptCommand::Kind::click;
        return parse_button_command(words, out, error);
    }
    if (command == "pass" || command == "quit") {
        if (args != 0) return fail(error, command + " takes no arguments");
        out->kind = command == "pass" ? ScriptCommand::Kind::pass : ScriptCommand::Kind::quit;
        return true;
    }
    if (command == "wait") {
        out->kind = ScriptCommand::Kind::wait;
        if (args != 1 || !parse_number(words[1], max_wait_ms, &out->wait_ms)) {
            return fail(error, "wait takes milliseconds, a whole number up to one day");
        }
        return true;
    }
    if (command == "shot") {
        out->kind = ScriptCommand::Kind::shot;
        // Words are split at blanks and just one is accepted, so the file name cannot contain a
        // space.
        if (args != 1 || !ends_with_png(words[1]))
            return fail(error, "shot takes one file name ending in .png");
        out->path = std::string(words[1]);
        return true;
    }
    return fail(error, "unknown command \"" + std::string(words[0]) + "\"");
}
