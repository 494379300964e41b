// The headless script's line parser, one input line at a time. A line parses or is refused with a
// reason; a parsed command keeps to the language's limits; and the language's own freedoms (blanks
// around the words, a trailing comment, the command word's case) never change what a line means.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/headless/script_command.h"

namespace {

constexpr size_t most_keys = 15;
constexpr int most_coordinate = 32767;
// Both ends count: a wait of exactly 86,400,000 ms, a full day, still passes.
constexpr int64_t most_wait_ms = 24LL * 60 * 60 * 1000;

// The sizes are compared first, so the loop can index both lists by the same number.
bool same_events(const std::vector<HostEvent>& a, const std::vector<HostEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].character != b[i].character || a[i].scan != b[i].scan)
            return false;
    }
    return true;
}

// The position is compared even when has_position is false, and so are the button, wait and path
// on lines that have none. The parser must therefore leave the same values in unused fields each
// time.
bool same_command(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && same_events(a.keys, b.keys) && a.has_position == b.has_position &&
           a.x == b.x && a.y == b.y && a.button == b.button && a.wait_ms == b.wait_ms && a.path == b.path;
}

// At least one character must stand before the extension: "a.png" and "a.PNG" pass, ".png" alone
// does not.
bool ends_in_png(const std::string& path) {
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

// Called only for a line that parsed. Fields a kind does not use are held to their limits as well,
// so their defaults must lie within the ranges.
void check_limits(const ScriptCommand& command, const std::string& line) {
    using Kind = ScriptCommand::Kind;
    // A zero byte in the line ends the text early in the messages, though the checks see the whole
    // line.
    const char* text = line.c_str();
    if (command.kind == Kind::keys) {
        FUZZ_CHECK(!command.keys.empty() && command.keys.size() <= most_keys, "%zu keys from \"%s\"",
                   command.keys.size(), text);
    } else {
        FUZZ_CHECK(command.keys.empty(), "keys on a line that is no key line: \"%s\"", text);
    }
    if (command.kind == Kind::mouse)
        FUZZ_CHECK(command.has_position, "a mouse line without X Y: \"%s\"", text);
    if (command.has_position) {
        FUZZ_CHECK(
            command.x >= 0 && command.x <= most_coordinate && command.y >= 0 && command.y <= most_coordinate,
            "position %d %d from \"%s\"", command.x, command.y, text);
    }
    FUZZ_CHECK(command.button >= 0 && command.button <= both_buttons, "button %d from \"%s\"", command.button,
               text);
    FUZZ_CHECK(command.wait_ms >= 0 && command.wait_ms <= most_wait_ms, "wait from \"%s\"", text);
    if (command.kind == Kind::shot) {
        FUZZ_CHECK(ends_in_png(command.path), "shot path \"%s\"", command.path.c_str());
        // The carriage return counts as a blank, since lines are split at the newline alone and
        // may still end in one.
        FUZZ_CHECK(command.path.find_first_of(" \t\r") == std::string::npos, "blank in shot path \"%s\"",
                   command.path.c_str());
    } else {
        FUZZ_CHECK(command.path.empty(), "a path on a line that is no shot: \"%s\"", text);
    }
}

// The line as the language lets it be written too: blanks around it, a comment after it, the
// command word in capitals.
std::vector<std::string> same_meaning(const std::string& line) {
    std::vector<std::string> variants = {" \t" + line + " \t", line + " # a comment"};
    std::string upper = line;
    const size_t start = upper.find_first_not_of(" \t\r");
    // Only the first word is raised, so " key a" becomes " KEY a" and the argument keeps its case.
    // On a blank line start is npos, the loop does not run and no third variant is added.
    for (size_t i = start; i < upper.size() && upper[i] != ' ' && upper[i] != '\t' && upper[i] != '\r'; ++i) {
        if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
    }
    if (start != std::string::npos) variants.push_back(upper);
    return variants;
}

void check_line(const std::string& line) {
    ScriptCommand command;
    std::string error;
    const bool parsed = parse_script_line(line, &command, &error);
    if (!parsed) {
        FUZZ_CHECK(!error.empty(), "a refused line without a reason: \"%s\"", line.c_str());
    } else {
        check_limits(command, line);
    }
    // Each variant is parsed into a fresh command, so nothing left from an earlier parse can hide
    // a difference. A refused line must be refused in all its variants too, but the reasons may
    // differ.
    for (const std::string& variant : same_meaning(line)) {
        ScriptCommand again;
        std::string again_error;
        const bool again_parsed = parse_script_line(variant, &again, &again_error);
        FUZZ_CHECK(again_parsed == parsed, "\"%s\" and \"%s\" parse differently", line.c_str(),
                   variant.c_str());
        if (parsed) {
            FUZZ_CHECK(same_command(command, again), "\"%s\" and \"%s\" mean different things", line.c_str(),
                       variant.c_str());
        }
    }
}

}  // namespace

// Splits the input at newlines and checks the pieces one by one. The bound is start <= size, so
// empty input still checks one empty line, and "a\n" checks "a" and then "".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (size_t end = text.find('\n'); start <= text.size(); end = text.find('\n', start)) {
        if (end == std::string::npos) end = text.size();
        check_line(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
