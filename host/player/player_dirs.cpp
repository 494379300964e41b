/*
 * Works out where the game's pictures, settings, cache and grades lie. The player's paths come
 * from base_dir and the bundled pictures from the program's own location; an empty string means
 * that no place could be found.
 */
#include "host/player/player_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The base directory `variable` names, or `fallback` under $HOME. Relative values are ignored, as
// the XDG rules ask: they would depend on where the game was started.
fs::path base_dir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && fs::path(value).is_absolute()) return value;
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / fallback;
    // An empty path tells the callers that neither variable gave an absolute directory.
    return {};
}

}  // namespace

std::string bundled_pictures_dir() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return "";
    // lexically_normal resolves any ".." in the text of the path alone, without looking at the
    // disk.
    return (program.parent_path() / TESSARO_PICTURES_FROM_PROGRAM).lexically_normal().string();
}

std::string settings_file_path() {
    const fs::path base = base_dir("XDG_CONFIG_HOME", ".config");
    // The empty base is passed on as it is: joined with the names, it would become a path relative
    // to the current directory.
    return base.empty() ? "" : (base / "tessaro" / "tessaro.conf").string();
}

std::string player_pictures_dir() {
    const fs::path base = base_dir("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : (base / "tessaro" / "pictures").string();
}

std::string listing_cache_dir() {
    const fs::path base = base_dir("XDG_CACHE_HOME", ".cache");
    return base.empty() ? "" : (base / "tessaro").string();
}

std::string best_grades_path() {
    const fs::path base = base_dir("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : (base / "tessaro" / "grades.txt").string();
}
