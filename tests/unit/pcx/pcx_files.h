// Reading the committed fixtures and making small PCX files by hand for the kit's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> read_bytes(const std::string& path);
std::string fixture_path(const std::string& name);

// A binary PPM (P6, maxval 255): its size and RGB bytes. False when it does not read.
struct PpmImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
bool read_ppm(const std::string& path, PpmImage* out);

// A PCX header with the given layout; the palette bytes are left zero.
std::vector<uint8_t> pcx_header(int width, int height, int bits_per_pixel, int planes, int bytes_per_line,
                                int encoding = 1);
// Appends `data` to `file` in runs the way encoders write them (a run never crosses `line` bytes).
void append_runs(std::vector<uint8_t>& file, const std::vector<uint8_t>& data, size_t line);
