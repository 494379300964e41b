// Writes 0xRRGGBB pixels as an RGB PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be written. Never replaces an existing file.
bool write_png_new(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

// The first "tessaro-NNN.png" in `directory` that does not exist yet.
std::string next_screenshot_path(const std::string& directory);
