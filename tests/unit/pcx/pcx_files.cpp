/*
 * Loads whole files into byte vectors, unpacks binary PPMs from them and builds PCX files in
 * memory. A hand-made picture starts with pcx_header, and append_runs then adds the coded lines
 * behind its 128 bytes. A file that cannot be opened reads as no bytes at all, which read_ppm
 * turns into false.
 */
#include "pcx_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fixture_path(const std::string& name) {
    return std::string(TESSARO_SOURCE_DIR) + "/tests/unit/pcx/fixtures/" + name;
}

bool read_ppm(const std::string& path, PpmImage* out) {
    const std::vector<uint8_t> bytes = read_bytes(path);
    // "P6", width, height and maxval separated by white space, then one byte of white space.
    std::string head(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 64)));
    std::istringstream fields(head);
    std::string magic;
    int maxval = 0;
    fields >> magic >> out->width >> out->height >> maxval;
    if (magic != "P6" || maxval != 255 || !fields) return false;
    // tellg stands just after maxval, and the one byte of white space is skipped. For "P6\n4
    // 2\n255\n" that gives 10 + 1 = 11, and the pixels then take 4 * 2 * 3 = 24 bytes.
    const size_t start = static_cast<size_t>(fields.tellg()) + 1;
    const size_t size = static_cast<size_t>(out->width) * out->height * 3;
    if (bytes.size() < start + size) return false;
    out->rgb.assign(bytes.begin() + static_cast<long>(start),
                    bytes.begin() + static_cast<long>(start + size));
    return true;
}

std::vector<uint8_t> pcx_header(int width, int height, int bits_per_pixel, int planes, int bytes_per_line,
                                int encoding) {
    std::vector<uint8_t> h(128, 0);
    auto word = [&h](size_t at, int value) {
        h[at] = static_cast<uint8_t>(value & 0xFF);
        h[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    };
    h[0] = 10;
    h[1] = 5;
    h[2] = static_cast<uint8_t>(encoding);
    h[3] = static_cast<uint8_t>(bits_per_pixel);
    word(8, width - 1);
    word(10, height - 1);
    h[65] = static_cast<uint8_t>(planes);
    word(66, bytes_per_line);
    return h;
}

void append_runs(std::vector<uint8_t>& file, const std::vector<uint8_t>& data, size_t line) {
    for (size_t start = 0; start < data.size(); start += line) {
        const size_t end = std::min(data.size(), start + line);
        for (size_t i = start; i < end;) {
            size_t run = 1;
            while (i + run < end && run < 63 && data[i + run] == data[i])
                ++run;
            // The low six bits hold the count, hence the limit of 63. A lone byte with both top
            // bits set would read as a count, so it gets a run of one: 0xC5 becomes 0xC1 0xC5,
            // while a lone 0x05 stays one byte.
            if (run > 1 || (data[i] & 0xC0) == 0xC0) file.push_back(static_cast<uint8_t>(0xC0 | run));
            file.push_back(data[i]);
            i += run;
        }
    }
}
