/*
 * Packs 0xRRGGBB pixels into RGB bytes for the PNG writer, and finds the first free numbered name
 * in a directory.
 */
#include "host/sdl/screenshot.h"

#include <cstdio>
#include <filesystem>

#include "platform/formats/png_file.h"

bool write_screenshot(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                      std::string* why) {
    // The cast makes the product a size_t, so large dimensions cannot overflow int.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        if (why != nullptr) *why = "the window shows nothing yet";
        return false;
    }
    PngRgb picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.reserve(pixels.size() * 3);
    // 0x123456 becomes the bytes 0x12, 0x34, 0x56; the casts drop whatever lies above them.
    for (const uint32_t p : pixels) {
        picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                               static_cast<uint8_t>(p)});
    }
    std::string error;
    const bool written = png_write_rgb(path, picture, PngWrite::new_file, &error);
    if (!written && why != nullptr) *why = error;
    return written;
}

std::string next_screenshot_path(const std::string& directory) {
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "tessaro-%03d.png", n);
        const std::filesystem::path path = std::filesystem::path(directory) / name;
        std::error_code error;
        // A path that cannot be examined counts as taken, so an unreadable directory ends in the
        // empty string after 100000 tries.
        if (!std::filesystem::exists(path, error) && !error) return path.string();
        if (n > 99999) return {};
    }
}
