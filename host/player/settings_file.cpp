/*
 * Turns a settings file into lines and parsed settings, and back, so that what is not changed can
 * be written out as it was. parse_settings keeps the raw lines beside the values, tied together by
 * the 1-based line number; set_setting changes both, and settings_text joins the lines again.
 * read_settings_file looks at the kind and size of the file before it reads, and
 * write_file_atomically puts a finished new file in the old one's place. value_span serves
 * reading, changing and fits_one_line, so the three agree on where a value ends.
 */
#include "host/player/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// write may take only part of the bytes, so the loop goes on from `done`; an interrupted call is
// tried again, and a return of 0 counts as failure, which keeps the loop from running forever.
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

// The length of a line less its line end ("\n" or "\r\n").
size_t content_length(const std::string& line) {
    size_t length = line.size();
    if (length > 0 && line[length - 1] == '\n') --length;
    if (length > 0 && line[length - 1] == '\r') --length;
    return length;
}

// The file's own line end, from its first line that has one.
std::string line_end(const SettingsText& text) {
    for (const std::string& line : text.lines) {
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
        if (!line.empty() && line.back() == '\n') return "\n";
    }
    return "\n";
}

// Where the value of a line's content is: from the first non-blank after the "=" up to a comment (a
// "#" that begins a word) or the end, less the blanks before it.
struct ValueSpan {
    size_t begin, end;
};

ValueSpan value_span(const std::string& content, size_t equals) {
    const size_t first = content.find_first_not_of(" \t", equals + 1);
    const size_t begin = first == std::string::npos ? content.size() : first;
    size_t end = content.size();
    for (size_t i = begin; i < content.size(); ++i) {
        // A "#" counts only at the value's start or after a blank: "a#b" is kept whole, while "lp
        // # office" is cut at the "#" and then loses the blank before it, leaving "lp".
        if (content[i] == '#' && (i == begin || content[i - 1] == ' ' || content[i - 1] == '\t')) {
            end = i;
            break;
        }
    }
    while (end > begin && (content[end - 1] == ' ' || content[end - 1] == '\t'))
        --end;
    return {begin, end};
}

}  // namespace

SettingsText parse_settings(const std::string& text) {
    SettingsText out;
    // Each piece keeps its line end, and a last line without one is kept too, so joining the
    // pieces gives the text back. Empty text gives no lines, and no piece is ever empty, which
    // set_setting relies on when it looks at the last character.
    for (size_t at = 0; at < text.size();) {
        const size_t newline = text.find('\n', at);
        const size_t next = newline == std::string::npos ? text.size() : newline + 1;
        out.lines.push_back(text.substr(at, next - at));
        at = next;
        const std::string& line = out.lines.back();
        const int number = static_cast<int>(out.lines.size());
        const std::string content = trimmed(line.substr(0, content_length(line)));
        if (content.empty() || content.front() == '#') continue;
        const size_t equals = content.find('=');
        const std::string key = equals == std::string::npos ? "" : trimmed(content.substr(0, equals));
        if (key.empty()) {
            out.problems.push_back(std::to_string(number) + ": not a \"key = value\" line");
            continue;
        }
        const ValueSpan value = value_span(content, equals);
        out.settings.push_back({key, content.substr(value.begin, value.end - value.begin), number});
    }
    return out;
}

SettingsFileState read_settings_file(const std::string& path, SettingsText* out, std::string* why) {
    *out = SettingsText{};
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, since a missing file can set ec as well and would then pass for
    // unreadable.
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
    // Only the end of the file leaves `got` at 0; a failed read or too much text leaves it
    // non-zero, which the test after the loop uses.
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

void set_setting(SettingsText* text, const std::string& key, const std::string& value) {
    for (auto it = text->settings.rbegin(); it != text->settings.rend(); ++it) {
        if (it->key != key) continue;
        it->value = value;
        std::string& line = text->lines[static_cast<size_t>(it->line - 1)];
        const size_t length = content_length(line);
        const std::string content = line.substr(0, length);
        const ValueSpan old = value_span(content, content.find('='));
        std::string before = content.substr(0, old.begin);
        std::string after = content.substr(old.end);
        if (!before.empty() && before.back() == '=') before += ' ';
        // An empty value before a comment, as in "dir = # note", leaves the "#" directly after the
        // new value; without this blank it would become part of that value.
        if (!after.empty() && after.front() == '#') after.insert(0, " ");
        line = before + value + after + line.substr(length);
        return;
    }
    const std::string end = line_end(*text);
    // A last line without a line break gets one first, or the new setting would run on in that
    // line.
    if (!text->lines.empty() && text->lines.back().back() != '\n') text->lines.back() += end;
    text->lines.push_back(key + " = " + value + end);
    text->settings.push_back({key, value, static_cast<int>(text->lines.size())});
}

std::string settings_text(const SettingsText& text) {
    std::string out;
    for (const std::string& line : text.lines)
        out += line;
    return out;
}

bool fits_one_line(const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos) return false;
    if (value.empty()) return true;
    // Puts the value behind a "=" and lets value_span find its end: "a #b" becomes "=a #b", whose
    // value ends at 2 and not at 5, so it is refused.
    return trimmed(value) == value && value_span("=" + value, 0).end == value.size() + 1;
}

std::string link_target(const std::string& path) {
    fs::path at = path;
    std::error_code ec;
    // As many links as the system itself follows before it calls it a loop.
    for (int hops = 0; hops < 40 && fs::is_symlink(at, ec); ++hops) {
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) break;
        // A relative link counts from the directory the link is in, not from where the program
        // runs.
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    // In a circle of links `at` is still a link after the last hop; write_file_atomically tells a
    // circle by that.
    return at.string();
}

bool is_read_only(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    // The mode bits are looked at as well because access lets root write even where no write bit
    // is set.
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool write_file_atomically(const std::string& path, const std::string& contents, std::string* why) {
    std::error_code ec;
    // Renaming over a link would replace the link itself, so the file behind it is found first;
    // the temporary file then lies in that file's directory, as rename cannot cross file systems.
    const fs::path target = link_target(path);
    if (fs::is_symlink(target, ec)) {
        *why = "the links from " + path + " lead round in a circle";
        return false;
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
    std::string temporary = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *why = "cannot write in " + dir.string() + ": " + system_reason(errno);
        return false;
    }
    struct stat existing;
    // mkstemp gives access to the owner only, so the old file's permissions, or 0644 for a new
    // file, are set before the rename.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    // fsync comes before the rename, so that the new name does not reach the disk ahead of the
    // contents.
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
