/*
 * Creates a uniquely named directory under the system's temporary path and deletes it when its
 * owner goes away; an empty path marks an object that owns nothing, which is how a move hands over
 * the duty to delete.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>

namespace fs = std::filesystem;

namespace {

std::string usable(const std::string& label) {
    std::string out;
    for (const char c : label) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += plain ? c : '_';
    }
    return out.substr(0, 60);
}

}  // namespace

TempDir::TempDir(const std::string& label) {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("tessaro_" + usable(label) + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // An earlier process may have had the same id and left its directory behind; the test must
    // start with an empty one.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}
