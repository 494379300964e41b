// The window's F12 screenshot: 0xRRGGBB pixels as an RGB PNG under the first free numbered name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be written, with the reason in *why when it is given. Never replaces an
// existing file.
bool write_screenshot(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                      std::string* why = nullptr);

// The first "tessaro-NNN.png" in `directory` that does not exist yet; "" when every number is taken.
std::string next_screenshot_path(const std::string& directory);
