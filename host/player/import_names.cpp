/*
 * Builds DOS picture names from file names and gathers the names already in a directory, in upper
 * case so that they compare directly.
 */
#include "host/player/import_names.h"

#include <filesystem>
#include <system_error>

#include "platform/services/dos_files.h"

namespace fs = std::filesystem;

namespace {
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
}  // namespace

std::string import_stem(const std::string& file) {
    std::string stem;
    for (char c : fs::path(file).stem().string()) {
        if (stem.size() == 8) break;
        // A dropped character does not count towards the eight.
        if (dos_name_char(c) && c != '~') stem += c;
    }
    return stem.empty() ? "PICTURE" : upper(stem);
}

std::string numbered_pcx_name(const std::string& stem, int number) {
    if (number < 2) return stem + ".PCX";
    const std::string digits = std::to_string(number);
    // Digits replace the end only when room is short: SAILBOAT with 12 gives SAILBO12.PCX, CAT
    // with 2 gives CAT2.PCX.
    return stem.substr(0, 8 - digits.size()) + digits + ".PCX";
}

void add_dos_names(const std::string& dir, std::set<std::string>* names) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names->insert(upper(it->path().filename().string()));
}
