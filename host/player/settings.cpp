/*
 * Carries values between the settings file, the command line record and the window's placement. At
 * the start load_settings reads the file and hands its settings one by one to apply, which checks
 * each value before storing it. At the end save_settings gathers the values to keep, drops those
 * that would not read back, reads the file again and changes only the lines whose value differs.
 * The LoadedSettings from the first call must go into the second: its state tells whether the file
 * may be touched, and its text is what changes are first measured against.
 */
#include "host/player/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A window larger than 8 x 640 x 480 or smaller than the host's least is no window a player made.
constexpr int least_width = 160, least_height = 120, most_width = 5120, most_height = 3840;
// Positions may be negative, so this bounds both sides of zero: X and Y run from -100000 to
// 100000.
constexpr int farthest_position = 100'000;

// These go into SettingsText::lines as they stand and are joined with nothing between, so each
// needs its own line break; the leading "#" makes them read back as comments.
const char* const new_file_header[] = {
    "# Tessaro's settings: one \"key = value\" a line; tessaro(6) lists the keys.\n",
    "# The window's size, position, full screen and maximized are kept here when it closes.\n",
};

// Works on its own copy because it changes the letters to lower case in place: "Yes" and "ON" both
// give true. nullopt keeps a mistyped word apart from a plain no.
std::optional<bool> parse_bool(std::string value) {
    for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
    if (value == "no" || value == "false" || value == "off" || value == "0") return false;
    return std::nullopt;
}

const char* yes_no(bool value) {
    return value ? "yes" : "no";
}

// The whole text must be one decimal number in min..max: from_chars stops at the first character
// it cannot use, so the test of `end` refuses "12x", and it takes no leading blank or "+". *out is
// written only on success.
bool parse_int(std::string_view text, int min, int max, int* out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    *out = value;
    return true;
}

// "A<separator>B", both whole numbers in their ranges.
bool parse_pair(const std::string& value, char separator, int min_a, int max_a, int min_b, int max_b, int* a,
                int* b) {
    // Splits at the first separator: "800x600" gives "800" and "600". A failure in the second half
    // leaves *a already written, so callers pass locals and copy them only on true.
    const size_t at = value.find(separator);
    if (at == std::string::npos) return false;
    const std::string_view text(value);
    return parse_int(text.substr(0, at), min_a, max_a, a) && parse_int(text.substr(at + 1), min_b, max_b, b);
}

// A path in the file: absolute, or "~/..." under the home directory. A relative one would depend on
// where the game was started.
std::optional<std::string> parse_path(const std::string& value) {
    if (value.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || !fs::path(home).is_absolute()) return std::nullopt;
        // Drops both characters of "~/", since joining a path that begins with "/" would replace
        // the home directory instead of extending it.
        return (fs::path(home) / value.substr(2)).string();
    }
    if (!fs::path(value).is_absolute()) return std::nullopt;
    return value;
}

