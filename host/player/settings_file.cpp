/*
 * Keeps a settings file in two linked forms: its raw lines, which are written back, and the
 * entries parsed from them, each holding the number of its line. read_settings_file checks and
 * reads the file and hands the text to parse_settings; set_setting then changes an entry and its
 * line together, and settings_text joins the lines for write_file_atomically. Lines are only ever
 * added at the end, which keeps the stored numbers valid.
 */
#include "host/player/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/services/plain_file.h"

namespace fs = std::filesystem;

namespace {

// A settings file is a few hundred bytes; a far larger one is something else put in its place.
constexpr std::uintmax_t largest_file = 64 * 1024;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string system_reason(int error) {
    return std::strerror(error);
}

// write may take only part of the data or be interrupted by a signal, so it is repeated from where
// it stopped until all is out.
bool write_all(int fd, const std::string& contents) {
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SettingsText parse_settings(const std::string& text) {
    SettingsText out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.lines.push_back(line);
        const int number = static_cast<int>(out.lines.size());
        const std::string content = trimmed(line);
        // "#" starts a comment only at the front of a line; after the equals sign it belongs to
        // the value.
        if (content.empty() || content.front() == '#') continue;
        // Only the first "=" divides, so "dir = /a=b" has the value "/a=b". An empty value is
        // still a setting; an empty key is a problem.
        const size_t equals = content.find('=');
        const std::string key = equals == std::string::npos ? "" : trimmed(content.substr(0, equals));
        if (key.empty()) {
            out.problems.push_back(std::to_string(number) + ": not a \"key = value\" line");
            continue;
        }
        out.settings.push_back({key, trimmed(content.substr(equals + 1)), number});
    }
    return out;
}

SettingsFileState read_settings_file(const std::string& path, SettingsText* out, std::string* why) {
    *out = SettingsText{};
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, which may also be set for a missing file; the other order would call it
    // unreadable and keep it from being made.
    if (status.type() == fs::file_type::not_found) return SettingsFileState::missing;
    if (ec) {
        *why = ec.message();
        return SettingsFileState::unreadable;
    }
    if (!fs::is_regular_file(status)) {
        *why = fs::is_directory(status) ? "it is a directory" : "it is not a plain file";
        return SettingsFileState::unreadable;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > largest_file) {
        *why = "it is larger than a settings file can be (" + std::to_string(size) + " bytes)";
        return SettingsFileState::unreadable;
    }
    // The file may have been swapped for a pipe since it was looked at: that is refused, not waited on.
    const int fd = open_plain_file(path);
    if (fd < 0) {
        *why = "it is not a plain file that can be read";
        return SettingsFileState::unreadable;
    }
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    // Only the end of the file leaves got at 0. A failed read leaves it negative, and data still
    // arriving after more than 65536 bytes leaves it positive, which catches a file that grew
    // after the size check.
    while ((got = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || text.size() > largest_file) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    // Saved before close, which may change errno.
    const int read_error = errno;
    ::close(fd);
    if (got != 0) {
        *why = got < 0 ? system_reason(read_error) : "it is larger than a settings file can be";
        return SettingsFileState::unreadable;
    }
    *out = parse_settings(text);
    return SettingsFileState::read;
}

// Searches from the back so that the last duplicate is the one changed.
void set_setting(SettingsText* text, const std::string& key, const std::string& value) {
    for (auto it = text->settings.rbegin(); it != text->settings.rend(); ++it) {
        if (it->key != key) continue;
        it->value = value;
        std::string& line = text->lines[static_cast<size_t>(it->line - 1)];
        const size_t equals = line.find('=');
        const size_t value_at = line.find_first_not_of(" \t", equals + 1);
        // Keeps everything up to the old value: "lpt1 =  lp" is cut to "lpt1 =  " before the new
        // value goes on. With no old value the whole line stays, and a bare "dir =" first gains a
        // blank.
        line = line.substr(0, value_at == std::string::npos ? line.size() : value_at);
        if (value_at == std::string::npos && !line.empty() && line.back() == '=') line += ' ';
        line += value;
        return;
    }
    text->lines.push_back(key + " = " + value);
    text->settings.push_back({key, value, static_cast<int>(text->lines.size())});
}

std::string settings_text(const SettingsText& text) {
    std::string out;
    for (const std::string& line : text.lines)
        out += line + "\n";
    return out;
}

bool write_file_atomically(const std::string& path, const std::string& contents, std::string* why) {
    std::error_code ec;
    fs::path target = path;
    // rename would replace the link itself, so the file behind it becomes the target.
    if (fs::is_symlink(target, ec)) {
        target = fs::weakly_canonical(target, ec);
        if (ec) {
            *why = "the link " + path + " leads nowhere: " + ec.message();
            return false;
        }
    }
    const fs::path dir = target.parent_path();
    fs::create_directories(dir, ec);
    if (ec) {
        *why = "cannot make the directory " + dir.string() + ": " + ec.message();
        return false;
    }
    if (fs::is_directory(target, ec)) {
        *why = target.string() + " is a directory";
        return false;
    }
    // The temporary file goes in the target's own directory because rename cannot cross file
    // systems.
    std::string temporary = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *why = "cannot write in " + dir.string() + ": " + system_reason(errno);
        return false;
    }
    struct stat existing;
    // mkstemp makes the file private to its owner, so the old file's permissions are carried over,
    // or 0644 is set for a new one.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    // fsync comes before the rename, so that the name never leads to contents not yet on disk.
    const bool written = write_all(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        *why = "cannot write " + temporary + ": " + system_reason(written ? errno : write_error);
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        *why = "cannot replace " + target.string() + ": " + system_reason(rename_error);
        return false;
    }
    return true;
}
