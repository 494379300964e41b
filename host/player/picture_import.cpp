/*
 * Imports photographs one by one into the player's directory. import_pictures prepares the
 * directory and the set of names taken, convert makes each file into PCX bytes, and
 * write_new_picture stores them under a free name and adds it to the set. A photograph that cannot
 * be converted is reported and skipped, whereas a failure to store one is thrown as DirectoryFull
 * and ends the import, since the later files go to the same place.
 */
#include "host/player/picture_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "host/exit_status.h"
#include "host/player/import_names.h"
#include "host/player/photo_picture.h"
#include "tools/pcxmake/photo_input.h"

namespace fs = std::filesystem;

namespace {

// Thrown for any failure to store a picture, not just a lack of names; why is the text shown to
// the player.
struct DirectoryFull {
    std::string why;
};

// A single write may take only part of the bytes, so the loop goes on from where the last one
// stopped. A call interrupted by a signal is repeated.
bool write_all(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `bytes` under the first free name: a complete temporary file first, then a hard link
// that fails rather than replace a file that is there, so nothing is ever overwritten, not even a
// file that appeared since the directory was read. The name written, or an exception when the
// directory takes no file.
std::string write_new_picture(const std::string& dir, const std::string& stem,
                              const std::vector<uint8_t>& bytes, std::set<std::string>* taken) {
    // In the target directory itself because a hard link cannot cross file systems. mkstemp
    // replaces the six X's in this string, which then holds the real name.
    std::string temporary = (fs::path(dir) / ".import-XXXXXX").string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw DirectoryFull{"cannot write in " + dir + ": " + std::strerror(errno)};
    // mkstemp makes the file readable by its owner alone, so the mode is widened. The sync comes
    // before the link, so the final name is not given to data still unwritten.
    const bool written = write_all(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Saved at once, as close may change errno.
    const int write_error = errno;
    // close stands first in the test so that the descriptor is released even when writing failed.
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        throw DirectoryFull{"cannot write in " + dir + ": " + std::strerror(written ? errno : write_error)};
    }
    for (int number = 1; number < most_import_numbers; ++number) {
        const std::string name = numbered_pcx_name(stem, number);
        if (taken->count(name) != 0) continue;
        const std::string path = (fs::path(dir) / name).string();
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            ::unlink(temporary.c_str());
            taken->insert(name);
            return name;
        }
        // EEXIST means the name was taken after the directory was read, and the next number is
        // tried. Any other error would meet the next name as well, so it ends the search.
        if (errno != EEXIST) {
            const int link_error = errno;
            ::unlink(temporary.c_str());
            throw DirectoryFull{"cannot write in " + dir + ": " + std::strerror(link_error)};
        }
        // Remembered so that later pictures of this import pass over the name without trying it.
        taken->insert(name);
    }
    ::unlink(temporary.c_str());
    throw DirectoryFull{"no free name for " + stem + " in " + dir};
}

// The picture a file makes, or false with the reason in *why.
bool convert(const std::string& file, std::vector<uint8_t>* pcx, std::string* why) {
    std::error_code ec;
    // Directories and missing files are turned away here, each with its own message, before the
    // reader sees them.
    if (!fs::is_regular_file(file, ec)) {
        *why = fs::exists(file, ec) ? file + " is not a file" : "there is no file " + file;
        return false;
    }
    RgbPicture photo;
    if (!read_photo(file, &photo, why)) return false;
    *pcx = photo_picture(photo);
    return true;
}

}  // namespace

int import_pictures(const std::vector<std::string>& files, const std::string& player_dir,
                    const std::string& bundled_dir, std::FILE* out, std::FILE* err) {
    if (player_dir.empty()) {
        std::fprintf(err,
                     "tessaro: no place for the player's pictures: neither XDG_DATA_HOME nor HOME is set\n");
        return exit_usage;
    }
    std::error_code ec;
    fs::create_directories(player_dir, ec);
    if (ec || !fs::is_directory(player_dir, ec)) {
        std::fprintf(err, "tessaro: cannot make the picture directory %s: %s; nothing imported\n",
                     player_dir.c_str(), ec ? ec.message().c_str() : "a file is in its place");
        return exit_usage;
    }
    std::set<std::string> taken;
    add_dos_names(player_dir, &taken);
    // Bundled names count as taken too, so the player's picture gets a number instead of sharing
    // one.
    if (!bundled_dir.empty()) add_dos_names(bundled_dir, &taken);
    int status = 0;
    // The new names are told on `out` alone: when it takes nothing, the player must hear of it.
    const auto told = [&](int so_far) {
        // Output is buffered, so a failed write may show only at the flush; ferror also catches
        // one that failed earlier.
        if (std::fflush(out) == 0 && !std::ferror(out)) return so_far;
        std::fprintf(err,
                     "tessaro: the names of the pictures imported could not be written to standard output "
                     "(%s); they are in %s\n",
                     std::strerror(errno), player_dir.c_str());
        return exit_failure;
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        std::vector<uint8_t> pcx;
        std::string why;
        if (!convert(file, &pcx, &why)) {
            std::fprintf(err, "tessaro: %s; nothing written for it\n", why.c_str());
            // Stays set while the remaining files are tried, so one failure marks the whole
            // import.
            status = exit_usage;
            continue;
        }
        try {
            const std::string name = write_new_picture(player_dir, import_stem(file), pcx, &taken);
            std::fprintf(out, "%s: imported as %s\n", file.c_str(), (fs::path(player_dir) / name).c_str());
        } catch (const DirectoryFull& full) {
            // i files were dealt with before this one, so the count covers this file and those
            // after it: failing at i = 2 of 5 reports 3.
            std::fprintf(err, "tessaro: %s; %zu of %zu files not imported\n", full.why.c_str(),
                         files.size() - i, files.size());
            return told(exit_usage);
        }
    }
    return told(status);
}