std::string size_text(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

std::string position_text(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// Applies one line; "" when it took, else what is wrong with it.
std::string apply(const SettingLine& s, CommandLine* cl) {
    const std::string& v = s.value;
    const auto flag = [&](const char* option, bool* field) -> std::string {
        // The value is checked before was_given, so a bad line is reported even when the command
        // line has already decided the option.
        const std::optional<bool> value = parse_bool(v);
        if (!value) return std::string(option) + " takes yes or no, not \"" + v + "\"";
        if (!cl->was_given(option)) *field = *value;
        return "";
    };
    if (s.key == "fullscreen") return flag("fullscreen", &cl->desktop.fullscreen);
    if (s.key == "integer-scaling") return flag("integer-scaling", &cl->desktop.integer_scaling);
    if (s.key == "no-aspect") return flag("no-aspect", &cl->desktop.no_aspect);
    if (s.key == "maximized") return flag("maximized", &cl->desktop.maximized);
    if (s.key == "dir") {
        const std::optional<std::string> path = parse_path(v);
        if (!path) return "dir takes an absolute directory or ~/..., not \"" + v + "\"";
        std::error_code ec;
        if (!fs::is_directory(*path, ec)) return "dir \"" + v + "\" is not a directory";
        if (!cl->was_given("dir")) cl->dir = *path;
        return "";
    }
    if (s.key == "lpt1" || s.key == "lpt2") {
        // "lp" is taken as the word itself, before parse_path, which would refuse it as a relative
        // path.
        const std::optional<std::string> path = v == "lp" ? std::optional<std::string>("lp") : parse_path(v);
        if (!path || !valid_printer_destination(*path))
            return s.key + " takes lp or an absolute file path, not \"" + v + "\"";
        if (!cl->was_given(s.key)) cl->lpt[s.key == "lpt1" ? 0 : 1] = *path;
        return "";
    }
    if (s.key == "window-size") {
        int w = 0, h = 0;
        if (!parse_pair(v, 'x', least_width, most_width, least_height, most_height, &w, &h)) {
            return "window-size takes WIDTHxHEIGHT from " + size_text(least_width, least_height) + " to " +
                   size_text(most_width, most_height) + ", not \"" + v + "\"";
        }
        // --scale decides the size for this run, so width and height are taken from the file only
        // without it, and both together.
        if (!cl->was_given("scale")) {
            cl->desktop.width = w;
            cl->desktop.height = h;
        }
        return "";
    }
    if (s.key == "window-position") {
        int x = 0, y = 0;
        if (!parse_pair(v, ',', -farthest_position, farthest_position, -farthest_position, farthest_position,
                        &x, &y)) {
            return "window-position takes X,Y, not \"" + v + "\"";
        }
        cl->desktop.has_position = true;
        cl->desktop.x = x;
        cl->desktop.y = y;
        return "";
    }
    return "unknown setting \"" + s.key + "\"";
}

// The value the file holds for `key` now, if any (the last line of it counts).
const std::string* current(const SettingsText& text, const std::string& key) {
    // The last match counts, because set_setting changes that same line. The pointer leads into
    // `text` and holds only while its settings are not changed.
    const std::string* found = nullptr;
    for (const SettingLine& s : text.settings) {
        if (s.key == key) found = &s.value;
    }
    return found;
}

// parse_path refuses relative paths, so a path given from the start directory is made absolute
// before it is kept: "a/../b" given in /x becomes "/x/b". On an error the path comes back as it
// was given.
std::string absolute(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

using KeptValue = std::pair<std::string, std::string>;  // a key and the value it keeps

// What a run keeps: the window unless an option chose it, and with --save-settings the options
// given that have a key, paths made absolute.
std::vector<KeptValue> kept_values(const CommandLine& cl, const WindowPlacement& window,
                                   const SettingsText& loaded_text) {
    // What the command line chose for this run is not kept, unless the player asked for it.
    const auto kept_option = [&](const char* option) { return cl.save_settings || !cl.was_given(option); };
    std::vector<KeptValue> values;
    if (kept_option("scale")) values.emplace_back("window-size", size_text(window.width, window.height));
    values.emplace_back("window-position", position_text(window.x, window.y));
    if (kept_option("fullscreen")) values.emplace_back("fullscreen", yes_no(window.fullscreen));
    // Kept from the first time the window was maximized: until then the file needs no such line.
    if (window.maximized || current(loaded_text, "maximized") != nullptr)
        values.emplace_back("maximized", yes_no(window.maximized));
    // Options that were not given are left out here, so their lines in the file stay as they are.
    if (cl.save_settings) {
        if (cl.was_given("integer-scaling")) values.emplace_back("integer-scaling", "yes");
        if (cl.was_given("no-aspect")) values.emplace_back("no-aspect", "yes");
        if (cl.was_given("dir")) values.emplace_back("dir", absolute(cl.dir));
        for (int port = 0; port < 2; ++port) {
            const std::string key = "lpt" + std::to_string(port + 1);
            if (cl.was_given(key))
                values.emplace_back(key, cl.lpt[port] == "lp" ? "lp" : absolute(cl.lpt[port]));
        }
    }
    return values;
}

// Takes out the values that would not read back as themselves, a note for each in *notes.
void drop_what_cannot_be_one_line(std::vector<KeptValue>* values, const std::string& path,
                                  std::vector<std::string>* notes) {
    std::erase_if(*values, [&](const KeptValue& kept) {
        if (fits_one_line(kept.second)) return false;
        notes->push_back(kept.first + " is not kept in " + path +
                         ": its name holds a line break, a \" #\" or blanks at its ends");
        return true;
    });
}

bool differs(const SettingsText& text, const KeptValue& kept) {
    const std::string* now = current(text, kept.first);
    return now == nullptr || *now != kept.second;
}

}  // namespace

LoadedSettings load_settings(const std::string& path, CommandLine* cl, std::vector<std::string>* messages) {
    LoadedSettings loaded;
    loaded.path = path;
    if (path.empty()) return loaded;
    std::string why;
    loaded.state = read_settings_file(path, &loaded.text, &why);
    if (loaded.state == SettingsFileState::unreadable) {
        messages->push_back(path + ": not read (" + why + "); the window's settings are not kept this time");
        return loaded;
    }
    for (const std::string& problem : loaded.text.problems)
        messages->push_back(path + ":" + problem + "; skipped");
    for (const SettingLine& s : loaded.text.settings) {
        const std::string problem = apply(s, cl);
        if (!problem.empty())
            messages->push_back(path + ":" + std::to_string(s.line) + ": " + problem + "; skipped");
    }
    return loaded;
}

bool save_settings(LoadedSettings* loaded, const CommandLine& cl, const WindowPlacement& window,
                   std::string* message) {
    // Having nothing to do counts as success: no place for a file, a file that was unreadable at
    // the start, or a window whose placement is not known.
    if (loaded->path.empty() || loaded->state == SettingsFileState::unreadable || !window.known) return true;
    std::vector<KeptValue> values = kept_values(cl, window, loaded->text);
    std::vector<std::string> notes;
    drop_what_cannot_be_one_line(&values, loaded->path, &notes);
    // The returns from here on go through this, so the notes follow an error text, parted by "; ",
    // and never turn a success into a failure.
    const auto noted = [&](bool kept) {
        for (const std::string& note : notes)
            *message += (message->empty() ? "" : "; ") + note;
        return kept;
    };
    const bool fresh = loaded->state == SettingsFileState::missing;
    // Compared first with the text from the start: when no value to keep differs from it, the file
    // is neither read again nor written. A file that was missing skips this test so that it gets
    // made.
    if (!fresh && std::none_of(values.begin(), values.end(),
                               [&](const KeptValue& v) { return differs(loaded->text, v); }))
        return noted(true);
    // The file as it is now: another window or the player may have changed it since the start.
    SettingsText text;
    std::string why;
    const SettingsFileState state = read_settings_file(loaded->path, &text, &why);
    if (state == SettingsFileState::unreadable) {
        *message = "the settings could not be kept in " + loaded->path + ": " + why;
        return noted(false);
    }
    // write_file_atomically renames a new file over the old one, which needs write permission only
    // in the directory; without this test a write-protected file would be replaced.
    if (state == SettingsFileState::read && is_read_only(link_target(loaded->path))) {
        notes.push_back(loaded->path + " is read-only: the settings are not kept in it");
        return noted(true);
    }
    // Taken from the second reading: a file removed since the start is made anew with the header,
    // and `changed` then starts true so that it is written.
    const bool new_file = state == SettingsFileState::missing;
    if (new_file) text.lines.assign(std::begin(new_file_header), std::end(new_file_header));
    bool changed = new_file;
    for (const auto& kept : values) {
        // Compares with the fresh text, so a value that another window already stored causes no
        // write.
        if (!differs(text, kept)) continue;
        set_setting(&text, kept.first, kept.second);
        changed = true;
    }
    if (changed && !write_file_atomically(loaded->path, settings_text(text), &why)) {
        *message = "the settings could not be kept in " + loaded->path + ": " + why;
        return noted(false);
    }
    loaded->text = text;
    loaded->state = SettingsFileState::read;
    return noted(true);
}
