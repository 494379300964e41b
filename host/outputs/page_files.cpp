/*
 * Claims a free page number by creating its file exclusively, writes the page as PNG, and removes
 * the file if writing or closing fails.
 */
#include "host/outputs/page_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/formats/png_file.h"

namespace {
constexpr int last_page_number = 99999;
}

PrinterFailure PageFiles::save(const PrinterPage& page, std::string* path) {
    std::FILE* file = nullptr;
    // The increment also runs after a successful open: if 001 exists, 002 is opened and the next
    // call starts at 3.
    for (int& n = next_number_; n <= last_page_number && file == nullptr; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "tessaro-page-%03d.png", n);
        *path = directory_.empty() ? name : (std::filesystem::path(directory_) / name).string();
        file = std::fopen(path->c_str(), "wbx");
        if (file == nullptr && errno != EEXIST) return printer_write_failure(errno);
    }
    if (file == nullptr) return printer_write_failure(EEXIST);
    const bool written = png_write_bilevel(file, page);
    // Saved now because fclose may change errno.
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return PrinterFailure::none;
    const PrinterFailure failure = printer_write_failure(written ? errno : error);
    std::remove(path->c_str());
    return failure;
}
