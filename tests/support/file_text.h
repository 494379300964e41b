// The whole of a file as bytes in a string: empty when it cannot be read.
#pragma once

#include <filesystem>
#include <string>

std::string read_text(const std::filesystem::path& path);
