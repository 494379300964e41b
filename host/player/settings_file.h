// The settings file: "key = value" lines, "#" comments and blank lines; a "#" that begins a word
// after a value starts a comment too. Read leniently (what is not a setting is reported by its line
// number and skipped, never fatal) and written back atomically with every byte it had (line ends,
// comments, unknown keys, order), only the values that changed replaced.
#pragma once

#include <string>
#include <vector>

struct SettingLine {
    std::string key;
    std::string value;
    int line = 0;  // 1-based
};

struct SettingsText {
    std::vector<std::string> lines;     // the file as it was, line by line with its line end, to write back
    std::vector<SettingLine> settings;  // every "key = value" line, in file order
    std::vector<std::string> problems;  // "LINE: what is wrong" for the lines that are no setting
};

// Splits a file's text into its lines and settings.
SettingsText parse_settings(const std::string& text);

enum class SettingsFileState {
    missing,     // no file: nothing read, and a file can be made
    read,        // read in full
    unreadable,  // there but not readable (a directory, no permission, too large): left alone
};

// Reads `path`; on `unreadable`, `*why` says what stopped it.
SettingsFileState read_settings_file(const std::string& path, SettingsText* out, std::string* why);

// `key = value` set in `text`: the last line of that key gets the value, keeping its own spacing,
// comment and line end; without one, a line is added at the end with the file's line end.
void set_setting(SettingsText* text, const std::string& key, const std::string& value);

// The file's text: its lines joined as they are.
std::string settings_text(const SettingsText& text);

// Writes `contents` to `path` atomically: a temporary file beside it, flushed to disk, then renamed
// over it, so the file is either the old one or the new one, never half written. The directory is
// made when it is missing. Links are followed and the file they lead to replaced, keeping its
// permissions. False with the reason in *why.
bool write_file_atomically(const std::string& path, const std::string& contents, std::string* why);

// Where the links from `path` lead (`path` itself when it is no link).
std::string link_target(const std::string& path);

// Whether a value written as `key = value` reads back as itself: one line, no comment in it, no
// blanks at its ends.
bool fits_one_line(const std::string& value);

// Whether the player made `path` read-only (no write permission left), or it cannot be written.
bool is_read_only(const std::string& path);
